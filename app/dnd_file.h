#ifndef DND_FILE_H
#define DND_FILE_H

#include <functional>

#include <wx/dnd.h>

class wxTextCtrl;

// Takes files dropped on the log: hands each kifu file in turn to onKifu,
// which converts it, and each page's image to onImage, which reads it;
// names every other file in the log.
class DnDFile : public wxFileDropTarget {
public:
    using KifuHandler = std::function<void(const wxString& kifuPath)>;

    DnDFile(wxTextCtrl* textCtrl, KifuHandler onKifu, KifuHandler onImage = KifuHandler());

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;
    // Takes files as a drop does: File, Open comes this way too.
    void OpenFiles(const wxArrayString& filenames);

private:
    wxTextCtrl* m_textCtrl;
    KifuHandler m_onKifu;
    KifuHandler m_onImage;
};

// The SGF record proposed for a kifu file: its path less ".kifu" (a draft
// read from a page may be named otherwise), plus ".sgf".
wxString proposedsgfpath(const wxString& kifuPath);

#endif
