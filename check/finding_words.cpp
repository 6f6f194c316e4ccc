// The words of every finding, made from its data alone.

#include <algorithm>
#include <string>

#include "finding_words.h"
#include "retyping.h"

namespace {

std::string number(int32_t n) { return std::to_string(n); }

const char* colourname(KifuColour colour) { return colour == KifuColour::BLACK ? "black" : "white"; }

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
    Words(const KifuDiagram& diagram, PointNames names)
        : m_diagram(diagram), m_names(names)
    {
    }

    std::vector<KifuDiagnostic> diagnose(const KifuFinding& f) const;

private:
    std::string where(int32_t point) const { return pointname(point, m_diagram.size, m_names); }
    // A point in a list of many: its SGF letters in the check's words.
    std::string listed(int32_t point) const
    {
        return m_names == PointNames::BOTH ? pointname(point, m_diagram.size, PointNames::SGF) : where(point);
    }
    std::string at(int32_t move, int32_t point) const { return "move " + number(move) + " at " + where(point); }
    KifuLocation entry(int32_t point) const
    {
        if (point < 0 || static_cast<size_t>(point) >= m_diagram.locations.size())
            return KifuLocation{};
        return m_diagram.locations[point];
    }
    // The point where the record plays move: the last in row order that has it.
    int32_t recordpoint(int32_t move) const
    {
        const int32_t point = m_diagram.game.pointof(move);
        return point == PASS_POINT ? -1 : point;
    }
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
        return std::string("the ") + colourname(m_diagram.game.colour(move)) + " stone of move " + number(move);
    }
    std::string mendedprefix(const KifuFinding& f) const
    {
        if (f.mendedby > 0)
            return "once the change suggested at move " + number(f.mendedby) + " is made, ";
        return "once the changes suggested above are made, ";
    }
    std::string rulebreak(const KifuRuleBreak& broken) const;
    std::string change(const KifuChange& change) const;
    KifuDiagnostic alternative(const KifuChange& change) const;
    std::string layout(const KifuFinding& f) const;
    void numbers(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void rule(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void suggestion(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void retyped(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void handicap(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    std::string figure(const KifuFinding& f) const;
    std::string cleared(const KifuFinding& f) const;

    const KifuDiagram& m_diagram;
    const PointNames m_names;
};

KifuDiagnostic line(KifuSeverity severity, KifuLocation location, std::string text, std::vector<int32_t> moves,
                    std::vector<int32_t> points)
{
    points.erase(std::remove(points.begin(), points.end(), -1), points.end());
    return KifuDiagnostic{severity, location, std::move(text), std::move(moves), std::move(points), {}};
}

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
    case KifuFindingKind::RETARGETED:
        return "the note of move " + m + " naming " + number(c.typed) + " (at " + where(c.point) + ")";
    default:
        return "playing move " + m + " at " + where(c.point) + ", next to its point";
    }
}

// The note of another change, at the entry that it would change: where the
// move stands, or the empty point that it would take.
KifuDiagnostic Words::alternative(const KifuChange& c) const
{
    const bool takesPoint = c.kind == KifuFindingKind::PLACED || c.kind == KifuFindingKind::MISPLACED;
    const int32_t from = recordpoint(c.move);
    const int32_t to = c.kind == KifuFindingKind::SWAPPED ? recordpoint(c.move + 1) : c.point;
    std::vector<int32_t> moves = {c.move};
    if (c.kind == KifuFindingKind::SWAPPED)
        moves.push_back(c.move + 1);
    const kifucheck::NoteTyping typing = kifucheck::notetyping(m_diagram, c.move);
    KifuDiagnostic note = line(KifuSeverity::NOTE,
                               c.kind == KifuFindingKind::RETARGETED && typing.note ? typing.note->targetlocation
                                                                                    : entry(takesPoint ? c.point : from),
                               "so would " + change(c), moves, {from, to});
    if (c.kind == KifuFindingKind::RETARGETED && typing.note)
        note.fix = {kifucheck::retype(typing.note->targetlocation, typing.note->target, number(c.typed))};
    return note;
}

std::string Words::layout(const KifuFinding& f) const
{
    switch (f.kind) {
    case KifuFindingKind::LINE_LENGTH: {
        std::string text = "line " + std::to_string(f.location.line) + " holds " + number(f.count) +
                           (f.count == 1 ? " entry; a row has " : " entries; a row has ") + number(f.size) + ": ";
        return text + (f.count > f.size
                           ? "an entry typed twice, or one split in two (\"2 4\" for 24), shifts every point after it"
                           : "an entry left out, or two run together, shifts every point after it");
    }
    case KifuFindingKind::TRAILING: {
        const int32_t points = m_diagram.size * m_diagram.size;
        return (f.count == 1 ? "an entry after the last point, which the record leaves out"
                             : number(f.count) + " entries after the last point, which the record leaves out") +
               std::string(": the diagram's ") + number(points) +
               " points end before it; an entry too many earlier shifts every point after it";
    }
    case KifuFindingKind::NOTES: {
        std::string text = "the rest of the file holds what looks like notes (\"" + number(f.move) +
                           " at ...\"), not entries of the diagram";
        if (f.count == 0)
            return text + "; the record leaves them out";
        return text + ", and without them the diagram is " + number(f.count) +
               (f.count == 1 ? " entry" : " entries") +
               " short: the reading took the notes' numbers for points; an entry left out earlier shifts every "
               "point after it";
    }
    case KifuFindingKind::LONG_HEADER: {
        static const char* const next[] = {"White's name", "the comment", "the board size"};
        return "this header line holds 1023 bytes or more, the most a header holds: the rest of the line is read as " +
               std::string(next[std::min(std::max(f.count, 1), 3) - 1]) + ", and each line after it one place later";
    }
    case KifuFindingKind::HEADER_NUL:
        return "a NUL byte (\\0) ends the header's text here: the record keeps only the bytes before it";
    case KifuFindingKind::SINGLE_HANDICAP:
        return "a single handicap stone: the record writes HA[1], but FF[4] wants HA to be at least 2; a single "
               "stone is more often move 1, or an entry typed H by mistake";
    default:
        return "the H typed right after the number is dropped, and the record has no handicap stone for it: an H "
               "needs an entry of its own";
    }
}

// ", the replay has no finding at moves 187 and 202 (a stone never captured)"
std::string Words::cleared(const KifuFinding& f) const
{
    std::string text = ", the replay has no finding at " + movelist(f.moves) + " (";
    for (size_t i = 0; i < f.clearedrules.size(); ++i) {
        text += i > 0 ? ", " : "";
        text += f.clearedrules[i] == KifuFindingKind::OCCUPIED  ? "a stone never captured"
                : f.clearedrules[i] == KifuFindingKind::SUICIDE ? "a suicide"
                                                                : "a ko retaken at once";
    }
    return text + ")";
}

void Words::numbers(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    const std::string m = number(f.move);
    switch (f.kind) {
    case KifuFindingKind::DUPLICATE: {
        std::string text = "move " + m + " stands on " + number(static_cast<int32_t>(f.points.size())) + " points: here";
        for (size_t i = 1; i < f.points.size(); ++i)
            text += (i + 1 == f.points.size() ? " and at " : ", at ") + where(f.points[i]);
        text += "; the record keeps " + where(f.points.back());
        out.push_back(line(KifuSeverity::ERROR, f.location, at(f.move, f.point) + ": " + text, {f.move}, f.points));
        return;
    }
    case KifuFindingKind::NO_POINT: {
        std::string text = f.lastmove == f.move
                               ? "move " + m + " stands on no point; the record makes it a pass"
                               : "moves " + m + " to " + number(f.lastmove) +
                                     " stand on no point; the record makes them passes";
        out.push_back(line(KifuSeverity::ERROR, f.location, text, {f.move, f.lastmove}, {}));
        if (f.lastmove == f.move)
            out.back().moves.pop_back();
        return;
    }
    case KifuFindingKind::MISTYPED: {
        // The fact and the guess at the entry that the replay finds wrong;
        // when it can't tell, the fact at the first of the two.
        const std::string missing = number(f.moves[0]);
        const int32_t other = f.points[0];
        const bool tie = f.basis == KifuBasis::TIE;
        const int32_t here = tie ? std::min(f.point, other) : f.point;
        const int32_t there = tie ? std::max(f.point, other) : other;
        out.push_back(line(KifuSeverity::ERROR, tie ? entry(here) : f.location,
                           at(f.move, here) + ": move " + m + " also stands at " + where(there) + ", and move " +
                               missing + " stands on no point; the record keeps " + where(f.points[1]) +
                               " and makes " + missing + " a pass",
                           {f.move, f.moves[0]}, {here, there}));
        std::string guess =
            f.basis == KifuBasis::TIE
                ? "one of the two is probably " + missing
                : "this " + m + " is probably " + missing +
                      (f.basis == KifuBasis::FEWER_FINDINGS    ? ", as the replay has fewer findings that way"
                       : f.basis == KifuBasis::LESS_SELF_ATARI ? ", as fewer moves then put their own stones in atari"
                                                               : ", as both then stand nearer the moves before and after them");
        out.push_back(line(KifuSeverity::NOTE, f.location, guess, {f.move, f.moves[0]}, {f.point}));
        if (!tie && kifucheck::typedalone(m_diagram, f.move, f.point)) {
            // Over figures the entry holds the number as its figure prints it.
            const int32_t k = figureplaying(m_diagram.figures, f.move);
            const int32_t offset = k >= 0 && m_diagram.extended ? m_diagram.figures[k].offset : 0;
            out.back().fix = {kifucheck::retype(f.location, f.move - offset, number(f.moves[0] - offset))};
        }
        return;
    }
    case KifuFindingKind::HIGHEST_ALONE: {
        const std::string run = number(f.moves[1]) + " to " + number(f.moves[2]);
        std::string text = "move " + m + " stands alone after moves " + run + ", which stand on no point";
        if (f.moves.size() > 3)
            text += ", and move " + number(f.moves[3]) + " stands on no point";
        out.push_back(line(KifuSeverity::ERROR, f.location,
                           at(f.move, f.point) + ": " + text + "; the record makes moves " + run + " passes",
                           {f.move, f.moves[1], f.moves[2]}, {f.point}));
        out.push_back(line(KifuSeverity::NOTE, f.location, "this " + m + " is probably " + number(f.moves[0]),
                           {f.move, f.moves[0]}, {f.point}));
        if (!m_diagram.extended && kifucheck::typedalone(m_diagram, f.move, f.point))
            out.back().fix = {kifucheck::retype(f.location, f.move, number(f.moves[0]))};
        return;
    }
    default: { // STACK_ORDER
        const std::vector<int32_t>* stack = stackat(f.point);
        out.push_back(line(KifuSeverity::ERROR, f.location,
                           at(f.move, f.point) + ": the stack " + (stack ? stacktext(*stack) : std::string("here")) +
                               " does not rise: move " + m + " is written after move " + number(f.moves[0]) +
                               "; the record plays them in number order",
                           {f.move, f.moves[0]}, {f.point}));
        return;
    }
    }
}

void Words::rule(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    const std::string m = number(f.move);
    const std::string head = (f.mended ? mendedprefix(f) : std::string()) + at(f.move, f.point) + ": ";
    if (f.kind == KifuFindingKind::OCCUPIED) {
        std::string text = "the point holds " + stonename(f.moves[0]) + ", which was never captured";
        // Unless the finding is about the mended order, the stack holds the
        // move; over figures no stack was typed, only the figures' entries and notes.
        const std::vector<int32_t>* stack = f.mended || kifuform(m_diagram) == KifuForm::OVER_FIGURES ? nullptr : stackat(f.point);
        if (stack)
            text += "; the stack " + stacktext(*stack) + " plays " + m + " on it again";
        out.push_back(line(KifuSeverity::ERROR, f.location, head + text, {f.move, f.moves[0]}, {f.point}));
        if (!stack)
            return;
        const std::string guess =
            f.basis == KifuBasis::NO_EARLIER_SLIP
                ? "no earlier slip would have captured it, so " + m + " is likely wrong in the stack"
            : f.basis == KifuBasis::MANY_SLIPS
                ? "a wrong number in the stack, or one of several earlier slips that would have captured it"
                : "a wrong number in the stack, or a capture missed through an earlier slip";
        out.push_back(line(KifuSeverity::NOTE, f.location, guess, {f.move}, {f.point}));
        return;
    }
    if (f.kind == KifuFindingKind::SUICIDE) {
        std::string text = "suicide: the ";
        text += colourname(m_diagram.game.colour(f.move));
        if (f.count <= 1) {
            text += " stone would have no liberty";
        } else {
            text += " group of " + number(f.count) + " stones at ";
            for (size_t i = 0; i < f.points.size(); ++i) {
                text += i > 0 ? ", " : "";
                text += listed(f.points[i]);
            }
            if (f.count > static_cast<int32_t>(f.points.size()))
                text += ", ...";
            text += " would be left without liberties";
        }
        std::vector<int32_t> points = {f.point};
        points.insert(points.end(), f.points.begin(), f.points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        out.push_back(line(KifuSeverity::ERROR, f.location, head + text + "; the replay leaves the stone out", {f.move},
                           points));
        return;
    }
    out.push_back(line(KifuSeverity::ERROR, f.location,
                       head + "retakes the ko at once: move " + number(f.moves[0]) +
                           " has just taken a single stone here, and a move elsewhere must come first",
                       {f.move, f.moves[0]}, {f.point}));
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
    const std::string typed(1, f.typedletter == KIFU_WHITE_STONE ? 'W' : 'B');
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
        std::string text = "the caption gives moves " + number(f.captionfirst) + " to " + number(f.captionlast) +
                           ", but the numbers of " +
                           name + " play moves " + number(f.move) + " to " + number(f.lastmove);
        if (m_diagram.figures.size() >= static_cast<size_t>(f.figure) && f.figure >= 1 &&
            m_diagram.figures[f.figure - 1].offset != 0)
            text += " (printed " + number(f.move - m_diagram.figures[f.figure - 1].offset) + " to " +
                    number(f.lastmove - m_diagram.figures[f.figure - 1].offset) + ")";
        return text;
    }
    }
}

// A number past its figure's range: the fact and the number meant, both at
// the entry, where the fix is typed.
void Words::retyped(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    const std::string name = figurename(m_diagram, f.figure);
    const std::string typed = number(f.printed), meant = number(f.moves[0]);
    const std::string range = "moves " + number(f.moves[1]) + " to " + number(f.moves[2]);
    out.push_back(line(KifuSeverity::ERROR, f.location,
                       (f.point >= 0 ? "at " + where(f.point) + ": " : std::string()) + typed + " is past " + name +
                           ", which its other numbers make " + range,
                       {f.move}, {f.point}));
    out.push_back(line(KifuSeverity::NOTE, f.location,
                       "this " + typed + " is probably " + meant +
                           (f.move != f.moves[0] ? " (move " + number(f.move) + ")" : std::string()) +
                           ": typed so, the figure plays " + range + ", and the game has fewer findings",
                       {f.move}, {f.point}));
    out.back().fix = {kifucheck::retype(f.location, f.printed, meant)};
}

// A handicap game typed without its H: said once, at the first star point
// that held a stone, with the H of every one as the fix.
void Words::handicap(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    std::string text = "at " + where(f.point) +
                       ": no H is typed, but the game replays as a handicap game whose stones were typed 0: with H "
                       "here";
    std::vector<KifuEdit> fix;
    for (size_t i = 0; i < f.points.size(); ++i) {
        if (i > 0)
            text += (i + 1 == f.points.size() ? " and at " : ", at ") + where(f.points[i]);
        fix.push_back(KifuEdit{entry(f.points[i]), 1, "H"});
    }
    text += ", White moves first";
    if (!f.moves.empty())
        text += cleared(f);
    if (f.count > 0)
        text += std::string(f.moves.empty() ? ", and " : ", and ") + number(f.count) +
                (f.count == 1 ? " earlier stone" : " earlier stones") +
                " that later figures type as B and W stand as typed";
    out.push_back(line(KifuSeverity::ERROR, f.location, text, f.moves, f.points));
    out.push_back(line(KifuSeverity::NOTE, f.location,
                       "these " + number(static_cast<int32_t>(f.points.size())) +
                           " star points typed 0 are probably H",
                       {}, f.points));
    out.back().fix = std::move(fix);
}

// The fact at the entry of the move that breaks the rules as typed; the
// guess at the entry that the change would change, and each other change
// that clears as much at its own.
void Words::suggestion(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    const std::string m = number(f.move);
    const std::string prefix = f.mended ? mendedprefix(f) : std::string();
    std::string guess;
    std::vector<int32_t> moves = {f.move}, points = {f.point};
    KifuLocation location = f.location;
    std::vector<KifuEdit> fix;
    switch (f.kind) {
    case KifuFindingKind::SWAPPED:
        guess = "moves " + m + " and " + number(f.move + 1) + " look swapped (" + number(f.move + 1) + " stands at " +
                where(f.points[0]) + "): the other way round";
        moves.push_back(f.move + 1);
        points.push_back(f.points[0]);
        break;
    case KifuFindingKind::PLACED:
        guess = "move " + m + " stands on no point, but may belong here: placed here";
        break;
    case KifuFindingKind::SHIFTED:
        guess = "move " + m + " looks one point off: at " + where(f.points[0]) + ", next to it";
        points.push_back(f.points[0]);
        break;
    case KifuFindingKind::OTHER_POINT:
        guess = "move " + m + " also stands at " + where(f.points[0]) +
                ", and the record plays it here; played there instead";
        points.push_back(f.points[0]);
        break;
    case KifuFindingKind::RETARGETED: {
        const kifucheck::NoteTyping typing = kifucheck::notetyping(m_diagram, f.move);
        if (typing.note == nullptr)
            return;
        const int32_t offset = m_diagram.figures[typing.figure].offset;
        guess = "the note names " + number(typing.note->target) + ", but probably means " + number(f.printed) +
                (offset != 0 ? " (move " + number(f.printed + offset) + ")" : std::string()) + ", which stands at " +
                where(f.points[0]) + ": so named";
        points.push_back(f.points[0]);
        location = typing.note->targetlocation;
        fix = {kifucheck::retype(typing.note->targetlocation, typing.note->target, number(f.printed))};
        break;
    }
    default: {
        // A stack's number: the stack itself is the fact.
        const std::vector<int32_t>* stack = stackat(f.point);
        // Over figures the stack is the merged game's, not what was typed.
        out.push_back(line(KifuSeverity::ERROR, f.location,
                           prefix + at(f.move, f.point) + ": " +
                               (kifuform(m_diagram) == KifuForm::OVER_FIGURES
                                    ? "move " + m + " is played"
                                    : "the stack " + (stack ? stacktext(*stack) : std::string("here")) + " plays " + m) +
                               " on " + stonename(f.broken.other) + ", which was never captured",
                           {f.move, f.broken.other}, {f.point}));
        if (f.kind == KifuFindingKind::STACK_NUMBER) {
            const bool inNote = kifucheck::notetyping(m_diagram, f.move).note != nullptr;
            out.push_back(line(KifuSeverity::NOTE, f.location,
                               m + (inNote ? " is likely wrong in its note" : " is likely wrong in the stack") +
                                   ": on any of " + number(f.count) + " points that are empty in the diagram" +
                                   cleared(f),
                               {f.move}, {f.point}));
            return;
        }
        out.push_back(line(KifuSeverity::NOTE, entry(f.points[0]),
                           m + " may belong at " + where(f.points[0]) + ", empty in the diagram: there" + cleared(f),
                           {f.move}, {f.points[0], f.point}));
        break;
    }
    }
    if (f.kind != KifuFindingKind::MISPLACED) {
        std::vector<int32_t> brokenMoves = {f.broken.move};
        if (f.broken.rule != KifuFindingKind::SUICIDE && f.broken.other > 0)
            brokenMoves.push_back(f.broken.other);
        out.push_back(line(KifuSeverity::ERROR, f.broken.location,
                           prefix + at(f.broken.move, f.broken.point) + " " + rulebreak(f.broken), brokenMoves,
                           {f.broken.point}));
        out.push_back(line(KifuSeverity::NOTE, location, guess + cleared(f), moves, points));
        out.back().fix = std::move(fix);
    }
    if (f.alternativecount > 0) {
        out.back().text +=
            "; this is one of " + number(f.alternativecount + 1) + " changes that clear as much";
        for (const KifuChange& other : f.alternatives)
            out.push_back(alternative(other));
        if (static_cast<int32_t>(f.alternatives.size()) < f.alternativecount)
            out.back().text += ", and others";
    }
}

std::vector<KifuDiagnostic> Words::diagnose(const KifuFinding& f) const
{
    std::vector<KifuDiagnostic> out;
    switch (f.kind) {
    case KifuFindingKind::LINE_LENGTH:
    case KifuFindingKind::TRAILING:
    case KifuFindingKind::NOTES:
    case KifuFindingKind::LONG_HEADER:
    case KifuFindingKind::HEADER_NUL:
    case KifuFindingKind::SINGLE_HANDICAP:
        out.push_back(line(KifuSeverity::WARNING, f.location, layout(f), {}, f.points));
        if (f.kind == KifuFindingKind::SINGLE_HANDICAP)
            out.back().points = {f.point};
        break;
    case KifuFindingKind::DROPPED_HANDICAP:
        out.push_back(line(KifuSeverity::WARNING, f.location,
                           (f.move > 0 ? at(f.move, f.point) : "at " + where(f.point)) + ": " + layout(f),
                           f.move > 0 ? std::vector<int32_t>{f.move} : std::vector<int32_t>{}, {f.point}));
        break;
    case KifuFindingKind::NO_POINT:
        numbers(f, out);
        if (f.figure >= 1)
            out.back().text += " in " + figurename(m_diagram, f.figure);
        break;
    case KifuFindingKind::NO_STONE:
    case KifuFindingKind::STONE_COLOUR:
    case KifuFindingKind::STONE_LEFT_OUT:
        out.push_back(line(severityof(f.kind), f.location, "at " + where(f.point) + ": " + figure(f), f.moves, {f.point}));
        break;
    case KifuFindingKind::OUT_OF_RANGE:
        out.push_back(line(severityof(f.kind), f.location,
                           (f.point >= 0 ? "at " + where(f.point) + ": " : std::string()) + figure(f), {f.move},
                           {f.point}));
        break;
    case KifuFindingKind::NOTE_TARGET:
    case KifuFindingKind::CAPTION_RANGE:
        out.push_back(line(severityof(f.kind), f.location, figure(f), f.moves, {f.point}));
        break;
    case KifuFindingKind::RETYPED:
        retyped(f, out);
        break;
    case KifuFindingKind::HANDICAP_LEFT_OUT:
        handicap(f, out);
        break;
    case KifuFindingKind::DUPLICATE:
    case KifuFindingKind::MISTYPED:
    case KifuFindingKind::HIGHEST_ALONE:
    case KifuFindingKind::STACK_ORDER:
        numbers(f, out);
        break;
    case KifuFindingKind::OCCUPIED:
    case KifuFindingKind::SUICIDE:
    case KifuFindingKind::KO:
        rule(f, out);
        break;
    default:
        suggestion(f, out);
        break;
    }
    return out;
}

} // namespace

const char* severityname(KifuSeverity severity)
{
    return severity == KifuSeverity::ERROR ? "error" : severity == KifuSeverity::WARNING ? "warning" : "note";
}

std::vector<KifuDiagnostic> diagnosefinding(const KifuDiagram& diagram, const KifuFinding& finding, PointNames names)
{
    return Words(diagram, names).diagnose(finding);
}

std::string describelines(const std::vector<KifuDiagnostic>& lines)
{
    std::string text;
    for (const KifuDiagnostic& d : lines)
        text += (text.empty() ? "" : "; ") + d.text;
    return text;
}

std::string describefinding(const KifuDiagram& diagram, const KifuFinding& finding, PointNames names)
{
    return describelines(diagnosefinding(diagram, finding, names));
}

std::string formatdiagnostic(const std::string& file, const KifuDiagnostic& diagnostic)
{
    std::string line = file;
    if (diagnostic.location.line > 0)
        line += ":" + std::to_string(diagnostic.location.line) + ":" + std::to_string(diagnostic.location.column);
    return line + ": " + severityname(diagnostic.severity) + ": " + diagnostic.text;
}

std::string formatlines(const std::string& file, const std::vector<KifuDiagnostic>& lines)
{
    std::string text;
    for (const KifuDiagnostic& d : lines)
        text += (text.empty() ? "" : "\n") + formatdiagnostic(file, d);
    return text;
}

std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    return formatlines(file, diagnosefinding(diagram, finding));
}
