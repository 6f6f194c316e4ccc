#include "cairo_painter.h"

#include <cmath>
#include <cstdlib>

#include <cairo-pdf.h>

#include "picture_style.h"

namespace {

constexpr double PI = 3.14159265358979323846;

void setcolour(cairo_t* cr, const char* hex)
{
    const unsigned long rgb = std::strtoul(hex + 1, nullptr, 16);
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Fills and strokes the current path in the style's order.
void finish(cairo_t* cr, const ShapeStyle& style)
{
    const auto stroke = [&](bool preserve) {
        setcolour(cr, style.stroke);
        cairo_set_line_width(cr, style.strokeWidth);
        preserve ? cairo_stroke_preserve(cr) : cairo_stroke(cr);
    };
    const auto fill = [&](bool preserve) {
        setcolour(cr, style.fill);
        preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
    };
    if (style.stroke && style.strokeUnder) {
        stroke(style.fill != nullptr);
        if (style.fill)
            fill(false);
    } else if (style.fill) {
        fill(style.stroke != nullptr);
        if (style.stroke)
            stroke(false);
    } else if (style.stroke) {
        stroke(false);
    } else {
        cairo_new_path(cr);
    }
}

void painttext(cairo_t* cr, const BoardShape& shape, const ShapeStyle& style)
{
    cairo_select_font_face(cr, PICTURE_FONT, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, shape.fontSize);
    double x = shape.x;
    if (shape.anchor != TextAnchor::START) {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, shape.text.c_str(), &extents);
        x -= shape.anchor == TextAnchor::MIDDLE ? extents.x_advance / 2 : extents.x_advance;
    }
    cairo_move_to(cr, x, shape.y);
    cairo_text_path(cr, shape.text.c_str());
    finish(cr, style);
}

cairo_status_t writetostream(void* closure, const unsigned char* data, unsigned int length)
{
    FILE* stream = static_cast<FILE*>(closure);
    return fwrite(data, 1, length, stream) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

} // namespace

void paintlayout(cairo_t* cr, const BoardLayout& layout)
{
    cairo_save(cr);
    // Unhinted glyph advances, as SVG renderers lay text out: a line of text
    // then has the same length at every scale and in every renderer.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    for (const BoardShape& shape : layout.shapes) {
        const ShapeStyle& style = shapestyle(shape.role);
        switch (shape.kind) {
        case ShapeKind::RECT:
            cairo_rectangle(cr, shape.x, shape.y, shape.x2 - shape.x, shape.y2 - shape.y);
            finish(cr, style);
            break;
        case ShapeKind::LINE:
            cairo_move_to(cr, shape.x, shape.y);
            cairo_line_to(cr, shape.x2, shape.y2);
            finish(cr, style);
            break;
        case ShapeKind::CIRCLE:
            cairo_new_sub_path(cr);
            cairo_arc(cr, shape.x, shape.y, shape.radius, 0, 2 * PI);
            finish(cr, style);
            break;
        case ShapeKind::TEXT:
            painttext(cr, shape, style);
            break;
        }
    }
    cairo_restore(cr);
}

bool writepng(const BoardLayout& layout, FILE* stream)
{
    const int width = static_cast<int>(std::ceil(layout.width * PNG_SCALE));
    const int height = static_cast<int>(std::ceil(layout.height * PNG_SCALE));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, PNG_SCALE, PNG_SCALE);
    paintlayout(cr, layout);
    bool written = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    written = written && cairo_surface_write_to_png_stream(surface, writetostream, stream) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool writepdf(const BoardLayout& layout, FILE* stream)
{
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writetostream, stream, layout.width, layout.height);
    cairo_t* cr = cairo_create(surface);
    paintlayout(cr, layout);
    bool written = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    written = written && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
