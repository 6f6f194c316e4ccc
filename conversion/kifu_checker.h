#ifndef KIFU_CHECKER_H
#define KIFU_CHECKER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "go_board.h"
#include "kifu_check.h"

namespace kifucheck {

// Moves replayed, at most, while looking for the one slip behind the
// findings; keeps huge diagrams from a quadratic search.
constexpr int64_t SEARCH_BUDGET = 2500000;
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
    // SWAPPED: move and move + 1; SHIFTED, DUPLICATE, MISPLACED: move to
    // point; NO_POINT: a move on no point put on point.
    KifuFindingKind kind;
    int32_t move;
    int32_t point;
};

GoBoard::Colour colourof(int32_t move, bool handicap);
const char* colourname(GoBoard::Colour colour);
// "move 120", "moves 120 and 133", "moves 1, 2, 3, 4, 5 and 9 more".
std::string movelist(const std::vector<int32_t>& moves);
// The stone that a move ran into.
std::string stonename(const RuleEvent& event);
// "12/57", shortened when long.
std::string stacktext(const std::vector<int32_t>& stack);

// Checks one diagram: the numbers, the stacks and a replay by the rules,
// then a search for the slips behind the rule findings (slip_search.cpp).
class KifuChecker {
public:
    explicit KifuChecker(const KifuDiagram& diagram)
        : m_diagram(diagram), m_size(diagram.size), m_moves(diagram.movecount), m_handicap(!diagram.handicaps.empty())
    {
    }

    std::vector<KifuFinding> run();

private:
    void collectpoints();
    void checkstacks();
    void checknumbers();
    void pairmistyped();
    void pairhighest();
    // Distance from move's point to the nearer of the moves before and after it.
    int32_t nearness(int32_t move) const;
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

} // namespace kifucheck

#endif
