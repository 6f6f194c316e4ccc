/*
 * Gives each shape role its look, in the default style or the book style, for the SVG sheet and
 * the painters alike. shapestyle asks bookstyle first when the book style is chosen, and uses the
 * default table for any role that bookstyle answers with nullptr. A book picture therefore keeps
 * the default page, the findings' marks, labels and notes, and the last-move mark. Every style is
 * a function-local static, built on the first call, so the references handed out stay valid until
 * the process ends. The font family names and the CJK fallback lists, with their counts, are
 * defined here too.
 */
#include "picture_style.h"

namespace {

// Positional arguments with defaults that mean no stroke, regular weight and the sans face, so
// style("#000000") is a plain black fill.
ShapeStyle style(const char* fill, const char* stroke = nullptr, double strokeWidth = 0, bool bold = false,
                 bool strokeUnder = false, PictureFace face = PictureFace::SANS)
{
    ShapeStyle s;
    s.fill = fill;
    s.stroke = stroke;
    s.strokeWidth = strokeWidth;
    s.bold = bold;
    s.strokeUnder = strokeUnder;
    s.face = face;
    return s;
}

// A text look: a fill and a face, with no stroke and no bold.
ShapeStyle textstyle(const char* fill, PictureFace face) { return style(fill, nullptr, 0, false, false, face); }

// Black on white with thin lines, as books print diagrams. The findings'
// marks keep their colours: a game ready to print has none.
const ShapeStyle* bookstyle(ShapeRole role)
{
    // In print the board has no fill, so no wood colour is drawn under the grid.
    static const ShapeStyle board = style(nullptr);
    static const ShapeStyle gridLine = style(nullptr, "#000000", 0.5);
    static const ShapeStyle black = style("#000000");
    static const ShapeStyle blackStone = style("#000000", "#000000", 0.5);
    static const ShapeStyle whiteStone = style("#ffffff", "#000000", 0.5);
    static const ShapeStyle onBlack = textstyle("#ffffff", PictureFace::CONDENSED);
    static const ShapeStyle onWhite = textstyle("#000000", PictureFace::CONDENSED);
    static const ShapeStyle serif = textstyle("#000000", PictureFace::SERIF);
    // A mark's outline contrasts with its stone: white on black stones, black on white ones.
    static const ShapeStyle markOnBlack = style(nullptr, "#ffffff", 1);
    static const ShapeStyle markOnWhite = style(nullptr, "#000000", 1);
    switch (role) {
    case ShapeRole::BOARD: return &board;
    case ShapeRole::GRID_LINE: return &gridLine;
    case ShapeRole::STAR_POINT:
    case ShapeRole::COORDINATE: return &black;
    case ShapeRole::BLACK_STONE:
    case ShapeRole::HANDICAP_STONE:
    case ShapeRole::NOTE_BLACK_STONE: return &blackStone;
    case ShapeRole::WHITE_STONE:
    case ShapeRole::NOTE_WHITE_STONE: return &whiteStone;
    case ShapeRole::NUMBER_ON_BLACK:
    case ShapeRole::NUMBER_ON_NOTE_BLACK: return &onBlack;
    case ShapeRole::NUMBER_ON_WHITE:
    case ShapeRole::NUMBER_ON_NOTE_WHITE: return &onWhite;
    case ShapeRole::MARK_ON_BLACK: return &markOnBlack;
    case ShapeRole::MARK_ON_WHITE:
    case ShapeRole::NOTE_MARK: return &markOnWhite;
    case ShapeRole::CAPTION:
    case ShapeRole::GAME_FACT:
    case ShapeRole::STACK_NOTE:
    case ShapeRole::PASS_NOTE: return &serif;
    // Roles with no book rule fall through to the default table in shapestyle.
    default: return nullptr;
    }
}

} // namespace

const char PICTURE_FONT[] = "DejaVu Sans";
const char PICTURE_SERIF_FONT[] = "DejaVu Serif";
const char PICTURE_CONDENSED_FONT[] = "DejaVu Sans Condensed";

const char* const PICTURE_CJK_FONTS[] = {
    "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK KR", "WenQuanYi Zen Hei", "Hiragino Sans",
    "Yu Gothic",        "Microsoft YaHei",  "Malgun Gothic",
};
// The count is taken from the array itself, so a family added to the list is counted with no other
// change.
const size_t PICTURE_CJK_FONT_COUNT = sizeof PICTURE_CJK_FONTS / sizeof PICTURE_CJK_FONTS[0];

const char* const PICTURE_CJK_SERIF_FONTS[] = {"Noto Serif CJK JP", "Noto Serif CJK SC", "Noto Serif CJK KR",
                                               "Hiragino Mincho ProN", "Yu Mincho", "SimSun", "Batang"};
const size_t PICTURE_CJK_SERIF_FONT_COUNT = sizeof PICTURE_CJK_SERIF_FONTS / sizeof PICTURE_CJK_SERIF_FONTS[0];

const ShapeStyle& shapestyle(ShapeRole role, PictureStyle pictureStyle)
{
    // The book style replaces a role's look only where bookstyle has an entry for it.
    if (pictureStyle == PictureStyle::BOOK)
        if (const ShapeStyle* book = bookstyle(role))
            return *book;
    // Built once, on the first call of either style, since the book path can fall through to here.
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
    // Drawn in the book style alone.
    case ShapeRole::NOTE_BLACK_STONE: return blackStone;
    case ShapeRole::NOTE_WHITE_STONE: return whiteStone;
    case ShapeRole::NUMBER_ON_NOTE_BLACK: return onBlack;
    case ShapeRole::NUMBER_ON_NOTE_WHITE: return onWhite;
    case ShapeRole::MARK_ON_BLACK: return onBlack;
    case ShapeRole::MARK_ON_WHITE: return onWhite;
    case ShapeRole::NOTE_MARK: return onWhite;
    case ShapeRole::GAME_FACT: return note;
    }
    // A role that matches no case gets the page's white fill.
    return page;
}
