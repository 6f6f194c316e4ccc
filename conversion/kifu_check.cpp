#include "kifu_check.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdint>

#include "go_board.h"
#include "sgf_writer.h"

namespace {

// Moves replayed, at most, while looking for the one slip behind the
// findings; keeps huge diagrams from a quadratic search.
constexpr int64_t SEARCH_BUDGET = 1000000;
// Slips explained one after another, at most.
constexpr int MAX_EXPLAINED = 8;
// Other changes that clear as much, at most, for one to count as the slip.
constexpr size_t MAX_ALTERNATIVES = 3;

enum class Rule { OCCUPIED, SUICIDE, KO };

struct RuleEvent {
    Rule rule = Rule::KO;
    int32_t move = 0;
    int32_t point = -1;
    int32_t other = 0; // OCCUPIED: move of the stone there; KO: move of the stone just taken
    GoBoard::Colour otherColour = GoBoard::EMPTY;
    std::vector<int32_t> group; // SUICIDE: some stones of the group left without liberties
    int32_t groupSize = 0;
    std::vector<int32_t> region; // the stones that the finding is about
};

// A change of the order of play that might undo a slip.
struct Edit {
    // SWAPPED: move and move + 1; SHIFTED, DUPLICATE: move to point;
    // NO_POINT: a move on no point put on point.
    KifuFindingKind kind;
    int32_t move;
    int32_t point;
};

GoBoard::Colour colourof(int32_t move, bool handicap)
{
    return (move % 2 == 1) != handicap ? GoBoard::BLACK : GoBoard::WHITE;
}

const char* colourname(GoBoard::Colour colour) { return colour == GoBoard::BLACK ? "black" : "white"; }

// "move 120", "moves 120 and 133", "moves 1, 2, 3, 4, 5 and 9 more".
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

// The stone that a move ran into.
std::string stonename(const RuleEvent& event)
{
    if (event.other == 0)
        return std::string("a ") + colourname(event.otherColour) + " handicap stone";
    return std::string("the ") + colourname(event.otherColour) + " stone of move " + std::to_string(event.other);
}

std::string stacktext(const std::vector<int32_t>& stack)
{
    std::string text;
    for (size_t i = 0; i < stack.size() && i < 12; ++i)
        text += (i > 0 ? "/" : "") + std::to_string(stack[i]);
    if (stack.size() > 12)
        text += "/...";
    return text;
}

class Checker {
public:
    explicit Checker(const KifuDiagram& diagram)
        : m_diagram(diagram), m_size(diagram.size), m_moves(diagram.movecount), m_handicap(!diagram.handicaps.empty())
    {
    }

    std::vector<KifuFinding> run();

private:
    void collectpoints();
    void checkstacks();
    void checknumbers();
    void pairmistyped();
    std::vector<RuleEvent> replay(size_t limit, bool detail);
    void explain();
    std::vector<Edit> candidates(const RuleEvent& first) const;
    void apply(const Edit& edit);
    int32_t distance(const Edit& edit, const std::vector<int32_t>& region) const;
    KifuFinding explanation(const Edit& edit, const std::vector<Edit>& others, const RuleEvent& target);
    KifuFinding rulefinding(const RuleEvent& event) const;
    std::string where(int32_t point) const { return pointname(point, m_size); }
    void add(KifuFindingKind kind, int32_t move, int32_t point, std::string text, int32_t lastmove = 0)
    {
        m_findings.push_back({kind, move, lastmove > 0 ? lastmove : move, point, std::move(text)});
    }

    const KifuDiagram& m_diagram;
    const int32_t m_size;
    const int32_t m_moves;
    const bool m_handicap;
    std::vector<int32_t> m_table; // the order of play, as the record has it, then as mended
    // Distinct points of each move number, in point order: m_points[m_first[m - 1] .. m_first[m]).
    std::vector<int32_t> m_first;
    std::vector<int32_t> m_points;
    std::vector<char> m_badStack; // by point: a stack that doesn't rise
    bool m_numbersPaired = false; // a duplicate and a missing number were taken as one slip
    std::vector<KifuFinding> m_findings;
    std::string m_alternatives; // other changes that clear as much as the chosen one
    int64_t m_work = 0;
    int32_t m_selfAtari = 0; // of the last replay
    // Moves onto a stone that no change explains (true) or too many do (false).
    std::vector<std::pair<int32_t, bool>> m_unexplained;
};

std::vector<KifuFinding> Checker::run()
{
    m_table = buildmovetable(m_diagram);
    collectpoints();
    checkstacks();
    pairmistyped();
    checknumbers();
    explain();
    std::stable_sort(m_findings.begin(), m_findings.end(),
                     [](const KifuFinding& a, const KifuFinding& b) { return a.move < b.move; });
    return std::move(m_findings);
}

void Checker::collectpoints()
{
    const int32_t points = m_size * m_size;
    std::vector<int32_t> count(m_moves + 1, 0);
    auto visit = [&](auto&& use) {
        for (int32_t p = 0; p < points; ++p) {
            int32_t code = m_diagram.cells[p];
            if (code > 0) {
                use(code, p);
            } else if (code < 0 && static_cast<size_t>(~code) < m_diagram.stacks.size()) {
                for (int32_t move : m_diagram.stacks[~code])
                    use(move, p);
            }
        }
    };
    // Counted once per point: a stack that repeats a number is a stack fault.
    std::vector<int32_t> lastPoint(m_moves + 1, -1);
    visit([&](int32_t move, int32_t p) {
        if (move >= 1 && move <= m_moves && lastPoint[move] != p) {
            lastPoint[move] = p;
            ++count[move];
        }
    });
    m_first.assign(m_moves + 1, 0);
    for (int32_t m = 1; m <= m_moves; ++m)
        m_first[m] = m_first[m - 1] + count[m];
    m_points.assign(m_first[m_moves], 0);
    std::vector<int32_t> fill(m_first.begin(), m_first.end() - 1);
    std::fill(lastPoint.begin(), lastPoint.end(), -1);
    visit([&](int32_t move, int32_t p) {
        if (move >= 1 && move <= m_moves && lastPoint[move] != p) {
            lastPoint[move] = p;
            m_points[fill[move - 1]++] = p;
        }
    });
}

void Checker::checkstacks()
{
    m_badStack.assign(m_size * m_size, 0);
    for (int32_t p = 0; p < m_size * m_size; ++p) {
        int32_t code = m_diagram.cells[p];
        if (code >= 0 || static_cast<size_t>(~code) >= m_diagram.stacks.size())
            continue;
        const std::vector<int32_t>& stack = m_diagram.stacks[~code];
        for (size_t i = 1; i < stack.size(); ++i) {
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
void Checker::pairmistyped()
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
    if (duplicates != 1 || missings != 1 || duplicate == 0)
        return;
    const int32_t a = m_points[m_first[duplicate - 1]], b = m_points[m_first[duplicate - 1] + 1];
    // The record plays the duplicate at b; try the missing number on each point.
    m_table[missing - 1] = a;
    size_t withA = replay(SIZE_MAX, false).size();
    m_table[missing - 1] = b;
    m_table[duplicate - 1] = a;
    size_t withB = replay(withA + 1, false).size();
    const bool atB = withB < withA;
    if (!atB) {
        m_table[missing - 1] = a;
        m_table[duplicate - 1] = b;
    }
    const int32_t wrong = atB ? b : a, right = atB ? a : b;
    std::string text = "move " + std::to_string(duplicate) + " also stands at " + where(right) + ", and move " +
                       std::to_string(missing) + " stands on no point: ";
    if (withA == withB)
        text += "one of the two is probably " + std::to_string(missing) + "; the record keeps " + where(b) +
                " and makes " + std::to_string(missing) + " a pass";
    else
        text += "this " + std::to_string(duplicate) + " is probably " + std::to_string(missing) +
                ", as the replay goes better that way; the record keeps " + where(b) + " and makes " +
                std::to_string(missing) + " a pass";
    add(KifuFindingKind::MISTYPED, duplicate, withA == withB ? a : wrong, text);
    m_numbersPaired = true;
}

void Checker::checknumbers()
{
    if (m_numbersPaired)
        return;
    for (int32_t m = 1; m <= m_moves; ++m) {
        const int32_t begin = m_first[m - 1], end = m_first[m];
        if (end - begin > 1) {
            std::string text = "move " + std::to_string(m) + " stands on " + std::to_string(end - begin) +
                               " points: here";
            for (int32_t i = begin + 1; i < end; ++i)
                text += (i + 1 == end ? " and at " : ", at ") + where(m_points[i]);
            text += "; the record keeps " + where(m_points[end - 1]);
            add(KifuFindingKind::DUPLICATE, m, m_points[begin], text);
        } else if (end == begin) {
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

std::vector<RuleEvent> Checker::replay(size_t limit, bool detail)
{
    std::vector<RuleEvent> events;
    if (limit == 0)
        return events;
    GoBoard board(m_size);
    m_selfAtari = 0;
    for (int32_t point : m_diagram.handicaps)
        if (point >= 0 && point < m_size * m_size)
            board.setup(point, GoBoard::BLACK, 0);
    m_work += m_moves;
    for (int32_t m = 1; m <= m_moves; ++m) {
        const int32_t p = m_table[m - 1];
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
            if (detail)
                event.region = board.groupstones(p, 1024);
            board.removegroup(p);
            board.force(p, colour, m);
        } else if (result == GoBoard::Play::SUICIDE) {
            // The stone is not played: a stone without liberties would be taken at once.
            event.rule = Rule::SUICIDE;
            event.groupSize = 1;
            if (detail) {
                event.group.push_back(p);
                std::vector<int32_t> seen;
                const int32_t row = p / m_size, column = p % m_size;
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
            event.other = board.move(p);
            event.region.push_back(p);
            board.force(p, colour, m);
        }
        // A stack out of order has its own finding.
        if (event.rule == Rule::OCCUPIED && m_badStack[p])
            continue;
        events.push_back(std::move(event));
        if (events.size() >= limit)
            break;
    }
    return events;
}

std::vector<Edit> Checker::candidates(const RuleEvent& symptom) const
{
    const int32_t first = symptom.move;
    // Taking away the stone that a move runs into, or the move itself,
    // clears any such finding and so names nothing.
    const int32_t fixed = symptom.rule == Rule::OCCUPIED ? symptom.other : 0;
    std::vector<Edit> edits;
    // Each kind of change gets at most what the search budget can replay.
    const size_t most = static_cast<size_t>(std::max<int64_t>(16, SEARCH_BUDGET / std::max(1, m_moves)));
    size_t start = 0;
    auto full = [&] { return edits.size() - start >= most; };
    std::vector<char> handicap(m_size * m_size, 0);
    for (int32_t point : m_diagram.handicaps)
        if (point >= 0 && point < m_size * m_size)
            handicap[point] = 1;
    // A number written on several points, played at another of them.
    if (!m_numbersPaired)
        for (int32_t m = 1; m <= first && !full(); ++m)
            for (int32_t i = m_first[m - 1]; i < m_first[m]; ++i)
                if (m_points[i] != m_table[m - 1])
                    edits.push_back({KifuFindingKind::DUPLICATE, m, m_points[i]});
    // A stack's number that runs into a stone: the number may belong on a
    // point that is empty in the diagram.
    const int32_t code = symptom.rule == Rule::OCCUPIED ? m_diagram.cells[symptom.point] : 0;
    if (code < 0)
        for (int32_t p = 0; p < m_size * m_size && !full(); ++p)
            if (m_diagram.cells[p] == 0 && !handicap[p])
                edits.push_back({KifuFindingKind::MISPLACED, first, p});
    start = edits.size();
    // A number left out of the diagram.
    start = edits.size();
    for (int32_t m = 1; m <= first && !full(); ++m)
        if (m_table[m - 1] == NO_POINT)
            for (int32_t p = 0; p < m_size * m_size; ++p)
                if (!handicap[p])
                    edits.push_back({KifuFindingKind::NO_POINT, m, p});
    start = edits.size();
    for (int32_t k = first - 1; k >= 1 && !full(); --k)
        if (m_table[k - 1] != NO_POINT && m_table[k] != NO_POINT && m_table[k - 1] != m_table[k])
            edits.push_back({KifuFindingKind::SWAPPED, k, 0});
    // The move of the finding itself comes last: moving it away clears any
    // finding of its own, which says little.
    start = edits.size();
    for (int32_t i = 0; i < first && !full(); ++i) {
        const int32_t n = i + 1 < first ? first - 1 - i : first;
        const int32_t p = m_table[n - 1];
        if (p == NO_POINT || n == fixed || (n == first && symptom.rule == Rule::OCCUPIED))
            continue;
        const int32_t row = p / m_size, column = p % m_size;
        const int32_t around[4] = {row > 0 ? p - m_size : -1, column > 0 ? p - 1 : -1,
                                   column < m_size - 1 ? p + 1 : -1, row < m_size - 1 ? p + m_size : -1};
        for (int32_t q : around)
            if (q >= 0 && !handicap[q])
                edits.push_back({KifuFindingKind::SHIFTED, n, q});
    }
    return edits;
}

int32_t Checker::distance(const Edit& edit, const std::vector<int32_t>& region) const
{
    if (edit.kind == KifuFindingKind::MISPLACED)
        return 0;
    int32_t points[2] = {m_table[edit.move - 1], edit.kind == KifuFindingKind::SWAPPED ? m_table[edit.move] : edit.point};
    int32_t nearest = INT32_MAX;
    for (int32_t p : points) {
        if (p == NO_POINT)
            continue;
        for (int32_t q : region)
            nearest = std::min(nearest, std::abs(p / m_size - q / m_size) + std::abs(p % m_size - q % m_size));
    }
    return nearest;
}

void Checker::apply(const Edit& edit)
{
    if (edit.kind == KifuFindingKind::SWAPPED)
        std::swap(m_table[edit.move - 1], m_table[edit.move]);
    else
        m_table[edit.move - 1] = edit.point;
}

// Looks, finding by finding, for one small change of the order of play
// that clears the first rule finding and adds none before it: that change
// names the slip, and the findings it clears are not reported on their own.
void Checker::explain()
{
    std::vector<RuleEvent> base = replay(SIZE_MAX, true);
    // Findings that no change explains are passed over, in order.
    size_t passed = 0;
    for (int round = 0; round < MAX_EXPLAINED && passed < base.size() && m_work <= SEARCH_BUDGET; ++round) {
        const RuleEvent& target = base[passed];
        const int32_t first = target.move;
        std::vector<Edit> best;
        std::vector<int32_t> bestAtari;
        size_t bestCount = base.size();
        for (const Edit& edit : candidates(target)) {
            if (m_work > SEARCH_BUDGET)
                break;
            const Edit undo =
                edit.kind == KifuFindingKind::SWAPPED ? edit : Edit{edit.kind, edit.move, m_table[edit.move - 1]};
            apply(edit);
            std::vector<RuleEvent> tried = replay(bestCount + 1, false);
            apply(undo);
            if (tried.size() >= base.size())
                continue;
            // The findings passed over stay as they were, and none is added before the target.
            bool kept = tried.size() >= passed && (tried.size() == passed || tried[passed].move > first);
            for (size_t i = 0; kept && i < passed; ++i)
                kept = tried[i].move == base[i].move && tried[i].rule == base[i].rule;
            if (!kept)
                continue;
            if (tried.size() < bestCount) {
                best.clear();
                bestAtari.clear();
                bestCount = tried.size();
            }
            if (tried.size() == bestCount) {
                best.push_back(edit);
                bestAtari.push_back(m_selfAtari);
            }
        }
        // Of the changes that clear as much, those that leave the game most
        // like a real one: fewest moves that put their own stones in atari.
        if (!best.empty()) {
            const int32_t fewest = *std::min_element(bestAtari.begin(), bestAtari.end());
            size_t kept = 0;
            for (size_t i = 0; i < best.size(); ++i)
                if (bestAtari[i] == fewest)
                    best[kept++] = best[i];
            best.resize(kept);
            // Taking the number off the stack clears the finding whatever the
            // game; a change that makes the capture happen says more.
            if (std::any_of(best.begin(), best.end(),
                            [](const Edit& e) { return e.kind != KifuFindingKind::MISPLACED; }))
                best.erase(std::remove_if(best.begin(), best.end(),
                                          [](const Edit& e) { return e.kind == KifuFindingKind::MISPLACED; }),
                           best.end());
        }
        // A change that many others match explains nothing.
        // Many empty points may take a stack's wrong number; any of them
        // still says that the number is wrong, and
        // they say more when they clear later findings too.
        const bool onlyStack = !best.empty() && best[0].kind == KifuFindingKind::MISPLACED;
        if (best.empty() || (best.size() > MAX_ALTERNATIVES + 1 && (!onlyStack || bestCount + 1 == base.size()))) {
            if (target.rule == Rule::OCCUPIED && m_work <= SEARCH_BUDGET)
                m_unexplained.push_back({target.move, best.empty() || onlyStack});
            ++passed;
            continue;
        }
        // Of equally good changes, the one nearest the stones of the first
        // finding is most likely the slip; the candidates come in order of
        // likelihood otherwise.
        std::stable_sort(best.begin(), best.end(), [&](const Edit& a, const Edit& b) {
            return distance(a, target.region) < distance(b, target.region);
        });
        const Edit chosen = best[0];
        best.erase(best.begin());
        KifuFinding finding = explanation(chosen, best, target);
        apply(chosen);
        std::vector<RuleEvent> before = std::move(base);
        base = replay(SIZE_MAX, true);
        std::vector<int32_t> cleared;
        std::string kinds;
        for (const RuleEvent& e : before) {
            if (std::any_of(base.begin(), base.end(),
                            [&](const RuleEvent& b) { return b.move == e.move && b.rule == e.rule; }))
                continue;
            cleared.push_back(e.move);
            const char* kind = e.rule == Rule::OCCUPIED ? "a stone never captured"
                               : e.rule == Rule::SUICIDE ? "a suicide"
                                                         : "a ko retaken at once";
            if (kinds.find(kind) == std::string::npos)
                kinds += (kinds.empty() ? "" : ", ") + std::string(kind);
        }
        finding.text += ", the replay has no finding at " + movelist(cleared) + " (" + kinds + ")" + m_alternatives;
        if (chosen.kind == KifuFindingKind::NO_POINT)
            m_findings.erase(std::remove_if(m_findings.begin(), m_findings.end(),
                                            [&](const KifuFinding& f) {
                                                return f.kind == KifuFindingKind::NO_POINT && f.move == chosen.move &&
                                                       f.lastmove == chosen.move;
                                            }),
                             m_findings.end());
        if (chosen.kind == KifuFindingKind::DUPLICATE)
            m_findings.erase(std::remove_if(m_findings.begin(), m_findings.end(),
                                            [&](const KifuFinding& f) {
                                                return f.kind == KifuFindingKind::DUPLICATE && f.move == chosen.move;
                                            }),
                             m_findings.end());
        m_findings.push_back(std::move(finding));
    }
    for (const RuleEvent& event : base)
        m_findings.push_back(rulefinding(event));
}

// The finding for a change, named at the point where the diagram has the
// move now; the caller adds what the change clears.
KifuFinding Checker::explanation(const Edit& edit, const std::vector<Edit>& others, const RuleEvent& target)
{
    auto describe = [&](const Edit& e) {
        if (e.kind == KifuFindingKind::SWAPPED)
            return "swapping moves " + std::to_string(e.move) + " and " + std::to_string(e.move + 1);
        return "move " + std::to_string(e.move) + " at " + where(e.point);
    };
    m_alternatives.clear();
    const size_t shown = std::min(others.size(), MAX_ALTERNATIVES);
    for (size_t i = 0; i < shown; ++i)
        m_alternatives += (i == 0 ? " (so does " : i + 1 == shown ? " or " : ", ") + describe(others[i]);
    if (shown > 0)
        m_alternatives += ")";
    const std::string m = std::to_string(edit.move);
    KifuFinding finding{edit.kind, edit.move, edit.move, m_table[edit.move - 1], ""};
    switch (edit.kind) {
    case KifuFindingKind::SWAPPED:
        finding.text = "moves " + m + " and " + std::to_string(edit.move + 1) + " look swapped (" +
                       std::to_string(edit.move + 1) + " stands at " + where(m_table[edit.move]) +
                       "): the other way round";
        break;
    case KifuFindingKind::NO_POINT:
        finding.point = edit.point;
        finding.text = "move " + m + " stands on no point, but may belong here: placed here";
        break;
    case KifuFindingKind::SHIFTED:
        finding.text = "move " + m + " looks one point off: at " + where(edit.point) + ", next to it";
        break;
    case KifuFindingKind::MISPLACED: {
        const std::vector<int32_t>& stack = m_diagram.stacks[~m_diagram.cells[finding.point]];
        finding.text = "the stack " + stacktext(stack) + " plays " + m + " on " + stonename(target) +
                       ", which was never captured; ";
        if (others.size() > MAX_ALTERNATIVES) {
            finding.text += m + " is likely wrong in the stack: on any of " + std::to_string(others.size() + 1) +
                            " points that are empty in the diagram";
            m_alternatives.clear();
            return finding;
        }
        finding.text += m + " may belong at " + where(edit.point) + ", empty in the diagram: there";
        break;
    }
    default:
        finding.text = "move " + m + " also stands at " + where(edit.point) +
                       "; the record keeps this point, but at the other one";
        break;
    }
    return finding;
}

KifuFinding Checker::rulefinding(const RuleEvent& event) const
{
    KifuFinding finding{KifuFindingKind::OCCUPIED, event.move, event.move, event.point, ""};
    if (event.rule == Rule::OCCUPIED) {
        std::string text = "the point holds " + stonename(event) + ", which was never captured";
        const int32_t code = m_diagram.cells[event.point];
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
                text += std::string(1, sgfcoordinate(event.group[i] % m_size)) + sgfcoordinate(event.group[i] / m_size);
            }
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

} // namespace

std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram)
{
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE ||
        diagram.cells.size() != static_cast<size_t>(diagram.size) * diagram.size || diagram.movecount < 0)
        return {};
    return Checker(diagram).run();
}

std::string pointname(int32_t point, int32_t size)
{
    const int32_t row = point / size, column = point % size;
    return std::string(1, sgfcoordinate(column)) + sgfcoordinate(row) + " (row " + std::to_string(row + 1) +
           ", column " + std::to_string(column + 1) + ")";
}

std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    std::string line = file + ": ";
    if (finding.point >= 0)
        line += "move " + std::to_string(finding.move) + " at " + pointname(finding.point, diagram.size) + ": ";
    return line + finding.text;
}
