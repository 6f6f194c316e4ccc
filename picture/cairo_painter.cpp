#include "cairo_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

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

// "DejaVu Sans,Noto Sans CJK JP,...": the families Pango tries in turn for
// each character of a face, before any other font that has it.
std::string fontfamilies(PictureFace face)
{
    std::string families = face == PictureFace::SERIF       ? PICTURE_SERIF_FONT
                           : face == PictureFace::CONDENSED ? PICTURE_CONDENSED_FONT
                                                            : PICTURE_FONT;
    if (face == PictureFace::SERIF)
        for (size_t i = 0; i < PICTURE_CJK_SERIF_FONT_COUNT; ++i)
            families += std::string(",") + PICTURE_CJK_SERIF_FONTS[i];
    if (face == PictureFace::CONDENSED)
        families += std::string(",") + PICTURE_FONT;
    for (size_t i = 0; i < PICTURE_CJK_FONT_COUNT; ++i)
        families += std::string(",") + PICTURE_CJK_FONTS[i];
    return families;
}

// Lays text out with Pango, which shapes it and takes each character from
// the first font that has it, so that Chinese, Japanese and Korean show as
// glyphs. One layout serves every text shape painted on cr.
class TextPainter {
public:
    explicit TextPainter(cairo_t* cr) : m_cr(cr), m_layout(pango_cairo_create_layout(cr))
    {
        // Unhinted glyph advances at unrounded positions, as SVG renderers
        // lay text out: a line of text then has the same length at every
        // scale and in every renderer. Unhinted outlines too: Pango hints
        // them for the size in user units, which a high-DPI target doubles
        // only after, so hinted glyphs would differ from those of a plain
        // target at twice the scale.
        PangoContext* context = pango_layout_get_context(m_layout);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cr, options);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
        pango_layout_context_changed(m_layout);
    }
    ~TextPainter()
    {
        pango_font_description_free(m_font);
        g_object_unref(m_layout);
    }
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Paints the shape's text with its baseline's start, middle or end at
    // the shape's point.
    void paint(const BoardShape& shape, const ShapeStyle& style)
    {
        if (!m_faceSet || style.face != m_face) {
            m_face = style.face;
            m_faceSet = true;
            pango_font_description_set_family(m_font, fontfamilies(m_face).c_str());
            pango_font_description_set_stretch(m_font, m_face == PictureFace::CONDENSED ? PANGO_STRETCH_CONDENSED
                                                                                        : PANGO_STRETCH_NORMAL);
        }
        pango_font_description_set_absolute_size(m_font, shape.fontSize * PANGO_SCALE);
        pango_font_description_set_weight(m_font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(m_layout, m_font);
        pango_layout_set_text(m_layout, shape.text.data(), static_cast<int>(shape.text.size()));
        // A figure's name in bold before the rest of its caption.
        PangoAttrList* attributes = nullptr;
        if (shape.bold > 0) {
            attributes = pango_attr_list_new();
            PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
            bold->start_index = 0;
            bold->end_index = static_cast<guint>(std::min(shape.bold, shape.text.size()));
            pango_attr_list_insert(attributes, bold);
        }
        pango_layout_set_attributes(m_layout, attributes);
        if (attributes)
            pango_attr_list_unref(attributes);
        PangoRectangle logical;
        pango_layout_get_extents(m_layout, nullptr, &logical);
        double x = shape.x;
        const double width = pango_units_to_double(logical.width);
        if (shape.anchor != TextAnchor::START)
            x -= shape.anchor == TextAnchor::MIDDLE ? width / 2 : width;
        cairo_move_to(m_cr, x, shape.y - pango_units_to_double(pango_layout_get_baseline(m_layout)));
        if (style.stroke) {
            pango_cairo_layout_path(m_cr, m_layout);
            finish(m_cr, style);
        } else if (style.fill) {
            // Glyphs from cairo's cache: far cheaper than filling their outlines.
            setcolour(m_cr, style.fill);
            pango_cairo_show_layout(m_cr, m_layout);
        }
    }

private:
    cairo_t* m_cr;
    PangoLayout* m_layout;
    PangoFontDescription* m_font = pango_font_description_new();
    PictureFace m_face = PictureFace::SANS;
    bool m_faceSet = false;
};

// Whether cr paints pixels (a PNG, a window) rather than vectors (a PDF).
bool israster(cairo_t* cr)
{
    const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(cr));
    return type == CAIRO_SURFACE_TYPE_IMAGE || type == CAIRO_SURFACE_TYPE_XLIB || type == CAIRO_SURFACE_TYPE_XCB;
}

bool isstone(ShapeRole role)
{
    return role == ShapeRole::BLACK_STONE || role == ShapeRole::WHITE_STONE || role == ShapeRole::HANDICAP_STONE;
}

// Paints a run of stones of one role and radius, shapes[first] to
// shapes[last], on a raster target: the stone is drawn once at the
// target's resolution (device scale included, so sharp on a high-DPI
// screen), then copied to each point at the nearest device pixel. A full
// 52x52 board is thus some ten times cheaper than as thousands of paths.
void paintstonesprites(cairo_t* cr, const std::vector<BoardShape>& shapes, size_t first, size_t last,
                       const ShapeStyle& style)
{
    double unit = 1, zero = 0;
    cairo_user_to_device_distance(cr, &unit, &zero);
    const double pixelsPerUnit = std::hypot(unit, zero);
    double deviceScale = 1, deviceScaleY = 1;
    cairo_surface_get_device_scale(cairo_get_target(cr), &deviceScale, &deviceScaleY);
    const double radius = shapes[first].radius + style.strokeWidth;
    // Even, so that a centre on a pixel corner stays on one.
    const int side = 2 * static_cast<int>(std::ceil(radius * pixelsPerUnit)) + 2; // logical pixels
    cairo_surface_t* sprite = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(side * deviceScale),
                                                         static_cast<int>(side * deviceScale));
    cairo_surface_set_device_scale(sprite, deviceScale, deviceScale);
    cairo_t* sc = cairo_create(sprite);
    cairo_translate(sc, side / 2.0, side / 2.0);
    cairo_scale(sc, pixelsPerUnit, pixelsPerUnit);
    cairo_arc(sc, 0, 0, shapes[first].radius, 0, 2 * PI);
    finish(sc, style);
    cairo_destroy(sc);

    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (size_t i = first; i <= last; ++i) {
        double x = shapes[i].x, y = shapes[i].y;
        cairo_matrix_transform_point(&toDevice, &x, &y);
        // To the device's pixel grid, in the logical units of identity space.
        x = std::round((x - side / 2.0) * deviceScale) / deviceScale;
        y = std::round((y - side / 2.0) * deviceScale) / deviceScale;
        cairo_set_source_surface(cr, sprite, x, y);
        cairo_rectangle(cr, x, y, side, side);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(sprite);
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
    TextPainter text(cr);
    const std::vector<BoardShape>& shapes = layout.shapes;
    const bool raster = israster(cr);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const BoardShape& shape = shapes[i];
        const ShapeStyle& style = shapestyle(shape.role, layout.style);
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
            if (raster && isstone(shape.role)) {
                size_t last = i;
                while (last + 1 < shapes.size() && shapes[last + 1].kind == ShapeKind::CIRCLE &&
                       shapes[last + 1].role == shape.role && shapes[last + 1].radius == shape.radius)
                    ++last;
                paintstonesprites(cr, shapes, i, last, style);
                i = last;
                break;
            }
            cairo_new_sub_path(cr);
            cairo_arc(cr, shape.x, shape.y, shape.radius, 0, 2 * PI);
            finish(cr, style);
            break;
        case ShapeKind::TEXT:
            text.paint(shape, style);
            break;
        case ShapeKind::POLYGON: {
            const int32_t sides = std::max(shape.sides, 3);
            const double start = sides == 4 ? -PI / 4 : -PI / 2;
            cairo_new_sub_path(cr);
            for (int32_t k = 0; k < sides; ++k) {
                const double angle = start + 2 * PI * k / sides;
                cairo_line_to(cr, shape.x + shape.radius * std::cos(angle), shape.y + shape.radius * std::sin(angle));
            }
            cairo_close_path(cr);
            finish(cr, style);
            break;
        }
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

bool writepdf(const std::vector<BoardLayout>& pages, FILE* stream)
{
    if (pages.empty())
        return false;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(writetostream, stream, pages.front().width, pages.front().height);
    cairo_t* cr = cairo_create(surface);
    for (const BoardLayout& page : pages) {
        cairo_pdf_surface_set_size(surface, page.width, page.height);
        paintlayout(cr, page);
        cairo_show_page(cr);
    }
    bool written = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    written = written && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}
