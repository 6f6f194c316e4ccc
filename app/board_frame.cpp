/*
 * Builds the board window: menus, the canvas, a move slider with its label, the findings list and
 * a details box. ShowDiagram loads a diagram: it resets the canvas, works out the figure list,
 * fills the findings list, selects the first finding and returns the board to as typed. The
 * slider, the key hook and the menus all lead to ShowMove, ShowFigure and ShowSelection. These
 * clamp their argument, pass the choice to the canvas, and keep the slider, label, title and list
 * in step. The canvas holds the current move, figure and look, and the frame reads them back from
 * it rather than keeping copies.
 */
#include "board_frame.h"

#include <algorithm>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "board_canvas.h"
#include "figure_view.h"
#include "finding_words.h"
#include "linked_painter.h"
#include "picture_file.h"
#include "picture_text.h"

wxBEGIN_EVENT_TABLE(BoardFrame, wxFrame)
    EVT_MENU(ID_SAVE_PICTURE, BoardFrame::OnSavePicture)
    EVT_MENU(ID_CLOSE_BOARD, BoardFrame::OnClose)
    EVT_LISTBOX(ID_FINDINGS, BoardFrame::OnFindingSelected)
    EVT_SLIDER(ID_MOVE_SLIDER, BoardFrame::OnSlider)
    EVT_MENU_RANGE(ID_FIRST_POSITION, ID_AS_TYPED, BoardFrame::OnMoveMenu)
    EVT_MENU_RANGE(ID_NEXT_FIGURE, ID_PREVIOUS_FIGURE, BoardFrame::OnFigureMenu)
    EVT_MENU_RANGE(ID_BOOK_STYLE, ID_NO_COORDINATES, BoardFrame::OnViewMenu)
    EVT_CHAR_HOOK(BoardFrame::OnCharHook)
wxEND_EVENT_TABLE()

BoardFrame::BoardFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "Board", wxDefaultPosition, wxSize(860, 760))
{
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_SAVE_PICTURE, "&Save Picture...\tCtrl-S", "Save the diagram as SVG, PNG or PDF");
    fileMenu->Append(ID_CLOSE_BOARD, "&Close\tCtrl-W", "Close the board window");
    wxMenu* moveMenu = new wxMenu;
    // Home, Left, Right, End, Page Down and Page Up reach these menus
    // through OnCharHook: GTK takes no accelerator without a modifier.
    moveMenu->Append(ID_FIRST_POSITION, "&First Position", "The board before the first move (Home)");
    moveMenu->Append(ID_PREVIOUS_MOVE, "&Previous Move", "The board one move earlier (Left)");
    moveMenu->Append(ID_NEXT_MOVE, "&Next Move", "The board one move later (Right)");
    moveMenu->Append(ID_LAST_MOVE, "&Last Move", "The board after the last move (End)");
    moveMenu->Append(ID_AS_TYPED, "As &Typed\tCtrl-T", "The whole diagram as typed, every number on it");
    wxMenu* figureMenu = new wxMenu;
    figureMenu->Append(ID_NEXT_FIGURE, "&Next Figure", "The next figure of a game typed over figures (Page Down)");
    figureMenu->Append(ID_PREVIOUS_FIGURE, "&Previous Figure", "The figure before (Page Up)");
    wxMenu* viewMenu = new wxMenu;
    viewMenu->AppendCheckItem(ID_BOOK_STYLE, "&Book Style", "Black on white with thin lines, as books print games");
    viewMenu->AppendSeparator();
    viewMenu->AppendRadioItem(ID_GO_COORDINATES, "&Go Coordinates", "Columns A to T without I, rows from the bottom");
    viewMenu->AppendRadioItem(ID_SGF_COORDINATES, "&SGF Coordinates", "The letters of the record's points");
    viewMenu->AppendRadioItem(ID_NO_COORDINATES, "&No Coordinates", "No labels around the board");
    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(moveMenu, "&Move");
    menuBar->Append(figureMenu, "Fi&gure");
    menuBar->Append(viewMenu, "&View");
    SetMenuBar(menuBar);

    m_canvas = new BoardCanvas(this);
    m_slider = new wxSlider(this, ID_MOVE_SLIDER, 0, 0, 1);
    m_moveLabel = new wxStaticText(this, wxID_ANY, "");
    m_findings = new wxListBox(this, ID_FINDINGS, wxDefaultPosition, wxSize(260, -1), 0, nullptr,
                               wxLB_SINGLE | wxLB_HSCROLL);
    m_details = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(260, -1),
                               wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    wxBoxSizer* side = new wxBoxSizer(wxVERTICAL);
    side->Add(m_findings, 1, wxEXPAND);
    side->Add(m_details, 1, wxEXPAND);
    wxBoxSizer* replay = new wxBoxSizer(wxHORIZONTAL);
    replay->Add(m_slider, 1, wxALIGN_CENTER_VERTICAL);
    replay->Add(m_moveLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 6);
    wxBoxSizer* board = new wxBoxSizer(wxVERTICAL);
    board->Add(m_canvas, 1, wxEXPAND);
    board->Add(replay, 0, wxEXPAND);
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(board, 1, wxEXPAND);
    sizer->Add(side, 0, wxEXPAND);
    SetSizer(sizer);
    // Saving waits for a readable diagram, and turning figures waits for a game with more than one
    // figure; ShowDiagram sets both.
    GetMenuBar()->Enable(ID_SAVE_PICTURE, false);
    GetMenuBar()->Enable(ID_NEXT_FIGURE, false);
    GetMenuBar()->Enable(ID_PREVIOUS_FIGURE, false);
    // With no diagram yet, this shows 0 moves, a disabled slider and the label "As typed, 0
    // moves".
    ShowMove(-1);
}

void BoardFrame::ShowDiagram(const DroppedDiagramPtr& diagram)
{
    // Its lists may already be gone with the window's native widgets.
    if (IsBeingDeleted())
        return;
    m_diagram = diagram;
    SetTitle("Board - " + wxFileName(diagram->path).GetFullName());
    m_canvas->SetDiagram(diagram);
    m_figures.clear();
    // Figures come only from a readable diagram whose form is not plain; otherwise the list stays
    // empty and the board shows the whole game.
    if (diagram->readError.empty() && kifuform(diagram->diagram) != KifuForm::PLAIN)
        m_figures = figurepages(diagram->diagram);
    GetMenuBar()->Enable(ID_NEXT_FIGURE, m_figures.size() > 1);
    GetMenuBar()->Enable(ID_PREVIOUS_FIGURE, m_figures.size() > 1);
    // The canvas's SetDiagram reset its figure to 0, the whole game, so a game over figures is
    // moved to its first figure here.
    if (!m_figures.empty())
        ShowFigure(1);

    const DiagramFindings& findings = diagram->findings;
    wxArrayString items;
    for (const DiagramFinding& finding : findings.first) {
        const std::string words = displaytext(describelines(finding.lines));
        items.Add(wxString::Format("%d. %s", finding.number, wxString::FromUTF8(words)));
    }
    // The list holds only the findings in first. For example, a total of 12 with 10 in first adds
    // "... and 2 more findings". This line, the unread message and "No findings" are not findings,
    // so ShowSelection refuses them.
    if (findings.total > findings.first.size())
        items.Add(wxString::Format("... and %zu more findings", findings.total - findings.first.size()));
    // A file that could not be read may still have findings of its layout.
    const wxString unread = "The file could not be read: " + wxString::FromUTF8(displaytext(diagram->readError));
    if (!diagram->readError.empty())
        items.Add(unread);
    else if (items.empty())
        items.Add("No findings");
    m_findings->Set(items);
    // The first finding is the one to fix first: it starts selected.
    ShowSelection(findings.first.empty() ? wxNOT_FOUND : 0);
    if (!diagram->readError.empty())
        m_details->SetValue(unread);
    GetMenuBar()->Enable(ID_SAVE_PICTURE, diagram->readError.empty());
    // Done last, so the board and slider end as typed even after ShowFigure or a selection changed
    // them.
    ShowMove(-1);
}

void BoardFrame::ShowMove(int32_t afterMove)
{
    // No diagram, or one that could not be read, counts as 0 moves.
    const int32_t moves = m_diagram && m_diagram->readError.empty() ? m_diagram->diagram.movecount : 0;
    if (afterMove >= 0)
        afterMove = std::min(afterMove, moves);
    m_canvas->ShowMove(afterMove);
    // The range never shrinks to 0..0; with no moves the slider is disabled instead.
    m_slider->SetRange(0, std::max(moves, 1));
    // As typed, the slider sits at the last move, so Left from as typed goes to the move before
    // the last.
    m_slider->SetValue(afterMove >= 0 ? afterMove : moves);
    m_slider->Enable(moves > 0);
    m_moveLabel->SetLabel(afterMove >= 0 ? wxString::Format("After move %d of %d", afterMove, moves)
                                         : wxString::Format("As typed, %d moves", moves));
    Layout();
}

void BoardFrame::OnSlider(wxCommandEvent& event)
{
    ShowMove(event.GetInt());
}

void BoardFrame::OnCharHook(wxKeyEvent& event)
{
    int command = 0;
    // Only keys without modifiers are taken. Page Down and Page Up are taken only when there is
    // more than one figure; any other key is skipped on to the focused control.
    if (event.GetModifiers() == wxMOD_NONE) {
        switch (event.GetKeyCode()) {
        case WXK_HOME: command = ID_FIRST_POSITION; break;
        case WXK_LEFT: command = ID_PREVIOUS_MOVE; break;
        case WXK_RIGHT: command = ID_NEXT_MOVE; break;
        case WXK_END: command = ID_LAST_MOVE; break;
        case WXK_PAGEDOWN: command = m_figures.size() > 1 ? ID_NEXT_FIGURE : 0; break;
        case WXK_PAGEUP: command = m_figures.size() > 1 ? ID_PREVIOUS_FIGURE : 0; break;
        }
    }
    if (!command) {
        event.Skip();
        return;
    }
    // Sent through the frame's own event handling, so a key runs exactly the handler its menu item
    // runs.
    wxCommandEvent move(wxEVT_MENU, command);
    move.SetEventObject(this);
    ProcessWindowEvent(move);
}

// Left and Right step from the slider's move: from the diagram as typed, that is the last.
void BoardFrame::OnMoveMenu(wxCommandEvent& event)
{
    const int32_t at = m_slider->GetValue();
    switch (event.GetId()) {
    case ID_FIRST_POSITION: ShowMove(0); break;
    // For example, with 40 moves shown as typed, the slider is at 40: Left shows move 39, and
    // Right asks for 41, which ShowMove clamps to 40.
    case ID_PREVIOUS_MOVE: ShowMove(std::max(at - 1, 0)); break;
    case ID_NEXT_MOVE: ShowMove(at + 1); break;
    // GetMax is at least 1. With 0 moves, End asks for move 1 and ShowMove clamps it to 0.
    case ID_LAST_MOVE: ShowMove(m_slider->GetMax()); break;
    default: ShowMove(-1); break;
    }
}

void BoardFrame::ShowFigure(int32_t figure)
{
    if (m_figures.empty())
        return;
    // Clamped into 1..the figure count: with 3 figures, Page Down from figure 3 asks for 4 and
    // stays on 3, and Page Up from 1 stays on 1.
    figure = std::min(std::max(figure, 1), static_cast<int32_t>(m_figures.size()));
    SetTitle("Board - " + wxFileName(m_diagram->path).GetFullName() + " - " +
             wxString::FromUTF8(displaytext(m_figures[figure - 1].caption)));
    m_canvas->ShowFigure(figure);
    // The canvas lays out a figure only as typed, so showing a figure drops any replay back to as
    // typed.
    if (m_canvas->move() >= 0)
        ShowMove(-1);
}

void BoardFrame::OnFigureMenu(wxCommandEvent& event)
{
    const int32_t shown = m_canvas->figure();
    ShowFigure(event.GetId() == ID_NEXT_FIGURE ? shown + 1 : shown - 1);
}

void BoardFrame::OnViewMenu(wxCommandEvent& event)
{
    PictureOptions look = m_canvas->look();
    switch (event.GetId()) {
    case ID_BOOK_STYLE:
        // Book Style is a check item, and IsChecked reports its new state.
        look.style = event.IsChecked() ? PictureStyle::BOOK : PictureStyle::DEFAULT;
        break;
    case ID_GO_COORDINATES: look.coordinates = CoordinateLabels::GO; break;
    case ID_SGF_COORDINATES: look.coordinates = CoordinateLabels::SGF; break;
    // The menu range ends at ID_NO_COORDINATES, so only that id reaches the default.
    default: look.coordinates = CoordinateLabels::NONE; break;
    }
    // The look lives only in the canvas; OnSavePicture reads it back from there, so the saved file
    // matches the screen.
    m_canvas->SetLook(look);
}

void BoardFrame::SelectFinding(int32_t number)
{
    if (!m_diagram)
        return;
    const std::vector<DiagramFinding>& shown = m_diagram->findings.first;
    // The loop does not stop at a match. A number that is not among the listed findings changes
    // nothing.
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].number == number)
            ShowSelection(static_cast<int>(i));
}

// selection: the index of a finding in the list, or wxNOT_FOUND.
void BoardFrame::ShowSelection(int selection)
{
    // False for wxNOT_FOUND and for the list's extra lines past the findings in first.
    const bool isFinding =
        m_diagram && selection >= 0 && static_cast<size_t>(selection) < m_diagram->findings.first.size();
    if (isFinding)
        m_findings->SetSelection(selection);
    // A finding is marked in the figure that plays its move (figure_layout.h).
    if (isFinding && !m_figures.empty()) {
        // viewoffinding counts figures from 0, and figure numbers count from 1.
        const int32_t figure =
            static_cast<int32_t>(viewoffinding(m_figures, m_diagram->findings.first[selection]) + 1);
        if (figure != m_canvas->figure())
            ShowFigure(figure);
    }
    // Number 0 clears the highlight on the board.
    m_canvas->SelectFinding(isFinding ? m_diagram->findings.first[selection].number : 0);
    m_details->SetValue(isFinding ? m_findings->GetString(selection) : wxString());
}

void BoardFrame::OnSavePicture(wxCommandEvent&)
{
    if (!m_diagram)
        return;
    wxFileName proposed(m_diagram->path);
    proposed.SetExt("svg");
    wxFileDialog dialog(this, "Save the picture", proposed.GetPath(), proposed.GetFullName(),
                        "SVG pictures (*.svg)|*.svg|PNG pictures (*.png)|*.png|PDF documents (*.pdf)|*.pdf",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The extension names the format; a name without one takes the chosen filter's.
    wxString path = dialog.GetPath();
    // For example, "game" saved with the PNG filter becomes "game.png". The filter index is
    // clamped to 0..2 so the table is never read out of range.
    if (pictureformat(std::string(path.fn_str())) == PictureFormat::NONE) {
        static const char* const EXTENSIONS[] = {".svg", ".png", ".pdf"};
        path += EXTENSIONS[std::min(std::max(dialog.GetFilterIndex(), 0), 2)];
    }
    const wxScopedCharBuffer name = path.fn_str();
    // A path with no bytes for the file system is not saved, and nothing is said.
    if (name.data())
        savepicture(m_diagram->diagram, m_diagram->findings, name.data(), linkedpainter(), 0, m_canvas->look());
}

void BoardFrame::OnClose(wxCommandEvent&)
{
    Close(true);
}

void BoardFrame::OnFindingSelected(wxCommandEvent& event)
{
    ShowSelection(event.GetSelection());
}
