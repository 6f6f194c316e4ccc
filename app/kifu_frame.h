#ifndef KIFU_FRAME_H
#define KIFU_FRAME_H

#include <memory>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "dropped_diagram.h"

class BoardFrame;
class DnDFile;
class KifuConverter;
class KifuLogCtrl;
class KifuWatch;
class wxLogTextCtrl;

// The menu command ids of the application's own.
enum {
    ID_QUIT = 1,
    ID_BOARD,
    ID_RELOAD,
    ID_WATCH,
    ID_READ_PAGE,
};

// The main window: File, View and Help menus and a read-only log that
// fills the client area. The log is the active log target and takes
// dropped files; File, Open converts a file as a drop does, Reload the
// last one again. File, Read Page reads a page's image into a kifu, as an
// image dropped does. While the last file is watched, each save of it is
// checked again. View opens the board window, which shows the diagram of
// the last kifu file converted or checked.
class KifuFrame : public wxFrame {
public:
    KifuFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~KifuFrame() override;

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnBoard(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnReadPage(wxCommandEvent& event);
    void OnReload(wxCommandEvent& event);
    void OnWatch(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    // The board window while it is open, or nullptr.
    BoardFrame* board() const { return m_board; }
    // The file whose saves are checked, or an empty path.
    wxString watchedFile() const;

private:
    void ConvertKifu(const wxString& kifuPath, const wxString& proposedSgf);
    void ReadPage(const wxString& imagePath);
    // The kifu that Reload converts again and the watch checks.
    void KeepKifu(const wxString& kifuPath, const wxString& sgfPath);
    void OnDiagram(const DroppedDiagramPtr& diagram);
    void ShowFinding(const DroppedDiagramPtr& diagram, int32_t number);
    BoardFrame* OpenBoard();

    KifuLogCtrl* m_textCtrl;
    wxLogTextCtrl* m_logTarget;
    DnDFile* m_dropTarget; // owned by m_textCtrl
    std::unique_ptr<KifuConverter> m_converter;
    std::unique_ptr<KifuWatch> m_watch;
    wxString m_lastKifu;
    wxString m_lastSgf;
    DroppedDiagramPtr m_lastDiagram;
    wxWeakRef<BoardFrame> m_board;

    wxDECLARE_EVENT_TABLE();
};

#endif
