/*
 * Writes board layouts as one SVG document. svgfigures takes the widest figure's width and the sum
 * of the heights for the viewBox. It embeds one CSS sheet built from shapestyle for the first
 * figure's style, then writes each figure as a group shifted down by the heights above it. Each
 * shape becomes one element carrying its role's class. Every coordinate goes through appendnumber,
 * which rounds to two decimals without the locale and drops trailing zeros, and every text goes
 * through xmlescaped. svgdocument is the one-figure case of svgfigures.
 */
#include "svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "picture_style.h"
#include "picture_text.h"

namespace {

// The roles whose rules every sheet has, written in this order; a role missing from both lists
// gets no CSS rule.
const ShapeRole ROLES[] = {
    ShapeRole::PAGE,           ShapeRole::BOARD,           ShapeRole::GRID_LINE,
    ShapeRole::STAR_POINT,     ShapeRole::COORDINATE,      ShapeRole::BLACK_STONE,
    ShapeRole::WHITE_STONE,    ShapeRole::HANDICAP_STONE,  ShapeRole::NUMBER_ON_BLACK,
    ShapeRole::NUMBER_ON_WHITE, ShapeRole::FINDING_MARK,   ShapeRole::SELECTED_FINDING_MARK,
    ShapeRole::FINDING_LABEL,  ShapeRole::CAPTION,         ShapeRole::STACK_NOTE,
    ShapeRole::PASS_NOTE,      ShapeRole::FINDING_NOTE,
};

// The roles that the book style alone draws, whose rules its sheet alone has.
const ShapeRole BOOK_ROLES[] = {
    ShapeRole::NOTE_BLACK_STONE,     ShapeRole::NOTE_WHITE_STONE, ShapeRole::NUMBER_ON_NOTE_BLACK,
    ShapeRole::NUMBER_ON_NOTE_WHITE, ShapeRole::MARK_ON_BLACK,    ShapeRole::MARK_ON_WHITE,
    ShapeRole::NOTE_MARK,            ShapeRole::GAME_FACT,
};

// ".stone.black" for "stone black".
std::string selector(const char* classes)
{
    // Each space becomes a dot, so several classes form one compound selector that matches only
    // elements carrying all of them.
    std::string text = ".";
    for (const char* c = classes; *c != '\0'; ++c)
        text += *c == ' ' ? '.' : *c;
    return text;
}

// Stroke widths for the sheet, in %g: at most six significant digits, so 0.5 stays "0.5" and 4
// becomes "4".
std::string number(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// value with two decimals, correctly rounded and in no locale. libc++
// before 17 has no floating-point to_chars; printf rounds the same way.
char* fixedtwo(char* text, size_t size, double value)
{
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // The end of the written digits; the text is not NUL-terminated, and the caller reads up to
    // this pointer.
    return std::to_chars(text, text + size, value, std::chars_format::fixed, 2).ptr;
#else
    // snprintf returns the length it would have needed, so the end is clamped to the buffer's last
    // byte, and a negative result gives an empty text.
    int length = std::snprintf(text, size, "%.2f", value);
    return text + (length < 0 ? 0 : std::min(static_cast<size_t>(length), size - 1));
#endif
}

// A coordinate with at most two decimals and no trailing zeros.
void appendnumber(std::string& svg, double value)
{
    char text[32];
    // Rounds to hundredths first: 3.14159 becomes 314.159, then 314, then 3.14.
    const double rounded = std::round(value * 100) / 100;
    // Whole values below 1e9 are written as integers, so 7.0 gives "7" rather than "7.00"; all
    // other values go through the fixed two-decimal path.
    char* end = rounded == std::floor(rounded) && std::fabs(rounded) < 1e9
                    ? std::to_chars(text, text + sizeof text, static_cast<long>(rounded)).ptr
                    : fixedtwo(text, sizeof text, rounded);
    // Zeros are trimmed only after a decimal point, so "100" keeps its zeros while "2.50" becomes
    // "2.5".
    while (end[-1] == '0' && std::find(text, end, '.') != end)
        --end;
    // A value such as "12.00" loses all its decimals here, point included.
    if (end[-1] == '.')
        --end;
    svg.append(text, end);
}

void appendattribute(std::string& svg, const char* name, double value)
{
    svg += ' ';
    svg += name;
    svg += "=\"";
    appendnumber(svg, value);
    svg += '"';
}

// The corners of a polygon shape: the first straight above the centre for
// a triangle, the square's sides level.
void appendcorners(std::string& svg, const BoardShape& shape)
{
    const double PI = 3.14159265358979323846;
    // Fewer than three sides would not close a shape, so at least a triangle is drawn.
    const int32_t sides = std::max(shape.sides, 3);
    // With y growing downward, -π/2 puts a triangle's first corner straight above the centre (x, y
    // − r); for a square, -π/4 puts its corners on the diagonals, so its sides lie level.
    const double start = sides == 4 ? -PI / 4 : -PI / 2;
    svg += " points=\"";
    for (int32_t k = 0; k < sides; ++k) {
        const double angle = start + 2 * PI * k / sides;
        if (k > 0)
            svg += ' ';
        appendnumber(svg, shape.x + shape.radius * std::cos(angle));
        svg += ',';
        appendnumber(svg, shape.y + shape.radius * std::sin(angle));
    }
    svg += '"';
}

const char* anchorname(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::START: return "start";
    case TextAnchor::MIDDLE: return "middle";
    case TextAnchor::END: return "end";
    }
    // Reached only by a value outside the enumerators; the anchor then stays at SVG's default.
    return "start";
}

void appendshape(std::string& svg, const BoardShape& shape)
{
    // The element is chosen by the kind's integer value, so this order has to follow ShapeKind's.
    static const char* const ELEMENTS[] = {"<rect", "<line", "<circle", "<text", "<polygon"};
    svg += ELEMENTS[static_cast<int>(shape.kind)];
    svg += " class=\"";
    svg += shapeclass(shape.role);
    svg += '"';
    switch (shape.kind) {
    case ShapeKind::RECT:
        appendattribute(svg, "x", shape.x);
        appendattribute(svg, "y", shape.y);
        // A rect is stored by two corners; SVG wants the far corner as a width and a height.
        appendattribute(svg, "width", shape.x2 - shape.x);
        appendattribute(svg, "height", shape.y2 - shape.y);
        svg += "/>\n";
        break;
    case ShapeKind::LINE:
        appendattribute(svg, "x1", shape.x);
        appendattribute(svg, "y1", shape.y);
        appendattribute(svg, "x2", shape.x2);
        appendattribute(svg, "y2", shape.y2);
        svg += "/>\n";
        break;
    case ShapeKind::CIRCLE:
        appendattribute(svg, "cx", shape.x);
        appendattribute(svg, "cy", shape.y);
        appendattribute(svg, "r", shape.radius);
        // Only a positive finding number turns the circle into an element with a data attribute
        // and a child title; every other circle closes itself.
        if (shape.finding > 0) {
            // A finding's mark says which finding it is, also as a tooltip.
            svg += " data-finding=\"" + std::to_string(shape.finding) + "\"><title>" + xmlescaped(shape.text) +
                   "</title></circle>\n";
        } else {
            svg += "/>\n";
        }
        break;
    case ShapeKind::TEXT:
        appendattribute(svg, "x", shape.x);
        appendattribute(svg, "y", shape.y);
        appendattribute(svg, "font-size", shape.fontSize);
        // start is SVG's own default anchor, so it is not written.
        if (shape.anchor != TextAnchor::START) {
            svg += " text-anchor=\"";
            svg += anchorname(shape.anchor);
            svg += '"';
        }
        svg += '>';
        // bold is a byte count: with "Diagram 2: 51-100" and 9, "Diagram 2" goes in the tspan and
        // ": 51-100" follows it as plain text.
        if (shape.bold > 0) {
            // A figure's name, in bold before the rest of its caption.
            svg += "<tspan class=\"figure-name\">" + xmlescaped(shape.text.substr(0, shape.bold)) + "</tspan>";
            svg += xmlescaped(shape.text.substr(shape.bold));
        } else {
            svg += xmlescaped(shape.text);
        }
        svg += "</text>\n";
        break;
    case ShapeKind::POLYGON:
        appendcorners(svg, shape);
        svg += "/>\n";
        break;
    }
}

// A CSS font-family list: first, then the families of fallbacks, then
// generic.
std::string fontfamilies(const char* first, const char* const* fallbacks, size_t count, const char* generic)
{
    // Family names are quoted, while the generic keyword is not, since CSS would read a quoted
    // generic name as a family.
    std::string list = std::string("\"") + first + "\"";
    for (size_t i = 0; i < count; ++i)
        list += std::string(", \"") + fallbacks[i] + "\"";
    return list + ", " + generic;
}

// The fonts of a face other than the sans serif of all text.
std::string facecss(PictureFace face)
{
    switch (face) {
    case PictureFace::SERIF:
        return "; font-family: " + fontfamilies(PICTURE_SERIF_FONT, PICTURE_CJK_SERIF_FONTS,
                                                PICTURE_CJK_SERIF_FONT_COUNT, "serif");
    case PictureFace::CONDENSED:
        // Where the condensed family is missing, the regular sans family is used, and font-stretch
        // still asks for a narrower width.
        return std::string("; font-family: \"") + PICTURE_CONDENSED_FONT + "\", \"" + PICTURE_FONT +
               "\", sans-serif; font-stretch: condensed";
    // The sans face adds nothing; its families come from the sheet's rule for all text.
    case PictureFace::SANS: break;
    }
    return std::string();
}

std::string rolecss(ShapeRole role, PictureStyle style)
{
    const ShapeStyle& s = shapestyle(role, style);
    // A class "a b" with fill #ffffff and no stroke gives ".a.b { fill: #ffffff; stroke: none; }".
    std::string css = selector(shapeclass(role)) + " { fill: " + (s.fill ? s.fill : "none") +
                      "; stroke: " + (s.stroke ? s.stroke : "none");
    // A width is written only when there is a stroke to use it.
    if (s.stroke)
        css += "; stroke-width: " + number(s.strokeWidth);
    if (s.bold)
        css += "; font-weight: bold";
    // Paints the stroke under the fill, which gives the halo that strokeUnder asks for.
    if (s.strokeUnder)
        css += "; paint-order: stroke";
    css += facecss(s.face);
    return css + "; }\n";
}

// Every role's style as CSS rules, and the fonts of all text.
std::string picturecss(PictureStyle style)
{
    // Sans text falls back from the picture's font to Verdana, then to the CJK families in order,
    // then to the generic sans-serif.
    std::string css = std::string("text { font-family: \"") + PICTURE_FONT + "\", Verdana";
    for (size_t i = 0; i < PICTURE_CJK_FONT_COUNT; ++i)
        css += std::string(", \"") + PICTURE_CJK_FONTS[i] + "\"";
    css += ", sans-serif; }\n";
    for (ShapeRole role : ROLES)
        css += rolecss(role, style);
    // The default sheet has no rules for the book-only roles, and no bold rule for figure names.
    if (style == PictureStyle::BOOK) {
        for (ShapeRole role : BOOK_ROLES)
            css += rolecss(role, style);
        css += ".figure-name { font-weight: bold; }\n";
    }
    return css;
}

} // namespace

std::string svgdocument(const BoardLayout& layout)
{
    // A single figure, so the document gets its size, title and style from this layout.
    return svgfigures(std::vector<BoardLayout>(1, layout));
}

std::string svgfigures(const std::vector<BoardLayout>& figures)
{
    // Figures are stacked, so the document is as wide as the widest figure and as tall as all of
    // them together.
    double widest = 0, total = 0;
    size_t shapes = 0;
    for (const BoardLayout& figure : figures) {
        widest = std::max(widest, figure.width);
        total += figure.height;
        shapes += figure.shapes.size();
    }
    std::string width, height;
    appendnumber(width, widest);
    appendnumber(height, total);
    std::string svg;
    // About 100 bytes per shape, so the string seldom has to grow while it is written.
    svg.reserve(1024 + shapes * 100);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"kifu-diagram\" viewBox=\"0 0 " +
           width + " " + height + "\" width=\"" + width + "\" height=\"" + height + "\">\n";
    // With no figures the title is empty, the sheet is the default style's, and the viewBox is 0
    // by 0.
    svg += "<title>" + xmlescaped(figures.empty() ? std::string() : figures.front().title) + "</title>\n";
    // One style sheet for all: the figures of a picture share their style.
    svg += "<style>\n" + picturecss(figures.empty() ? PictureStyle::DEFAULT : figures.front().style) + "</style>\n";
    // The figures one under the other, each in a group of its own.
    double top = 0;
    for (const BoardLayout& figure : figures) {
        // A variation is named by its variation number, and any other figure by its figure number.
        if (figure.variation > 0)
            svg += "<g class=\"figure variation\" id=\"variation-" + std::to_string(figure.variation) + "\"";
        else
            svg += "<g class=\"figure\" id=\"figure-" + std::to_string(figure.figure) + "\"";
        // The first figure stays at the top; each later one moves down by the heights above it, so
        // with heights 400 and 420 the third figure starts at 820.
        if (top > 0) {
            svg += " transform=\"translate(0 ";
            appendnumber(svg, top);
            svg += ")\"";
        }
        svg += ">\n";
        for (const BoardShape& shape : figure.shapes)
            appendshape(svg, shape);
        svg += "</g>\n";
        top += figure.height;
    }
    svg += "</svg>\n";
    return svg;
}
