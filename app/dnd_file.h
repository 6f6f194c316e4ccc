#ifndef DND_FILE_H
#define DND_FILE_H

#include <wx/dnd.h>

class wxTextCtrl;

// Takes files dropped on the log: asks where each kifu file's SGF record
// goes, converts it and appends the progress to the log control.
class DnDFile : public wxFileDropTarget {
public:
    explicit DnDFile(wxTextCtrl* textCtrl);

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    wxTextCtrl* m_textCtrl;
};

#endif
