#ifndef DND_FILE_H
#define DND_FILE_H

#include <functional>

#include <wx/dnd.h>

class wxTextCtrl;

// Takes files dropped on the log: names each file that is not a kifu file
// in the log and hands each kifu file in turn to onKifu, which converts it.
class DnDFile : public wxFileDropTarget {
public:
    using KifuHandler = std::function<void(const wxString& kifuPath)>;

    DnDFile(wxTextCtrl* textCtrl, KifuHandler onKifu);

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;
    // Takes files as a drop does: File, Open comes this way too.
    void OpenFiles(const wxArrayString& filenames);

private:
    wxTextCtrl* m_textCtrl;
    KifuHandler m_onKifu;
};

// The SGF record proposed for a kifu file: its path less ".kifu", plus ".sgf".
wxString proposedsgfpath(const wxString& kifuPath);

#endif
