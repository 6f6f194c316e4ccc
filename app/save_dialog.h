#ifndef SAVE_DIALOG_H
#define SAVE_DIALOG_H

#include <string>

#include <wx/string.h>

class wxWindow;

// Asks where a file that the window writes goes: a save dialog of parent's,
// opening on proposed, with the first of wildcard's filters chosen. False
// when it was not answered with OK; chosen gets the path, which GTK leaves
// empty for a name it can't show.
bool asksavepath(wxWindow* parent, const wxString& title, const wxString& proposed, const wxString& wildcard,
                 wxString& chosen);

// The file system's bytes of the path chosen for what is made from source:
// a kind ("sgf") of file holding what ("record"). False, with the reason
// logged, when the dialog named none that can be written.
bool chosenname(const wxString& chosen, const char* kind, const char* what, const wxString& source,
                std::string& bytes);

#endif
