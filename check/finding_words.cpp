// The words of every finding, made from its data alone.

#include <algorithm>
#include <string>

#include "finding_words.h"
#include "kifu_fix.h"
#include "retyping.h"

#include "kifu_facts.h"
#include "shown_text.h"

namespace {

// Decimal text of n, used for every number that the messages print.
std::string number(int32_t n) { return std::to_string(n); }

// BLACK gives "black"; any other colour value gives "white".
const char* colourname(KifuColour colour) { return colour == KifuColour::BLACK ? "black" : "white"; }

// "move 120", "moves 120 and 133", "moves 1, 2, 3, 4, 5 and 9 more".
std::string movelist(const std::vector<int32_t>& moves)
{
    // The singular "move " is used only for exactly one move; an empty list yields just "moves "
    // with no numbers after it.
    std::string text = moves.size() == 1 ? "move " : "moves ";
    // At most five numbers are printed. For example, the eight moves 1 to 8 give "moves 1, 2, 3,
    // 4, 5 and 3 more".
    const size_t shown = std::min<size_t>(moves.size(), 5);
    for (size_t i = 0; i < shown; ++i) {
        // " and " comes only before the last move of the whole list. So when the list is cut
        // short, the five shown are joined by commas and the " and " goes before the count of the
        // rest.
        if (i > 0)
            text += i + 1 == moves.size() ? " and " : ", ";
        text += number(moves[i]);
    }
    // Counts only the moves that were not printed: the list size minus the five shown.
    if (shown < moves.size())
        text += " and " + number(static_cast<int32_t>(moves.size() - shown)) + " more";
    return text;
}

// "12/57", shortened when long.
std::string stacktext(const std::vector<int32_t>& stack)
{
    // Joins at most twelve numbers with "/". An empty stack gives an empty string.
    std::string text;
    for (size_t i = 0; i < stack.size() && i < 12; ++i)
        text += (i > 0 ? "/" : "") + number(stack[i]);
    // Thirteen or more numbers end with "/..." after the twelfth.
    if (stack.size() > 12)
        text += "/...";
    return text;
}

// Turns one finding into its diagnostic lines: an error or warning that states the fact, then
// notes with guesses and fixes. It holds a reference to the diagram, so the diagram must outlive
// it; the free function diagnosefinding builds one only for the length of a single call.
class Words {
public:
    // Keeps a reference to the diagram and copies the point-naming style. Every point name the
    // class writes goes through this style.
    Words(const KifuDiagram& diagram, PointNames names)
        : m_diagram(diagram), m_names(names)
    {
    }

    // Picks a builder by the finding's kind and returns its lines in order. findingplace takes the
    // location of the first line, so which line comes first matters.
    std::vector<KifuDiagnostic> diagnose(const KifuFinding& f) const;

private:
    // Names a point in the chosen style, using the diagram's board size.
    std::string where(int32_t point) const { return pointname(point, m_diagram.size, m_names); }
    // A point in a list of many: its SGF letters in the check's words.
    std::string listed(int32_t point) const
    {
        // With BOTH styles chosen, a listed point shows only its SGF form; every other style falls
        // back to where().
        return m_names == PointNames::BOTH ? pointname(point, m_diagram.size, PointNames::SGF) : where(point);
    }
    // The number as a figure that numbers its moves otherwise prints it, or 0.
    int32_t printedof(int32_t move, int32_t figure) const
    {
        // figure is an index into figures counted from 0, as figureplaying returns it. The result
        // is 0 for a game not typed over figures, for an index out of range, or for a figure with
        // offset 0.
        if (kifuform(m_diagram) != KifuForm::OVER_FIGURES || figure < 0 ||
            static_cast<size_t>(figure) >= m_diagram.figures.size() || m_diagram.figures[figure].offset == 0)
            return 0;
        // The figure's offset is taken off the move number. For example, offset 50 and move 97
        // give the printed 47.
        return move - m_diagram.figures[figure].offset;
    }
    // Uses the figure that plays the move itself.
    int32_t printedof(int32_t move) const { return printedof(move, figureplaying(m_diagram.figures, move)); }
    // "move 97"; in a figure numbered from 1 or modulo 100, the number as
    // printed there first: "47 (move 97)".
    std::string movename(int32_t move) const
    {
        // Only a positive printed number gets the two-part form. A figure with offset 0 gives
        // plain "move 97".
        const int32_t printed = printedof(move);
        return printed > 0 ? number(printed) + " (move " + number(move) + ")" : "move " + number(move);
    }
    // "moves 93 and 94"; "43 and 44 (moves 93 and 94)".
    std::string movepair(int32_t a, int32_t b) const
    {
        // The printed pair is shown only when both moves have a printed number; otherwise the text
        // is plain "moves a and b".
        const int32_t pa = printedof(a), pb = printedof(b);
        const std::string moves = "moves " + number(a) + " and " + number(b);
        return pa > 0 && pb > 0 ? number(pa) + " and " + number(pb) + " (" + moves + ")" : moves;
    }
    // The number of move as typed, of meant as it would be typed in its place.
    int32_t typedas(int32_t move, int32_t of) const
    {
        // Applies the offset of the figure that plays `of`, not the one that plays `move`. With an
        // offset of 50 on move 68's figure, typedas(86, 68) gives 36.
        const int32_t printed = printedof(move, figureplaying(m_diagram.figures, of));
        return printed > 0 ? printed : move;
    }
    // "this 68 is probably 86"; "this 18 is probably 36 (moves 68 and 86)".
    std::string probably(int32_t move, int32_t meant) const
    {
        // With offset 50, moves 68 and 86 give typed 18 and other 36. The parenthesis appears only
        // when an offset changed the number, that is when typed differs from move.
        const int32_t typed = typedas(move, move), other = typedas(meant, move);
        std::string text = "this " + number(typed) + " is probably " + number(other);
        if (typed != move)
            text += " (moves " + number(move) + " and " + number(meant) + ")";
        return text;
    }
    std::string at(int32_t move, int32_t point) const { return movename(move) + " at " + where(point); }
    // Gives the source location of a point's entry. A point outside the table, such as -1, gives
    // an empty KifuLocation.
    KifuLocation entry(int32_t point) const
    {
        if (point < 0 || static_cast<size_t>(point) >= m_diagram.locations.size())
            return KifuLocation{};
        return m_diagram.locations[point];
    }
    // The point where the record plays move: the last in row order that has it.
    int32_t recordpoint(int32_t move) const
    {
        // A pass has no point; -1 stands for it here, and line() drops -1 from the points it is
        // given.
        const int32_t point = m_diagram.game.pointof(move);
        return point == PASS_POINT ? -1 : point;
    }
    // The stack on point, or nullptr.
    const std::vector<int32_t>* stackat(int32_t point) const
    {
        // A negative cell code is the bitwise complement of a stack index, so -1 is stack 0 and -3
        // is stack 2. A code of 0 or more has no stack.
        if (point < 0 || static_cast<size_t>(point) >= m_diagram.cells.size())
            return nullptr;
        const int32_t code = m_diagram.cells[point];
        if (code >= 0 || static_cast<size_t>(~code) >= m_diagram.stacks.size())
            return nullptr;
        return &m_diagram.stacks[~code];
    }
    // Of the stones standing before move 1, those on point: a handicap
    // stone, or one that figure 1 types B or W.
    static bool holds(const std::vector<int32_t>& stones, int32_t point)
    {
        // Linear search; the lists of stones standing before move 1 are scanned each time.
        return std::find(stones.begin(), stones.end(), point) != stones.end();
    }
    // The colour of the stone of move (0: standing before move 1) on point.
    KifuColour stonecolour(int32_t move, int32_t point) const
    {
        // A stone before move 1 is white only if addedwhite lists the point. Every other one,
        // handicap stones included, counts as black.
        if (move == 0)
            return holds(m_diagram.game.addedwhite, point) ? KifuColour::WHITE : KifuColour::BLACK;
        return m_diagram.game.colour(move);
    }
    // The stone that a move ran into on point.
    std::string stonename(int32_t move, int32_t point) const
    {
        // addedwhite is checked first, then addedblack. A point in neither is taken to be a black
        // handicap stone.
        if (move == 0) {
            if (holds(m_diagram.game.addedwhite, point))
                return "a white stone standing before move 1";
            if (holds(m_diagram.game.addedblack, point))
                return "a black stone standing before move 1";
            return "a black handicap stone";
        }
        // For example, "the white stone of 47 (move 97)" when the move's figure has offset 50.
        return std::string("the ") + colourname(m_diagram.game.colour(move)) + " stone of " + movename(move);
    }
    std::string mendedprefix(const KifuFinding& f) const
    {
        // A positive mendedby names the single change meant; 0 or less refers to all the changes
        // told before this line.
        if (f.mendedby > 0)
            return "once the change suggested at move " + number(f.mendedby) + " is made, ";
        return "once the changes suggested above are made, ";
    }
    std::string rulebreak(const KifuRuleBreak& broken) const;
    // ": as typed, move 187 at S14 (rf) is played on ... (and 2 more that this change mends)"
    std::string astyped(const KifuFinding& f) const;
    // " (and 2 more that this change mends)": the findings it clears but told's.
    std::string mends(const KifuFinding& f, int32_t told) const;
    void certain(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    std::string change(const KifuChange& change) const;
    KifuDiagnostic alternative(const KifuChange& change) const;
    std::string layout(const KifuFinding& f) const;
    KifuDiagnostic linechange(const KifuFinding& f) const;
    void numbers(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void rule(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void suggestion(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    void retyped(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    KifuEdit retypedentry(const KifuFinding& f) const;
    void handicap(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    std::string figure(const KifuFinding& f) const;
    void variation(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const;
    std::string cleared(const KifuFinding& f) const;
    std::string text(const KifuFinding& f) const;

    const KifuDiagram& m_diagram;
    const PointNames m_names;
};

// Every diagnostic is built here with no fix and a mends count of 0. Callers that need them set
// fix and mends on the returned value afterwards.
KifuDiagnostic line(KifuSeverity severity, KifuLocation location, std::string text, std::vector<int32_t> moves,
                    std::vector<int32_t> points)
{
    // Drops every -1, so callers can pass recordpoint results, f.point or a missing target without
    // checking them first.
    points.erase(std::remove(points.begin(), points.end(), -1), points.end());
    return KifuDiagnostic{severity, location, std::move(text), std::move(moves), std::move(points), {}, 0};
}

std::string Words::rulebreak(const KifuRuleBreak& broken) const
{
    // OCCUPIED names the standing stone through broken.other (0 for a stone before move 1).
    // SUICIDE has its own text, and every other rule is worded as a ko retaken at once.
    if (broken.rule == KifuFindingKind::OCCUPIED)
        return "is played on " + stonename(broken.other, broken.point) + ", which was never captured";
    if (broken.rule == KifuFindingKind::SUICIDE)
        return "is a suicide";
    return "retakes the ko at once";
}

// What another change that clears as much would do.
std::string Words::change(const KifuChange& c) const
{
    // Words for an alternative change, completing "so would ...". Any kind not listed here,
    // SHIFTED among them, is told as a move played next to its point.
    const std::string m = number(c.move);
    switch (c.kind) {
    case KifuFindingKind::SWAPPED:
        // A swap always pairs the move with the next one, move + 1.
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
    // PLACED and MISPLACED put the move on an empty point, so their note sits at that point's
    // entry. Other kinds sit where the move now stands.
    const bool takesPoint = c.kind == KifuFindingKind::PLACED || c.kind == KifuFindingKind::MISPLACED;
    const int32_t from = recordpoint(c.move);
    // For a swap, the second point is where move + 1 stands, not c.point.
    const int32_t to = c.kind == KifuFindingKind::SWAPPED ? recordpoint(c.move + 1) : c.point;
    std::vector<int32_t> moves = {c.move};
    if (c.kind == KifuFindingKind::SWAPPED)
        moves.push_back(c.move + 1);
    // The note of the move, if one was typed, is looked up once; the retarget case and its fix
    // both depend on it.
    const kifucheck::NoteTyping typing = kifucheck::notetyping(m_diagram, c.move);
    // A RETARGETED change with no note falls back to an entry location and to changefix, like the
    // other kinds.
    const bool retarget = c.kind == KifuFindingKind::RETARGETED && typing.note;
    // Both points go in, and either may be -1. line() removes those, so a pass or an unset point
    // leaves no mark.
    KifuDiagnostic note = line(KifuSeverity::NOTE, retarget ? typing.note->targetlocation : entry(takesPoint ? c.point : from),
                               "so would " + change(c), moves, {from, to});
    // The fix replaces the note's target number in place, over its targetlength bytes, with the
    // number the change names.
    if (retarget)
        note.fix = {KifuEdit{typing.note->targetlocation, typing.note->targetlength, number(c.typed)}};
    else
        note.fix = changefix(m_diagram, c);
    return note;
}

// The text of layout warnings. Every case but the default reads only layout facts and the
// diagram's size.
std::string Words::layout(const KifuFinding& f) const
{
    switch (f.kind) {
    case KifuFindingKind::LINE_LENGTH: {
        // More entries on a line than a row holds points to an extra entry; fewer points to one
        // left out. For example, 20 entries against 19 gives the "typed twice" wording.
        const KifuLayoutFacts& l = f.layoutfacts();
        std::string text = "line " + std::to_string(f.location.line) + " holds " + number(l.lineentries) +
                           (l.lineentries == 1 ? " entry; a row has " : " entries; a row has ") +
                           number(l.rowentries) + ": ";
        return text + (l.lineentries > l.rowentries
                           ? "an entry typed twice, or one split in two (\"2 4\" for 24), shifts every point after it"
                           : "an entry left out, or two run together, shifts every point after it");
    }
    case KifuFindingKind::TRAILING: {
        // The number of points on the board, for example 361 on a 19 board.
        const int32_t points = m_diagram.size * m_diagram.size;
        const int32_t entries = f.layoutfacts().trailingentries;
        return (entries == 1 ? "an entry after the last point, which the record leaves out"
                             : number(entries) + " entries after the last point, which the record leaves out") +
               std::string(": the diagram's ") + number(points) +
               " points end before it; an entry too many earlier shifts every point after it";
    }
    case KifuFindingKind::NOTES: {
        std::string text = "the rest of the file holds what looks like notes (\"" + number(f.move) +
                           " at ...\"), not entries of the diagram";
        const int32_t entries = f.layoutfacts().notesentries;
        // No missing entries means the notes are simply left out, and the diagram is complete
        // without them.
        if (entries == 0)
            return text + "; the record leaves them out";
        return text + ", and without them the diagram is " + number(entries) +
               (entries == 1 ? " entry" : " entries") +
               " short: the reading took the notes' numbers for points; an entry left out earlier shifts every "
               "point after it";
    }
    case KifuFindingKind::LONG_HEADER: {
        // The header index is clamped to 1..3 before the lookup. 1 or less names White's name, 2
        // the comment, and 3 or more the board size.
        static const char* const next[] = {"White's name", "the comment", "the board size"};
        return "this header line holds 1023 bytes or more, the most a header holds: the rest of the line is read as " +
               std::string(next[std::min(std::max(f.layoutfacts().header, 1), 3) - 1]) +
               ", and each line after it one place later";
    }
    case KifuFindingKind::HEADER_NUL:
        return "a NUL byte (\\0) ends the header's text here: the record keeps only the bytes before it";
    case KifuFindingKind::SINGLE_HANDICAP:
        return "a single handicap stone: the record writes HA[1], but FF[4] wants HA to be at least 2; a single "
               "stone is more often move 1, or an entry typed H by mistake";
    // From diagnose, only DROPPED_HANDICAP reaches this default; the other six layout kinds have
    // their own cases.
    default:
        return "the H typed right after the number is dropped, and the record has no handicap stone for it: an H "
               "needs an entry of its own";
    }
}

// diagnose calls this only for BYTE_ORDER_MARK, NOT_UTF8 and FACT_IN_COMMENT, so the default here
// is FACT_IN_COMMENT.
std::string Words::text(const KifuFinding& f) const
{
    switch (f.kind) {
    case KifuFindingKind::BYTE_ORDER_MARK:
        // A UTF-8 mark is only dropped. Any other byte order is reported as UTF-16, with the
        // mark's bytes chosen by its endianness.
        if (m_diagram.byteorder == KifuByteOrder::UTF8)
            return "the file starts with a byte-order mark (EF BB BF), which the reading drops: it is no part of "
                   "Black's name";
        return std::string("the file is UTF-16 (its byte-order mark ") +
               (m_diagram.byteorder == KifuByteOrder::UTF16_LE ? "FF FE" : "FE FF") +
               "), read as the UTF-8 it holds; lines and columns count that UTF-8's bytes";
    case KifuFindingKind::NOT_UTF8: {
        // The guessed character set is printed twice: once as the guess, and once as the CA line
        // to add.
        const std::string charset = f.textfacts().charset;
        return "this text is no UTF-8, and the file names no character set: the record keeps the bytes as typed, "
               "without CA, and readers may show them garbled; it is probably " +
               charset + ": name it in the @info block (CA: " + charset + "), or save the file as UTF-8";
    }
    default: {
        const int32_t k = f.textfacts().fact;
        // A fact index outside the diagram's facts still gives a sentence, just without the fact's
        // id and value.
        if (k < 0 || static_cast<size_t>(k) >= m_diagram.facts.size())
            return "a fact that FF[4] can't take is kept in the game comment";
        const KifuFact& fact = m_diagram.facts[k];
        // factproblem may return nullptr, in which case a general phrase takes its place.
        const char* problem = factproblem(fact.id, fact.value);
        return std::string(fact.id) + " \"" + showntext(fact.value) + "\" " +
               (problem != nullptr ? problem : "can't be written as FF[4] wants it") +
               "; the record keeps the line as typed in its game comment (GC)";
    }
    }
}

// "a 0 is probably missing here: so mended, the file checks clean (and 40
// more that this change mends)", with the change as the fix.
KifuDiagnostic Words::linechange(const KifuFinding& f) const
{
    // Builds the note that suggests one edit to a line of the wrong length. The facts of the line
    // change come precomputed with the finding; this only words them.
    const KifuLineChange& c = f.layoutfacts().linechange;
    const std::string upto = " from here to column " + std::to_string(c.runlast.column);
    // The entry added, as typed: a 0, a number, a letter.
    std::string added = c.edit.text;
    // Spaces are stripped before the comparison with "0", so an edit typed as " 0" is still called
    // "a 0".
    added.erase(std::remove(added.begin(), added.end(), ' '), added.end());
    const std::string missing = (added == "0" ? std::string("a 0") : showntext(added)) + " is probably missing";
    std::string text;
    if (f.layoutfacts().lineentries > f.layoutfacts().rowentries)
        text = c.runlast.line > 0
                   ? "one of the " + number(c.runlength) + " equal entries" + upto + " is probably one too many"
                   : "this entry is probably one too many";
    else if (c.atlineend)
        text = missing + " at the end of the line";
    else if (c.runlast.line == 0)
        text = missing + " here";
    else if (c.runlength == 1)
        text = missing + " beside the 0 here";
    else
        text = missing + " among the " + number(c.runlength) + " 0s" + upto;
    // Singular only for exactly one remaining finding.
    const std::string left = number(c.left) + (c.left == 1 ? " finding" : " findings");
    // together counts the lines changed at once. 1 is this change alone, 2 adds "the other line's
    // change", and 4 gives "the other 3 lines' changes".
    const std::string mended =
        c.together == 1 ? ": so mended"
                        : ": so mended, with the " + (c.together == 2 ? std::string("other line's change")
                                                                      : "other " + number(c.together - 1) + " lines' changes");
    // Three outcomes: nothing left, a refused file that now reads with some findings left, or the
    // new count against the count before.
    if (c.left == 0)
        text += mended + ", the file checks clean";
    else if (c.refused)
        text += mended + ", the file reads, with " + left;
    else
        text += mended + ", the check has " + left + ", not " + number(c.before);
    // The verb agrees with the number of changes: "this change mends" for one line, "these changes
    // mend" for several.
    if (c.mended > 0)
        text += " (and " + number(c.mended) + (c.together == 1 ? " more that this change mends)" : " more that these changes mend)");
    // The note is located at the change's place rather than the finding's. Its only fix is the
    // single edit, and its mends count is the one stated in the text.
    KifuDiagnostic note = line(KifuSeverity::NOTE, c.place, text, {}, {});
    note.fix = {c.edit};
    note.mends = c.mended;
    return note;
}

// ", the replay has no finding at moves 187 and 202 (a stone never captured)"
std::string Words::cleared(const KifuFinding& f) const
{
    // The moves go through movelist, so at most five are printed. The rule names follow in the
    // order of clearedrules, one per entry.
    const KifuGuessFacts& g = f.guessfacts();
    std::string text = ", the replay has no finding at " + movelist(g.cleared) + " (";
    for (size_t i = 0; i < g.clearedrules.size(); ++i) {
        text += i > 0 ? ", " : "";
        // As in rulebreak, any rule other than OCCUPIED and SUICIDE is named as a ko.
        text += g.clearedrules[i] == KifuFindingKind::OCCUPIED  ? "a stone never captured"
                : g.clearedrules[i] == KifuFindingKind::SUICIDE ? "a suicide"
                                                                : "a ko retaken at once";
    }
    return text + ")";
}

// Findings about how numbers were typed. Each case ends with its own return, so the caller's
// out.back() is the last line pushed here.
void Words::numbers(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    const std::string m = number(f.move);
    const KifuNumberFacts& n = f.numberfacts();
    switch (f.kind) {
    case KifuFindingKind::DUPLICATE_NUMBER: {
        // The first of movepoints is told as "here" and the others follow by name. Three points
        // give "here, at B and at C", and the point kept is always the last one listed.
        std::string text = movename(f.move) + " stands on " + number(static_cast<int32_t>(n.movepoints.size())) + " points: here";
        for (size_t i = 1; i < n.movepoints.size(); ++i)
            text += (i + 1 == n.movepoints.size() ? " and at " : ", at ") + where(n.movepoints[i]);
        text += "; the record keeps " + where(n.movepoints.back());
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, at(f.move, f.point) + ": " + text, {f.move}, n.movepoints));
        return;
    }
    case KifuFindingKind::NO_POINT: {
        // A range of moves shares one sentence when lastmove differs from move.
        std::string text = f.lastmove == f.move
                               ? "move " + m + " stands on no point; the record makes it a pass"
                               : "moves " + m + " to " + number(f.lastmove) +
                                     " stand on no point; the record makes them passes";
        // moves holds both ends of the range. For a single move the same number would appear
        // twice, so the second copy is removed.
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, text, {f.move, f.lastmove}, {}));
        if (f.lastmove == f.move)
            out.back().moves.pop_back();
        return;
    }
    case KifuFindingKind::MISTYPED: {
        // The fact at the first of the two points, the guess at the one it would change.
        const std::string missing = number(n.meant);
        // The lower-numbered of the two points is used when the replay can't decide between them.
        const int32_t other = n.otherpoint, first = std::min(f.point, other);
        // When the replay tells which of the two is wrong, the error is there.
        const bool told = n.basis != KifuBasis::TIE;
        // When the replay decides, the finding's own point is named first and the other follows.
        const int32_t named = told ? f.point : first, also = told ? other : std::max(f.point, other);
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, told ? f.location : entry(first),
                           at(f.move, named) + ": " + movename(f.move) + " also stands at " + where(also) + ", and " +
                               movename(n.meant) +
                               " stands on no point; the record keeps " + where(n.recordpoint) + " and makes " +
                               (printedof(n.meant) > 0 ? movename(n.meant) : missing) + " a pass",
                           {f.move, n.meant}, {named, also}));
        // Each basis gives its own reason: fewer findings, fewer moves in self-atari, or stones
        // nearer the moves around them.
        std::string guess =
            !told
                ? "one of the two is probably " + missing
                : probably(f.move, n.meant) +
                      (n.basis == KifuBasis::FEWER_FINDINGS    ? ", as the replay has fewer findings that way"
                       : n.basis == KifuBasis::LESS_SELF_ATARI ? ", as fewer moves then put their own stones in atari"
                                                               : ", as both then stand nearer the moves before and after them");
        out.push_back(line(KifuSeverity::NOTE, f.location, guess, {f.move, n.meant}, {f.point}));
        // A fix is attached only when the replay decided. After a tie, the note only says that one
        // of the two is probably the missing number.
        if (told)
            out.back().fix = retypefix(m_diagram, f.move, f.point, n.meant);
        return;
    }
    case KifuFindingKind::HIGHEST_ALONE: {
        // The run of moves before it that stand on no point, for example "58 to 61".
        const std::string run = number(n.runfirst) + " to " + number(n.runlast);
        std::string text = "move " + m + " stands alone after moves " + run + ", which stand on no point";
        if (n.othermissing > 0)
            text += ", and move " + number(n.othermissing) + " stands on no point";
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location,
                           at(f.move, f.point) + ": " + text + "; the record makes moves " + run + " passes",
                           {f.move, n.runfirst, n.runlast}, {f.point}));
        out.push_back(line(KifuSeverity::NOTE, f.location, probably(f.move, n.meant), {f.move, n.meant},
                           {f.point}));
        // The note retypes the lone number as the one meant, at the finding's point.
        out.back().fix = retypefix(m_diagram, f.move, f.point, n.meant);
        return;
    }
    // numbers is called for NO_POINT, DUPLICATE_NUMBER, MISTYPED, HIGHEST_ALONE and STACK_ORDER,
    // so only STACK_ORDER reaches this default.
    default: { // STACK_ORDER
        // With no stack found on the point, the wording falls back to "the stack here".
        const std::vector<int32_t>* stack = stackat(f.point);
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location,
                           at(f.move, f.point) + ": the stack " + (stack ? stacktext(*stack) : std::string("here")) +
                               " does not rise: " + movename(f.move) + " is written after " + movename(n.writtenbefore) +
                               "; the record plays them in number order",
                           {f.move, n.writtenbefore}, {f.point}));
        return;
    }
    }
}

// Words for a move that breaks a rule as the record plays it. An error line always comes first;
// only OCCUPIED with a stack shown adds a guess.
void Words::rule(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    const std::string m = number(f.move);
    // A finding about the mended order starts by naming the change it assumes.
    const std::string head = (f.mended ? mendedprefix(f) : std::string()) + at(f.move, f.point) + ": ";
    const KifuRuleFacts& r = f.rulefacts();
    if (f.kind == KifuFindingKind::OCCUPIED) {
        std::string text = "the point holds " + stonename(r.stone, f.point) + ", which was never captured";
        // Unless the finding is about the mended order, the stack holds the
        // move; over figures no stack was typed, only the figures' entries and notes.
        const std::vector<int32_t>* stack = f.mended || kifuform(m_diagram) == KifuForm::OVER_FIGURES ? nullptr : stackat(f.point);
        if (stack)
            text += "; the stack " + stacktext(*stack) + " plays " + m + " on it again";
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, head + text, {f.move, r.stone}, {f.point}));
        // Without a stack there is no guess line; the error stands alone.
        if (!stack)
            return;
        // The basis picks between blaming the stack number and blaming an earlier slip that should
        // have captured the stone.
        const std::string guess =
            r.basis == KifuBasis::NO_EARLIER_SLIP
                ? "no earlier slip would have captured it, so " + m + " is likely wrong in the stack"
            : r.basis == KifuBasis::MANY_SLIPS
                ? "a wrong number in the stack, or one of several earlier slips that would have captured it"
                : "a wrong number in the stack, or a capture missed through an earlier slip";
        out.push_back(line(KifuSeverity::NOTE, f.location, guess, {f.move}, {f.point}));
        return;
    }
    if (f.kind == KifuFindingKind::SUICIDE) {
        std::string text = "suicide: the ";
        text += colourname(m_diagram.game.colour(f.move));
        // A group size of 0 or 1 is worded as a single stone with no liberty.
        if (r.groupsize <= 1) {
            text += " stone would have no liberty";
        } else {
            text += " group of " + number(r.groupsize) + " stones at ";
            for (size_t i = 0; i < r.group.size(); ++i) {
                text += i > 0 ? ", " : "";
                text += listed(r.group[i]);
            }
            // The group list may be shorter than groupsize; "..." marks the stones that were not
            // listed.
            if (r.groupsize > static_cast<int32_t>(r.group.size()))
                text += ", ...";
            text += " would be left without liberties";
        }
        std::vector<int32_t> points = {f.point};
        points.insert(points.end(), r.group.begin(), r.group.end());
        // std::unique removes only adjacent repeats, so it drops f.point again only when the group
        // list starts with it.
        points.erase(std::unique(points.begin(), points.end()), points.end());
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, head + text + "; the replay leaves the stone out", {f.move},
                           points));
        return;
    }
    // KO is the only kind left, since rule is called only for OCCUPIED, SUICIDE and KO.
    out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location,
                       head + "retakes the ko at once: " + movename(r.taker) +
                           " has just taken a single stone here, and a move elsewhere must come first",
                       {f.move, r.taker}, {f.point}));
}

// "figure 2, \"Figure 2 (51-100)\"", or "figure 2" when its caption is empty.
std::string figurename(const KifuDiagram& d, int32_t figure)
{
    // Figures are numbered from 1 here, so the caption comes from figures[figure - 1]. A number
    // out of range gets no caption.
    std::string name = "figure " + number(figure);
    if (figure >= 1 && static_cast<size_t>(figure) <= d.figures.size() && !d.figures[figure - 1].caption.empty())
        name += " \"" + d.figures[figure - 1].caption + "\"";
    return name;
}

std::string Words::figure(const KifuFinding& f) const
{
    // Words for the figure findings. The caller adds the point; this covers the rest.
    const std::string name = figurename(m_diagram, f.figure);
    const KifuFigureFacts& g = f.figurefacts();
    // Only KIFU_WHITE_STONE prints as 'W'; any other letter value prints as 'B'.
    const std::string typed(1, g.typedletter == KIFU_WHITE_STONE ? 'W' : 'B');
    const std::string start = "when " + name + " begins, before " + movename(f.move);
    switch (f.kind) {
    case KifuFindingKind::NO_STONE:
        // A positive g.stone names the move whose stone was taken; otherwise the sentence ends at
        // the figure's start.
        return typed + " stands for a stone from an earlier figure, but no stone stands here " + start +
               (g.stone > 0 ? ": the stone of " + movename(g.stone) + " was taken"
                                                     : "");
    case KifuFindingKind::STONE_COLOUR:
        return typed + " is typed, but " + stonename(g.stone, f.point) + " stands here " + start;
    case KifuFindingKind::STONE_LEFT_OUT:
        return stonename(g.stone, f.point) + " stands here " + start +
               ", and the figure types its earlier stones as B and W: this one is typed 0";
    case KifuFindingKind::OUT_OF_RANGE: {
        // When the printed number and the move differ, the move is given in brackets.
        std::string text = number(g.printed);
        if (f.move != g.printed)
            text += " (move " + number(f.move) + ")";
        return text + " is outside " + name + ", which plays moves " + number(g.firstmove) + " to " +
               number(g.lastmove) + " by its other numbers; the record leaves it out";
    }
    case KifuFindingKind::NOTE_TARGET:
        return "the note names " + number(g.notetarget) + ", which " + name +
               " prints on no point before it: the record makes " + movelist(g.notemoves) + " a pass";
    // CAPTION_RANGE, the one figure kind left, since figure() is called only for the six kinds
    // cased here.
    default: { // CAPTION_RANGE
        std::string text = "the caption gives moves " + number(g.captionfirst) + " to " + number(g.captionlast) +
                           ", but the numbers of " +
                           name + " play moves " + number(f.move) + " to " + number(f.lastmove);
        // The printed range is added only when the 1-based figure exists and has an offset. For
        // example, moves 51 to 100 with offset 50 add "(printed 1 to 50)".
        if (m_diagram.figures.size() >= static_cast<size_t>(f.figure) && f.figure >= 1 &&
            m_diagram.figures[f.figure - 1].offset != 0)
            text += " (printed " + number(f.move - m_diagram.figures[f.figure - 1].offset) + " to " +
                    number(f.lastmove - m_diagram.figures[f.figure - 1].offset) + ")";
        return text;
    }
    }
}

// The change a finding suggests, as the search tried it.
KifuChange changeof(const KifuFinding& f)
{
    // The change the search tried. PLACED keeps the finding's point. SWAPPED keeps -1, and its
    // partner move is move + 1. Every other kind takes guessfacts().to once that is 0 or more.
    KifuChange c{f.kind, f.move, f.kind == KifuFindingKind::PLACED ? f.point : -1};
    if (f.kind != KifuFindingKind::SWAPPED && f.kind != KifuFindingKind::PLACED && f.guessfacts().to >= 0)
        c.point = f.guessfacts().to;
    return c;
}

// The number of cleared moves, less one when the move already named is among them. For example,
// cleared {187, 202, 210} with 187 told gives 2.
int32_t mendedmore(const KifuFinding& f, int32_t told)
{
    const std::vector<int32_t>& cleared = f.guessfacts().cleared;
    return static_cast<int32_t>(cleared.size()) - (std::find(cleared.begin(), cleared.end(), told) != cleared.end() ? 1 : 0);
}

// Nothing is added when the change mends no other move.
std::string Words::mends(const KifuFinding& f, int32_t told) const
{
    const int32_t more = mendedmore(f, told);
    return more > 0 ? " (and " + number(more) + " more that this change mends)" : std::string();
}

std::string Words::astyped(const KifuFinding& f) const
{
    // broken.move 0 means no single move breaks a rule as typed; the count of mended earlier
    // stones is what is told instead.
    const KifuRuleBreak& b = f.guessfacts().broken;
    // A swap seen only in the stones that later figures type.
    if (b.move == 0)
        return ": as typed, " + number(f.guessfacts().stonesmended) +
               " earlier stones that later figures type as B and W stand in other colours or not at all";
    // "it" is used when the broken move and point are the finding's own; otherwise the breaking
    // move is named at its point.
    return ": as typed, " + (b.move == f.move && b.point == f.point ? std::string("it ") : at(b.move, b.point) + " ") +
           rulebreak(b) + mends(f, b.move);
}

// The one change that mends the replay: one error at the entry the typist
// got wrong, with what it broke, and the change as a note there, with its
// fix; what else it mends is only counted.
void Words::certain(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    // The prefix and the typed number are shared by every case below.
    const std::string prefix = f.mended ? mendedprefix(f) : std::string();
    // The move's number as its own figure prints it, which is what the typist would type.
    const int32_t typed = typedas(f.move, f.move);
    std::string error, change;
    std::vector<int32_t> moves = {f.move}, points = {f.point};
    switch (f.kind) {
    // Each number in a swap is given as it would be typed in the other move's figure. With
    // offsets, move 94 placed where 93 stands is written in 93's figure numbering.
    case KifuFindingKind::SWAPPED:
        error = at(f.move, f.point) + ": " + movepair(f.move, f.move + 1) + " look swapped (" +
                number(typedas(f.move + 1, f.move + 1)) + " stands at " + where(f.guessfacts().to) + ")";
        // typedas(move + 1, move) is the partner's number as the first move's figure types it, to
        // be typed at the first point.
        change = "swap them: " + number(typedas(f.move + 1, f.move)) + " here, and " +
                 number(typedas(f.move, f.move + 1)) + " at " + where(f.guessfacts().to);
        moves.push_back(f.move + 1);
        points.push_back(f.guessfacts().to);
        break;
    case KifuFindingKind::PLACED:
        error = "at " + where(f.point) + ": " + movename(f.move) + " stands on no point, and belongs here";
        change = "type " + number(typed) + " here";
        break;
    case KifuFindingKind::SHIFTED:
        error = at(f.move, f.point) + ": " + movename(f.move) + " looks one point off, at " + where(f.guessfacts().to) +
                " next to it";
        change = "type " + number(typed) + " at " + where(f.guessfacts().to) + " instead";
        points.push_back(f.guessfacts().to);
        break;
    case KifuFindingKind::OTHER_POINT:
        error = at(f.move, f.point) + ": " + movename(f.move) + " also stands at " + where(f.guessfacts().to) +
                ", and the record plays it here";
        change = "take " + number(typed) + " off here, so that it is played at " + where(f.guessfacts().to);
        points.push_back(f.guessfacts().to);
        break;
    // The default builds the MISPLACED wording: a stack's number played on a stone that stands,
    // which the search would move to an empty point.
    default: { // MISPLACED
        const std::vector<int32_t>* stack = stackat(f.point);
        // Over figures, or with no stack on the point, the move itself is named instead of a
        // stack.
        error = at(f.move, f.point) + ": " +
                (kifuform(m_diagram) == KifuForm::OVER_FIGURES || !stack
                     ? movename(f.move) + " is played"
                     : "the stack " + stacktext(*stack) + " plays " + number(f.move)) +
                " on " + stonename(f.guessfacts().broken.other, f.guessfacts().broken.point) +
                ", which was never captured";
        change = number(typed) + " belongs at " + where(f.guessfacts().to) + ", empty in the diagram: type it there";
        points.push_back(f.guessfacts().to);
        break;
    }
    }
    // A stack's number names what it broke already.
    const bool itself = f.kind == KifuFindingKind::MISPLACED;
    std::vector<int32_t> errorMoves = moves;
    // The breaking move is added unless it is already listed (the move or move + 1) or the kind is
    // MISPLACED, whose error names the broken stone itself.
    if (!itself && f.guessfacts().broken.move != f.move && f.guessfacts().broken.move != f.move + 1)
        errorMoves.push_back(f.guessfacts().broken.move);
    // MISPLACED counts what it mends against its own move. The others append the rule break as
    // typed, which counts against the breaking move.
    out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, prefix + error + (itself ? mends(f, f.move) : astyped(f)),
                       errorMoves, points));
    // The mends count matches the "(and N more ...)" in the text, since both exclude the same
    // named move.
    out.back().mends = std::max(0, mendedmore(f, itself ? f.move : f.guessfacts().broken.move));
    // The note carries the change and its fix; its moves and points are the same as the error's.
    out.push_back(line(KifuSeverity::NOTE, f.location, change, moves, points));
    out.back().fix = changefix(m_diagram, changeof(f));
}

// A number past its figure's range: the fact and the number meant, both at
// the entry, where the fix is typed.
void Words::retyped(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    // Both lines sit at the entry itself, so the fix applies where the number was typed.
    const std::string name = figurename(m_diagram, f.figure);
    const KifuFigureFacts& g = f.figurefacts();
    const std::string typed = number(g.printed), meant = number(g.meant);
    const std::string range = "moves " + number(g.firstmove) + " to " + number(g.lastmove);
    // A number typed in a note has point -1: the "at" prefix is left out, and line() drops the -1.
    out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location,
                       (f.point >= 0 ? "at " + where(f.point) + ": " : std::string()) + typed + " is past " + name +
                           ", which its other numbers make " + range,
                       {f.move}, {f.point}));
    // The move is added in brackets only when it differs from the number meant, that is when the
    // figure's offset is nonzero.
    out.push_back(line(KifuSeverity::NOTE, f.location,
                       "this " + typed + " is probably " + meant +
                           (f.move != g.meant ? " (move " + number(f.move) + ")" : std::string()) +
                           ": typed so, the figure plays " + range + ", and the game has fewer findings",
                       {f.move}, {f.point}));
    out.back().fix = {retypedentry(f)};
}

// The entry where a number past its figure's range was typed, typed again
// with the number meant, over its bytes as the reader took them (full-width
// digits, a leading 0, a stack's other numbers, a stone's letter).
KifuEdit Words::retypedentry(const KifuFinding& f) const
{
    // Builds the retyping edit for a number past its figure's range.
    const KifuFigureFacts& g = f.figurefacts();
    const std::string meant = std::to_string(g.meant);
    // With an unknown figure, the general retype at the finding's location is used.
    if (f.figure < 1 || static_cast<size_t>(f.figure) > m_diagram.figures.size())
        return kifucheck::retype(f.location, g.printed, meant);
    const KifuFigure& figure = m_diagram.figures[f.figure - 1];
    const size_t p = static_cast<size_t>(f.point);
    // The figure's entry on the point is rewritten only when that entry is the one typed at the
    // finding's location.
    if (f.point >= 0 && p < figure.cells.size() && p < figure.lengths.size() && p < figure.locations.size() &&
        figure.locations[p] == f.location) {
        // A positive code is one number, a negative code is a stack through its complement, and 0
        // holds no number.
        const int32_t code = figure.cells[p];
        std::vector<int32_t> numbers;
        if (code > 0)
            numbers.push_back(code);
        else if (code < 0 && static_cast<size_t>(~code) < figure.stacks.size())
            numbers = figure.stacks[~code];
        std::string text;
        // A stone letter goes first, and the numbers follow after a "/". With letter W, stack {12,
        // 157}, printed 157 and meant 57, the entry becomes "W/12/57".
        if (p < figure.stones.size() && figure.stones[p] != KIFU_NO_STONE)
            text = std::string(1, figure.stones[p]);
        bool retyped = false;
        for (int32_t n : numbers) {
            // Only the first number equal to the printed one is replaced; later equal numbers stay
            // as typed.
            text += (text.empty() ? "" : "/") + std::to_string(!retyped && n == g.printed ? g.meant : n);
            retyped = retyped || n == g.printed;
        }
        // Without the printed number, the entry isn't the one meant, and the search moves on to
        // the notes.
        if (retyped)
            return KifuEdit{f.location, figure.lengths[p], text};
    }
    // A number typed inside a note is replaced over that number's own length.
    for (const KifuNote& note : figure.notes)
        for (size_t i = 0; i < note.movelocations.size() && i < note.movelengths.size(); ++i)
            if (note.movelocations[i] == f.location)
                return KifuEdit{f.location, note.movelengths[i], meant};
    // Used when neither the point's entry nor any note matches the location.
    return kifucheck::retype(f.location, g.printed, meant);
}

// A handicap game typed without its H: said once, at the first star point
// that held a stone, with the H of every one as the fix.
void Words::handicap(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    // One error and one note for the whole handicap, located at the finding.
    const KifuGuessFacts& g = f.guessfacts();
    // A nonzero handicap stated in the comment is quoted. 0 gives the wording based on the replay
    // alone.
    std::string text = "at " + where(f.point) + ": no H is typed, but " +
                       (g.stated != 0 ? "the comment says handicap " + number(g.stated) +
                                            ", and the game replays as cleanly with the stones typed 0: with H here"
                                      : std::string("the game replays as a handicap game whose stones were typed 0: "
                                                    "with H here"));
    std::vector<KifuEdit> fix;
    // Star points after the first are appended by name, as the first is told as "here". Every star
    // point, the first included, gets a one-byte "H" edit at its entry.
    for (size_t i = 0; i < g.starpoints.size(); ++i) {
        if (i > 0)
            text += (i + 1 == g.starpoints.size() ? " and at " : ", at ") + where(g.starpoints[i]);
        fix.push_back(KifuEdit{entry(g.starpoints[i]), 1, "H"});
    }
    text += ", White moves first";
    // The moves whose findings the handicap clears are added, with their rules.
    if (!g.cleared.empty())
        text += cleared(f);
    if (g.stonesmended > 0)
        text += std::string(g.cleared.empty() ? ", and " : ", and ") + number(g.stonesmended) +
                (g.stonesmended == 1 ? " earlier stone" : " earlier stones") +
                " that later figures type as B and W stand as typed";
    // The error lists the cleared moves and every star point.
    out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, text, g.cleared, g.starpoints));
    out.push_back(line(KifuSeverity::NOTE, f.location,
                       "these " + number(static_cast<int32_t>(g.starpoints.size())) +
                           " star points typed 0 are probably H",
                       {}, g.starpoints));
    // All the H edits are carried by the note, not the error.
    out.back().fix = std::move(fix);
}

// The fact at the entry of the move that breaks the rules as typed; the
// guess at the entry that the change would change, and each other change
// that clears as much at its own. One change that the search is sure of
// is told as one error at its entry instead.
void Words::suggestion(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    // A note retargeted is told at its note, where its fix is typed.
    if (f.guessfacts().certain && f.kind != KifuFindingKind::RETARGETED) {
        // An error and a note at the entry the search blames, instead of the fact and a guess at
        // separate places.
        certain(f, out);
        return;
    }
    const std::string m = number(f.move);
    // Every error line here starts with the prefix; the guess note does not.
    const std::string prefix = f.mended ? mendedprefix(f) : std::string();
    const KifuGuessFacts& g = f.guessfacts();
    std::string guess;
    // These become the guess note's moves and points, and each case may add to them.
    std::vector<int32_t> moves = {f.move}, points = {f.point};
    KifuLocation location = f.location;
    std::vector<KifuEdit> fix;
    switch (f.kind) {
    case KifuFindingKind::SWAPPED:
        guess = movepair(f.move, f.move + 1) + " look swapped (" + number(typedas(f.move + 1, f.move + 1)) +
                " stands at " + where(f.guessfacts().to) + "): the other way round";
        moves.push_back(f.move + 1);
        points.push_back(g.to);
        break;
    case KifuFindingKind::PLACED:
        guess = movename(f.move) + " stands on no point, but may belong here: placed here";
        break;
    case KifuFindingKind::SHIFTED:
        guess = movename(f.move) + " looks one point off: at " + where(f.guessfacts().to) + ", next to it";
        points.push_back(f.guessfacts().to);
        break;
    case KifuFindingKind::OTHER_POINT:
        guess = movename(f.move) + " also stands at " + where(f.guessfacts().to) +
                ", and the record plays it here; played there instead";
        points.push_back(g.to);
        break;
    case KifuFindingKind::RETARGETED: {
        // A retarget needs the note typed for the move; without one, nothing is output for this
        // finding.
        const kifucheck::NoteTyping typing = kifucheck::notetyping(m_diagram, f.move);
        if (typing.note == nullptr)
            return;
        // typing.figure indexes figures directly. The offset turns the note's number into a move,
        // so target 12 with offset 100 names move 112.
        const int32_t offset = m_diagram.figures[typing.figure].offset;
        guess = "the note names " + number(typing.note->target) + ", but probably means " + number(g.target) +
                (offset != 0 ? " (move " + number(g.target + offset) + ")" : std::string()) + ", which stands at " +
                where(g.to) + ": so named";
        points.push_back(g.to);
        // The guess note goes to the note's target, not the finding's location.
        location = typing.note->targetlocation;
        // The fix replaces the note's target number with the one meant, over targetlength bytes.
        fix = {KifuEdit{typing.note->targetlocation, typing.note->targetlength, number(g.target)}};
        break;
    }
    // The default covers STACK_NUMBER, MISPLACED and any other kind not cased above. It outputs
    // its own error, unlike the cases above, which leave that to the rule-break line further down.
    default: {
        // A stack's number: the stack itself is the fact.
        const std::vector<int32_t>* stack = stackat(f.point);
        // Over figures the stack is the merged game's, not what was typed.
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location,
                           prefix + at(f.move, f.point) + ": " +
                               (kifuform(m_diagram) == KifuForm::OVER_FIGURES
                                    ? movename(f.move) + " is played"
                                    : "the stack " + (stack ? stacktext(*stack) : std::string("here")) + " plays " + m) +
                               " on " + stonename(g.broken.other, g.broken.point) + ", which was never captured",
                           {f.move, g.broken.other}, {f.point}));
        // STACK_NUMBER names no single point, so it ends here with no fix and no alternatives.
        if (f.kind == KifuFindingKind::STACK_NUMBER) {
            // Tells a number typed in a note from one in a stack.
            const bool inNote = kifucheck::notetyping(m_diagram, f.move).note != nullptr;
            out.push_back(line(KifuSeverity::NOTE, f.location,
                               number(typedas(f.move, f.move)) +
                                   (inNote ? " is likely wrong in its note" : " is likely wrong in the stack") +
                                   ": on any of " + number(f.guessfacts().emptypoints) +
                                   " points that are empty in the diagram" + cleared(f),
                               {f.move}, {f.point}));
            return;
        }
        // The note sits at the empty point's entry, where the change would type the number.
        out.push_back(line(KifuSeverity::NOTE, entry(f.guessfacts().to),
                           number(typedas(f.move, f.move)) + " may belong at " + where(f.guessfacts().to) +
                               ", empty in the diagram: there" + cleared(f),
                           {f.move}, {f.guessfacts().to, f.point}));
        // changeof takes the target point from guessfacts().to, the point this note names.
        out.back().fix = changefix(m_diagram, changeof(f));
        break;
    }
    }
    // MISPLACED has already output its error and note. The other kinds add the rule break at the
    // breaking move's own location, then the guess.
    if (f.kind != KifuFindingKind::MISPLACED) {
        std::vector<int32_t> brokenMoves = {g.broken.move};
        // The standing stone's move is listed only for a rule other than suicide and only when it
        // is a move (other > 0), not a stone before move 1.
        if (g.broken.rule != KifuFindingKind::SUICIDE && g.broken.other > 0)
            brokenMoves.push_back(g.broken.other);
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, g.broken.location,
                           prefix + at(g.broken.move, g.broken.point) + " " + rulebreak(g.broken), brokenMoves,
                           {g.broken.point}));
        out.push_back(line(KifuSeverity::NOTE, location, guess + cleared(f), moves, points));
        // A retarget uses the note edit built above; every other kind gets changefix for its tried
        // change.
        out.back().fix = f.kind == KifuFindingKind::RETARGETED ? std::move(fix) : changefix(m_diagram, changeof(f));
    }
    // The count includes this change. With 3 alternatives, 2 of them listed, the text says "one of
    // 4 changes", two notes follow, and the last ends ", and others".
    if (g.alternativecount > 0) {
        out.back().text +=
            "; this is one of " + number(g.alternativecount + 1) + " changes that clear as much";
        for (const KifuChange& other : g.alternatives)
            out.push_back(alternative(other));
        // out.back() is now the last alternative pushed, so ", and others" ends that note.
        if (static_cast<int32_t>(g.alternatives.size()) < g.alternativecount)
            out.back().text += ", and others";
    }
}

// "variation 1, \"Dia. 1\"", or "variation 1" when its caption is empty.
std::string variationname(const KifuDiagram& d, int32_t variation)
{
    // Variations are numbered from 1, and the caption comes from the variation's own figure.
    std::string name = "variation " + number(variation);
    if (variation >= 1 && static_cast<size_t>(variation) <= d.variations.size() &&
        !d.variations[variation - 1].figure.caption.empty())
        name += " \"" + d.variations[variation - 1].figure.caption + "\"";
    return name;
}

// The findings of a reference diagram: its moves are no moves of the game,
// so its lines name the game's moves only for the stones standing.
void Words::variation(const KifuFinding& f, std::vector<KifuDiagnostic>& out) const
{
    // Words for findings in a variation. No moves are listed on these lines; only the text names
    // them.
    const KifuFigureFacts& g = f.figurefacts();
    const std::string name = variationname(m_diagram, g.variation);
    // The variation's printing offset, taken from this finding. Move 130 printed 3 gives offset
    // 127, and printed(130) reads "3 (move 130)".
    const int32_t offset = f.move - g.printed;
    const auto printed = [&](int32_t move) {
        return offset != 0 ? number(move - offset) + " (move " + number(move) + ")" : "move " + number(move);
    };
    // A finding with no point (-1) has no "at" prefix.
    const std::string head = f.point >= 0 ? "at " + where(f.point) + ": " : std::string();
    std::string text;
    switch (f.kind) {
    case KifuFindingKind::VARIATION_STONE: {
        const std::string typed(1, g.typedletter == KIFU_WHITE_STONE ? 'W' : 'B');
        // A stone index of 0 or more names the game's stone on the point; -1 means the point was
        // empty where the variation branches.
        text = typed + " is typed in " + name + ", but " +
               (g.stone >= 0 ? stonename(g.stone, f.point) + " stands here" : std::string("no stone stands here")) +
               " in the game before move " + number(g.firstmove) + ", where the variation branches";
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, head + text, {}, {f.point}));
        return;
    }
    case KifuFindingKind::VARIATION_MISSING:
        // A range is told when lastmove passes move, and both ends are given in the variation's
        // own numbers.
        text = f.lastmove > f.move ? printed(f.move) + " to " + number(f.lastmove - offset) + " of " + name +
                                         " are typed nowhere"
                                   : printed(f.move) + " of " + name + " is typed nowhere";
        text += ": the variation plays " + number(g.firstmove - offset) + " to " + number(g.lastmove - offset) +
                ", and the record makes " + (f.lastmove > f.move ? "them passes" : "it a pass");
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, text, {}, {}));
        return;
    case KifuFindingKind::VARIATION_TWICE: {
        // The count and names of every point on which the number appears. The record plays the
        // last one named.
        text = printed(f.move) + " of " + name + " is typed on " + number(static_cast<int32_t>(g.points.size())) +
               " points: ";
        for (size_t i = 0; i < g.points.size(); ++i)
            text += (i > 0 ? ", " : "") + where(g.points[i]);
        text += "; the record plays it at " + where(g.points.back());
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, text, {}, g.points));
        return;
    }
    default: // VARIATION_RULE
        text = head + printed(f.move) + " of " + name;
        // A stone numbered from the variation's first move on is the variation's own and printed
        // that way. An earlier one is the game's stone.
        if (g.rule == KifuFindingKind::OCCUPIED)
            text += " is played on " +
                    (g.stone > g.firstmove - 1 ? "the stone of its own " + printed(g.stone) : stonename(g.stone, f.point)) +
                    ", which stands there";
        else if (g.rule == KifuFindingKind::SUICIDE)
            text += std::string(" is a suicide: the ") + colourname(m_diagram.game.colour(f.move)) +
                    " stone's group would have no liberty; the replay leaves it out";
        else
            text += " retakes the ko at once, which " + (g.stone >= g.firstmove ? printed(g.stone) : movename(g.stone)) +
                    " has just taken";
        out.push_back(line(KifuSeverity::ERROR_SEVERITY, f.location, text, {}, {f.point}));
        return;
    }
}

// Routes each kind to its builder. Any kind not cased here is a guess from the search and goes to
// suggestion.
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
        // Layout warnings highlight the line's points for LINE_LENGTH, the single stone for
        // SINGLE_HANDICAP, and nothing otherwise.
        out.push_back(line(KifuSeverity::WARNING, f.location, layout(f), {},
                           f.kind == KifuFindingKind::LINE_LENGTH       ? f.layoutfacts().linepoints
                           : f.kind == KifuFindingKind::SINGLE_HANDICAP ? std::vector<int32_t>{f.point}
                                                                        : std::vector<int32_t>{}));
        // A suggested line change is noted only when its edit has a real line (line > 0).
        if (f.kind == KifuFindingKind::LINE_LENGTH && f.layoutfacts().linechange.edit.location.line > 0)
            out.push_back(linechange(f));
        break;
    case KifuFindingKind::DROPPED_HANDICAP:
        // The dropped H is tied to a move only when a number stood with it (move > 0).
        out.push_back(line(KifuSeverity::WARNING, f.location,
                           (f.move > 0 ? at(f.move, f.point) : "at " + where(f.point)) + ": " + layout(f),
                           f.move > 0 ? std::vector<int32_t>{f.move} : std::vector<int32_t>{}, {f.point}));
        break;
    case KifuFindingKind::NO_POINT:
        // numbers pushes one line for NO_POINT, and the figure's name is appended to it.
        numbers(f, out);
        if (f.figure >= 1)
            out.back().text += " in " + figurename(m_diagram, f.figure);
        break;
    case KifuFindingKind::NO_STONE:
    case KifuFindingKind::STONE_COLOUR:
    case KifuFindingKind::STONE_LEFT_OUT:
        // The figure's first move and the standing stone are listed, so both can be looked up from
        // the line.
        out.push_back(line(severityof(f.kind), f.location, "at " + where(f.point) + ": " + figure(f),
                           {f.figurefacts().firstmove, f.figurefacts().stone}, {f.point}));
        // The letter of the stone that stands there, typed over the one typed (or the 0).
        if (f.kind != KifuFindingKind::NO_STONE && f.figurefacts().stone >= 0 && f.location.line > 0) {
            // The colour of the standing stone, or for a stone before move 1 the colour from the
            // added lists, picks the letter.
            const int32_t stone = f.figurefacts().stone;
            // The colour's enum value, cast to char, is the byte written into the fix.
            const char letter = static_cast<char>(stonecolour(stone, f.point));
            out.push_back(line(KifuSeverity::NOTE, f.location, std::string("type ") + letter + " here", {stone},
                               {f.point}));
            // A one-byte edit at the finding's location replaces the letter or 0 typed there.
            out.back().fix = {KifuEdit{f.location, 1, std::string(1, letter)}};
        }
        break;
    case KifuFindingKind::OUT_OF_RANGE:
        out.push_back(line(severityof(f.kind), f.location,
                           (f.point >= 0 ? "at " + where(f.point) + ": " : std::string()) + figure(f), {f.move},
                           {f.point}));
        break;
    case KifuFindingKind::NOTE_TARGET:
        out.push_back(line(severityof(f.kind), f.location, figure(f), f.figurefacts().notemoves, {f.point}));
        break;
    case KifuFindingKind::CAPTION_RANGE:
        out.push_back(line(severityof(f.kind), f.location, figure(f), {}, {f.point}));
        break;
    case KifuFindingKind::RETYPED:
        retyped(f, out);
        break;
    case KifuFindingKind::VARIATION_STONE:
    case KifuFindingKind::VARIATION_MISSING:
    case KifuFindingKind::VARIATION_TWICE:
    case KifuFindingKind::VARIATION_RULE:
        variation(f, out);
        break;
    case KifuFindingKind::HANDICAP_LEFT_OUT:
        handicap(f, out);
        break;
    case KifuFindingKind::DUPLICATE_NUMBER:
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
    case KifuFindingKind::BYTE_ORDER_MARK:
    case KifuFindingKind::NOT_UTF8:
    case KifuFindingKind::FACT_IN_COMMENT:
        out.push_back(line(severityof(f.kind), f.location, text(f), {}, {}));
        break;
    // Guesses from the search (swap, placed, shifted, other point, misplaced, retargeted, stack
    // number) are handled by suggestion.
    default:
        suggestion(f, out);
        break;
    }
    return out;
}

} // namespace

const char* severityname(KifuSeverity severity)
{
    // Any severity other than error and warning is named "note".
    return severity == KifuSeverity::ERROR_SEVERITY ? "error" : severity == KifuSeverity::WARNING ? "warning" : "note";
}

std::vector<KifuDiagnostic> diagnosefinding(const KifuDiagram& diagram, const KifuFinding& finding, PointNames names)
{
    // A Words object lives only for this call, holding the diagram by reference.
    return Words(diagram, names).diagnose(finding);
}

KifuLocation findingplace(const KifuDiagram& diagram, const KifuFinding& finding)
{
    // The default point naming is used, since only the location is needed.
    const std::vector<KifuDiagnostic> lines = diagnosefinding(diagram, finding);
    // A finding that produces no lines gives an empty location.
    return lines.empty() ? KifuLocation{} : lines[0].location;
}

std::string describelines(const std::vector<KifuDiagnostic>& lines)
{
    std::string text;
    // Lines are joined with "; " and no separator goes before the first.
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
    // One diagnostic per output line, with no trailing newline.
    for (const KifuDiagnostic& d : lines)
        text += (text.empty() ? "" : "\n") + formatdiagnostic(file, d);
    return text;
}

std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    // Uses the default point naming, the same as findingplace.
    return formatlines(file, diagnosefinding(diagram, finding));
}
