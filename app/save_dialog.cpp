#include "save_dialog.h"

#include <wx/filedlg.h>
#include <wx/log.h>

bool asksavepath(wxWindow* parent, const wxString& title, const wxString& proposed, const wxString& wildcard,
                 wxString& chosen)
{
    wxFileDialog dialog(parent, title, "", proposed, wildcard, wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetPath();
    return true;
}

bool chosenname(const wxString& chosen, const char* kind, const char* what, const wxString& source,
                std::string& bytes)
{
    if (chosen.empty()) {
        // GTK's dialog gives no path for a name it can't show (one that is
        // not UTF-8, say).
        wxLogError("the save dialog named no %s file for %s, so no %s was written", kind, source, what);
        return false;
    }
    // Copied at once: the buffer may be the string's own cache, which its
    // next conversion (the name in a message) reallocates.
    const wxScopedCharBuffer buffer = chosen.fn_str();
    if (!buffer.data()) {
        wxLogError("can't open %s file %s", kind, chosen);
        return false;
    }
    bytes = buffer.data();
    return true;
}
