/*
 * Finds typing slips in a numbered Go diagram by replaying it. run drives fixed stages over shared
 * state: buildmovetable gives m_table, the point of each move; collectpoints indexes every point
 * each number stands on; checkstacks marks stacks out of order; and the two pairing stages may
 * rewrite m_table and set m_numbersPaired, which silences checknumbers. replay is the engine: it
 * plays m_table on a GoBoard, turns each refused move into a RuleEvent that rulefinding puts into
 * words, and leaves its count of self-atari moves in m_selfAtari. explain runs last, after any
 * rewrites of the table.
 */
#include "kifu_checker.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "sgf_writer.h"

namespace kifucheck {

// Move 1 is black without handicap stones and white with them, and colours then alternate: with
// handicap, move 1 gives true != true, so white.
GoBoard::Colour colourof(int32_t move, bool handicap)
{
    return (move % 2 == 1) != handicap ? GoBoard::BLACK : GoBoard::WHITE;
}

const char* colourname(GoBoard::Colour colour) { return colour == GoBoard::BLACK ? "black" : "white"; }

// Names at most five moves: {3, 7, 9} gives "moves 3, 7 and 9", while seven moves give the first
// five joined by commas and then " and 2 more".
std::string movelist(const std::vector<int32_t>& moves)
{
    std::string text = moves.size() == 1 ? "move " : "moves ";
    const size_t shown = std::min<size_t>(moves.size(), 5);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text += i + 1 == moves.size() ? " and " : ", ";
        text += std::to_string(moves[i]);
    }
    if (shown < moves.size())
        text += " and " + std::to_string(moves.size() - shown) + " more";
    return text;
}

// Handicap stones are set up with move 0 in replay, so other == 0 marks one of them.
std::string stonename(const RuleEvent& event)
{
    if (event.other == 0)
        return std::string("a ") + colourname(event.otherColour) + " handicap stone";
    return std::string("the ") + colourname(event.otherColour) + " stone of move " + std::to_string(event.other);
}

// Joins at most twelve numbers with '/', ending in "/..." when the stack holds more.
std::string stacktext(const std::vector<int32_t>& stack)
{
    std::string text;
    for (size_t i = 0; i < stack.size() && i < 12; ++i)
        text += (i > 0 ? "/" : "") + std::to_string(stack[i]);
    if (stack.size() > 12)
        text += "/...";
    return text;
}

std::vector<KifuFinding> KifuChecker::run()
{
    // The order is needed: the pairing stages read m_first from collectpoints, and their replays
    // skip occupied points that checkstacks marked in m_badStack.
    m_table = buildmovetable(m_diagram);
    collectpoints();
    checkstacks();
    pairmistyped();
    pairhighest();
    checknumbers();
    explain();
    // Stable, so findings on one move keep the order in which the stages added them.
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const KifuFinding& a, const KifuFinding& b) { return a.move < b.move; });
    return std::move(m_findings);
}

void KifuChecker::collectpoints()
{
    // Two passes with the same visiting order: the first counts the points of each move, the
    // second files them, so the points of move m are m_points[m_first[m-1]] up to m_first[m]. With
    // move 1 on two points and move 2 on one, m_first is {0, 2, 3}.
    std::vector<int32_t> count(m_moves + 1, 0);
    // Counted once per point: a stack that repeats a number is a stack fault.
    std::vector<int32_t> lastPoint(m_moves + 1, -1);
    foreachplacement(m_diagram, [&](int32_t move, int32_t p) {
        if (move >= 1 && move <= m_moves && lastPoint[move] != p) {
            lastPoint[move] = p;
            ++count[move];
        }
    });
    m_first.assign(m_moves + 1, 0);
    for (int32_t m = 1; m <= m_moves; ++m)
        m_first[m] = m_first[m - 1] + count[m];
    m_points.assign(m_first[m_moves], 0);
    // Write cursors: fill[m-1] starts at the first slot of move m.
    std::vector<int32_t> fill(m_first.begin(), m_first.end() - 1);
    // Reset so the second pass skips exactly the repeats the first one skipped, and each move
    // fills exactly its counted slots.
    std::fill(lastPoint.begin(), lastPoint.end(), -1);
    foreachplacement(m_diagram, [&](int32_t move, int32_t p) {
        if (move >= 1 && move <= m_moves && lastPoint[move] != p) {
            lastPoint[move] = p;
            m_points[fill[move - 1]++] = p;
        }
    });
}

void KifuChecker::checkstacks()
{
    m_badStack.assign(m_size * m_size, 0);
    for (int32_t p = 0; p < m_size * m_size; ++p) {
        int32_t code = m_diagram.cells[p];
        // Only cells holding a stack reference ~code are looked at; a non-negative code or an
        // index beyond stacks is skipped.
        if (code >= 0 || static_cast<size_t>(~code) >= m_diagram.stacks.size())
            continue;
        const std::vector<int32_t>& stack = m_diagram.stacks[~code];
        for (size_t i = 1; i < stack.size(); ++i) {
            // Numbers must strictly rise, so a repeated number is a fault too; only the first
            // fault of each stack is reported.
            if (stack[i] > stack[i - 1])
                continue;
            m_badStack[p] = 1;
            add(KifuFindingKind::STACK_ORDER, stack[i], p,
                "the stack " + stacktext(stack) + " does not rise: move " + std::to_string(stack[i]) +
                    " is written after move " + std::to_string(stack[i - 1]) + "; the record plays them in number order");
            break;
        }
    }
}

// One number on two points and one on none: most likely the typist wrote
// the one for the other. The replay tells which of the two points it is.
void KifuChecker::pairmistyped()
{
    int32_t duplicate = 0, missing = 0, duplicates = 0, missings = 0;
    for (int32_t m = 1; m <= m_moves; ++m) {
        int32_t n = m_first[m] - m_first[m - 1];
        if (n > 1) {
            duplicates += n - 1;
            duplicate = n == 2 ? m : 0;
        } else if (n == 0) {
            ++missings;
            missing = m;
        }
    }
    // The pairing needs exactly one number on exactly two points and exactly one number on none;
    // any other mix is left to the later stages.
    if (duplicates != 1 || missings != 1 || duplicate == 0)
        return;
    // a and b are the duplicate's two points in collection order.
    const int32_t a = m_points[m_first[duplicate - 1]], b = m_points[m_first[duplicate - 1] + 1];
    // The record plays the duplicate at b; try the missing number on each point.
    // Equal findings: the way with fewer moves into atari looks more real.
    m_table[missing - 1] = a;
    // Layout A: missing at a, duplicate left at b; this replay is unlimited, so withA counts all
    // its events.
    const size_t withA = replay(SIZE_MAX, false).size();
    const int32_t atariA = m_selfAtari;
    m_table[missing - 1] = b;
    m_table[duplicate - 1] = a;
    // Layout B swaps them; its replay stops at withA + 1 events, which is already enough to lose
    // the comparison, and saves work.
    const size_t withB = replay(withA + 1, false).size();
    const int32_t localB = nearness(duplicate) + nearness(missing);
    const int32_t atariB = m_selfAtari;
    // Back to layout A to measure its nearness; a tie keeps this layout.
    std::swap(m_table[missing - 1], m_table[duplicate - 1]);
    const int32_t localA = nearness(duplicate) + nearness(missing);
    // Still equal: moves mostly answer the move before or are answered
    // by the next, so the way that keeps both near their neighbours.
    const auto scoreA = std::make_tuple(withA, atariA, localA), scoreB = std::make_tuple(withB, atariB, localB);
    // Tuples compare in order: fewer findings first, then fewer self-ataris, then the smaller
    // nearness sum, so (2, 0, 5) beats (2, 1, 1).
    const bool tie = scoreA == scoreB;
    const bool atB = scoreB < scoreA;
    if (atB) {
        m_table[missing - 1] = b;
        m_table[duplicate - 1] = a;
    }
    // wrong is the point taken to hold the missing number, right the one where the duplicate is
    // taken to stand.
    const int32_t wrong = atB ? b : a, right = atB ? a : b;
    std::string text = "move " + std::to_string(duplicate) + " also stands at " + where(right) + ", and move " +
                       std::to_string(missing) + " stands on no point: ";
    if (tie)
        text += "one of the two is probably " + std::to_string(missing) + "; the record keeps " + where(b) +
                " and makes " + std::to_string(missing) + " a pass";
    else
        text += "this " + std::to_string(duplicate) + " is probably " + std::to_string(missing) +
                (withA != withB     ? ", as the replay has fewer findings that way"
                 : atariA != atariB ? ", as fewer moves then put their own stones in atari"
                                    : ", as both then stand nearer the moves before and after them") +
                "; the record keeps " + where(b) + " and makes " + std::to_string(missing) + " a pass";
    // On a tie neither point is singled out, so the finding goes to a.
    add(KifuFindingKind::MISTYPED, duplicate, tie ? a : wrong, text);
    // Stops pairhighest and checknumbers from reporting these numbers again.
    m_numbersPaired = true;
}

// The highest number alone after two or more numbers on no point: most
// likely a typo for the one other number that stands nowhere, or for the
// first of the run when there is none (288 typed for 268 in a game of 270).
void KifuChecker::pairhighest()
{
    // Needs no earlier pairing, at least three moves, and the highest number standing on a point.
    if (m_numbersPaired || m_moves < 3 || m_first[m_moves] == m_first[m_moves - 1])
        return;
    // Walks down from the number below the highest while numbers stand nowhere; with 288 typed in
    // a game of 270, moves 287 down to 271 are skipped and run ends at 271.
    int32_t run = m_moves - 1;
    while (run >= 1 && m_first[run] == m_first[run - 1])
        --run;
    ++run; // the first number of the run before the highest
    // At least two numbers must stand nowhere between the last placed move and the highest.
    if (m_moves - run < 2)
        return;
    // Counts numbers on no point below the run; more than one leaves no single candidate.
    int32_t other = 0, others = 0;
    for (int32_t m = 1; m < run; ++m)
        if (m_first[m] == m_first[m - 1]) {
            other = m;
            ++others;
        }
    if (others > 1)
        return;
    // In the example 268 is the only other number on no point, so meant is 268; with none, the
    // run's first number is taken.
    const int32_t meant = others == 1 ? other : run;
    const std::string high = std::to_string(m_moves), low = std::to_string(meant);
    std::string text = "move " + high + " stands alone after moves " + std::to_string(run) + " to " +
                       std::to_string(m_moves - 1) + ", which stand on no point";
    if (others == 1)
        text += ", and move " + low + " stands on no point";
    text += ": this " + high + " is probably " + low + "; the record makes moves " + std::to_string(run) + " to " +
            std::to_string(m_moves - 1) + " passes";
    add(KifuFindingKind::MISTYPED, m_moves, m_table[m_moves - 1], text);
    // Moves the highest number's point to meant, so later replays play it there and treat the
    // highest as a pass.
    m_table[meant - 1] = m_table[m_moves - 1];
    m_table[m_moves - 1] = NO_POINT;
    m_numbersPaired = true;
}

// Manhattan distance from the move's point to the nearer of moves move - 1 and move + 1, or 2 *
// m_size, more than any real distance, when no neighbour or the move itself has a point; on 19
// lines, points at columns 3 and 5 of one row give 2.
int32_t KifuChecker::nearness(int32_t move) const
{
    const int32_t p = m_table[move - 1];
    int32_t nearest = 2 * m_size;
    for (int32_t other : {move - 1, move + 1}) {
        if (other < 1 || other > m_moves || m_table[other - 1] == NO_POINT || p == NO_POINT)
            continue;
        const int32_t q = m_table[other - 1];
        nearest = std::min(nearest, std::abs(p / m_size - q / m_size) + std::abs(p % m_size - q % m_size));
    }
    return nearest;
}

void KifuChecker::checknumbers()
{
    // After a pairing, its single MISTYPED finding takes the place of these numbering findings.
    if (m_numbersPaired)
        return;
    for (int32_t m = 1; m <= m_moves; ++m) {
        const int32_t begin = m_first[m - 1], end = m_first[m];
        if (end - begin > 1) {
            std::string text = "move " + std::to_string(m) + " stands on " + std::to_string(end - begin) +
                               " points: here";
            for (int32_t i = begin + 1; i < end; ++i)
                text += (i + 1 == end ? " and at " : ", at ") + where(m_points[i]);
            // The text names the last point collected as the one kept, as b is in pairmistyped.
            text += "; the record keeps " + where(m_points[end - 1]);
            add(KifuFindingKind::DUPLICATE, m, m_points[begin], text);
        } else if (end == begin) {
            // A run of numbers without a point becomes one finding with lastmove set, and m jumps
            // past it: missing 5, 6 and 7 give "moves 5 to 7".
            int32_t last = m;
            while (last < m_moves && m_first[last + 1] == m_first[last])
                ++last;
            std::string text = last == m ? "move " + std::to_string(m) + " stands on no point; the record makes it a pass"
                                         : "moves " + std::to_string(m) + " to " + std::to_string(last) +
                                               " stand on no point; the record makes them passes";
            add(KifuFindingKind::NO_POINT, m, -1, text, last);
            m = last;
        }
    }
}

std::vector<RuleEvent> KifuChecker::replay(size_t limit, bool detail)
{
    std::vector<RuleEvent> events;
    // A zero limit returns at once, without setting up a board.
    if (limit == 0)
        return events;
    GoBoard board(m_size);
    m_selfAtari = 0;
    // Handicap stones go down black with move 0, which stonename reads as a handicap stone; points
    // off the board are ignored.
    for (int32_t point : m_diagram.handicaps)
        if (point >= 0 && point < m_size * m_size)
            board.setup(point, GoBoard::BLACK, 0);
    // A replay costs its moves and setting up the board.
    m_work += m_moves + int64_t{m_size} * m_size;
    for (int32_t m = 1; m <= m_moves; ++m) {
        const int32_t p = m_table[m - 1];
        // A number without a point passes, which keeps the colours of later moves alternating.
        if (p == NO_POINT) {
            board.pass();
            continue;
        }
        const GoBoard::Colour colour = colourof(m, m_handicap);
        const GoBoard::Play result = board.play(p, colour, m);
        if (result == GoBoard::Play::OK) {
            // A move that puts its own stones in atari and takes nothing: rare
            // in real games, common where a slip has changed stones' colours.
            if (board.captured().empty() && board.pseudoliberties(p) == 1)
                ++m_selfAtari;
            continue;
        }
        RuleEvent event;
        event.move = m;
        event.point = p;
        if (result == GoBoard::Play::OCCUPIED) {
            // The stack says the stone here was taken: take its group off,
            // so that its other points don't repeat the finding.
            event.rule = Rule::OCCUPIED;
            event.other = board.move(p);
            event.otherColour = board.colour(p);
            // region is filled only when detail is asked for, and holds at most 1024 stones.
            if (detail)
                event.region = board.groupstones(p, 1024);
            board.removegroup(p);
            board.force(p, colour, m);
        } else if (result == GoBoard::Play::SUICIDE) {
            // The stone is not played: a stone without liberties would be taken at once.
            event.rule = Rule::SUICIDE;
            // groupSize counts the new stone plus each distinct friendly group beside it, each
            // found once by its group id; group shows at most six stones.
            event.groupSize = 1;
            if (detail) {
                event.group.push_back(p);
                std::vector<int32_t> seen;
                const int32_t row = p / m_size, column = p % m_size;
                // Neighbours above, left, right and below, with -1 where the edge cuts one off.
                const int32_t around[4] = {row > 0 ? p - m_size : -1, column > 0 ? p - 1 : -1,
                                           column < m_size - 1 ? p + 1 : -1, row < m_size - 1 ? p + m_size : -1};
                for (int32_t q : around) {
                    if (q < 0 || board.colour(q) != colour ||
                        std::find(seen.begin(), seen.end(), board.groupof(q)) != seen.end())
                        continue;
                    seen.push_back(board.groupof(q));
                    event.groupSize += board.groupsize(q);
                    for (int32_t s : board.groupstones(q, 6))
                        if (event.group.size() < 6)
                            event.group.push_back(s);
                }
            }
            event.region = event.group;
            board.pass();
        } else {
            // Any other refusal is reported as the ko case, and the stone is forced in so the game
            // goes on.
            event.other = board.move(p);
            event.region.push_back(p);
            board.force(p, colour, m);
        }
        // A stack out of order has its own finding.
        if (event.rule == Rule::OCCUPIED && m_badStack[p])
            continue;
        events.push_back(std::move(event));
        // Only kept events count towards limit, so skipped occupied points on bad stacks don't cut
        // the replay short.
        if (events.size() >= limit)
            break;
    }
    return events;
}

KifuFinding KifuChecker::rulefinding(const RuleEvent& event) const
{
    // Starts as an OCCUPIED finding; the other rules change its kind and text.
    KifuFinding finding{KifuFindingKind::OCCUPIED, event.move, event.move, event.point, ""};
    if (event.rule == Rule::OCCUPIED) {
        std::string text = "the point holds " + stonename(event) + ", which was never captured";
        const int32_t code = m_diagram.cells[event.point];
        // Only a cell holding a stack gets more text, worded by whether m_unexplained has an entry
        // for this move and by that entry's flag.
        if (code < 0 && static_cast<size_t>(~code) < m_diagram.stacks.size()) {
            const std::string move = std::to_string(event.move);
            text += "; the stack " + stacktext(m_diagram.stacks[~code]) + " plays " + move + " on it again";
            auto note = std::find_if(m_unexplained.begin(), m_unexplained.end(),
                                     [&](const std::pair<int32_t, bool>& u) { return u.first == event.move; });
            if (note == m_unexplained.end())
                text += " (a wrong number in the stack, or a capture missed through an earlier slip)";
            else if (note->second)
                text += ": no earlier slip would have captured it, so " + move + " is likely wrong in the stack";
            else
                text += " (a wrong number in the stack, or one of several earlier slips that would have captured it)";
        }
        finding.text = text;
    } else if (event.rule == Rule::SUICIDE) {
        finding.kind = KifuFindingKind::SUICIDE;
        const GoBoard::Colour colour = colourof(event.move, m_handicap);
        std::string text = "suicide: the ";
        text += colourname(colour);
        if (event.groupSize == 1) {
            text += " stone would have no liberty";
        } else {
            text += " group of " + std::to_string(event.groupSize) + " stones at ";
            for (size_t i = 0; i < event.group.size(); ++i) {
                text += i > 0 ? ", " : "";
                // Coordinates as in pointname: column letter, then row letter.
                text += std::string(1, sgfcoordinate(event.group[i] % m_size)) + sgfcoordinate(event.group[i] / m_size);
            }
            // group holds at most six stones, so a bigger group ends in ", ...".
            if (event.groupSize > static_cast<int32_t>(event.group.size()))
                text += ", ...";
            text += " would be left without liberties";
        }
        finding.text = text + "; the replay leaves the stone out";
    } else {
        finding.kind = KifuFindingKind::KO;
        finding.text = "retakes the ko at once: move " + std::to_string(event.move - 1) +
                       " has just taken a single stone here, and a move elsewhere must come first";
    }
    return finding;
}

} // namespace kifucheck
