#include "kifu_check.h"

#include <algorithm>
#include <iterator>

#include "diagram_game.h"
#include "figure_check.h"
#include "kifu_checker.h"
#include "layout_check.h"
#include "range_retype.h"

namespace {

// Numbers past their figure's range mended one after another, at most.
constexpr int MOST_RETYPED = 4;

bool iskind(const KifuFinding& f, KifuFindingKind kind) { return f.kind == kind; }

// The findings of the game, by move: the replay's, and over figures what
// the figures alone show; retypes numbers past their figure's range first.
std::vector<KifuFinding> checkgame(const KifuDiagram& diagram, int retypes)
{
    KifuDiagram mended;
    KifuFinding retyped;
    if (retypes > 0 && kifucheck::retypepastrange(diagram, mended, retyped)) {
        std::vector<KifuFinding> rest = checkgame(mended, retypes - 1);
        rest.push_back(std::move(retyped));
        kifucheck::sortbymove(rest);
        return rest;
    }
    std::vector<KifuFinding> figures = kifucheck::checkfigures(diagram);
    const size_t wrongStones = static_cast<size_t>(std::count_if(figures.begin(), figures.end(), [](const KifuFinding& f) {
        return iskind(f, KifuFindingKind::NO_STONE) || iskind(f, KifuFindingKind::STONE_COLOUR) ||
               iskind(f, KifuFindingKind::STONE_LEFT_OUT);
    }));
    std::vector<KifuFinding> others = kifucheck::KifuChecker(diagram, wrongStones).run();
    // Every finding on a point is placed where the point's entry was typed.
    for (KifuFinding& finding : others)
        if (finding.point >= 0 && static_cast<size_t>(finding.point) < diagram.locations.size())
            finding.location = diagram.locations[finding.point];
    // Over figures, where the move was typed; and what the figures alone
    // show, with the handicap stones that the replay found left out.
    kifucheck::placefindings(diagram, others);
    auto handicap = std::find_if(others.begin(), others.end(),
                                 [](const KifuFinding& f) { return iskind(f, KifuFindingKind::HANDICAP_LEFT_OUT); });
    if (handicap != others.end() && diagram.extended) {
        KifuDiagram withStones = diagram;
        withStones.handicaps = handicap->points;
        buildgame(withStones);
        figures = kifucheck::checkfigures(withStones);
    }
    // A note retargeted accounts for its moves that the note's number placed nowhere.
    figures.erase(std::remove_if(figures.begin(), figures.end(),
                                 [&](const KifuFinding& f) {
                                     return f.kind == KifuFindingKind::NOTE_TARGET &&
                                            std::any_of(others.begin(), others.end(), [&](const KifuFinding& o) {
                                                return iskind(o, KifuFindingKind::RETARGETED) && o.move == f.move;
                                            });
                                 }),
                  figures.end());
    if (!figures.empty()) {
        others.insert(others.end(), std::make_move_iterator(figures.begin()), std::make_move_iterator(figures.end()));
        kifucheck::sortbymove(others);
    }
    return others;
}

} // namespace

std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram)
{
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE ||
        diagram.cells.size() != static_cast<size_t>(diagram.size) * diagram.size || diagram.movecount < 0)
        return {};
    std::vector<KifuFinding> findings = kifucheck::checklayout(diagram);
    std::vector<KifuFinding> others = checkgame(diagram, MOST_RETYPED);
    findings.insert(findings.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    return findings;
}

std::vector<KifuFinding> checkunreadablekifu(const std::string& bytes, int32_t& size)
{
    return kifucheck::checklayoutleniently(bytes, size);
}
