/*
 * Sorts dropped or opened files by name. Kifu names go to the kifu handler; image names go to the
 * image handler when one was given; any other name gets a line in the log control. Names are
 * tested on their file-system bytes. The same test decides how an SGF name is proposed.
 */
#include "dnd_file.h"

#include <wx/textctrl.h>

#include "kifu_names.h"
#include "page_read.h"

namespace {

// The file system's bytes of the name, where there are any: only the last
// five can make it a kifu file's.
bool iskifupath(const wxString& path)
{
    // A name that cannot be converted gives no bytes and counts as not a kifu file.
    const wxScopedCharBuffer bytes = path.fn_str();
    return bytes.data() && iskifuname(std::string(bytes.data(), bytes.length()));
}

bool isimagepath(const wxString& path)
{
    const wxScopedCharBuffer bytes = path.fn_str();
    return bytes.data() && isimagename(std::string(bytes.data(), bytes.length()));
}

} // namespace

wxString proposedsgfpath(const wxString& kifuPath)
{
    // A name that passes the kifu test loses its last KIFU_EXTENSION_LENGTH characters before
    // ".sgf" is added; any other name keeps all its characters.
    return (iskifupath(kifuPath) ? kifuPath.Left(kifuPath.length() - KIFU_EXTENSION_LENGTH) : kifuPath) + ".sgf";
}

DnDFile::DnDFile(wxTextCtrl* textCtrl, KifuHandler onKifu, KifuHandler onImage)
    : m_textCtrl(textCtrl), m_onKifu(std::move(onKifu)), m_onImage(std::move(onImage))
{
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    OpenFiles(filenames);
    // The drop is always accepted, even when no file in it was usable.
    return true;
}

void DnDFile::OpenFiles(const wxArrayString& filenames)
{
    size_t count = filenames.GetCount();
    for (size_t n = 0; n < count; n++) {
        const wxString& path = filenames[n];
        // Tested first, so a name that passes both tests goes to onKifu. With no onKifu handler,
        // kifu files are dropped silently, and with no onImage handler, images are reported as not
        // kifu files.
        if (iskifupath(path)) {
            if (m_onKifu)
                m_onKifu(path);
        } else if (m_onImage && isimagepath(path)) {
            m_onImage(path);
        } else {
            m_textCtrl->AppendText(wxString::Format("%s is not a kifu file\n", path));
        }
    }
}
