#include "kifu_frame.h"

#include <wx/bitmap.h>
#include <wx/filedlg.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "board_frame.h"
#include "dnd_file.h"
#include "kifu_converter.h"
#include "kifu_log_ctrl.h"
#include "kifu_watch.h"
#include "kifu_version.h"
#include "tovaline_icons.h"
#include "wx_log_sink.h"

wxBEGIN_EVENT_TABLE(KifuFrame, wxFrame)
    EVT_MENU(ID_QUIT, KifuFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, KifuFrame::OnAbout)
    EVT_MENU(ID_BOARD, KifuFrame::OnBoard)
    EVT_MENU(wxID_OPEN, KifuFrame::OnOpen)
    EVT_MENU(ID_READ_PAGE, KifuFrame::OnReadPage)
    EVT_MENU(ID_RELOAD, KifuFrame::OnReload)
    EVT_MENU(ID_WATCH, KifuFrame::OnWatch)
    EVT_SIZE(KifuFrame::OnSize)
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
    fileMenu->Append(wxID_OPEN, "&Open...\tCtrl-O", "Convert a kifu file");
    fileMenu->Append(ID_READ_PAGE, "Read &Page...\tCtrl-R", "Read the diagrams of a page's image into a kifu file");
    fileMenu->Append(ID_RELOAD, "&Reload\tF5", "Convert the last kifu file again");
    fileMenu->AppendCheckItem(ID_WATCH, "&Watch the Last File", "Check the last kifu file again whenever it is saved");
    fileMenu->AppendSeparator();
    fileMenu->Append(ID_QUIT, "E&xit\tAlt-X", "Quit this program");
    fileMenu->Check(ID_WATCH, true);
    fileMenu->Enable(ID_RELOAD, false);

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(viewMenu, "&View");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);

    m_textCtrl = new KifuLogCtrl(this, "Drop the kifu file here !\n", wxPoint(0, 0), wxSize(400, 200),
                                 wxTE_MULTILINE | wxTE_READONLY | wxSUNKEN_BORDER);
    m_textCtrl->SetFindingHandler(
        [this](const DroppedDiagramPtr& diagram, int32_t number) { ShowFinding(diagram, number); });
    m_converter.reset(
        new KifuConverter(m_textCtrl, [this](const DroppedDiagramPtr& diagram) { OnDiagram(diagram); }));
    m_watch.reset(new KifuWatch([this](const wxString& path) { m_converter->Recheck(path); }));

    // Every message goes into the log, errors too: nothing logged ever opens
    // a dialog. A target made before this one (wx may create its GUI target
    // on demand) is deleted, so it can never show its messages later.
    m_logTarget = new wxLogTextCtrl(m_textCtrl);
    delete wxLog::SetActiveTarget(m_logTarget);
    installwxlogsink();

    m_dropTarget = new DnDFile(
        m_textCtrl, [this](const wxString& path) { ConvertKifu(path, proposedsgfpath(path)); },
        [this](const wxString& path) { ReadPage(path); });
    m_textCtrl->SetDropTarget(m_dropTarget);
}

// The log fills the window. A window manager that reparents the window
// gives it a client area of a pixel or two for a moment while it maps it;
// GTK's text view asserts at every allocation that small, so the log keeps
// its size until the window has a real one.
void KifuFrame::OnSize(wxSizeEvent& WXUNUSED(event))
{
    constexpr int SMALLEST_LOG = 16;
    const wxSize client = GetClientSize();
    if (client.x >= SMALLEST_LOG && client.y >= SMALLEST_LOG)
        m_textCtrl->SetSize(client);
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
    OpenBoard();
}

void KifuFrame::OnOpen(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Select the kifu file to be converted", "", "",
                        "Kifu files (*.kifu)|*.kifu|All files(*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    paths.Add(dialog.GetPath());
    m_dropTarget->OpenFiles(paths);
}

void KifuFrame::OnReadPage(wxCommandEvent&)
{
    wxFileDialog dialog(this, "Select the page to be read", "", "",
                        "Images (*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.pdf)|*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.pdf|"
                        "All files(*.*)|*.*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        ReadPage(dialog.GetPath());
}

void KifuFrame::OnReload(wxCommandEvent&)
{
    if (!m_lastKifu.empty())
        ConvertKifu(m_lastKifu, m_lastSgf);
}

void KifuFrame::OnWatch(wxCommandEvent& event)
{
    if (!event.IsChecked())
        m_watch->Stop();
    else if (!m_lastKifu.empty())
        m_watch->Watch(m_lastKifu);
}

wxString KifuFrame::watchedFile() const
{
    return m_watch->file().IsOk() ? m_watch->file().GetFullPath() : wxString();
}

void KifuFrame::ConvertKifu(const wxString& kifuPath, const wxString& proposedSgf)
{
    wxString chosenSgf;
    if (m_converter->Convert(kifuPath, proposedSgf, &chosenSgf))
        KeepKifu(kifuPath, chosenSgf);
}

void KifuFrame::ReadPage(const wxString& imagePath)
{
    wxString kifuPath;
    if (m_converter->ReadPage(imagePath, &kifuPath))
        KeepKifu(kifuPath, proposedsgfpath(kifuPath));
}

void KifuFrame::KeepKifu(const wxString& kifuPath, const wxString& sgfPath)
{
    m_lastKifu = kifuPath;
    m_lastSgf = sgfPath;
    GetMenuBar()->Enable(ID_RELOAD, true);
    // A folder that can't be watched is logged by the watcher itself.
    if (GetMenuBar()->IsChecked(ID_WATCH))
        m_watch->Watch(kifuPath);
}

BoardFrame* KifuFrame::OpenBoard()
{
    // A board closed but not yet deleted is gone for what comes next.
    if (!m_board || m_board->IsBeingDeleted()) {
        // Beside the log, so that the typist sees both.
        m_board = new BoardFrame(this);
        m_board->Move(GetScreenRect().GetRight() + 10, GetScreenRect().GetTop());
        if (m_lastDiagram)
            m_board->ShowDiagram(m_lastDiagram);
    }
    m_board->Show();
    m_board->Raise();
    return m_board;
}

void KifuFrame::OnDiagram(const DroppedDiagramPtr& diagram)
{
    m_lastDiagram = diagram;
    if (m_board && !m_board->IsBeingDeleted())
        m_board->ShowDiagram(diagram);
}

// A double-clicked finding line: its diagram on the board, the finding selected.
void KifuFrame::ShowFinding(const DroppedDiagramPtr& diagram, int32_t number)
{
    BoardFrame* board = OpenBoard();
    if (board->diagram() != diagram)
        board->ShowDiagram(diagram);
    board->SelectFinding(number);
}
