#include "board_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <utility>

#include "figure_view.h"
#include "finding_words.h"
#include "go_point.h"
#include "kifu_position.h"
#include "picture_text.h"
#include "sgf_writer.h"

namespace {

constexpr double S = BOARD_SPACING;
constexpr double MARGIN = 1.5 * S;      // around the grid, for the coordinates
constexpr double MIN_WIDTH = 16 * S;    // room for the notes under a small board
constexpr double STONE_RADIUS = 0.47 * S;
constexpr double COORDINATE_SIZE = 0.42 * S;
constexpr double NOTE_SIZE = 0.5 * S;
constexpr double CAPTION_SIZE = 0.58 * S;
constexpr double LABEL_SIZE = 0.4 * S;
constexpr double LINE_GAP = 1.45;       // line height over font size
// Digits are 0.64 em wide in DejaVu Sans; most text is narrower.
constexpr double CHAR_WIDTH = 0.6;
// Baseline offset that centres digits (0.73 em high) on a point.
constexpr double DIGIT_CENTRE = 0.365;
// The book style's: the stones of its notes, the marks on standing stones
// (a corner's distance from the centre) and in notes, and the gap between
// lines of note stones.
constexpr double NOTE_STONE_RADIUS = 0.4 * S;
constexpr double MARK_RADIUS = 0.27 * S;
constexpr double NOTE_MARK_RADIUS = 0.3 * S;
constexpr double NOTE_ROW_GAP = 0.25 * S;

// Font size of a move number inside a stone, by its count of digits. The
// book style's condensed digits are some nine tenths as wide: one size up
// to three, which then fill most of the stone, as books print them.
double numbersize(size_t digits, PictureStyle style)
{
    static const double sizes[] = {0.5, 0.5, 0.5, 0.42, 0.33, 0.27, 0.22};
    static const double bookSizes[] = {0.48, 0.48, 0.48, 0.48, 0.37, 0.29, 0.24};
    const size_t at = std::min<size_t>(digits, 6);
    return (style == PictureStyle::BOOK ? bookSizes[at] : sizes[at]) * S;
}

// The labels of the columns, left to right, and of the rows, top to
// bottom, in the coordinates asked for; none for NONE.
void coordinatelabels(int32_t size, CoordinateLabels labels, std::vector<std::string>& columns,
                      std::vector<std::string>& rows)
{
    if (labels == CoordinateLabels::NONE)
        return;
    const bool goNamed = labels == CoordinateLabels::GO && size <= GO_POINT_MAX_SIZE;
    for (int32_t i = 0; i < size; ++i) {
        if (goNamed) {
            columns.emplace_back(1, gocolumnletter(i));
            rows.push_back(std::to_string(size - i));
        } else {
            columns.emplace_back(1, sgfcoordinate(i));
            rows.emplace_back(1, sgfcoordinate(i));
        }
    }
}

// The words of a finding, its points named as the picture's labels name
// them ("Q16" or "pd"); unlabelled, as the check words them.
std::string findingwords(const KifuDiagram& diagram, const DiagramFinding& finding, CoordinateLabels labels)
{
    switch (labels) {
    case CoordinateLabels::GO: return describefinding(diagram, finding, PointNames::GO);
    case CoordinateLabels::SGF: return describefinding(diagram, finding, PointNames::SGF);
    default: return describelines(finding.lines);
    }
}

// Points of the star points (hoshi) on a board of the size.
std::vector<int32_t> starpoints(int32_t size)
{
    std::vector<int32_t> lines;
    if (size >= 13)
        lines = {3, size / 2, size - 4};
    else if (size >= 7)
        lines = {2, size / 2, size - 3};
    const bool middle = size % 2 == 1 && size >= 9;
    std::vector<int32_t> points;
    for (size_t r = 0; r < lines.size(); ++r)
        for (size_t c = 0; c < lines.size(); ++c) {
            const bool isMiddle = r == 1 || c == 1;
            if (isMiddle && !(middle && (size >= 13 || (r == 1 && c == 1))))
                continue;
            points.push_back(lines[r] * size + lines[c]);
        }
    return points;
}

class Builder {
public:
    explicit Builder(BoardLayout& layout) : m_layout(layout) {}

    void rect(ShapeRole role, double x, double y, double x2, double y2)
    {
        BoardShape shape;
        shape.kind = ShapeKind::RECT;
        shape.role = role;
        shape.x = x;
        shape.y = y;
        shape.x2 = x2;
        shape.y2 = y2;
        m_layout.shapes.push_back(std::move(shape));
    }

    void line(ShapeRole role, double x, double y, double x2, double y2)
    {
        rect(role, x, y, x2, y2);
        m_layout.shapes.back().kind = ShapeKind::LINE;
    }

    void circle(ShapeRole role, double x, double y, double radius, int32_t finding = 0)
    {
        BoardShape shape;
        shape.kind = ShapeKind::CIRCLE;
        shape.role = role;
        shape.x = x;
        shape.y = y;
        shape.radius = radius;
        shape.finding = finding;
        m_layout.shapes.push_back(std::move(shape));
    }

    void text(ShapeRole role, double x, double y, double size, TextAnchor anchor, std::string text, size_t bold = 0)
    {
        BoardShape shape;
        shape.kind = ShapeKind::TEXT;
        shape.role = role;
        shape.x = x;
        shape.y = y;
        shape.fontSize = size;
        shape.anchor = anchor;
        shape.bold = std::min(bold, text.size());
        shape.text = std::move(text);
        m_layout.shapes.push_back(std::move(shape));
    }

    void polygon(ShapeRole role, double x, double y, double radius, int32_t sides)
    {
        circle(role, x, y, radius);
        m_layout.shapes.back().kind = ShapeKind::POLYGON;
        m_layout.shapes.back().sides = sides;
    }

private:
    BoardLayout& m_layout;
};

// Lines of at most width characters, the items joined by separator; an
// item longer than a line is broken at its blanks.
std::vector<std::string> wraplines(const std::vector<std::string>& items, const std::string& separator, size_t width)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string item = items[i] + (i + 1 < items.size() ? separator : "");
        if (!line.empty() && line.size() + item.size() > width + separator.size()) {
            lines.push_back(line);
            line.clear();
        }
        // An item too long for a line of its own is broken at blanks, never
        // between "at" and what it names ("309 at 229").
        while (line.empty() && item.size() > width) {
            size_t cut = item.rfind(' ', width);
            if (cut != std::string::npos && cut >= 3 && item.compare(cut - 3, 3, " at") == 0)
                cut -= 3;
            if (cut == std::string::npos || cut == 0) {
                // Never inside a character's UTF-8 sequence.
                cut = std::min(item.size(), width);
                while (cut > 1 && (static_cast<unsigned char>(item[cut]) & 0xC0) == 0x80)
                    --cut;
            }
            lines.push_back(item.substr(0, cut));
            item.erase(0, cut + (cut < item.size() && item[cut] == ' ' ? 1 : 0));
        }
        line += item;
    }
    if (!line.empty())
        lines.push_back(line);
    for (std::string& l : lines)
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
    return lines;
}

// The moves of a figure on one point that its board doesn't show, as a
// note names them: those after the move numbered there ("43, 49 at 33"),
// or, where a stone stood at the figure's start and was taken, all of
// them, at the mark drawn on that stone ("177 at" a triangle).
struct NoteGroup {
    std::vector<int32_t> moves; // the game's
    int32_t target = 0;         // the game's move numbered on the point, 0 at a mark
    int32_t mark = 0;           // the mark's sides
    int32_t point = 0;
};

// The marks of standing stones, in the order of their notes; a figure with
// more such points numbers the others' first moves on the board.
const int32_t MARK_SIDES[] = {3, 4};

// The figure's note groups, ordered by their first moves; with marks, the
// points of standing stones played again get the marks in turn.
std::vector<NoteGroup> notegroups(const FigureView& view, bool marks)
{
    std::map<int32_t, size_t> groupOf; // by point
    std::vector<NoteGroup> groups;
    if (marks) {
        std::vector<int32_t> replayed;
        for (size_t point = 0; point < view.numbered.size(); ++point)
            if (view.numbered[point] > 0 && view.standing[point] != KIFU_NO_STONE)
                replayed.push_back(static_cast<int32_t>(point));
        std::sort(replayed.begin(), replayed.end(),
                  [&](int32_t a, int32_t b) { return view.numbered[a] < view.numbered[b]; });
        for (size_t k = 0; k < replayed.size() && k < std::size(MARK_SIDES); ++k) {
            groupOf[replayed[k]] = groups.size();
            groups.push_back(NoteGroup{{view.numbered[replayed[k]]}, 0, MARK_SIDES[k], replayed[k]});
        }
    }
    for (const FigureView::Later& later : view.later) {
        const auto [at, added] = groupOf.emplace(later.point, groups.size());
        if (added)
            groups.push_back(NoteGroup{{}, view.numbered[later.point], 0, later.point});
        groups[at->second].moves.push_back(later.move);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const NoteGroup& a, const NoteGroup& b) { return a.moves.front() < b.moves.front(); });
    return groups;
}

// "7, 11 at 3" for each group, the numbers as the figure prints them; the
// moves past the bound are counted in hidden.
std::vector<std::string> stacknotes(const std::vector<NoteGroup>& groups, int32_t offset, size_t& hidden)
{
    std::vector<std::string> notes;
    size_t shown = 0;
    hidden = 0;
    for (const NoteGroup& group : groups) {
        const std::vector<int32_t>& moves = group.moves;
        std::string note;
        for (size_t i = 0; i < moves.size(); ++i) {
            if (shown == MAX_STACK_NOTES) {
                hidden += moves.size() - i;
                break;
            }
            note += (note.empty() ? "" : ", ") + std::to_string(moves[i] - offset);
            ++shown;
        }
        if (!note.empty())
            notes.push_back(note + " at " + std::to_string(group.target - offset));
    }
    return notes;
}

// "5", "120-123": the runs of the figure's moves that stand on no
// point, as it prints them.
std::vector<std::string> passruns(const FigureView& view, size_t& hidden)
{
    const std::vector<int32_t>& passes = view.passes;
    std::vector<std::string> runs;
    hidden = 0;
    for (size_t k = 0; k < passes.size(); ++k) {
        size_t last = k;
        while (last + 1 < passes.size() && passes[last + 1] == passes[last] + 1)
            ++last;
        if (runs.size() == MAX_PASS_RUNS) {
            hidden += last - k + 1;
        } else {
            std::string run = std::to_string(passes[k] - view.offset);
            if (last > k)
                run += (last == k + 1 ? ", " : "\xE2\x80\x93") + std::to_string(passes[last] - view.offset);
            runs.push_back(run);
        }
        k = last;
    }
    return runs;
}

std::string plural(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What the board shows on each point: the move numbered there, and the
// stone standing there without a number.
struct BoardStones {
    std::vector<int32_t> numbered; // by point: the game's move, 0 for none
    std::vector<char> standing;    // by point: a KifuStone, KIFU_NO_STONE for none
    int32_t offset = 0;            // the game's move m prints as m - offset
    int32_t lastPoint = -1;        // the point marked as the last move, -1 for none
    // The standing stones that notes name by a mark: point and the mark's sides.
    std::vector<std::pair<int32_t, int32_t>> marks;
};

// A figure as a book prints it: its own moves numbered as it prints them,
// the stones standing at its start unnumbered.
BoardStones figurestones(const FigureView& view)
{
    BoardStones stones;
    stones.numbered = view.numbered;
    stones.standing.resize(view.standing.size());
    for (size_t point = 0; point < view.standing.size(); ++point)
        stones.standing[point] = view.numbered[point] > 0 ? static_cast<char>(KIFU_NO_STONE) : view.standing[point];
    stones.offset = view.offset;
    return stones;
}

// The figure with the stones that its notes name by a mark kept on the
// board, marked, and the moves played on their points left to the notes.
BoardStones markedstones(const FigureView& view, const std::vector<NoteGroup>& groups)
{
    BoardStones stones = figurestones(view);
    for (const NoteGroup& group : groups)
        if (group.mark > 0) {
            stones.numbered[group.point] = 0;
            stones.standing[group.point] = view.standing[group.point];
            stones.marks.emplace_back(group.point, group.mark);
        }
    return stones;
}

// The board after some moves of the game: each stone standing numbered with
// the game's move that played it, the handicap stones unnumbered, the last
// move marked.
BoardStones positionstones(const KifuPosition& position)
{
    BoardStones stones;
    stones.numbered = position.move;
    stones.standing.resize(position.colour.size());
    // A stone of move 0 stood before move 1: a handicap stone, or a white
    // one that figure 1 types W.
    for (size_t point = 0; point < position.colour.size(); ++point)
        stones.standing[point] = position.move[point] != 0 ? static_cast<char>(KIFU_NO_STONE)
                                 : position.colour[point] == 1 ? static_cast<char>(KIFU_HANDICAP_STONE)
                                 : position.colour[point] == 2 ? static_cast<char>(KIFU_WHITE_STONE)
                                                               : static_cast<char>(KIFU_NO_STONE);
    stones.lastPoint = position.lastPoint;
    return stones;
}

// A picture being drawn: its shapes, where the grid stands on the page, and
// how far down the lines under the board have come.
struct Drawing {
    Drawing(int32_t size, int32_t figure, PictureStyle style)
        : add(layout), n(size), gridSize((size - 1) * S), bottom(gridSize + 2 * MARGIN)
    {
        layout.figure = figure;
        layout.style = style;
        const double boardWidth = 2 * MARGIN + gridSize;
        layout.width = std::max(boardWidth, MIN_WIDTH);
        x0 = (layout.width - boardWidth) / 2 + MARGIN;
    }

    double px(int32_t point) const { return x0 + (point % n) * S; }
    double py(int32_t point) const { return y0 + (point / n) * S; }

    // Lines of text under what is drawn so far, wrapped to the page's width;
    // centred, the first bold bytes in bold, or from the left.
    void paragraph(ShapeRole role, double size, const std::vector<std::string>& items, const std::string& separator,
                   bool centred = false, size_t bold = 0)
    {
        const double left = S / 2;
        const size_t width = static_cast<size_t>((layout.width - 2 * left) / (CHAR_WIDTH * size));
        for (const std::string& line : wraplines(items, separator, std::max<size_t>(width, 8))) {
            y += LINE_GAP * size;
            add.text(role, centred ? layout.width / 2 : left, y, size, centred ? TextAnchor::MIDDLE : TextAnchor::START,
                     line, bold);
            bold = bold > line.size() ? bold - line.size() : 0;
        }
    }

    // The page as high as what is drawn on it.
    BoardLayout finish()
    {
        // Whole units, so that a renderer at scale 1 fills whole pixels.
        layout.height = std::ceil(y > bottom ? y + S / 2 : bottom);
        layout.shapes.front().y2 = layout.height;
        return std::move(layout);
    }

    BoardLayout layout;
    Builder add;
    const int32_t n;
    const double gridSize;
    const double bottom; // of the board
    double x0 = 0;
    const double y0 = MARGIN;
    double y = bottom; // the baseline of the last line under the board
};

// The page, the board's wood, then the grid and the star points.
void drawboard(Drawing& d)
{
    d.add.rect(ShapeRole::PAGE, 0, 0, d.layout.width, 0);
    d.add.rect(ShapeRole::BOARD, d.x0 - MARGIN, 0, d.x0 + d.gridSize + MARGIN, d.bottom);
    for (int32_t i = 0; i < d.n; ++i) {
        d.add.line(ShapeRole::GRID_LINE, d.x0, d.y0 + i * S, d.x0 + d.gridSize, d.y0 + i * S);
        d.add.line(ShapeRole::GRID_LINE, d.x0 + i * S, d.y0, d.x0 + i * S, d.y0 + d.gridSize);
    }
    for (int32_t point : starpoints(d.n))
        d.add.circle(ShapeRole::STAR_POINT, d.px(point), d.py(point), 0.1 * S);
}

// Each column's label above and below the board, each row's left and right
// of it.
void drawcoordinates(Drawing& d, CoordinateLabels coordinates)
{
    const double digitRise = DIGIT_CENTRE * COORDINATE_SIZE;
    std::vector<std::string> columns, rows;
    coordinatelabels(d.n, coordinates, columns, rows);
    for (size_t i = 0; i < columns.size(); ++i) {
        const double x = d.x0 + static_cast<double>(i) * S, y = d.y0 + static_cast<double>(i) * S;
        d.add.text(ShapeRole::COORDINATE, x, d.y0 - 0.75 * S, COORDINATE_SIZE, TextAnchor::MIDDLE, columns[i]);
        d.add.text(ShapeRole::COORDINATE, x, d.y0 + d.gridSize + 0.75 * S + 2 * digitRise, COORDINATE_SIZE,
                   TextAnchor::MIDDLE, columns[i]);
        d.add.text(ShapeRole::COORDINATE, d.x0 - 0.7 * S, y + digitRise, COORDINATE_SIZE, TextAnchor::END, rows[i]);
        d.add.text(ShapeRole::COORDINATE, d.x0 + d.gridSize + 0.7 * S, y + digitRise, COORDINATE_SIZE,
                   TextAnchor::START, rows[i]);
    }
}

// The handicap stones, then all stones of a colour, each numbered one in
// the colour the record gives its move, then all numbers: stones never
// overlap, and runs of like shapes let a painter draw them in one go.
void drawstones(Drawing& d, const BoardStones& stones, const KifuGame& game)
{
    const int32_t points = d.n * d.n;
    for (int32_t point = 0; point < points; ++point)
        if (stones.standing[point] == KIFU_HANDICAP_STONE)
            d.add.circle(ShapeRole::HANDICAP_STONE, d.px(point), d.py(point), STONE_RADIUS);
    for (const bool black : {true, false})
        for (int32_t point = 0; point < points; ++point) {
            const int32_t move = stones.numbered[point];
            if ((move > 0 && (game.colour(move) == KifuColour::BLACK) == black) ||
                stones.standing[point] == (black ? KIFU_BLACK_STONE : KIFU_WHITE_STONE))
                d.add.circle(black ? ShapeRole::BLACK_STONE : ShapeRole::WHITE_STONE, d.px(point), d.py(point),
                             STONE_RADIUS);
        }
    for (int32_t point = 0; point < points; ++point) {
        const int32_t move = stones.numbered[point];
        if (move <= 0)
            continue;
        const std::string number = std::to_string(move - stones.offset);
        const double size = numbersize(number.size(), d.layout.style);
        d.add.text(game.colour(move) == KifuColour::BLACK ? ShapeRole::NUMBER_ON_BLACK : ShapeRole::NUMBER_ON_WHITE,
                   d.px(point), d.py(point) + DIGIT_CENTRE * size, size, TextAnchor::MIDDLE, number);
    }
    for (const auto& [point, sides] : stones.marks)
        d.add.polygon(stones.standing[point] == KIFU_WHITE_STONE ? ShapeRole::MARK_ON_WHITE : ShapeRole::MARK_ON_BLACK,
                      d.px(point), d.py(point), MARK_RADIUS, sides);
    if (stones.lastPoint >= 0)
        d.add.circle(ShapeRole::LAST_MOVE_MARK, d.px(stones.lastPoint), d.py(stones.lastPoint), STONE_RADIUS + 1);
}

// Each finding's line, in the order of findings.first: its words, which
// name the game's moves, and, where the board prints the finding's move
// otherwise, how it prints it.
std::vector<std::string> findinglines(const KifuDiagram& diagram, const DiagramFindings& findings,
                                      const FigureView& view, int32_t offset, CoordinateLabels coordinates)
{
    std::vector<std::string> lines;
    for (const DiagramFinding& finding : findings.first) {
        std::string line =
            std::to_string(finding.number) + ". " + displaytext(findingwords(diagram, finding, coordinates));
        if (offset != 0 && finding.move >= view.firstmove && finding.move <= view.lastmove)
            line += " (move " + std::to_string(finding.move) + " is printed " +
                    std::to_string(finding.move - offset) + " in this figure)";
        lines.push_back(std::move(line));
    }
    return lines;
}

// A ring on the point of each finding (and on its candidates), holding the
// finding's line, and beside it the numbers of the findings there.
void drawfindingmarks(Drawing& d, const DiagramFindings& findings, const std::vector<std::string>& lines,
                      int32_t selectedFinding)
{
    std::map<int32_t, std::string> labels;
    for (size_t k = 0; k < findings.first.size(); ++k) {
        const DiagramFinding& finding = findings.first[k];
        const bool selected = finding.number == selectedFinding;
        std::vector<int32_t> points = {finding.point};
        points.insert(points.end(), finding.candidates.begin(), finding.candidates.end());
        for (int32_t point : points) {
            if (point < 0 || point >= d.n * d.n)
                continue;
            // The selected ring, thicker, stays inside the numbers of the
            // neighbouring stones, three digits wide.
            d.add.circle(selected ? ShapeRole::SELECTED_FINDING_MARK : ShapeRole::FINDING_MARK, d.px(point),
                         d.py(point), selected ? 0.5 * S : 0.55 * S, finding.number);
            d.layout.shapes.back().text = lines[k];
            std::string& label = labels[point];
            label += (label.empty() ? "" : ",") + std::to_string(finding.number);
        }
    }
    for (const auto& [point, label] : labels)
        d.add.text(ShapeRole::FINDING_LABEL, d.px(point) + 0.4 * S, d.py(point) - 0.4 * S, LABEL_SIZE,
                   TextAnchor::START, label);
}

// The figure's caption and, under the game's first figure, the players and
// the comment.
void drawcaption(Drawing& d, const FigureView& view, const std::string& black, const std::string& white,
                 const std::string& comment)
{
    d.paragraph(ShapeRole::CAPTION, CAPTION_SIZE, {displaytext(view.caption)}, "");
    if (view.number == 1 && view.variation == 0 && (!black.empty() || !white.empty()))
        d.paragraph(ShapeRole::CAPTION, CAPTION_SIZE, {"Black: " + black + ",", "White: " + white}, " ");
    if (view.number == 1 && view.variation == 0 && !comment.empty())
        d.paragraph(ShapeRole::CAPTION, CAPTION_SIZE, {comment}, "");
}

// The value typed for the game's fact of SGF property id, as text; empty
// for none.
std::string factvalue(const KifuDiagram& diagram, const char* id)
{
    for (const KifuFact& fact : diagram.facts)
        if (std::string(fact.id) == id)
            return displaytext(fact.value);
    return std::string();
}

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        if (!part.empty())
            text += (text.empty() ? "" : separator) + part;
    return text;
}

// The book style's caption, centred, its figure's name in bold, and under
// figure 1 the game's facts as books print them there: the players with
// their ranks, the event, place and date, the komi and the result, each as
// typed, then the comment.
void drawbookcaption(Drawing& d, const KifuDiagram& diagram, const FigureView& view, const std::string& black,
                     const std::string& white, const std::string& comment)
{
    const std::string caption = displaytext(view.caption);
    d.paragraph(ShapeRole::CAPTION, CAPTION_SIZE, {caption}, "", true, figurenamelength(caption));
    if (view.number != 1)
        return;
    std::vector<std::string> facts;
    const std::string blackRank = factvalue(diagram, "BR"), whiteRank = factvalue(diagram, "WR");
    if (!black.empty() || !blackRank.empty())
        facts.push_back("Black: " + joined({black, blackRank}, " "));
    if (!white.empty() || !whiteRank.empty())
        facts.push_back("White: " + joined({white, whiteRank}, " "));
    facts.push_back(joined({factvalue(diagram, "EV"), factvalue(diagram, "PC"), factvalue(diagram, "DT")}, ", "));
    const std::string komi = factvalue(diagram, "KM"), result = factvalue(diagram, "RE");
    facts.push_back(joined({komi.empty() ? "" : "Komi: " + komi, result.empty() ? "" : "Result: " + result}, "; "));
    facts.push_back(comment);
    for (const std::string& fact : facts)
        if (!fact.empty())
            d.paragraph(ShapeRole::GAME_FACT, NOTE_SIZE, {fact}, "", true);
}

// One item of a note as books print it: a small stone with the move's
// number in its colour, a mark, or a word ("at", ",").
struct NoteGlyph {
    int32_t move = 0; // the game's, for a stone
    int32_t mark = 0; // the sides, for a mark
    std::string word;
};

NoteGlyph stoneglyph(int32_t move) { return NoteGlyph{move, 0, std::string()}; }
NoteGlyph markglyph(int32_t sides) { return NoteGlyph{0, sides, std::string()}; }
NoteGlyph wordglyph(const char* word) { return NoteGlyph{0, 0, word}; }

// Lines of note glyphs under what is drawn so far, each centred, broken
// after a comma where a line would pass the page's edges.
void drawglyphline(Drawing& d, const std::vector<NoteGlyph>& glyphs, ShapeRole wordRole, const KifuGame& game,
                   int32_t offset)
{
    const double r = NOTE_STONE_RADIUS, room = d.layout.width - S;
    const auto widthof = [&](const NoteGlyph& glyph) {
        if (glyph.move > 0 || glyph.mark > 0)
            return 2 * r;
        if (glyph.word == ",")
            return 0.45 * S;
        // Its characters, not its bytes: a dash is one.
        const auto characters = std::count_if(glyph.word.begin(), glyph.word.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        return static_cast<double>(characters) * CHAR_WIDTH * NOTE_SIZE + 0.6 * S;
    };
    // Where each line starts, and its width: "49 at 33" stays on one.
    std::vector<std::pair<size_t, double>> lines(1, {0, 0.0});
    for (size_t i = 0; i < glyphs.size(); ++i) {
        double unit = 0;
        for (size_t j = i; j < glyphs.size() && (j == i || glyphs[j - 1].word != ","); ++j)
            unit += widthof(glyphs[j]);
        if (lines.back().second > 0 && lines.back().second + unit > room && glyphs[i - 1].word == ",")
            lines.emplace_back(i, 0.0);
        lines.back().second += widthof(glyphs[i]);
    }
    double cy = d.y + NOTE_ROW_GAP + r;
    for (size_t line = 0; line < lines.size(); ++line) {
        const size_t end = line + 1 < lines.size() ? lines[line + 1].first : glyphs.size();
        double x = (d.layout.width - lines[line].second) / 2;
        for (size_t i = lines[line].first; i < end; ++i) {
            const NoteGlyph& glyph = glyphs[i];
            const double width = widthof(glyph);
            if (glyph.move > 0) {
                const bool black = game.colour(glyph.move) == KifuColour::BLACK;
                d.add.circle(black ? ShapeRole::NOTE_BLACK_STONE : ShapeRole::NOTE_WHITE_STONE, x + r, cy, r);
                const std::string number = std::to_string(glyph.move - offset);
                const double size = numbersize(number.size(), PictureStyle::BOOK) * r / STONE_RADIUS;
                d.add.text(black ? ShapeRole::NUMBER_ON_NOTE_BLACK : ShapeRole::NUMBER_ON_NOTE_WHITE, x + r,
                           cy + DIGIT_CENTRE * size, size, TextAnchor::MIDDLE, number);
            } else if (glyph.mark > 0) {
                d.add.polygon(ShapeRole::NOTE_MARK, x + r, cy, NOTE_MARK_RADIUS, glyph.mark);
            } else if (glyph.word == ",") {
                d.add.text(wordRole, x + 0.05 * S, cy + DIGIT_CENTRE * NOTE_SIZE, NOTE_SIZE, TextAnchor::START,
                           glyph.word);
            } else {
                d.add.text(wordRole, x + width / 2, cy + DIGIT_CENTRE * NOTE_SIZE, NOTE_SIZE, TextAnchor::MIDDLE,
                           glyph.word);
            }
            x += width;
        }
        if (line + 1 < lines.size())
            cy += 2 * r + NOTE_ROW_GAP;
    }
    d.y = cy + r;
}

// The book style's notes: each group on a line of its own, its moves as
// small stones, then what they were played at, a stone or a mark; then the
// passes on one line.
void drawbooknotes(Drawing& d, const FigureView& view, const std::vector<NoteGroup>& groups, const KifuGame& game)
{
    size_t shown = 0, hidden = 0;
    for (const NoteGroup& group : groups) {
        std::vector<NoteGlyph> glyphs;
        for (int32_t move : group.moves) {
            if (shown == MAX_STACK_NOTES) {
                ++hidden;
                continue;
            }
            if (!glyphs.empty())
                glyphs.push_back(wordglyph(","));
            glyphs.push_back(stoneglyph(move));
            ++shown;
        }
        if (glyphs.empty())
            continue;
        glyphs.push_back(wordglyph("at"));
        glyphs.push_back(group.mark > 0 ? markglyph(group.mark) : stoneglyph(group.target));
        drawglyphline(d, glyphs, ShapeRole::STACK_NOTE, game, view.offset);
    }
    if (hidden > 0)
        d.paragraph(ShapeRole::STACK_NOTE, NOTE_SIZE,
                    {"and " + plural(hidden, "more move", "more moves") + " on earlier stones"}, "");

    const std::vector<int32_t>& passes = view.passes;
    std::vector<NoteGlyph> glyphs;
    size_t runs = 0, hiddenPasses = 0;
    for (size_t k = 0; k < passes.size(); ++k) {
        size_t last = k;
        while (last + 1 < passes.size() && passes[last + 1] == passes[last] + 1)
            ++last;
        if (runs == MAX_PASS_RUNS) {
            hiddenPasses += last - k + 1;
        } else {
            if (!glyphs.empty())
                glyphs.push_back(wordglyph(","));
            glyphs.push_back(stoneglyph(passes[k]));
            if (last > k) {
                glyphs.push_back(wordglyph(last == k + 1 ? "," : "\xE2\x80\x93"));
                glyphs.push_back(stoneglyph(passes[last]));
            }
            ++runs;
        }
        k = last;
    }
    if (glyphs.empty())
        return;
    glyphs.push_back(wordglyph("pass"));
    drawglyphline(d, glyphs, ShapeRole::PASS_NOTE, game, view.offset);
    if (hiddenPasses > 0)
        d.paragraph(ShapeRole::PASS_NOTE, NOTE_SIZE, {"and " + plural(hiddenPasses, "more pass", "more passes")}, "");
}

// The figure's later moves on earlier stones, then its passes.
void drawmovenotes(Drawing& d, const FigureView& view, const std::vector<NoteGroup>& groups)
{
    size_t hiddenNotes = 0;
    std::vector<std::string> notes = stacknotes(groups, view.offset, hiddenNotes);
    if (hiddenNotes > 0)
        notes.push_back("and " + plural(hiddenNotes, "more move", "more moves") + " on earlier stones");
    d.paragraph(ShapeRole::STACK_NOTE, NOTE_SIZE, notes, "; ");

    size_t hiddenPasses = 0;
    std::vector<std::string> passes = passruns(view, hiddenPasses);
    if (!passes.empty()) {
        passes.back() += " pass";
        if (hiddenPasses > 0)
            passes.push_back("and " + plural(hiddenPasses, "more pass", "more passes"));
        d.paragraph(ShapeRole::PASS_NOTE, NOTE_SIZE, passes, ", ");
    }
}

// Each finding's line, and how many more there are.
void drawfindinglist(Drawing& d, const DiagramFindings& findings, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        d.paragraph(ShapeRole::FINDING_NOTE, NOTE_SIZE, {line}, "");
    if (findings.total > findings.first.size())
        d.paragraph(ShapeRole::FINDING_NOTE, NOTE_SIZE,
                    {"... and " + plural(findings.total - findings.first.size(), "more finding", "more findings")}, "");
}

// The board with the stones given, the findings marked, and under it the
// figure's caption, its notes and the findings.
BoardLayout drawfigure(const KifuDiagram& diagram, const FigureView& view, const BoardStones& stones,
                       const DiagramFindings& findings, const LayoutOptions& options)
{
    const CoordinateLabels coordinates = options.picture.coordinates;
    const std::string black = displaytext(diagram.player1);
    const std::string white = displaytext(diagram.player2);
    const std::string comment = displaytext(diagram.comment);
    const std::vector<std::string> lines = findinglines(diagram, findings, view, stones.offset, coordinates);

    const bool book = options.picture.style == PictureStyle::BOOK;
    // The marks name stones of the figure's start, which a position after
    // some move doesn't show.
    const std::vector<NoteGroup> groups = notegroups(view, book && options.afterMove < 0);

    Drawing d(diagram.size, view.number, options.picture.style);
    d.layout.variation = view.variation;
    d.layout.title = black.empty() && white.empty() ? "Kifu diagram" : "Black: " + black + ", White: " + white;
    drawboard(d);
    drawcoordinates(d, coordinates);
    drawstones(d, book && options.afterMove < 0 ? markedstones(view, groups) : stones, diagram.game);
    drawfindingmarks(d, findings, lines, options.selectedFinding);
    if (book) {
        drawbookcaption(d, diagram, view, black, white, comment);
        drawbooknotes(d, view, groups, diagram.game);
    } else {
        drawcaption(d, view, black, white, comment);
        drawmovenotes(d, view, groups);
    }
    if (options.listFindings)
        drawfindinglist(d, findings, lines);
    return d.finish();
}

} // namespace

const char* shapeclass(ShapeRole role)
{
    switch (role) {
    case ShapeRole::PAGE: return "page";
    case ShapeRole::BOARD: return "board";
    case ShapeRole::GRID_LINE: return "grid-line";
    case ShapeRole::STAR_POINT: return "star-point";
    case ShapeRole::COORDINATE: return "coordinate";
    case ShapeRole::BLACK_STONE: return "stone black";
    case ShapeRole::WHITE_STONE: return "stone white";
    case ShapeRole::HANDICAP_STONE: return "stone black handicap";
    case ShapeRole::NUMBER_ON_BLACK: return "move-number on-black";
    case ShapeRole::NUMBER_ON_WHITE: return "move-number on-white";
    case ShapeRole::FINDING_MARK: return "finding-mark";
    case ShapeRole::SELECTED_FINDING_MARK: return "finding-mark selected";
    case ShapeRole::FINDING_LABEL: return "finding-label";
    case ShapeRole::CAPTION: return "caption";
    case ShapeRole::STACK_NOTE: return "note stack-note";
    case ShapeRole::PASS_NOTE: return "note pass-note";
    case ShapeRole::FINDING_NOTE: return "note finding-note";
    case ShapeRole::LAST_MOVE_MARK: return "last-move";
    case ShapeRole::NOTE_BLACK_STONE: return "note-stone black";
    case ShapeRole::NOTE_WHITE_STONE: return "note-stone white";
    case ShapeRole::NUMBER_ON_NOTE_BLACK: return "note-number on-black";
    case ShapeRole::NUMBER_ON_NOTE_WHITE: return "note-number on-white";
    case ShapeRole::MARK_ON_BLACK: return "stone-mark on-black";
    case ShapeRole::MARK_ON_WHITE: return "stone-mark on-white";
    case ShapeRole::NOTE_MARK: return "stone-mark in-note";
    case ShapeRole::GAME_FACT: return "game-fact";
    }
    return "";
}

BoardLayout layoutboard(const KifuDiagram& diagram, const DiagramFindings& findings, const LayoutOptions& options)
{
    return layoutfigure(diagram, wholegameview(diagram), findings, options);
}

BoardLayout layoutfigure(const KifuDiagram& diagram, const FigureView& view, const DiagramFindings& findings,
                         const LayoutOptions& options)
{
    const size_t points = static_cast<size_t>(diagram.size) * diagram.size;
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE || diagram.cells.size() != points ||
        view.numbered.size() != points || view.standing.size() != points)
        return BoardLayout();
    if (options.afterMove < 0)
        return drawfigure(diagram, view, figurestones(view), findings, options);
    // The position after afterMove moves, under the view's caption and notes.
    const KifuPosition position = positionafter(diagram, options.afterMove);
    if (position.colour.size() != points)
        return BoardLayout();
    return drawfigure(diagram, view, positionstones(position), findings, options);
}
