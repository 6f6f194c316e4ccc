/*
 * Repairs a draft kifu by trying other readings of doubtful points and keeping the ones that leave
 * fewer replay findings. draftfindings scores the draft by rendering it to text, reading it and
 * counting the check's findings. judgedraft ranks the doubtful points, then in each round tries
 * every eligible option of each ranked point, keeps the single best change, and repeats. setentry
 * keeps the draft's entries in step with each point's chosen option.
 */
#include "replay_judge.h"

#include <algorithm>
#include <limits>

#include "kifu_check.h"
#include "kifu_log.h"
#include "kifu_reader.h"

namespace kifuread {

namespace {

// A doubt worth a trial: a runner-up within reach of the reading kept.
constexpr double TRIAL_SHARE = 0.05;
// MOST_TRIALS caps how many ranked points each round tries; MOST_CHANGES caps how many distinct
// points may end up changed.
constexpr size_t MOST_TRIALS = 60;
constexpr size_t MOST_CHANGES = 12;

// Must follow every change of point.chosen; otherwise the draft scores a reading the points no
// longer hold.
void setentry(Draft& draft, const PointOptions& point)
{
    draft.figures[point.figure].entries[point.point] = point.options[point.chosen].entry;
}

} // namespace

size_t draftfindings(const Draft& draft)
{
    const std::string text = drafttext(draft);
    KifuDiagram diagram;
    // The draft's own errors are counted, not logged.
    KifuLogSink* sink = setkifulogsink(nullptr);
    const bool read = readkifu(text.data(), text.size(), diagram);
    setkifulogsink(sink);
    // A refused draft gets a huge count, so any change that makes it readable counts as fewer
    // findings.
    if (!read)
        return std::numeric_limits<size_t>::max() / 2;
    return countfindings(diagram);
}

std::vector<size_t> judgedraft(Draft& draft, std::vector<PointOptions>& points, size_t& findings)
{
    std::vector<size_t> changed;
    findings = draftfindings(draft);
    // The doubtful points first: those whose runner-up comes nearest.
    std::vector<size_t> order;
    // Example: likelihoods 0.8 and 0.05 give 0.05 >= 0.04, so the point is tried; 0.03 would not
    // be.
    for (size_t k = 0; k < points.size(); ++k)
        if (points[k].options.size() > 1 &&
            points[k].options[1].likelihood >= TRIAL_SHARE * points[k].options[0].likelihood)
            order.push_back(k);
    // The 1e-9 floor keeps a zero top likelihood from dividing by zero.
    auto closeness = [&](size_t k) { return points[k].options[1].likelihood / std::max(1e-9, points[k].options[0].likelihood); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return closeness(a) > closeness(b); });
    if (order.size() > MOST_TRIALS)
        order.resize(MOST_TRIALS);
    // Each round must lower findings strictly, so the loop ends even when the same point changes
    // again.
    while (findings > 0 && changed.size() < MOST_CHANGES) {
        size_t bestPoint = points.size(), bestOption = 0, bestFindings = findings;
        double bestLikelihood = 0;
        for (size_t k : order) {
            PointOptions& point = points[k];
            const size_t kept = point.chosen;
            for (size_t option = 0; option < point.options.size(); ++option) {
                if (option == kept || point.options[option].likelihood < TRIAL_SHARE * point.options[0].likelihood)
                    continue;
                point.chosen = option;
                setentry(draft, point);
                const size_t left = draftfindings(draft);
                const double likelihood = point.options[option].likelihood;
                // Equal findings win only over an earlier candidate, and only with a likelier
                // option.
                if (left < bestFindings || (left == bestFindings && bestPoint < points.size() && likelihood > bestLikelihood)) {
                    bestFindings = left;
                    bestPoint = k;
                    bestOption = option;
                    bestLikelihood = likelihood;
                }
            }
            // The point's own reading is restored before the next point is tried, so trials never
            // stack.
            point.chosen = kept;
            setentry(draft, point);
        }
        if (bestPoint == points.size() || bestFindings >= findings)
            break;
        points[bestPoint].chosen = bestOption;
        setentry(draft, points[bestPoint]);
        findings = bestFindings;
        if (std::find(changed.begin(), changed.end(), bestPoint) == changed.end())
            changed.push_back(bestPoint);
    }
    // Fewer faults are no proof: only a game that replays cleanly shows
    // that the runner-ups were what the page prints.
    if (findings > 0 && !changed.empty()) {
        // Sets every point back to its first option, not only the changed ones, then rescores the
        // draft.
        for (PointOptions& point : points) {
            point.chosen = 0;
            setentry(draft, point);
        }
        changed.clear();
        findings = draftfindings(draft);
    }
    return changed;
}

} // namespace kifuread
