#ifndef BOARD_FRAME_H
#define BOARD_FRAME_H

#include <cstdint>
#include <vector>

#include <wx/frame.h>

#include "dropped_diagram.h"
#include "figure_view.h"

class BoardCanvas;
class wxListBox;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

enum {
    ID_SAVE_PICTURE = 100,
    ID_CLOSE_BOARD,
    ID_FINDINGS,
    ID_MOVE_SLIDER,
    // The Move menu, in this order.
    ID_FIRST_POSITION,
    ID_PREVIOUS_MOVE,
    ID_NEXT_MOVE,
    ID_LAST_MOVE,
    ID_AS_TYPED,
    // The Figure menu.
    ID_NEXT_FIGURE,
    ID_PREVIOUS_FIGURE,
    // The View menu: the style, then the coordinates, in this order.
    ID_BOOK_STYLE,
    ID_GO_COORDINATES,
    ID_SGF_COORDINATES,
    ID_NO_COORDINATES,
};

// The board window: the diagram of the last kifu file dropped, drawn as a
// book prints it, with the check's findings marked on it and listed beside
// it. The selected finding (at first the first) has its mark highlighted
// and its whole text shown under the list. A slider and the Move menu
// (Left, Right, Home, End) replay the game: the board after move N. A game
// typed over figures is shown figure by figure, as --picture draws them,
// its caption in the title: the Figure menu (Page Down, Page Up) turns the
// figures, and a selected finding shows the figure of its move. The View
// menu chooses the book style and the coordinates, as --style and
// --coordinates do; the picture saved is drawn as the board is shown.
class BoardFrame : public wxFrame {
public:
    explicit BoardFrame(wxWindow* parent);

    void ShowDiagram(const DroppedDiagramPtr& diagram);
    // Selects the finding of that number in the list and on the board.
    void SelectFinding(int32_t number);
    // The board after that many moves (clamped); -1 the diagram as typed.
    void ShowMove(int32_t afterMove);
    // Of a game over figures, that figure (clamped, from 1), as typed.
    void ShowFigure(int32_t figure);

    const DroppedDiagramPtr& diagram() const { return m_diagram; }

    BoardCanvas* canvas() const { return m_canvas; }
    wxListBox* findings() const { return m_findings; }
    wxTextCtrl* details() const { return m_details; }
    wxSlider* slider() const { return m_slider; }
    wxStaticText* moveLabel() const { return m_moveLabel; }

    void OnSavePicture(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnFindingSelected(wxCommandEvent& event);
    void OnSlider(wxCommandEvent& event);
    void OnMoveMenu(wxCommandEvent& event);
    void OnFigureMenu(wxCommandEvent& event);
    void OnViewMenu(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    void ShowSelection(int selection);

    DroppedDiagramPtr m_diagram;
    // Of a game over figures, its figures as --picture draws them; else empty.
    std::vector<FigureView> m_figures;
    BoardCanvas* m_canvas;
    wxListBox* m_findings;
    wxTextCtrl* m_details;
    wxSlider* m_slider;
    wxStaticText* m_moveLabel;

    wxDECLARE_EVENT_TABLE();
};

#endif
