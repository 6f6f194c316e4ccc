#include "kifu_frame.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "board_frame.h"
#include "dnd_file.h"
#include "kifu_version.h"
#include "tovaline_icons.h"
#include "wx_log_sink.h"

wxBEGIN_EVENT_TABLE(KifuFrame, wxFrame)
    EVT_MENU(ID_QUIT, KifuFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, KifuFrame::OnAbout)
    EVT_MENU(ID_BOARD, KifuFrame::OnBoard)
wxEND_EVENT_TABLE()

namespace {

// The program icon at every size rendered from resources/tovaline.svg, so
// that the window manager and the task bar pick a sharp one at any scale.
wxIconBundle programicons()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxIconBundle icons;
    for (int i = 0; i < TOVALINE_ICON_PNG_COUNT; i++) {
        const TovalineIconPng& png = TOVALINE_ICON_PNGS[i];
        wxBitmap bitmap = wxBitmap::NewFromPNGData(png.data, png.length);
        if (!bitmap.IsOk())
            continue;
        wxIcon icon;
        icon.CopyFromBitmap(bitmap);
        icons.AddIcon(icon);
    }
    return icons;
}

} // namespace

KifuFrame::KifuFrame(const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, style)
{
    SetIcons(programicons());

    wxMenu* fileMenu = new wxMenu;
    wxMenu* viewMenu = new wxMenu;
    wxMenu* helpMenu = new wxMenu;
    viewMenu->Append(ID_BOARD, "&Board\tCtrl-B", "Show the last dropped diagram as a board");
    helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");
    fileMenu->Append(ID_QUIT, "E&xit\tAlt-X", "Quit this program");

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(viewMenu, "&View");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);

    m_textCtrl = new wxTextCtrl(this, wxID_ANY, "Drop the kifu file here !\n", wxPoint(0, 0), wxSize(400, 200),
                                wxTE_MULTILINE | wxTE_READONLY | wxSUNKEN_BORDER);

    // Every message goes into the log, errors too: nothing logged ever opens
    // a dialog. A target made before this one (wx may create its GUI target
    // on demand) is deleted, so it can never show its messages later.
    m_logTarget = new wxLogTextCtrl(m_textCtrl);
    delete wxLog::SetActiveTarget(m_logTarget);
    installwxlogsink();

    m_textCtrl->SetDropTarget(
        new DnDFile(m_textCtrl, [this](const DroppedDiagramPtr& diagram) { OnDiagram(diagram); }));
}

KifuFrame::~KifuFrame()
{
    // The log must not outlive the control it writes to; whatever is logged
    // after the window is gone goes to standard error, never to a dialog.
    if (wxLog::GetActiveTarget() == m_logTarget)
        delete wxLog::SetActiveTarget(new wxLogStderr);
}

void KifuFrame::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void KifuFrame::OnAbout(wxCommandEvent&)
{
    wxString message = wxString::Format("%s %s\n"
                                        "code: the Tovaline developers\n"
                                        "concept: the Tovaline developers\n"
                                        "\n"
                                        "contact: see Reporting problems in /usr/share/doc/tovaline/README.md",
                                        KIFU_NAME, KIFU_VERSION);
    wxMessageBox(message, wxString::Format("About %s", KIFU_NAME), wxOK | wxICON_INFORMATION, this);
}

void KifuFrame::OnBoard(wxCommandEvent&)
{
    if (!m_board) {
        // Beside the log, so that the typist sees both.
        m_board = new BoardFrame(this);
        m_board->Move(GetScreenRect().GetRight() + 10, GetScreenRect().GetTop());
        if (m_lastDiagram)
            m_board->ShowDiagram(m_lastDiagram);
    }
    m_board->Show();
    m_board->Raise();
}

void KifuFrame::OnDiagram(const DroppedDiagramPtr& diagram)
{
    m_lastDiagram = diagram;
    if (m_board)
        m_board->ShowDiagram(diagram);
}
