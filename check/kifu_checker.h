#ifndef KIFU_CHECKER_H
#define KIFU_CHECKER_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "game_replay.h"
#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// Moves replayed, at most, while looking for the one slip behind the
// findings; keeps huge diagrams from a quadratic search.
constexpr int64_t SEARCH_BUDGET = 2500000;
// Slips explained one after another, at most.
constexpr int MAX_EXPLAINED = 8;
// Other changes that clear as much, at most, for one to count as the slip.
constexpr size_t MAX_ALTERNATIVES = 3;
// Points, at most, between a change tried and the stones of the finding it
// is to clear: a move changed farther off rarely reaches their liberties.
constexpr int32_t MAX_REACH = 2;
// Keys pressed, at most, to type a number instead of the one typed.
constexpr int32_t MAX_RETYPE_KEYSTROKES = 2;

// A move that breaks a rule in a replay.
struct RuleEvent {
    KifuFindingKind rule = KifuFindingKind::KO; // OCCUPIED, SUICIDE or KO
    int32_t move = 0;
    int32_t point = -1;
    int32_t other = 0;          // OCCUPIED: move of the stone there; KO: the move that took
    std::vector<int32_t> group; // SUICIDE: some stones of the group left without liberties
    int32_t groupSize = 0;
    std::vector<int32_t> region; // the stones that the finding is about, when asked for
};

// Checks one diagram's numbers, stacks and a replay by the rules, then
// searches for the slips behind the rule findings (slip_search.cpp).
class KifuChecker {
public:
    // wrongStones: over figures, the earlier stones that later figures type
    // otherwise than the replay has them (checkfigures), which a handicap
    // typed 0 explains.
    explicit KifuChecker(const KifuDiagram& diagram, size_t wrongStones = 0)
        : m_diagram(diagram), m_size(diagram.size), m_moves(diagram.movecount),
          m_start(diagram.game), m_replay(m_start), m_whitefirst(diagram.game.whitefirst()),
          m_wrongStones(wrongStones)
    {
    }

    std::vector<KifuFinding> run();
    // How many findings run() would have, before the search for the slips
    // behind them merges them: the numbers' and one replay's. None exactly
    // when run() has none; a cheap measure of how clean a change leaves a game.
    size_t countfindings();
    // After run: the order of play as mended by the changes suggested.
    const std::vector<int32_t>& mendedorder() const { return m_table; }

private:
    void checknumbersandstacks();
    void collectpoints();
    void checkstacks();
    void checknumbers();
    void pairmistyped();
    void pairmistyped(int32_t duplicate, int32_t missing);
    void pairhighest();
    // Distance from move's point to the nearer of the moves before and after
    // it, then to both, as one number to compare.
    int32_t nearness(int32_t move) const;
    // Replays the order of play up to limit rule findings and returns the
    // first keep of them; m_found is how many it met. words: with what the
    // findings' words need; region: the stones of that move's finding.
    std::vector<RuleEvent> replay(size_t limit, bool words, int32_t regionMove = 0, size_t keep = SIZE_MAX);
    // A trial of a change whose first changed move is changed: the replay
    // as replay(limit, false, 0, keep) gives it, from the position that
    // keepreplay() kept before that move (of the order before the change), base's findings before it taken as they were. It
    // stops at the first finding past the passed ones at or before target,
    // which the change was to clear.
    std::vector<RuleEvent> replaytrial(int32_t changed, const std::vector<RuleEvent>& base, size_t passed,
                                       size_t limit, size_t keep);
    // Keeps the replay of the order of play as it stands every few moves.
    void keepreplay();
    struct TrialStart {
        int32_t changed;
        const std::vector<RuleEvent>* base;
        int32_t target;
        size_t passed;
    };
    std::vector<RuleEvent> replayfrom(const TrialStart* trial, size_t limit, bool words, int32_t regionMove,
                                      size_t keep);
    // The changes that clear as much as any and how many findings they
    // leave; by change, the moves that put their own stones in atari.
    struct SlipChoices {
        std::vector<KifuChange> changes;
        std::vector<int32_t> selfAtari;
        size_t left = 0;
    };
    // One change tried: the findings it leaves, its moves that put their
    // own stones in atari.
    struct SlipTrial {
        size_t left;
        int32_t selfAtari;
    };
    // base: the replay of the order of play as typed. Whether it found a
    // handicap typed 0, which changes the board before move 1.
    bool findhandicap(const std::vector<RuleEvent>& base);
    // Over figures: two numbers in a row swapped that break no rule, seen
    // in the colours of the stones that later figures type.
    bool findstoneswap();
    // Over figures: the earlier stones typed as B and W that the replay of
    // game has otherwise, counted as work.
    size_t standingfindings(const KifuGame& game);
    // base: the replay of the order of play from the board before move 1.
    void explain(std::vector<RuleEvent> base);
    // Of the changes that may clear base[passed], those that clear most.
    SlipChoices bestchanges(const std::vector<RuleEvent>& base, size_t passed);
    // The findings left with edit made, counted up to fewest + 1.
    SlipTrial tryout(const KifuChange& edit, const std::vector<RuleEvent>& base, size_t passed, size_t fewest);
    void rankchanges(std::vector<KifuChange>& changes, const RuleEvent& target, size_t passed);
    void adopt(const KifuChange& chosen);
    void dropaccountedfor(const KifuChange& chosen);
    std::vector<KifuChange> candidates(const RuleEvent& first) const;
    void apply(const KifuChange& change);
    // The moves of the note that lists move, of its figure's range.
    std::vector<int32_t> notemoves(int32_t move) const;
    void keepfewestkeystrokes(std::vector<KifuChange>& changes) const;
    void keepfewestwrongstones(std::vector<KifuChange>& changes);
    int32_t distance(const KifuChange& change, const std::vector<int32_t>& region) const;
    KifuFinding explanation(const KifuChange& change, const std::vector<KifuChange>& others, const RuleEvent& target);
    KifuFinding rulefinding(const RuleEvent& event) const;
    KifuRuleBreak rulebreak(const RuleEvent& event) const;
    // Whether the file has move at point (a handicap stone for move 0).
    bool holds(int32_t move, int32_t point) const;
    // Marks a finding that names a move where only the mended order has it.
    void markmended(KifuFinding& finding, std::initializer_list<std::pair<int32_t, int32_t>> named) const;
    bool changed(int32_t move) const { return move >= 1 && move <= m_moves && m_changedBy[move - 1] != 0; }
    void change(int32_t move, int32_t point, int32_t by);
    KifuFinding& add(KifuFindingKind kind, int32_t move, int32_t point, int32_t lastmove = 0);

    const KifuDiagram& m_diagram;
    const int32_t m_size;
    const int32_t m_moves;
    std::vector<int32_t> m_original; // the order of play, as the record has it
    std::vector<int32_t> m_table;    // the same, as mended by the changes suggested
    // By move: the move of the suggestion that changed its point, or 0.
    std::vector<int32_t> m_changedBy;
    // By move: its numbers are explained by a pairing, and need no finding of their own.
    std::vector<char> m_paired;
    // Distinct points of each move number, in point order: m_points[m_first[m - 1] .. m_first[m]).
    std::vector<int32_t> m_first;
    std::vector<int32_t> m_points;
    std::vector<char> m_badStack; // by point: a stack that doesn't rise
    std::vector<char> m_handicapAt; // by point
    std::vector<KifuFinding> m_findings;
    // The board before move 1, and the one each replay restores it into;
    // whether White moves first there.
    GameReplay m_start;
    GameReplay m_replay;
    bool m_whitefirst;
    const size_t m_wrongStones;
    int64_t m_work = 0;
    int32_t m_selfAtari = 0; // of the last replay
    size_t m_found = 0;      // rule findings of the last replay
    // Moves onto a stone that no change explains (true) or too many do (false).
    std::vector<std::pair<int32_t, bool>> m_unexplained;
    // The replay of m_keptTable from m_start, kept every few moves, and by
    // move m the moves up to m that put their own stones in atari.
    std::shared_ptr<const ReplayCheckpoints> m_kept;
    std::vector<int32_t> m_keptTable;
    std::vector<int32_t> m_atariUpTo;
};


} // namespace kifucheck

#endif
