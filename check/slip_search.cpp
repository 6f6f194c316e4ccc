// The search for the slip behind rule findings: small changes of the
// order of play, each replayed, ranked by what they clear.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "figure_check.h"
#include "kifu_checker.h"
#include "retyping.h"
#include "star_points.h"

namespace kifucheck {

namespace {

bool touches(const KifuChange& change, int32_t move)
{
    return change.move == move || (change.kind == KifuFindingKind::SWAPPED && change.move + 1 == move);
}

// The same finding: the same move breaking the same rule on the same point
// against the same stone.
bool same(const RuleEvent& a, const RuleEvent& b)
{
    return a.move == b.move && a.rule == b.rule && a.point == b.point && a.other == b.other;
}

// Of the changes that clear as much, those that leave the game most like a
// real one: fewest moves that put their own stones in atari (selfAtari, by
// change). Taking the number off the stack clears the finding whatever the
// game; a change that makes the capture happen says more.
void keepmostlikely(std::vector<KifuChange>& changes, const std::vector<int32_t>& selfAtari)
{
    if (changes.empty())
        return;
    const int32_t fewest = *std::min_element(selfAtari.begin(), selfAtari.end());
    size_t kept = 0;
    for (size_t i = 0; i < changes.size(); ++i)
        if (selfAtari[i] == fewest)
            changes[kept++] = changes[i];
    changes.resize(kept);
    if (std::any_of(changes.begin(), changes.end(),
                    [](const KifuChange& e) { return e.kind != KifuFindingKind::MISPLACED; }))
        changes.erase(std::remove_if(changes.begin(), changes.end(),
                                     [](const KifuChange& e) { return e.kind == KifuFindingKind::MISPLACED; }),
                      changes.end());
}

// Whether the changes that clear as much, leaving left of findings, name
// the slip. A change that many others match explains nothing. Many empty
// points may take a stack's wrong number, though, and if they clear later
// findings too, they still say that the number is wrong.
bool namesslip(const std::vector<KifuChange>& changes, size_t left, size_t findings)
{
    if (changes.empty())
        return false;
    const bool onlyStack = changes[0].kind == KifuFindingKind::MISPLACED;
    return changes.size() <= MAX_ALTERNATIVES + 1 || (onlyStack && left + 1 != findings);
}

// Adds to finding the moves of the findings of before that after has no
// more, and the rules they broke. Both replays are in move order, one
// finding a move at most.
void addcleared(KifuFinding& finding, const std::vector<RuleEvent>& before, const std::vector<RuleEvent>& after)
{
    size_t next = 0;
    for (const RuleEvent& e : before) {
        while (next < after.size() && after[next].move < e.move)
            ++next;
        if (next < after.size() && same(after[next], e))
            continue;
        KifuGuessFacts& guess = finding.guessfacts();
        guess.cleared.push_back(e.move);
        if (std::find(guess.clearedrules.begin(), guess.clearedrules.end(), e.rule) == guess.clearedrules.end())
            guess.clearedrules.push_back(e.rule);
    }
}

// Whether after has no finding that before lacks: a change that only clears.
bool onlyclears(const std::vector<RuleEvent>& before, const std::vector<RuleEvent>& after)
{
    size_t next = 0;
    for (const RuleEvent& e : after) {
        while (next < before.size() && before[next].move < e.move)
            ++next;
        if (next == before.size() || !same(before[next], e))
            return false;
    }
    return true;
}

} // namespace

// Moves that an earlier suggestion changed are left as it has them: the
// words about a change then name what the file holds.
std::vector<KifuChange> KifuChecker::candidates(const RuleEvent& symptom) const
{
    const int32_t first = symptom.move;
    // Taking away the stone that a move runs into, or the move itself,
    // clears any such finding and so names nothing.
    const int32_t fixed = symptom.rule == KifuFindingKind::OCCUPIED ? symptom.other : 0;
    std::vector<KifuChange> edits;
    // Each kind of change gets at most what the search budget can replay.
    const size_t most = static_cast<size_t>(std::max<int64_t>(16, SEARCH_BUDGET / std::max(1, m_moves)));
    size_t start = 0;
    auto full = [&] { return edits.size() - start >= most; };
    // A number written on several points, played at another of them.
    for (int32_t m = 1; m <= first && !full(); ++m)
        if (!m_paired[m] && !changed(m))
            for (int32_t i = m_first[m - 1]; i < m_first[m]; ++i)
                if (m_points[i] != m_table[m - 1])
                    edits.push_back({KifuFindingKind::OTHER_POINT, m, m_points[i]});
    // A stack's number that runs into a stone: the number may belong on a
    // point that is empty in the diagram.
    const int32_t code = symptom.rule == KifuFindingKind::OCCUPIED ? m_diagram.cells[symptom.point] : 0;
    if (code < 0 && !changed(first) && holds(first, symptom.point))
        for (int32_t p = 0; p < m_size * m_size && !full(); ++p)
            if (m_diagram.cells[p] == 0 && !m_handicapAt[p])
                edits.push_back({KifuFindingKind::MISPLACED, first, p});
    // A number left out of the diagram.
    start = edits.size();
    for (int32_t m = 1; m <= first && !full(); ++m)
        if (m_table[m - 1] == PASS_POINT && !changed(m))
            for (int32_t p = 0; p < m_size * m_size && !full(); ++p)
                if (!m_handicapAt[p])
                    edits.push_back({KifuFindingKind::PLACED, m, p});
    // A note that names the wrong number: its moves played where another
    // number of its figure stands, one that takes few keystrokes to type
    // instead, fewest first.
    start = edits.size();
    for (int32_t m = 1; m <= first && m_diagram.extended && !full(); ++m) {
        const NoteTyping typing = notetyping(m_diagram, m);
        if (typing.note == nullptr || typing.note->kind != KifuNoteKind::AT_MOVE ||
            typing.note->moves[0] + m_diagram.figures[typing.figure].offset != m)
            continue;
        const std::vector<int32_t> moves = notemoves(m);
        if (std::any_of(moves.begin(), moves.end(), [&](int32_t n) { return changed(n); }))
            continue;
        const KifuFigure& f = m_diagram.figures[typing.figure];
        for (int32_t keys = 1; keys <= MAX_RETYPE_KEYSTROKES; ++keys)
            for (int32_t target = f.firstmove; target < m && !full(); ++target) {
                const int32_t printed = target - f.offset;
                const int32_t point = m_table[target - 1];
                if (point == PASS_POINT || point == m_table[m - 1] || m_handicapAt[point] ||
                    keystrokes(typing.note->target, printed) != keys)
                    continue;
                KifuChange retarget{KifuFindingKind::RETARGETED, m, point};
                retarget.typed = printed;
                edits.push_back(retarget);
            }
    }
    // Two numbers in a row, each on the other's point.
    start = edits.size();
    for (int32_t k = first - 1; k >= 1 && !full(); --k)
        if (m_table[k - 1] != PASS_POINT && m_table[k] != PASS_POINT && m_table[k - 1] != m_table[k] && !changed(k) &&
            !changed(k + 1))
            edits.push_back({KifuFindingKind::SWAPPED, k, 0});
    // A number on a point next to its own. The move of the finding itself
    // comes last: moving it away clears any finding of its own, which says
    // little.
    start = edits.size();
    for (int32_t i = 0; i < first && !full(); ++i) {
        const int32_t n = i + 1 < first ? first - 1 - i : first;
        const int32_t p = m_table[n - 1];
        if (p == PASS_POINT || n == fixed || changed(n) || (n == first && symptom.rule == KifuFindingKind::OCCUPIED))
            continue;
        foreachadjacent(m_size, p, [&](int32_t q) {
            if (!m_handicapAt[q])
                edits.push_back({KifuFindingKind::SHIFTED, n, q});
        });
    }
    return edits;
}

int32_t KifuChecker::distance(const KifuChange& change, const std::vector<int32_t>& region) const
{
    // Moving a stack's number off the stack is about the finding itself.
    if (change.kind == KifuFindingKind::MISPLACED)
        return 0;
    int32_t points[2] = {m_table[change.move - 1],
                         change.kind == KifuFindingKind::SWAPPED ? m_table[change.move] : change.point};
    int32_t nearest = INT32_MAX;
    for (int32_t p : points) {
        if (p == PASS_POINT)
            continue;
        for (int32_t q : region)
            nearest = std::min(nearest, std::abs(p / m_size - q / m_size) + std::abs(p % m_size - q % m_size));
    }
    return nearest;
}

void KifuChecker::apply(const KifuChange& change)
{
    if (change.kind == KifuFindingKind::SWAPPED)
        std::swap(m_table[change.move - 1], m_table[change.move]);
    else if (change.kind == KifuFindingKind::RETARGETED)
        for (int32_t m : notemoves(change.move))
            m_table[m - 1] = change.point;
    else
        m_table[change.move - 1] = change.point;
}

std::vector<int32_t> KifuChecker::notemoves(int32_t move) const
{
    std::vector<int32_t> moves;
    const NoteTyping typing = notetyping(m_diagram, move);
    if (typing.note == nullptr)
        return moves;
    const KifuFigure& f = m_diagram.figures[typing.figure];
    for (int32_t printed : typing.note->moves)
        if (printed + f.offset >= f.firstmove && printed + f.offset <= f.lastmove && printed + f.offset <= m_moves)
            moves.push_back(printed + f.offset);
    return moves;
}

// Of the notes retargeted that clear as much, those that take fewest keys.
void KifuChecker::keepfewestkeystrokes(std::vector<KifuChange>& changes) const
{
    auto keys = [&](const KifuChange& c) {
        return c.kind == KifuFindingKind::RETARGETED ? keystrokes(notetyping(m_diagram, c.move).note->target, c.typed)
                                                     : 0;
    };
    int32_t fewest = INT32_MAX;
    for (const KifuChange& c : changes)
        if (c.kind == KifuFindingKind::RETARGETED)
            fewest = std::min(fewest, keys(c));
    changes.erase(std::remove_if(changes.begin(), changes.end(),
                                 [&](const KifuChange& c) {
                                     return c.kind == KifuFindingKind::RETARGETED && keys(c) > fewest;
                                 }),
                  changes.end());
}

// Of the changes that clear as much, over figures, those after which the
// fewest stones that later figures type as B and W stand otherwise: of two
// swaps next to each other, only the one the typist made puts both stones
// back in their colours.
void KifuChecker::keepfewestwrongstones(std::vector<KifuChange>& changes)
{
    if (!m_diagram.extended || changes.size() < 2)
        return;
    KifuGame game = m_diagram.game;
    std::vector<size_t> wrong;
    for (const KifuChange& c : changes) {
        const KifuChange undo = c.kind == KifuFindingKind::SWAPPED ? c : KifuChange{c.kind, c.move, m_table[c.move - 1]};
        apply(c);
        game.points = m_table;
        wrong.push_back(standingfindings(game));
        apply(undo);
    }
    const size_t fewest = *std::min_element(wrong.begin(), wrong.end());
    size_t kept = 0;
    for (size_t i = 0; i < changes.size(); ++i)
        if (wrong[i] == fewest)
            changes[kept++] = changes[i];
    changes.resize(kept);
}

// A handicap game typed with its H as 0: the record has Black play White's
// moves, and the groups that only the handicap stones would capture stand.
// Over figures, the stones that later figures type as B and W stand in the
// other colour. The usual placements on star points that the diagram
// leaves empty are tried, one replay each; the one that clears the first
// rule finding and leaves fewest findings, of the rules and of the standing
// stones, names the slip, and the search goes on from there. A game that
// replays cleanly either way needs its comment to say how many stones it
// had: then the placement of that many that keeps it clean is the slip.
bool KifuChecker::findhandicap(const std::vector<RuleEvent>& base)
{
    if (m_diagram.game.whitefirst())
        return false;
    const size_t wrongStones = m_wrongStones;
    const int32_t stated = base.empty() && wrongStones == 0 ? statedhandicap(m_diagram.comment) : 0;
    if (base.empty() && wrongStones == 0 && stated == 0)
        return false;
    const GameReplay plain = m_start;
    KifuGame game = m_diagram.game;
    size_t fewest = base.size() + wrongStones;
    int32_t bestSelfAtari = 0;
    std::vector<int32_t> best;
    for (const std::vector<int32_t>& stones : handicapplacements(m_size)) {
        if (stated != 0 && stones.size() != static_cast<size_t>(stated))
            continue;
        if (std::any_of(stones.begin(), stones.end(), [&](int32_t p) { return m_diagram.cells[p] != 0; }))
            continue;
        game.setup = stones;
        m_start = GameReplay(game);
        m_whitefirst = true;
        const std::vector<RuleEvent> tried = replay(fewest + 1, false, 0, 1);
        const bool cleared = base.empty() || tried.empty() || !same(tried[0], base[0]);
        const size_t found = m_found + (m_found <= fewest ? standingfindings(game) : 0);
        // Of placements that clear as much, the one whose game puts fewest
        // stones in atari by their own move, then the one with most corner
        // stones: a corner's star point that no move of the game takes held
        // a stone all along, where the centre and the sides' often stay empty.
        const bool moreCorners = stones.size() > best.size() && stones.size() <= 4;
        const bool better = found < fewest || (found == fewest && (best.empty() ? stated != 0
                                                                                : m_selfAtari < bestSelfAtari ||
                                                                                      (m_selfAtari == bestSelfAtari &&
                                                                                       moreCorners)));
        if (better && cleared && (found < base.size() + wrongStones || stated != 0)) {
            fewest = found;
            bestSelfAtari = m_selfAtari;
            best = stones;
        }
    }
    m_start = plain;
    m_whitefirst = false;
    if (best.empty())
        return false;
    game.setup = best;
    m_start = GameReplay(game);
    m_kept.reset();
    m_whitefirst = true;
    for (int32_t p : best)
        m_handicapAt[p] = 1;
    std::sort(best.begin(), best.end(), [&](int32_t a, int32_t b) {
        const KifuLocation x = m_diagram.locations[a], y = m_diagram.locations[b];
        return x.line != y.line ? x.line < y.line : x.column < y.column;
    });
    KifuFinding& finding = add(KifuFindingKind::HANDICAP_LEFT_OUT, 0, best[0]);
    finding.guessfacts().starpoints = best;
    finding.guessfacts().stated = stated;
    finding.guessfacts().stonesmended =
        static_cast<int32_t>(wrongStones - std::min(wrongStones, standingfindings(game)));
    if (!base.empty())
        finding.guessfacts().broken = rulebreak(base[0]);
    addcleared(finding, base, replay(SIZE_MAX, false));
    return true;
}

// Two numbers in a row swapped put each stone in the other's colour: where
// a later figure types them as B and W, two stones stand otherwise, where
// a letter typed wrong makes one. The swaps of the moves next to those
// stones are tried, and one that mends two or more of them and keeps the
// replay clean names the slip. Whether stones enough are left for another.
bool KifuChecker::findstoneswap()
{
    if (!m_diagram.extended || m_wrongStones < 2 || m_work > SEARCH_BUDGET)
        return false;
    KifuGame game = m_diagram.game;
    game.points = m_table;
    m_work += int64_t{m_moves} + int64_t{m_size} * m_size * static_cast<int64_t>(m_diagram.figures.size());
    std::vector<int32_t> tried;
    size_t wrong = 0;
    for (const KifuFinding& f : checkfigures(m_diagram, game)) {
        if (f.kind != KifuFindingKind::NO_STONE && f.kind != KifuFindingKind::STONE_COLOUR &&
            f.kind != KifuFindingKind::STONE_LEFT_OUT)
            continue;
        ++wrong;
        const int32_t stone = f.figurefacts().stone;
        if (stone >= 1) {
            tried.push_back(stone - 1);
            tried.push_back(stone);
        }
    }
    if (wrong < 2)
        return false;
    std::sort(tried.begin(), tried.end());
    tried.erase(std::unique(tried.begin(), tried.end()), tried.end());
    // The replay is clean, and stays so.
    replay(1, false, 0, 0);
    if (m_found != 0)
        return false;
    int32_t best = 0;
    size_t fewest = wrong - 1;
    for (int32_t k : tried) {
        if (m_work > SEARCH_BUDGET)
            break;
        if (k < 1 || k >= m_moves || m_table[k - 1] == PASS_POINT || m_table[k] == PASS_POINT ||
            m_table[k - 1] == m_table[k] || changed(k) || changed(k + 1))
            continue;
        std::swap(m_table[k - 1], m_table[k]);
        replay(1, false, 0, 0);
        if (m_found == 0) {
            game.points = m_table;
            const size_t left = standingfindings(game);
            if (left < fewest) {
                fewest = left;
                best = k;
            }
        }
        std::swap(m_table[k - 1], m_table[k]);
    }
    // Half of the stones at least: a swap that mends a few of many is chance.
    if (best == 0 || 2 * fewest > wrong)
        return false;
    KifuFinding finding(KifuFindingKind::SWAPPED);
    finding.move = finding.lastmove = best;
    finding.point = m_table[best - 1];
    KifuGuessFacts& guess = finding.guessfacts();
    guess.to = m_table[best];
    guess.stonesmended = static_cast<int32_t>(wrong - fewest);
    guess.certain = true;
    adopt({KifuFindingKind::SWAPPED, best, 0});
    m_findings.push_back(std::move(finding));
    return fewest >= 2;
}

size_t KifuChecker::standingfindings(const KifuGame& game)
{
    if (!m_diagram.extended)
        return 0;
    m_work += int64_t{m_moves} + int64_t{m_size} * m_size * static_cast<int64_t>(m_diagram.figures.size());
    const std::vector<KifuFinding> findings = checkfigures(m_diagram, game);
    return static_cast<size_t>(std::count_if(findings.begin(), findings.end(), [](const KifuFinding& f) {
        return f.kind == KifuFindingKind::NO_STONE || f.kind == KifuFindingKind::STONE_COLOUR ||
               f.kind == KifuFindingKind::STONE_LEFT_OUT;
    }));
}

// Looks, finding by finding, for one small change of the order of play
// that clears the first rule finding and adds none before it: that change
// names the slip, and the findings it clears are not reported on their own.
void KifuChecker::explain(std::vector<RuleEvent> base)
{
    // Findings that no change explains are passed over, in order.
    size_t passed = 0;
    for (int round = 0; round < MAX_EXPLAINED && passed < base.size() && m_work <= SEARCH_BUDGET; ++round) {
        const RuleEvent& target = base[passed];
        SlipChoices best = bestchanges(base, passed);
        keepmostlikely(best.changes, best.selfAtari);
        keepfewestkeystrokes(best.changes);
        keepfewestwrongstones(best.changes);
        if (!namesslip(best.changes, best.left, base.size())) {
            if (target.rule == KifuFindingKind::OCCUPIED && m_work <= SEARCH_BUDGET)
                m_unexplained.push_back(
                    {target.move, best.changes.empty() || best.changes[0].kind == KifuFindingKind::MISPLACED});
            ++passed;
            continue;
        }
        rankchanges(best.changes, target, passed);
        const KifuChange chosen = best.changes[0];
        best.changes.erase(best.changes.begin());
        KifuFinding finding = explanation(chosen, best.changes, target);
        adopt(chosen);
        std::vector<RuleEvent> before = std::move(base);
        base = replay(SIZE_MAX, false);
        addcleared(finding, before, base);
        finding.guessfacts().certain = finding.kind != KifuFindingKind::STACK_NUMBER &&
                                       finding.guessfacts().alternativecount == 0 && onlyclears(before, base);
        dropaccountedfor(chosen);
        m_findings.push_back(std::move(finding));
    }
    // The words of the rule findings left: suicide groups, in one more replay.
    if (!base.empty())
        base = replay(SIZE_MAX, true);
    for (const RuleEvent& event : base)
        m_findings.push_back(rulefinding(event));
}

// The candidates for base[passed] that leave fewest findings, each tried
// while the search budget lasts.
KifuChecker::SlipChoices KifuChecker::bestchanges(const std::vector<RuleEvent>& base, size_t passed)
{
    SlipChoices best;
    best.left = base.size();
    const RuleEvent& target = base[passed];
    const std::vector<int32_t> region = replay(passed + 1, false, target.move, passed + 1)[passed].region;
    for (const KifuChange& edit : candidates(target)) {
        if (m_work > SEARCH_BUDGET)
            break;
        if (!region.empty() && distance(edit, region) > MAX_REACH)
            continue;
        const SlipTrial trial = tryout(edit, base, passed, best.left);
        if (trial.left >= base.size())
            continue;
        if (trial.left < best.left) {
            best.changes.clear();
            best.selfAtari.clear();
            best.left = trial.left;
        }
        if (trial.left == best.left) {
            best.changes.push_back(edit);
            best.selfAtari.push_back(trial.selfAtari);
        }
    }
    return best;
}

// Replays the order of play with edit made, and undoes it. A change that
// clears nothing, alters a finding passed over or adds one before the
// target leaves as many findings as base.
KifuChecker::SlipTrial KifuChecker::tryout(const KifuChange& edit, const std::vector<RuleEvent>& base, size_t passed,
                                           size_t fewest)
{
    const int32_t first = base[passed].move;
    const KifuChange undo =
        edit.kind == KifuFindingKind::SWAPPED ? edit : KifuChange{edit.kind, edit.move, m_table[edit.move - 1]};
    int32_t changed = edit.move;
    if (edit.kind == KifuFindingKind::RETARGETED)
        for (int32_t m : notemoves(edit.move))
            changed = std::min(changed, m);
    if (m_kept == nullptr || m_keptTable != m_table)
        keepreplay();
    apply(edit);
    // Only the findings up to the target are looked at: the others are counted.
    const std::vector<RuleEvent> tried = replaytrial(changed, base, passed, fewest + 1, passed + 1);
    const SlipTrial trial{m_found, m_selfAtari};
    apply(undo);
    if (trial.left >= base.size())
        return {base.size(), trial.selfAtari};
    // The findings passed over stay as they were, and none is added before the target.
    bool kept = trial.left >= passed && (trial.left == passed || tried[passed].move > first);
    for (size_t i = 0; kept && i < passed; ++i)
        kept = same(tried[i], base[i]);
    return kept ? trial : SlipTrial{base.size(), trial.selfAtari};
}

// Of equally good changes, one that changes the move that broke the rules
// comes first: the slip is more often there than elsewhere. Then the one
// nearest the stones of the finding; the candidates come in order of
// likelihood otherwise.
void KifuChecker::rankchanges(std::vector<KifuChange>& changes, const RuleEvent& target, size_t passed)
{
    const int32_t first = target.move;
    const std::vector<int32_t> region = replay(passed + 1, false, first, passed + 1)[passed].region;
    std::stable_sort(changes.begin(), changes.end(), [&](const KifuChange& a, const KifuChange& b) {
        const bool atA = touches(a, first), atB = touches(b, first);
        if (atA != atB)
            return atA;
        return distance(a, region) < distance(b, region);
    });
}

// Mends the order of play as the change says, in the name of its move.
void KifuChecker::adopt(const KifuChange& chosen)
{
    if (chosen.kind == KifuFindingKind::SWAPPED) {
        const int32_t p = m_table[chosen.move - 1];
        change(chosen.move, m_table[chosen.move], chosen.move);
        change(chosen.move + 1, p, chosen.move);
    } else if (chosen.kind == KifuFindingKind::RETARGETED) {
        for (int32_t m : notemoves(chosen.move))
            change(m, chosen.point, chosen.move);
    } else {
        change(chosen.move, chosen.point, chosen.move);
    }
}

// The findings of numbers that the change accounts for: the number left
// out that it places, the number on several points that it plays at one.
void KifuChecker::dropaccountedfor(const KifuChange& chosen)
{
    if (chosen.kind == KifuFindingKind::PLACED)
        m_findings.erase(std::remove_if(m_findings.begin(), m_findings.end(),
                                        [&](const KifuFinding& f) {
                                            return f.kind == KifuFindingKind::NO_POINT && f.move == chosen.move &&
                                                   f.lastmove == chosen.move;
                                        }),
                         m_findings.end());
    if (chosen.kind == KifuFindingKind::OTHER_POINT)
        m_findings.erase(std::remove_if(m_findings.begin(), m_findings.end(),
                                        [&](const KifuFinding& f) {
                                            return f.kind == KifuFindingKind::DUPLICATE_NUMBER && f.move == chosen.move;
                                        }),
                         m_findings.end());
}

// The finding for a change, named at the point where the diagram has the
// move; the caller adds what the change clears.
KifuFinding KifuChecker::explanation(const KifuChange& change, const std::vector<KifuChange>& others,
                                     const RuleEvent& target)
{
    KifuFinding finding(change.kind);
    KifuGuessFacts& guess = finding.guessfacts();
    finding.move = finding.lastmove = change.move;
    finding.point = m_table[change.move - 1];
    guess.broken = rulebreak(target);
    guess.alternativecount = static_cast<int32_t>(others.size());
    switch (change.kind) {
    case KifuFindingKind::SWAPPED:
        guess.to = m_table[change.move];
        break;
    case KifuFindingKind::PLACED:
        finding.point = change.point;
        break;
    case KifuFindingKind::RETARGETED:
        guess.to = change.point;
        guess.target = change.typed;
        finding.figure = notetyping(m_diagram, change.move).figure + 1;
        break;
    case KifuFindingKind::MISPLACED:
        guess.to = change.point;
        if (others.size() > MAX_ALTERNATIVES) {
            finding.kind = KifuFindingKind::STACK_NUMBER;
            guess.emptypoints = static_cast<int32_t>(others.size() + 1);
            guess.to = -1;
            guess.alternativecount = 0;
            return finding;
        }
        break;
    default:
        guess.to = change.point;
        break;
    }
    guess.alternatives.assign(others.begin(), others.begin() + std::min(others.size(), MAX_ALTERNATIVES));
    // The first finding that it clears may stand where only the order as
    // mended by earlier changes has it.
    KifuFinding named;
    markmended(named, {{target.move, target.point}});
    if (target.rule == KifuFindingKind::OCCUPIED)
        markmended(named, {{target.other, target.point}});
    finding.mended = named.mended;
    finding.mendedby = named.mendedby;
    return finding;
}

} // namespace kifucheck
