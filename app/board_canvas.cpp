/*
 * Draws the board picture in a window. Each setter stores one view setting and calls Relayout,
 * which rebuilds the cached layout from the diagram, its findings and those settings, then asks
 * for a repaint. OnPaint gets a cairo context through wxWidgets' Cairo renderer and passes it to
 * Paint, which fills the window white and draws the cached layout scaled to fit and centred. A
 * resize only repaints; the layout is not rebuilt.
 */
#include "board_canvas.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include "cairo_painter.h"
#include "figure_layout.h"

wxBEGIN_EVENT_TABLE(BoardCanvas, wxWindow)
    EVT_PAINT(BoardCanvas::OnPaint)
    EVT_SIZE(BoardCanvas::OnSize)
wxEND_EVENT_TABLE()

BoardCanvas::BoardCanvas(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 400), wxFULL_REPAINT_ON_RESIZE)
{
    // Paint fills the whole window white itself, so wx is told not to erase the background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void BoardCanvas::SetDiagram(const DroppedDiagramPtr& diagram)
{
    m_diagram = diagram;
    // A new diagram starts with no finding highlighted, shown as typed, on the whole game,
    // whatever the previous one showed.
    m_selected = 0;
    m_afterMove = -1;
    m_figure = 0;
    Relayout();
}

void BoardCanvas::ShowFigure(int32_t figure)
{
    m_figure = figure;
    Relayout();
}

void BoardCanvas::SelectFinding(int32_t number)
{
    m_selected = number;
    Relayout();
}

void BoardCanvas::ShowMove(int32_t afterMove)
{
    m_afterMove = afterMove;
    Relayout();
}

void BoardCanvas::SetLook(const PictureOptions& look)
{
    m_look = look;
    Relayout();
}

void BoardCanvas::Relayout()
{
    // Cleared first: with no diagram, or one that could not be read, the layout stays empty and
    // Paint leaves the window white.
    m_layout = BoardLayout();
    if (m_diagram && m_diagram->readError.empty()) {
        LayoutOptions options;
        options.listFindings = false; // the window lists them beside the board
        options.selectedFinding = m_selected;
        options.afterMove = m_afterMove;
        options.picture = m_look;
        std::string error;
        // A figure's page is laid out only when a figure is chosen and the board is shown as
        // typed; during replay, or when layoutpage fails, the whole board is laid out instead, and
        // layoutpage's error text is not used.
        if (!(m_figure > 0 && m_afterMove < 0 &&
              layoutpage(m_diagram->diagram, m_diagram->findings, options, m_figure, m_layout, error)))
            m_layout = layoutboard(m_diagram->diagram, m_diagram->findings, options);
    }
    Refresh();
}

void BoardCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsRenderer::GetCairoRenderer()->CreateContext(dc));
    cairo_t* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr)
        Paint(cr, GetClientSize());
}

void BoardCanvas::Paint(cairo_t* cr, const wxSize& size) const
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (m_layout.width <= 0 || m_layout.height <= 0)
        return;
    // For example, a 200 by 100 layout in a 600 by 400 window gives min(3, 4) = 3, so the picture
    // is 600 by 300 and is shifted down by (400 - 300) / 2 = 50.
    const double scale = std::min(size.x / m_layout.width, size.y / m_layout.height);
    if (scale <= 0)
        return; // a window shrunk to nothing; a zero scale would break the context
    cairo_translate(cr, (size.x - m_layout.width * scale) / 2, (size.y - m_layout.height * scale) / 2);
    cairo_scale(cr, scale, scale);
    paintlayout(cr, m_layout);
}

void BoardCanvas::OnSize(wxSizeEvent& event)
{
    Refresh();
    // Skipped so that wx's own size handling still runs after the repaint request.
    event.Skip();
}
