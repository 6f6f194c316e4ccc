#include "kifu_check.h"

#include <algorithm>
#include <iterator>

#include "figure_check.h"
#include "kifu_checker.h"
#include "layout_check.h"
#include "text_check.h"

std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram)
{
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE ||
        diagram.cells.size() != static_cast<size_t>(diagram.size) * diagram.size || diagram.movecount < 0)
        return {};
    // The text's findings first: a byte-order mark stands before everything.
    std::vector<KifuFinding> findings = kifucheck::checktext(diagram);
    std::vector<KifuFinding> layout = kifucheck::checklayout(diagram);
    findings.insert(findings.end(), std::make_move_iterator(layout.begin()), std::make_move_iterator(layout.end()));
    std::vector<KifuFinding> others = kifucheck::KifuChecker(diagram).run();
    // Every finding on a point is placed where the point's entry was typed.
    for (KifuFinding& finding : others)
        if (finding.point >= 0 && static_cast<size_t>(finding.point) < diagram.locations.size())
            finding.location = diagram.locations[finding.point];
    // Over figures, where the move was typed; and what the figures alone show.
    kifucheck::placefindings(diagram, others);
    std::vector<KifuFinding> figures = kifucheck::checkfigures(diagram);
    if (!figures.empty()) {
        others.insert(others.end(), std::make_move_iterator(figures.begin()), std::make_move_iterator(figures.end()));
        kifucheck::sortbymove(others);
    }
    findings.insert(findings.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return findings;
}

std::vector<KifuFinding> checkunreadablekifu(const std::string& bytes, int32_t& size)
{
    return kifucheck::checklayoutleniently(bytes, size);
}
