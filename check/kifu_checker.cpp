#include "kifu_checker.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <tuple>

#include "grid_numbers.h"
#include "retyping.h"

namespace kifucheck {

namespace {

// A move that puts its own stones in atari and takes nothing: rare in real
// games, common where a slip has changed stones' colours.
bool intoownatari(const GoBoard& board, int32_t point)
{
    return board.captured().empty() && board.pseudoliberties(point) == 1;
}

} // namespace

std::vector<KifuFinding> KifuChecker::run()
{
    checknumbersandstacks();
    // One replay serves both, unless a handicap found changes the start.
    std::vector<RuleEvent> base = replay(SIZE_MAX, false);
    const bool handicap = findhandicap(base);
    if (handicap)
        base = replay(SIZE_MAX, false);
    explain(std::move(base));
    for (int round = 0; !handicap && round < MAX_EXPLAINED && findstoneswap(); ++round) {
    }
    return std::move(m_findings);
}

size_t KifuChecker::countfindings()
{
    checknumbersandstacks();
    return m_findings.size() + replay(SIZE_MAX, false).size();
}

void KifuChecker::checknumbersandstacks()
{
    m_table = m_diagram.game.points;
    m_original = m_table;
    m_changedBy.assign(m_moves, 0);
    m_paired.assign(m_moves + 1, 0);
    m_handicapAt.assign(m_size * m_size, 0);
    // Every stone standing before move 1: the handicap's, and figure 1's B and W.
    for (const std::vector<int32_t>* stones :
         {&m_diagram.game.setup, &m_diagram.game.addedblack, &m_diagram.game.addedwhite})
        for (int32_t point : *stones)
            if (point >= 0 && point < m_size * m_size)
                m_handicapAt[point] = 1;
    collectpoints();
    checkstacks();
    pairmistyped();
    pairhighest();
    checknumbers();
}

KifuFinding& KifuChecker::add(KifuFindingKind kind, int32_t move, int32_t point, int32_t lastmove)
{
    KifuFinding finding(kind);
    finding.move = move;
    finding.lastmove = lastmove > 0 ? lastmove : move;
    finding.point = point;
    m_findings.push_back(std::move(finding));
    return m_findings.back();
}

void KifuChecker::change(int32_t move, int32_t point, int32_t by)
{
    m_table[move - 1] = point;
    if (m_changedBy[move - 1] == 0)
        m_changedBy[move - 1] = by;
}

bool KifuChecker::holds(int32_t move, int32_t point) const
{
    if (point < 0 || point >= m_size * m_size)
        return false;
    if (move == 0)
        return m_handicapAt[point] != 0;
    if (move < 1 || move > m_moves)
        return false;
    return std::binary_search(m_points.begin() + m_first[move - 1], m_points.begin() + m_first[move], point);
}

void KifuChecker::markmended(KifuFinding& finding, std::initializer_list<std::pair<int32_t, int32_t>> named) const
{
    for (const std::pair<int32_t, int32_t>& moveAt : named) {
        if (holds(moveAt.first, moveAt.second))
            continue;
        finding.mended = true;
        const int32_t by = moveAt.first >= 1 && moveAt.first <= m_moves ? m_changedBy[moveAt.first - 1] : 0;
        if (by != 0 && (finding.mendedby == 0 || by < finding.mendedby))
            finding.mendedby = by;
    }
}

void KifuChecker::collectpoints()
{
    std::vector<int32_t> count(m_moves + 1, 0);
    // Counted once per point: a stack that repeats a number is a stack fault.
    std::vector<int32_t> lastPoint(m_moves + 1, -1);
    foreachgridnumber(m_diagram.cells, m_diagram.stacks, [&](int32_t move, int32_t p) {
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
    foreachgridnumber(m_diagram.cells, m_diagram.stacks, [&](int32_t move, int32_t p) {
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
        if (code >= 0 || static_cast<size_t>(~code) >= m_diagram.stacks.size())
            continue;
        const std::vector<int32_t>& stack = m_diagram.stacks[~code];
        for (size_t i = 1; i < stack.size(); ++i) {
            if (stack[i] > stack[i - 1])
                continue;
            m_badStack[p] = 1;
            add(KifuFindingKind::STACK_ORDER, stack[i], p).numberfacts().writtenbefore = stack[i - 1];
            break;
        }
    }
}

// One number on two points and one on none: most likely the typist wrote
// the one for the other. The replay tells which of the two points it is.
// Several such pairs: each number on two points paired with a number on
// none so that the pairs, each tried alone, leave fewest findings, then
// take fewest keystrokes to type, then pair the nearest numbers.
void KifuChecker::pairmistyped()
{
    constexpr size_t MOST_PAIRS = 3;
    std::vector<int32_t> duplicates, missing;
    bool others = false;
    for (int32_t m = 1; m <= m_moves; ++m) {
        const int32_t n = m_first[m] - m_first[m - 1];
        if (n == 2)
            duplicates.push_back(m);
        else if (n > 2)
            others = true;
        else if (n == 0)
            missing.push_back(m);
    }
    if (others || duplicates.empty() || duplicates.size() != missing.size() || duplicates.size() > MOST_PAIRS)
        return;
    // Each pairing tried alone: the findings of the replay with the missing
    // number on the better of the duplicate's two points.
    std::vector<std::vector<size_t>> left(duplicates.size(), std::vector<size_t>(missing.size()));
    for (size_t i = 0; duplicates.size() > 1 && i < duplicates.size(); ++i)
        for (size_t j = 0; j < missing.size(); ++j) {
            const int32_t d = duplicates[i], m = missing[j];
            const int32_t a = m_points[m_first[d - 1]], b = m_points[m_first[d - 1] + 1];
            m_table[m - 1] = a;
            replay(SIZE_MAX, false, 0, 0);
            size_t fewest = m_found;
            m_table[m - 1] = b;
            m_table[d - 1] = a;
            replay(fewest + 1, false, 0, 0);
            left[i][j] = std::min(fewest, m_found);
            m_table[m - 1] = PASS_POINT;
            m_table[d - 1] = b;
        }
    // The pairing whose pairs leave fewest findings, then takes fewest
    // keystrokes, then pairs the nearest numbers.
    std::vector<size_t> order(missing.size()), best;
    for (size_t j = 0; j < order.size(); ++j)
        order[j] = j;
    std::tuple<size_t, int32_t, int32_t> bestScore{SIZE_MAX, 0, 0};
    do {
        std::tuple<size_t, int32_t, int32_t> score{0, 0, 0};
        for (size_t i = 0; i < duplicates.size(); ++i) {
            std::get<0>(score) += left[i][order[i]];
            std::get<1>(score) += keystrokes(duplicates[i], missing[order[i]]);
            std::get<2>(score) += std::abs(duplicates[i] - missing[order[i]]);
        }
        if (best.empty() || score < bestScore) {
            bestScore = score;
            best = order;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (size_t i = 0; i < duplicates.size(); ++i)
        pairs.emplace_back(duplicates[i], missing[best[i]]);
    // The numbers not yet paired stand as typed: the record plays the missing
    // number nowhere and the duplicate at its second point.
    for (const std::pair<int32_t, int32_t>& pair : pairs)
        pairmistyped(pair.first, pair.second);
}

void KifuChecker::pairmistyped(int32_t duplicate, int32_t missing)
{
    const int32_t a = m_points[m_first[duplicate - 1]], b = m_points[m_first[duplicate - 1] + 1];
    // Over figures, the earlier stones that later figures type as B and W
    // stand in the colour of the move played there.
    auto standing = [&]() {
        if (!m_diagram.extended)
            return size_t{0};
        KifuGame game = m_diagram.game;
        game.points = m_table;
        return standingfindings(game);
    };
    // The record plays the duplicate at b; try the missing number on each point.
    // Equal findings: the way with fewer moves into atari looks more real.
    m_table[missing - 1] = a;
    replay(SIZE_MAX, false, 0, 0);
    const size_t withA = m_found + standing();
    const int32_t atariA = m_selfAtari;
    m_table[missing - 1] = b;
    m_table[duplicate - 1] = a;
    replay(SIZE_MAX, false, 0, 0);
    const size_t withB = m_found + standing();
    const int32_t localB = nearness(duplicate) + nearness(missing);
    const int32_t atariB = m_selfAtari;
    std::swap(m_table[missing - 1], m_table[duplicate - 1]);
    const int32_t localA = nearness(duplicate) + nearness(missing);
    m_table[missing - 1] = PASS_POINT;
    m_table[duplicate - 1] = b;
    // Still equal: moves mostly answer the move before or are answered
    // by the next, so the way that keeps both near their neighbours.
    const auto scoreA = std::make_tuple(withA, atariA, localA), scoreB = std::make_tuple(withB, atariB, localB);
    const bool tie = scoreA == scoreB;
    const bool atB = scoreB < scoreA;
    if (atB) {
        change(missing, b, duplicate);
        change(duplicate, a, duplicate);
    } else {
        change(missing, a, duplicate);
    }
    const int32_t wrong = atB ? b : a, right = atB ? a : b;
    KifuFinding& finding = add(KifuFindingKind::MISTYPED, duplicate, tie ? a : wrong);
    finding.numberfacts().otherpoint = right;
    finding.numberfacts().recordpoint = b;
    finding.numberfacts().meant = missing;
    finding.numberfacts().basis = tie                ? KifuBasis::TIE
                                  : withA != withB   ? KifuBasis::FEWER_FINDINGS
                                  : atariA != atariB ? KifuBasis::LESS_SELF_ATARI
                                                     : KifuBasis::NEARER;
    m_paired[duplicate] = m_paired[missing] = 1;
}

// The highest number alone after two or more numbers on no point: most
// likely a typo for the one other number that stands nowhere, or for the
// first of the run when there is none (288 typed for 268 in a game of 270).
void KifuChecker::pairhighest()
{
    if (m_paired[m_moves] || m_moves < 3 || m_first[m_moves] == m_first[m_moves - 1])
        return;
    int32_t run = m_moves - 1;
    while (run >= 1 && m_first[run] == m_first[run - 1])
        --run;
    ++run; // the first number of the run before the highest
    if (m_moves - run < 2)
        return;
    int32_t other = 0, others = 0;
    for (int32_t m = 1; m < run; ++m)
        if (m_first[m] == m_first[m - 1] && !m_paired[m]) {
            other = m;
            ++others;
        }
    if (others > 1)
        return;
    const int32_t meant = others == 1 ? other : run;
    KifuFinding& finding = add(KifuFindingKind::HIGHEST_ALONE, m_moves, m_table[m_moves - 1]);
    finding.numberfacts().meant = meant;
    finding.numberfacts().runfirst = run;
    finding.numberfacts().runlast = m_moves - 1;
    if (others == 1)
        finding.numberfacts().othermissing = other;
    change(meant, m_table[m_moves - 1], m_moves);
    change(m_moves, PASS_POINT, m_moves);
    for (int32_t m = run; m <= m_moves; ++m)
        m_paired[m] = 1;
    m_paired[meant] = 1;
}

int32_t KifuChecker::nearness(int32_t move) const
{
    const int32_t p = m_table[move - 1];
    int32_t nearest = 2 * m_size, both = 0;
    for (int32_t other : {move - 1, move + 1}) {
        if (other < 1 || other > m_moves || m_table[other - 1] == PASS_POINT || p == PASS_POINT) {
            both += 2 * m_size;
            continue;
        }
        const int32_t q = m_table[other - 1];
        const int32_t d = std::abs(p / m_size - q / m_size) + std::abs(p % m_size - q % m_size);
        nearest = std::min(nearest, d);
        both += d;
    }
    // Then, of equal nearest, the nearer to both.
    return nearest * 8 * m_size + both;
}

// The numbers on several points and on none, except those a pairing explains.
void KifuChecker::checknumbers()
{
    for (int32_t m = 1; m <= m_moves; ++m) {
        if (m_paired[m])
            continue;
        const int32_t begin = m_first[m - 1], end = m_first[m];
        if (end - begin > 1) {
            add(KifuFindingKind::DUPLICATE_NUMBER, m, m_points[begin]).numberfacts().movepoints.assign(
                m_points.begin() + begin, m_points.begin() + end);
        } else if (end == begin) {
            int32_t last = m;
            while (last < m_moves && m_first[last + 1] == m_first[last] && !m_paired[last + 1])
                ++last;
            add(KifuFindingKind::NO_POINT, m, -1, last);
            m = last;
        }
    }
}

std::vector<RuleEvent> KifuChecker::replay(size_t limit, bool words, int32_t regionMove, size_t keep)
{
    return replayfrom(nullptr, limit, words, regionMove, keep);
}

std::vector<RuleEvent> KifuChecker::replayfrom(const TrialStart* trial, size_t limit, bool words, int32_t regionMove,
                                               size_t keep)
{
    // Hears the replay's rule breaks and keeps what the findings need.
    struct Findings : ReplayListener {
        KifuChecker& checker;
        size_t limit;
        bool words;
        int32_t regionMove;
        size_t keep;
        std::vector<RuleEvent> events;

        int32_t target = 0; // a trial's: see replaytrial
        size_t passed = 0;

        Findings(KifuChecker& c, size_t l, bool w, int32_t r, size_t k)
            : checker(c), limit(l), words(w), regionMove(r), keep(k)
        {
        }
        bool played(const GoBoard& board, int32_t /*move*/, int32_t point)
        {
            if (intoownatari(board, point))
                ++checker.m_selfAtari;
            return true;
        }
        bool occupied(const GoBoard& board, int32_t move, int32_t point)
        {
            // The stack says the stone here was taken: the replay takes its
            // group off, so that its other points don't repeat the finding.
            RuleEvent event = ruleevent(KifuFindingKind::OCCUPIED, move, point);
            event.other = board.move(point);
            if (move == regionMove)
                event.region = board.groupstones(point, 1024);
            // A stack out of order has its own finding.
            return checker.m_badStack[point] || found(std::move(event));
        }
        bool suicide(const GoBoard& board, int32_t move, int32_t point)
        {
            // The stone is not played: a stone without liberties would be taken at once.
            RuleEvent event = ruleevent(KifuFindingKind::SUICIDE, move, point);
            event.groupSize = 1;
            if (words || move == regionMove) {
                event.group.push_back(point);
                std::vector<int32_t> seen;
                const GoBoard::Colour colour = GoBoard::of(colourofmove(move, checker.m_whitefirst));
                board.foreachadjacent(point, [&](int32_t q) {
                    if (board.colour(q) != colour ||
                        std::find(seen.begin(), seen.end(), board.groupof(q)) != seen.end())
                        return;
                    seen.push_back(board.groupof(q));
                    event.groupSize += board.groupsize(q);
                    for (int32_t s : board.groupstones(q, 6))
                        if (event.group.size() < 6)
                            event.group.push_back(s);
                });
                event.region = event.group;
            }
            return found(std::move(event));
        }
        bool ko(const GoBoard& /*board*/, int32_t move, int32_t point)
        {
            RuleEvent event = ruleevent(KifuFindingKind::KO, move, point);
            event.other = move - 1;
            event.region.push_back(point);
            return found(std::move(event));
        }
        static RuleEvent ruleevent(KifuFindingKind rule, int32_t move, int32_t point)
        {
            RuleEvent event;
            event.rule = rule;
            event.move = move;
            event.point = point;
            return event;
        }
        bool found(RuleEvent&& event)
        {
            const bool failed = event.move <= target && checker.m_found + 1 > passed;
            if (events.size() < keep)
                events.push_back(std::move(event));
            return ++checker.m_found < limit && !failed;
        }
    };
    m_found = 0;
    if (limit == 0)
        return {};
    m_selfAtari = 0;
    Findings findings(*this, limit, words, regionMove, keep);
    if (trial == nullptr) {
        // A replay costs its moves and setting up the board.
        m_work += m_moves + int64_t{m_size} * m_size;
        m_replay = m_start;
    } else {
        m_replay = m_kept->before(trial->changed);
        const int32_t from = m_replay.moves();
        for (const RuleEvent& e : *trial->base) {
            if (e.move > from)
                break;
            if (findings.events.size() < keep)
                findings.events.push_back(e);
            ++m_found;
        }
        m_selfAtari = m_atariUpTo[from];
        findings.target = trial->target;
        findings.passed = trial->passed;
        // Restoring the board, and then only the moves replayed.
        m_work += int64_t{m_size} * m_size;
        if (m_found < limit)
            m_replay.runto(m_table, m_moves, findings);
        m_work += m_replay.moves() - from;
        return std::move(findings.events);
    }
    m_replay.runto(m_table, m_moves, findings);
    return std::move(findings.events);
}

std::vector<RuleEvent> KifuChecker::replaytrial(int32_t changed, const std::vector<RuleEvent>& base, size_t passed,
                                                size_t limit, size_t keep)
{
    const TrialStart trial{changed, &base, base[passed].move, passed};
    return replayfrom(&trial, limit, false, 0, keep);
}

// Every 8 moves, so that a trial replays at most 7 moves before its
// change; in a longer game, no more than MOST_KEPT positions, each a board.
void KifuChecker::keepreplay()
{
    constexpr int32_t MOST_KEPT = 64;
    struct OwnAtari : ReplayListener {
        std::vector<int32_t>& upTo;
        explicit OwnAtari(std::vector<int32_t>& u) : upTo(u) {}
        bool played(const GoBoard& board, int32_t move, int32_t point)
        {
            upTo[move] = intoownatari(board, point) ? 1 : 0;
            return true;
        }
    };
    const int32_t every = std::max(8, (m_moves + MOST_KEPT - 1) / MOST_KEPT);
    m_atariUpTo.assign(m_moves + 1, 0);
    m_kept = std::make_shared<const ReplayCheckpoints>(m_start, m_table, every, OwnAtari(m_atariUpTo));
    for (int32_t m = 1; m <= m_moves; ++m)
        m_atariUpTo[m] += m_atariUpTo[m - 1];
    m_keptTable = m_table;
    // The replay, and each board kept.
    m_work += m_moves + int64_t{m_size} * m_size * (m_moves / every + 1);
}

KifuRuleBreak KifuChecker::rulebreak(const RuleEvent& event) const
{
    KifuRuleBreak broken;
    broken.rule = event.rule;
    broken.move = event.move;
    broken.point = event.point;
    if (static_cast<size_t>(event.point) < m_diagram.locations.size())
        broken.location = m_diagram.locations[event.point];
    broken.other = event.other;
    return broken;
}

KifuFinding KifuChecker::rulefinding(const RuleEvent& event) const
{
    KifuFinding finding(event.rule);
    finding.move = finding.lastmove = event.move;
    finding.point = event.point;
    if (event.rule == KifuFindingKind::OCCUPIED) {
        finding.rulefacts().stone = event.other;
        auto note = std::find_if(m_unexplained.begin(), m_unexplained.end(),
                                 [&](const std::pair<int32_t, bool>& u) { return u.first == event.move; });
        finding.rulefacts().basis = note == m_unexplained.end() ? KifuBasis::NOT_SEARCHED
                                    : note->second              ? KifuBasis::NO_EARLIER_SLIP
                                                                : KifuBasis::MANY_SLIPS;
        markmended(finding, {{event.move, event.point}, {event.other, event.point}});
    } else if (event.rule == KifuFindingKind::SUICIDE) {
        finding.rulefacts().group = event.group;
        finding.rulefacts().groupsize = event.groupSize;
        markmended(finding, {{event.move, event.point}});
    } else {
        finding.rulefacts().taker = event.other;
        markmended(finding, {{event.move, event.point}});
    }
    return finding;
}

} // namespace kifucheck
