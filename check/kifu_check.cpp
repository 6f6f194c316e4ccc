#include "kifu_check.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "figure_check.h"
#include "finding_words.h"
#include "kifu_checker.h"
#include "layout_check.h"

namespace {

// In the order of the file, by the place of each finding's first line, as
// a compiler reports; the lines about no single place first, by move.
void sortbyplace(const KifuDiagram& diagram, std::vector<KifuFinding>& findings)
{
    std::vector<std::pair<KifuLocation, size_t>> order;
    order.reserve(findings.size());
    for (size_t i = 0; i < findings.size(); ++i)
        order.emplace_back(findingplace(diagram, findings[i]), i);
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        const KifuFinding &x = findings[a.second], &y = findings[b.second];
        return std::make_tuple(a.first.line, a.first.line > 0 ? a.first.column : x.move) <
               std::make_tuple(b.first.line, b.first.line > 0 ? b.first.column : y.move);
    });
    std::vector<KifuFinding> sorted;
    sorted.reserve(findings.size());
    for (const auto& placed : order)
        sorted.push_back(std::move(findings[placed.second]));
    findings = std::move(sorted);
}

} // namespace

std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram)
{
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE ||
        diagram.cells.size() != static_cast<size_t>(diagram.size) * diagram.size || diagram.movecount < 0)
        return {};
    std::vector<KifuFinding> findings = kifucheck::checklayout(diagram);
    kifucheck::KifuChecker checker(diagram);
    std::vector<KifuFinding> others = checker.run();
    // Every finding on a point is placed where the point's entry was typed.
    for (KifuFinding& finding : others)
        if (finding.point >= 0 && static_cast<size_t>(finding.point) < diagram.locations.size())
            finding.location = diagram.locations[finding.point];
    // Over figures, where the move was typed; and what the figures alone
    // show, in the game as the slips found mend it.
    kifucheck::placefindings(diagram, others);
    std::vector<KifuFinding> figures = kifucheck::checkfigures(diagram, checker.mendedorder());
    others.insert(others.end(), std::make_move_iterator(figures.begin()), std::make_move_iterator(figures.end()));
    findings.insert(findings.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    sortbyplace(diagram, findings);
    return findings;
}

std::vector<KifuFinding> checkunreadablekifu(const std::string& bytes, int32_t& size)
{
    return kifucheck::checklayoutleniently(bytes, size);
}
