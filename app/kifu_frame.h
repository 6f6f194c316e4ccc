#ifndef KIFU_FRAME_H
#define KIFU_FRAME_H

#include <wx/frame.h>
#include <wx/weakref.h>

#include "dropped_diagram.h"

class BoardFrame;
class wxLogTextCtrl;
class wxTextCtrl;

// The menu command ids of the application's own.
enum {
    ID_QUIT = 1,
    ID_BOARD
};

// The main window: File, View and Help menus and a read-only log that
// fills the client area. The log is the active log target and takes
// dropped files. View opens the board window, which shows the diagram of
// the last kifu file dropped.
class KifuFrame : public wxFrame {
public:
    KifuFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~KifuFrame() override;

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnBoard(wxCommandEvent& event);

    // The board window while it is open, or nullptr.
    BoardFrame* board() const { return m_board; }

private:
    void OnDiagram(const DroppedDiagramPtr& diagram);

    wxTextCtrl* m_textCtrl;
    wxLogTextCtrl* m_logTarget;
    DroppedDiagramPtr m_lastDiagram;
    wxWeakRef<BoardFrame> m_board;

    wxDECLARE_EVENT_TABLE();
};

#endif
