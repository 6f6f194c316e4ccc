// The search for the slip behind rule findings: small changes of the
// order of play, each replayed, ranked by what they clear.

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "kifu_checker.h"
#include "sgf_writer.h"

namespace kifucheck {

std::vector<Edit> KifuChecker::candidates(const RuleEvent& symptom) const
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
    // A number left out of the diagram.
    start = edits.size();
    for (int32_t m = 1; m <= first && !full(); ++m)
        if (m_table[m - 1] == NO_POINT)
            for (int32_t p = 0; p < m_size * m_size && !full(); ++p)
                if (!handicap[p])
                    edits.push_back({KifuFindingKind::NO_POINT, m, p});
    // Two numbers in a row, each on the other's point.
    start = edits.size();
    for (int32_t k = first - 1; k >= 1 && !full(); --k)
        if (m_table[k - 1] != NO_POINT && m_table[k] != NO_POINT && m_table[k - 1] != m_table[k])
            edits.push_back({KifuFindingKind::SWAPPED, k, 0});
    // A number on a point next to its own. The move of the finding itself
    // comes last: moving it away clears any finding of its own, which says
    // little.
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

int32_t KifuChecker::distance(const Edit& edit, const std::vector<int32_t>& region) const
{
    // Moving a stack's number off the stack is about the finding itself.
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

void KifuChecker::apply(const Edit& edit)
{
    if (edit.kind == KifuFindingKind::SWAPPED)
        std::swap(m_table[edit.move - 1], m_table[edit.move]);
    else
        m_table[edit.move - 1] = edit.point;
}

// Looks, finding by finding, for one small change of the order of play
// that clears the first rule finding and adds none before it: that change
// names the slip, and the findings it clears are not reported on their own.
void KifuChecker::explain()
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
        // A change that many others match explains nothing. Many empty
        // points may take a stack's wrong number, though, and if they clear
        // later findings too, they still say that the number is wrong.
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
KifuFinding KifuChecker::explanation(const Edit& edit, const std::vector<Edit>& others, const RuleEvent& target)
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
                       ", and the record plays it here; played there instead";
        break;
    }
    return finding;
}

} // namespace kifucheck
