#include "dnd_file.h"

#include <wx/textctrl.h>

#include "kifu_names.h"

namespace {

// The file system's bytes of the name, where there are any: only the last
// five can make it a kifu file's.
bool iskifupath(const wxString& path)
{
    const wxScopedCharBuffer bytes = path.fn_str();
    return bytes.data() && iskifuname(std::string(bytes.data(), bytes.length()));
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
