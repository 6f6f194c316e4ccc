#include "svg_writer.h"

#include <cstdio>

#include "picture_style.h"
#include "picture_text.h"

namespace {

std::string number(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

const char* anchorname(TextAnchor anchor)
{
    switch (anchor) {
    case TextAnchor::START: return "start";
    case TextAnchor::MIDDLE: return "middle";
    case TextAnchor::END: return "end";
    }
    return "start";
}

void appendshape(std::string& svg, const BoardShape& shape)
{
    const std::string cls = std::string(" class=\"") + shapeclass(shape.role) + "\"";
    switch (shape.kind) {
    case ShapeKind::RECT:
        svg += "<rect" + cls + " x=\"" + number(shape.x) + "\" y=\"" + number(shape.y) + "\" width=\"" +
               number(shape.x2 - shape.x) + "\" height=\"" + number(shape.y2 - shape.y) + "\"/>\n";
        break;
    case ShapeKind::LINE:
        svg += "<line" + cls + " x1=\"" + number(shape.x) + "\" y1=\"" + number(shape.y) + "\" x2=\"" +
               number(shape.x2) + "\" y2=\"" + number(shape.y2) + "\"/>\n";
        break;
    case ShapeKind::CIRCLE:
        svg += "<circle" + cls + " cx=\"" + number(shape.x) + "\" cy=\"" + number(shape.y) + "\" r=\"" +
               number(shape.radius) + "\"";
        if (shape.finding > 0) {
            // A finding's mark says which finding it is, also as a tooltip.
            svg += " data-finding=\"" + std::to_string(shape.finding) + "\"><title>" + xmlescaped(shape.text) +
                   "</title></circle>\n";
        } else {
            svg += "/>\n";
        }
        break;
    case ShapeKind::TEXT:
        svg += "<text" + cls + " x=\"" + number(shape.x) + "\" y=\"" + number(shape.y) + "\" font-size=\"" +
               number(shape.fontSize) + "\"";
        if (shape.anchor != TextAnchor::START)
            svg += std::string(" text-anchor=\"") + anchorname(shape.anchor) + "\"";
        svg += ">" + xmlescaped(shape.text) + "</text>\n";
        break;
    }
}

} // namespace

std::string svgdocument(const BoardLayout& layout)
{
    const std::string width = number(layout.width), height = number(layout.height);
    std::string svg;
    svg.reserve(256 + layout.shapes.size() * 100);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"kifu-diagram\" viewBox=\"0 0 " +
           width + " " + height + "\" width=\"" + width + "\" height=\"" + height + "\">\n";
    svg += "<title>" + xmlescaped(layout.title) + "</title>\n";
    svg += "<style>\n" + picturecss() + "</style>\n";
    for (const BoardShape& shape : layout.shapes)
        appendshape(svg, shape);
    svg += "</svg>\n";
    return svg;
}
