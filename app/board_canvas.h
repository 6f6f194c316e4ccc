#ifndef BOARD_CANVAS_H
#define BOARD_CANVAS_H

#include <wx/window.h>

#include "board_layout.h"
#include "dropped_diagram.h"

// Paints a diagram's picture, scaled to fit the window, with the same
// layout and cairo painter as the PNG and PDF files: sharp at any size and
// device scale, since it is drawn as vectors each time.
class BoardCanvas : public wxWindow {
public:
    explicit BoardCanvas(wxWindow* parent);

    void SetDiagram(const DroppedDiagramPtr& diagram);
    // Makes the mark of that finding (its number, 0 for none) stand out.
    void SelectFinding(int32_t number);

    const BoardLayout& layout() const { return m_layout; }

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

private:
    void Relayout();

    DroppedDiagramPtr m_diagram;
    int32_t m_selected = 0;
    BoardLayout m_layout;

    wxDECLARE_EVENT_TABLE();
};

#endif
