// The words of every finding, made from its data alone.

#include <algorithm>
#include <string>

#include "kifu_check.h"
#include "kifu_checker.h"
#include "sgf_writer.h"

namespace {

using kifucheck::colourof;

std::string number(int32_t n) { return std::to_string(n); }

const char* colourname(GoBoard::Colour colour) { return colour == GoBoard::BLACK ? "black" : "white"; }

// "move 120", "moves 120 and 133", "moves 1, 2, 3, 4, 5 and 9 more".
std::string movelist(const std::vector<int32_t>& moves)
{
    std::string text = moves.size() == 1 ? "move " : "moves ";
    const size_t shown = std::min<size_t>(moves.size(), 5);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += i + 1 == moves.size() ? " and " : ", ";
        text += number(moves[i]);
    }
    if (shown < moves.size())
        text += " and " + number(static_cast<int32_t>(moves.size() - shown)) + " more";
    return text;
}

// "12/57", shortened when long.
std::string stacktext(const std::vector<int32_t>& stack)
{
    std::string text;
    for (size_t i = 0; i < stack.size() && i < 12; ++i)
        text += (i > 0 ? "/" : "") + number(stack[i]);
    if (stack.size() > 12)
        text += "/...";
    return text;
}

class Words {
public:
    explicit Words(const KifuDiagram& diagram) : m_diagram(diagram), m_handicap(!diagram.handicaps.empty()) {}

    std::string describe(const KifuFinding& f) const;

private:
    std::string where(int32_t point) const { return pointname(point, m_diagram.size); }
    std::string at(int32_t move, int32_t point) const { return "move " + number(move) + " at " + where(point); }
    // The stack on point, or nullptr.
    const std::vector<int32_t>* stackat(int32_t point) const
    {
        if (point < 0 || static_cast<size_t>(point) >= m_diagram.cells.size())
            return nullptr;
        const int32_t code = m_diagram.cells[point];
        if (code >= 0 || static_cast<size_t>(~code) >= m_diagram.stacks.size())
            return nullptr;
        return &m_diagram.stacks[~code];
    }
    // The stone that a move ran into.
    std::string stonename(int32_t move) const
    {
        if (move == 0)
            return "a black handicap stone";
        return std::string("the ") + colourname(colourof(move, m_handicap)) + " stone of move " + number(move);
    }
    std::string mendedprefix(const KifuFinding& f) const
    {
        if (f.mendedby > 0)
            return "once the change suggested at move " + number(f.mendedby) + " is made, ";
        return "once the changes suggested above are made, ";
    }
    std::string rulebreak(const KifuRuleBreak& broken) const;
    std::string change(const KifuChange& change) const;
    std::string layout(const KifuFinding& f) const;
    std::string numbers(const KifuFinding& f) const;
    std::string rule(const KifuFinding& f) const;
    std::string figure(const KifuFinding& f) const;
    std::string suggestion(const KifuFinding& f) const;

    const KifuDiagram& m_diagram;
    const bool m_handicap;
};

std::string Words::rulebreak(const KifuRuleBreak& broken) const
{
    if (broken.rule == KifuFindingKind::OCCUPIED)
        return "is played on " + stonename(broken.other) + ", which was never captured";
    if (broken.rule == KifuFindingKind::SUICIDE)
        return "is a suicide";
    return "retakes the ko at once";
}

// What another change that clears as much would do.
std::string Words::change(const KifuChange& c) const
{
    const std::string m = number(c.move);
    switch (c.kind) {
    case KifuFindingKind::SWAPPED:
        return "swapping moves " + m + " and " + number(c.move + 1);
    case KifuFindingKind::PLACED:
        return "placing move " + m + ", which stands on no point, at " + where(c.point);
    case KifuFindingKind::OTHER_POINT:
        return "playing move " + m + " at its other point " + where(c.point);
    case KifuFindingKind::MISPLACED:
        return "playing the stack's " + m + " at " + where(c.point) + ", empty in the diagram";
    default:
        return "playing move " + m + " at " + where(c.point) + ", next to its point";
    }
}

std::string Words::layout(const KifuFinding& f) const
{
    if (f.kind == KifuFindingKind::LINE_LENGTH) {
        std::string text = "line " + std::to_string(f.location.line) + " holds " + number(f.count) + " entries; a row has " +
                           number(f.size) + ": ";
        return text + (f.count > f.size
                           ? "an entry typed twice, or one split in two (\"2 4\" for 24), shifts every point after it"
                           : "an entry left out, or two run together, shifts every point after it");
    }
    if (f.kind == KifuFindingKind::TRAILING) {
        const int32_t points = m_diagram.size * m_diagram.size;
        return (f.count == 1 ? "an entry after the last point, which the record leaves out"
                             : number(f.count) + " entries after the last point, which the record leaves out") +
               std::string(": the diagram's ") + number(points) +
               " points end before it; an entry too many earlier shifts every point after it";
    }
    return "the H typed right after the number is dropped, and the record has no handicap stone for it: an H needs an "
           "entry of its own";
}

std::string Words::numbers(const KifuFinding& f) const
{
    const std::string m = number(f.move);
    switch (f.kind) {
    case KifuFindingKind::DUPLICATE: {
        std::string text = "move " + m + " stands on " + number(static_cast<int32_t>(f.points.size())) + " points: here";
        for (size_t i = 1; i < f.points.size(); ++i)
            text += (i + 1 == f.points.size() ? " and at " : ", at ") + where(f.points[i]);
        return text + "; the record keeps " + where(f.points.back());
    }
    case KifuFindingKind::NO_POINT:
        if (f.lastmove == f.move)
            return "move " + m + " stands on no point; the record makes it a pass";
        return "moves " + m + " to " + number(f.lastmove) + " stand on no point; the record makes them passes";
    case KifuFindingKind::MISTYPED: {
        const std::string missing = number(f.moves[0]);
        std::string text = "move " + m + " also stands at " + where(f.points[0]) + ", and move " + missing +
                           " stands on no point: ";
        if (f.basis == KifuBasis::TIE)
            text += "one of the two is probably " + missing;
        else
            text += "this " + m + " is probably " + missing +
                    (f.basis == KifuBasis::FEWER_FINDINGS    ? ", as the replay has fewer findings that way"
                     : f.basis == KifuBasis::LESS_SELF_ATARI ? ", as fewer moves then put their own stones in atari"
                                                             : ", as both then stand nearer the moves before and after them");
        return text + "; the record keeps " + where(f.points[1]) + " and makes " + missing + " a pass";
    }
    case KifuFindingKind::HIGHEST_ALONE: {
        const std::string run = number(f.moves[1]) + " to " + number(f.moves[2]);
        std::string text = "move " + m + " stands alone after moves " + run + ", which stand on no point";
        if (f.moves.size() > 3)
            text += ", and move " + number(f.moves[3]) + " stands on no point";
        return text + ": this " + m + " is probably " + number(f.moves[0]) + "; the record makes moves " + run +
               " passes";
    }
    default: { // STACK_ORDER
        const std::vector<int32_t>* stack = stackat(f.point);
        return "the stack " + (stack ? stacktext(*stack) : std::string("here")) + " does not rise: move " + m +
               " is written after move " + number(f.moves[0]) + "; the record plays them in number order";
    }
    }
}

std::string Words::rule(const KifuFinding& f) const
{
    const std::string m = number(f.move);
    if (f.kind == KifuFindingKind::OCCUPIED) {
        std::string text = "the point holds " + stonename(f.moves[0]) + ", which was never captured";
        // Unless the finding is about the mended order, the stack holds the
        // move; over figures no stack was typed, only the figures' entries and notes.
        const std::vector<int32_t>* stack = f.mended || m_diagram.extended ? nullptr : stackat(f.point);
        if (stack) {
            text += "; the stack " + stacktext(*stack) + " plays " + m + " on it again";
            if (f.basis == KifuBasis::NO_EARLIER_SLIP)
                text += ": no earlier slip would have captured it, so " + m + " is likely wrong in the stack";
            else if (f.basis == KifuBasis::MANY_SLIPS)
                text += " (a wrong number in the stack, or one of several earlier slips that would have captured it)";
            else
                text += " (a wrong number in the stack, or a capture missed through an earlier slip)";
        }
        return text;
    }
    if (f.kind == KifuFindingKind::SUICIDE) {
        std::string text = "suicide: the ";
        text += colourname(colourof(f.move, m_handicap));
        if (f.count <= 1) {
            text += " stone would have no liberty";
        } else {
            text += " group of " + number(f.count) + " stones at ";
            for (size_t i = 0; i < f.points.size(); ++i) {
                text += i > 0 ? ", " : "";
                text += std::string(1, sgfcoordinate(f.points[i] % m_diagram.size)) +
                        sgfcoordinate(f.points[i] / m_diagram.size);
            }
            if (f.count > static_cast<int32_t>(f.points.size()))
                text += ", ...";
            text += " would be left without liberties";
        }
        return text + "; the replay leaves the stone out";
    }
    return "retakes the ko at once: move " + number(f.moves[0]) +
           " has just taken a single stone here, and a move elsewhere must come first";
}

// "figure 2, \"Figure 2 (51-100)\"", or "figure 2" when its caption is empty.
std::string figurename(const KifuDiagram& d, int32_t figure)
{
    std::string name = "figure " + number(figure);
    if (figure >= 1 && static_cast<size_t>(figure) <= d.figures.size() && !d.figures[figure - 1].caption.empty())
        name += " \"" + d.figures[figure - 1].caption + "\"";
    return name;
}

std::string Words::figure(const KifuFinding& f) const
{
    const std::string name = figurename(m_diagram, f.figure);
    const std::string typed(1, f.printed == KIFU_WHITE_STONE ? 'W' : 'B');
    const std::string start = "when " + name + " begins, before move " + number(f.move);
    switch (f.kind) {
    case KifuFindingKind::NO_STONE:
        return typed + " stands for a stone from an earlier figure, but no stone stands here " + start +
               (f.moves.size() > 1 && f.moves[1] > 0 ? ": the stone of move " + number(f.moves[1]) + " was taken"
                                                     : "");
    case KifuFindingKind::STONE_COLOUR:
        return typed + " is typed, but " + stonename(f.moves[1]) + " stands here " + start;
    case KifuFindingKind::STONE_LEFT_OUT:
        return stonename(f.moves[1]) + " stands here " + start +
               ", and the figure types its earlier stones as B and W: this one is typed 0";
    case KifuFindingKind::OUT_OF_RANGE: {
        std::string text = number(f.printed);
        if (f.move != f.printed)
            text += " (move " + number(f.move) + ")";
        return text + " is outside " + name + ", which plays moves " + number(f.moves[0]) + " to " +
               number(f.moves[1]) + " by its other numbers; the record leaves it out";
    }
    case KifuFindingKind::NOTE_TARGET:
        return "the note names " + number(f.printed) + ", which " + name +
               " prints on no point before it: the record makes " + movelist(f.moves) + " a pass";
    default: { // CAPTION_RANGE
        std::string text = "the caption gives moves " + number(f.count) + " to " + number(f.size) + ", but the numbers of " +
                           name + " play moves " + number(f.move) + " to " + number(f.lastmove);
        if (m_diagram.figures.size() >= static_cast<size_t>(f.figure) && f.figure >= 1 &&
            m_diagram.figures[f.figure - 1].offset != 0)
            text += " (printed " + number(f.move - m_diagram.figures[f.figure - 1].offset) + " to " +
                    number(f.lastmove - m_diagram.figures[f.figure - 1].offset) + ")";
        return text;
    }
    }
}

std::string Words::suggestion(const KifuFinding& f) const
{
    const std::string m = number(f.move);
    std::string text;
    const bool stack = f.kind == KifuFindingKind::MISPLACED || f.kind == KifuFindingKind::STACK_NUMBER;
    // The fact first: the move that breaks the rules, unless the words of a
    // stack's number say it themselves.
    if (!stack) {
        text = f.mended ? mendedprefix(f) : std::string("as typed, ");
        if (f.broken.move == f.move && f.broken.point == f.point)
            text += "this move " + rulebreak(f.broken) + "; ";
        else
            text += at(f.broken.move, f.broken.point) + " " + rulebreak(f.broken) + "; ";
    }
    switch (f.kind) {
    case KifuFindingKind::SWAPPED:
        text += "moves " + m + " and " + number(f.move + 1) + " look swapped (" + number(f.move + 1) + " stands at " +
                where(f.points[0]) + "): the other way round";
        break;
    case KifuFindingKind::PLACED:
        text += "move " + m + " stands on no point, but may belong here: placed here";
        break;
    case KifuFindingKind::SHIFTED:
        text += "move " + m + " looks one point off: at " + where(f.points[0]) + ", next to it";
        break;
    case KifuFindingKind::OTHER_POINT:
        text += "move " + m + " also stands at " + where(f.points[0]) +
                ", and the record plays it here; played there instead";
        break;
    default: {
        const std::vector<int32_t>* entry = stackat(f.point);
        // Over figures the stack is the merged game's, not what was typed.
        text += (f.mended ? mendedprefix(f) : std::string()) +
                (m_diagram.extended ? "move " + m + " is played"
                                    : "the stack " + (entry ? stacktext(*entry) : std::string("here")) + " plays " + m) +
                " on " + stonename(f.broken.other) + ", which was never captured; ";
        if (f.kind == KifuFindingKind::STACK_NUMBER)
            return text + m + " is likely wrong in the stack: on any of " + number(f.count) +
                   " points that are empty in the diagram";
        text += m + " may belong at " + where(f.points[0]) + ", empty in the diagram: there";
        break;
    }
    }
    text += ", the replay has no finding at " + movelist(f.moves) + " (";
    for (size_t i = 0; i < f.clearedrules.size(); ++i) {
        text += i > 0 ? ", " : "";
        text += f.clearedrules[i] == KifuFindingKind::OCCUPIED  ? "a stone never captured"
                : f.clearedrules[i] == KifuFindingKind::SUICIDE ? "a suicide"
                                                                : "a ko retaken at once";
    }
    text += ")";
    if (f.alternativecount > 0) {
        text += "; this is one of " + number(f.alternativecount + 1) + " changes that clear as much: so would ";
        for (size_t i = 0; i < f.alternatives.size(); ++i) {
            if (i > 0)
                text += i + 1 == f.alternatives.size() ? ", or " : ", ";
            text += change(f.alternatives[i]);
        }
        if (static_cast<int32_t>(f.alternatives.size()) < f.alternativecount)
            text += ", and others";
    }
    return text;
}

std::string Words::describe(const KifuFinding& f) const
{
    switch (f.kind) {
    case KifuFindingKind::LINE_LENGTH:
    case KifuFindingKind::TRAILING:
        return layout(f);
    case KifuFindingKind::DROPPED_HANDICAP:
        return (f.move > 0 ? at(f.move, f.point) : "at " + where(f.point)) + ": " + layout(f);
    case KifuFindingKind::NO_POINT:
        return numbers(f) + (f.figure > 1 ? " in " + figurename(m_diagram, f.figure) : "");
    case KifuFindingKind::NO_STONE:
    case KifuFindingKind::STONE_COLOUR:
    case KifuFindingKind::STONE_LEFT_OUT:
        return "at " + where(f.point) + ": " + figure(f);
    case KifuFindingKind::OUT_OF_RANGE:
        return (f.point >= 0 ? "at " + where(f.point) + ": " : std::string()) + figure(f);
    case KifuFindingKind::NOTE_TARGET:
    case KifuFindingKind::CAPTION_RANGE:
        return figure(f);
    case KifuFindingKind::DUPLICATE:
    case KifuFindingKind::MISTYPED:
    case KifuFindingKind::HIGHEST_ALONE:
    case KifuFindingKind::STACK_ORDER:
        return at(f.move, f.point) + ": " + numbers(f);
    case KifuFindingKind::OCCUPIED:
    case KifuFindingKind::SUICIDE:
    case KifuFindingKind::KO:
        return (f.mended ? mendedprefix(f) : std::string()) + at(f.move, f.point) + ": " + rule(f);
    default:
        return at(f.move, f.point) + ": " + suggestion(f);
    }
}

} // namespace

std::string pointname(int32_t point, int32_t size)
{
    const int32_t row = point / size, column = point % size;
    return std::string(1, sgfcoordinate(column)) + sgfcoordinate(row) + " (row " + std::to_string(row + 1) +
           ", column " + std::to_string(column + 1) + ")";
}

std::string describefinding(const KifuDiagram& diagram, const KifuFinding& finding)
{
    return Words(diagram).describe(finding);
}

std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    std::string line = file;
    if (finding.location.line > 0)
        line += ":" + std::to_string(finding.location.line) + ":" + std::to_string(finding.location.column);
    return line + ": " + describefinding(diagram, finding);
}
