#include "dnd_file.h"

#include <wx/textctrl.h>

namespace {

const char KIFU_EXTENSION[] = ".kifu";
const size_t KIFU_EXTENSION_LENGTH = 5;

// The last five characters are ".kifu" in any case of its ASCII letters.
// IsAscii keeps out characters that a wide case folding maps to ASCII ones
// (the Kelvin sign to k, say).
bool iskifupath(const wxString& path)
{
    wxString tail = path.Right(KIFU_EXTENSION_LENGTH);
    return tail.IsAscii() && tail.IsSameAs(KIFU_EXTENSION, false);
}

} // namespace

wxString proposedsgfpath(const wxString& kifuPath)
{
    return kifuPath.Left(kifuPath.length() - KIFU_EXTENSION_LENGTH) + ".sgf";
}

DnDFile::DnDFile(wxTextCtrl* textCtrl, KifuHandler onKifu) : m_textCtrl(textCtrl), m_onKifu(std::move(onKifu))
{
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    OpenFiles(filenames);
    return true;
}

void DnDFile::OpenFiles(const wxArrayString& filenames)
{
    size_t count = filenames.GetCount();
    for (size_t n = 0; n < count; n++) {
        const wxString& path = filenames[n];
        if (!iskifupath(path))
            m_textCtrl->AppendText(wxString::Format("%s is not a kifu file\n", path));
        else if (m_onKifu)
            m_onKifu(path);
    }
}
