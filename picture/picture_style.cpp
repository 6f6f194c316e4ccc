#include "picture_style.h"

namespace {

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

// Black on white with thin lines, as books print diagrams. The findings'
// marks keep their colours: a game ready to print has none.
const ShapeStyle* bookstyle(ShapeRole role)
{
    static const ShapeStyle board = style(nullptr);
    static const ShapeStyle gridLine = style(nullptr, "#000000", 0.5);
    static const ShapeStyle black = style("#000000");
    static const ShapeStyle blackStone = style("#000000", "#000000", 0.5);
    static const ShapeStyle whiteStone = style("#ffffff", "#000000", 0.5);
    switch (role) {
    case ShapeRole::BOARD: return &board;
    case ShapeRole::GRID_LINE: return &gridLine;
    case ShapeRole::STAR_POINT:
    case ShapeRole::COORDINATE:
    case ShapeRole::NUMBER_ON_WHITE: return &black;
    case ShapeRole::BLACK_STONE:
    case ShapeRole::HANDICAP_STONE: return &blackStone;
    case ShapeRole::WHITE_STONE: return &whiteStone;
    default: return nullptr;
    }
}

} // namespace

const char PICTURE_FONT[] = "DejaVu Sans";

const char* const PICTURE_CJK_FONTS[] = {
    "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK KR", "WenQuanYi Zen Hei", "Hiragino Sans",
    "Yu Gothic",        "Microsoft YaHei",  "Malgun Gothic",
};
const size_t PICTURE_CJK_FONT_COUNT = sizeof PICTURE_CJK_FONTS / sizeof PICTURE_CJK_FONTS[0];

const ShapeStyle& shapestyle(ShapeRole role, PictureStyle pictureStyle)
{
    if (pictureStyle == PictureStyle::BOOK)
        if (const ShapeStyle* book = bookstyle(role))
            return *book;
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
    static const ShapeStyle lastMove = style(nullptr, "#10a040", 2.5);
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
    case ShapeRole::LAST_MOVE_MARK: return lastMove;
    }
    return page;
}
