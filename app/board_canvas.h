#ifndef BOARD_CANVAS_H
#define BOARD_CANVAS_H

#include <wx/window.h>

#include <cairo.h>

#include "board_layout.h"
#include "dropped_diagram.h"
#include "picture_options.h"

// Paints a diagram's picture, scaled to fit the window, with the same
// layout and cairo painter as the PNG and PDF files: sharp at any size and
// device scale, since it is drawn as vectors each time.
class BoardCanvas : public wxWindow {
public:
    explicit BoardCanvas(wxWindow* parent);

    void SetDiagram(const DroppedDiagramPtr& diagram);
    // Makes the mark of that finding (its number, 0 for none) stand out.
    void SelectFinding(int32_t number);
    // The board after that many moves; -1 the diagram as typed.
    void ShowMove(int32_t afterMove);
    int32_t move() const { return m_afterMove; }
    // As typed, the figure of that number (from 1) of a game over figures,
    // as --picture draws it; 0 the whole game on one board.
    void ShowFigure(int32_t figure);
    int32_t figure() const { return m_figure; }
    // The coordinates and the style the picture is drawn in.
    void SetLook(const PictureOptions& look);
    const PictureOptions& look() const { return m_look; }

    const BoardLayout& layout() const { return m_layout; }
    // Paints the picture as the window does, scaled to fit size.
    void Paint(cairo_t* cr, const wxSize& size) const;

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    void Relayout();

    DroppedDiagramPtr m_diagram;
    int32_t m_selected = 0;
    int32_t m_afterMove = -1;
    int32_t m_figure = 0;
    PictureOptions m_look;
    BoardLayout m_layout;

    wxDECLARE_EVENT_TABLE();
};

#endif
