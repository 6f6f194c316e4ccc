#include "picture_style.h"

#include <cstdio>

namespace {

const ShapeRole ROLES[] = {
    ShapeRole::PAGE,           ShapeRole::BOARD,           ShapeRole::GRID_LINE,
    ShapeRole::STAR_POINT,     ShapeRole::COORDINATE,      ShapeRole::BLACK_STONE,
    ShapeRole::WHITE_STONE,    ShapeRole::HANDICAP_STONE,  ShapeRole::NUMBER_ON_BLACK,
    ShapeRole::NUMBER_ON_WHITE, ShapeRole::FINDING_MARK,   ShapeRole::SELECTED_FINDING_MARK,
    ShapeRole::FINDING_LABEL,  ShapeRole::CAPTION,         ShapeRole::STACK_NOTE,
    ShapeRole::PASS_NOTE,      ShapeRole::FINDING_NOTE,
};

ShapeStyle style(const char* fill, const char* stroke = nullptr, double strokeWidth = 0, bool bold = false,
                 bool strokeUnder = false)
{
    ShapeStyle s;
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = strokeWidth;
    s.bold = bold;
    s.strokeUnder = strokeUnder;
    return s;
}

// ".stone.black" for "stone black".
std::string selector(const char* classes)
{
    std::string text = ".";
    for (const char* c = classes; *c != '\0'; ++c)
        text += *c == ' ' ? '.' : *c;
    return text;
}

std::string number(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

const char PICTURE_FONT[] = "DejaVu Sans";

const ShapeStyle& shapestyle(ShapeRole role)
{
    static const ShapeStyle page = style("#ffffff");
    static const ShapeStyle board = style("#e3bf72");
    static const ShapeStyle gridLine = style(nullptr, "#202020", 0.9);
    static const ShapeStyle starPoint = style("#202020");
    static const ShapeStyle coordinate = style("#303030");
    static const ShapeStyle blackStone = style("#151515", "#000000", 0.8);
    static const ShapeStyle whiteStone = style("#fafafa", "#000000", 0.8);
    static const ShapeStyle onBlack = style("#ffffff");
    static const ShapeStyle onWhite = style("#000000");
    static const ShapeStyle findingMark = style(nullptr, "#d01010", 2.2);
    static const ShapeStyle selectedMark = style(nullptr, "#1060ff", 4);
    static const ShapeStyle findingLabel = style("#c00000", "#ffffff", 2.5, true, true);
    static const ShapeStyle caption = style("#000000", nullptr, 0, true);
    static const ShapeStyle note = style("#000000");
    static const ShapeStyle findingNote = style("#a00000");
    switch (role) {
    case ShapeRole::PAGE: return page;
    case ShapeRole::BOARD: return board;
    case ShapeRole::GRID_LINE: return gridLine;
    case ShapeRole::STAR_POINT: return starPoint;
    case ShapeRole::COORDINATE: return coordinate;
    case ShapeRole::BLACK_STONE: return blackStone;
    case ShapeRole::WHITE_STONE: return whiteStone;
    case ShapeRole::HANDICAP_STONE: return blackStone;
    case ShapeRole::NUMBER_ON_BLACK: return onBlack;
    case ShapeRole::NUMBER_ON_WHITE: return onWhite;
    case ShapeRole::FINDING_MARK: return findingMark;
    case ShapeRole::SELECTED_FINDING_MARK: return selectedMark;
    case ShapeRole::FINDING_LABEL: return findingLabel;
    case ShapeRole::CAPTION: return caption;
    case ShapeRole::STACK_NOTE: return note;
    case ShapeRole::PASS_NOTE: return note;
    case ShapeRole::FINDING_NOTE: return findingNote;
    }
    return page;
}

std::string picturecss()
{
    std::string css = std::string("text { font-family: \"") + PICTURE_FONT + "\", Verdana, sans-serif; }\n";
    for (ShapeRole role : ROLES) {
        const ShapeStyle& s = shapestyle(role);
        css += selector(shapeclass(role)) + " { fill: " + (s.fill ? s.fill : "none") +
               "; stroke: " + (s.stroke ? s.stroke : "none");
        if (s.stroke)
            css += "; stroke-width: " + number(s.strokeWidth);
        if (s.bold)
            css += "; font-weight: bold";
        if (s.strokeUnder)
            css += "; paint-order: stroke";
        css += "; }\n";
    }
    return css;
}
