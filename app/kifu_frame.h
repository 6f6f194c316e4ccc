#ifndef KIFU_FRAME_H
#define KIFU_FRAME_H

#include <wx/frame.h>

class wxLogTextCtrl;
class wxTextCtrl;

// The menu command ids of the application's own.
enum {
    ID_QUIT = 1
};

// The main window: File and Help menus and a read-only log that fills the
// client area. The log is the active log target and takes dropped files.
class KifuFrame : public wxFrame {
public:
    KifuFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style);
    ~KifuFrame() override;

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

private:
    wxTextCtrl* m_textCtrl;
    wxLogTextCtrl* m_logTarget;

    wxDECLARE_EVENT_TABLE();
};

#endif
