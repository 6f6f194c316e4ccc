#ifndef BOARD_LAYOUT_H
#define BOARD_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "diagram_findings.h"
#include "figure_view.h"
#include "kifu_diagram.h"
#include "picture_options.h"

// What a shape of the picture is; it gives the shape its CSS class and its
// default look (picture_style.h).
enum class ShapeRole {
    PAGE,
    BOARD,
    GRID_LINE,
    STAR_POINT,
    COORDINATE,
    BLACK_STONE,
    WHITE_STONE,
    HANDICAP_STONE,
    NUMBER_ON_BLACK,
    NUMBER_ON_WHITE,
    FINDING_MARK,
    SELECTED_FINDING_MARK,
    FINDING_LABEL,
    CAPTION,
    STACK_NOTE,
    PASS_NOTE,
    FINDING_NOTE,
    LAST_MOVE_MARK,
    // The book style's: the small numbered stones of its notes, the mark on
    // a standing stone that a later move took the point of, the same mark
    // in its note, and the game's facts under figure 1.
    NOTE_BLACK_STONE,
    NOTE_WHITE_STONE,
    NUMBER_ON_NOTE_BLACK,
    NUMBER_ON_NOTE_WHITE,
    MARK_ON_BLACK,
    MARK_ON_WHITE,
    NOTE_MARK,
    GAME_FACT,
};

enum class ShapeKind { RECT, LINE, CIRCLE, TEXT, POLYGON };
enum class TextAnchor { START, MIDDLE, END };

// One shape in the picture's units (one grid spacing is BOARD_SPACING).
// RECT: corner x, y and x2, y2 the opposite one. LINE: from x, y to x2, y2.
// CIRCLE: centre x, y and radius. TEXT: its baseline point x, y; text is
// UTF-8, its first bold bytes in bold. POLYGON: sides corners (3: a
// triangle, point up; 4: a square) on the circle of centre x, y and radius.
// A finding's mark holds the finding's words in text.
struct BoardShape {
    ShapeKind kind = ShapeKind::RECT;
    ShapeRole role = ShapeRole::PAGE;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    double radius = 0;
    double fontSize = 0;
    TextAnchor anchor = TextAnchor::START;
    std::string text;
    size_t bold = 0;
    int32_t sides = 0;
    int32_t finding = 0; // the number of the finding a mark shows, else 0
};

// The whole picture, in the order of painting.
struct BoardLayout {
    int32_t figure = 1; // the figure's K, from 1
    int32_t variation = 0; // of a reference diagram under it, its K from 1; 0 for the figure itself
    double width = 0;
    double height = 0;
    std::string title;
    // The style whose colours and widths paint the shapes (picture_style.h).
    PictureStyle style = PictureStyle::DEFAULT;
    std::vector<BoardShape> shapes;
};

constexpr double BOARD_SPACING = 24.0;
// At most this many moves are listed as played on an earlier stone ("7 at
// 3"), and this many runs of passes; the rest is counted.
constexpr size_t MAX_STACK_NOTES = 500;
constexpr size_t MAX_PASS_RUNS = 100;

struct LayoutOptions {
    // The findings as lines under the board; the window lists them itself.
    bool listFindings = true;
    // The finding whose mark stands out (its number), 0 for none.
    int32_t selectedFinding = 0;
    // -1: the diagram as typed. Otherwise the board as it stands after that
    // many moves of the record, captured stones gone, each stone numbered
    // with its move and the last move marked.
    int32_t afterMove = -1;
    // The coordinates and the style.
    PictureOptions picture;
};

// The numbered diagram as books print it: each point's first move as a
// numbered stone in the colour of that move, handicap stones unnumbered,
// the later moves of each stack and the passes in notes under the board,
// the players and the comment as a caption, and a mark on the point of
// each finding.
BoardLayout layoutboard(const KifuDiagram& diagram, const DiagramFindings& findings, const LayoutOptions& options);

// One figure of the game as a book prints it: the stones standing at its
// start unnumbered, its own moves numbered as it prints them, its caption,
// then (under figure 1) the players and the comment, and its notes under
// the board. layoutboard draws the whole game as one such figure.
BoardLayout layoutfigure(const KifuDiagram& diagram, const FigureView& view, const DiagramFindings& findings,
                         const LayoutOptions& options);

// The CSS class names of a role, as the SVG writes them.
const char* shapeclass(ShapeRole role);

#endif
