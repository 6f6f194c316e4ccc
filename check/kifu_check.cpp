#include "kifu_check.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "diagram_game.h"
#include "figure_check.h"
#include "finding_words.h"
#include "kifu_checker.h"
#include "layout_check.h"
#include "range_retype.h"
#include "text_check.h"
#include "variation_check.h"

namespace {

// Numbers past their figure's range mended one after another, at most.
constexpr int MOST_RETYPED = 4;

bool iskind(const KifuFinding& f, KifuFindingKind kind) { return f.kind == kind; }

// Whether a finding of the layout shifts every point after it: until it
// is mended, the other findings may all be its consequences.
bool shifts(const KifuFinding& f)
{
    return f.kind == KifuFindingKind::LINE_LENGTH || f.kind == KifuFindingKind::TRAILING ||
           f.kind == KifuFindingKind::NOTES;
}

// The findings of the game: the replay's, and over figures what the
// figures alone show; retypes numbers past their figure's range first.
// shifted: the layout shifts points, so the search's changes are guesses.
std::vector<KifuFinding> checkgame(const KifuDiagram& diagram, int retypes, bool shifted)
{
    KifuDiagram mended;
    KifuFinding retyped;
    if (retypes > 0 && kifucheck::retypepastrange(diagram, mended, retyped)) {
        std::vector<KifuFinding> rest = checkgame(mended, retypes - 1, shifted);
        rest.push_back(std::move(retyped));
        return rest;
    }
    std::vector<KifuFinding> figures = kifucheck::checkfigures(diagram);
    const size_t wrongStones = static_cast<size_t>(std::count_if(figures.begin(), figures.end(), [](const KifuFinding& f) {
        return iskind(f, KifuFindingKind::NO_STONE) || iskind(f, KifuFindingKind::STONE_COLOUR) ||
               iskind(f, KifuFindingKind::STONE_LEFT_OUT);
    }));
    kifucheck::KifuChecker checker(diagram, wrongStones);
    std::vector<KifuFinding> others = checker.run();
    // Every finding on a point is placed where the point's entry was typed.
    for (KifuFinding& finding : others)
        if (finding.point >= 0 && static_cast<size_t>(finding.point) < diagram.locations.size())
            finding.location = diagram.locations[finding.point];
    if (shifted)
        for (KifuFinding& finding : others)
            if (groupof(finding.kind) == KifuFindingGroup::GUESSES)
                finding.guessfacts().certain = false;
    // Over figures, where the move was typed; and what the figures alone
    // show, with the handicap stones that the replay found left out, or in
    // the game as the slips found mend it, unless the mended game fits the
    // stones that the figures type worse than the game as typed.
    kifucheck::placefindings(diagram, others);
    auto handicap = std::find_if(others.begin(), others.end(),
                                 [](const KifuFinding& f) { return iskind(f, KifuFindingKind::HANDICAP_LEFT_OUT); });
    if (handicap != others.end() && diagram.extended) {
        KifuDiagram withStones = diagram;
        withStones.handicaps = handicap->guessfacts().starpoints;
        buildgame(withStones);
        figures = kifucheck::checkfigures(withStones);
    } else if (!figures.empty() && checker.mendedorder() != diagram.game.points) {
        KifuGame game = diagram.game;
        game.points = checker.mendedorder();
        std::vector<KifuFinding> inMended = kifucheck::checkfigures(diagram, game);
        if (inMended.size() <= figures.size())
            figures = std::move(inMended);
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
    others.insert(others.end(), std::make_move_iterator(figures.begin()), std::make_move_iterator(figures.end()));
    return others;
}

} // namespace

namespace {


// In the order of the file, by the place of each finding's first line, as
// a compiler reports, the lines about no single place (moves on no point)
// first, by move; but where the layout shifts points, its lines before all.
void sortbyplace(const KifuDiagram& diagram, std::vector<KifuFinding>& findings)
{
    const bool shifted = std::any_of(findings.begin(), findings.end(), shifts);
    std::vector<std::pair<KifuLocation, size_t>> order;
    order.reserve(findings.size());
    for (size_t i = 0; i < findings.size(); ++i)
        order.emplace_back(findingplace(diagram, findings[i]), i);
    auto key = [&](const std::pair<KifuLocation, size_t>& placed) {
        const KifuFinding& f = findings[placed.second];
        const int rank = shifted && groupof(f.kind) == KifuFindingGroup::LAYOUT ? 0 : placed.first.line > 0 ? 2 : 1;
        return std::make_tuple(rank, placed.first.line, rank != 1 ? placed.first.column : f.move);
    };
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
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
    std::vector<KifuFinding> findings = kifucheck::checktext(diagram);
    std::vector<KifuFinding> layout = kifucheck::checklayout(diagram);
    const bool shifted = std::any_of(layout.begin(), layout.end(), shifts);
    findings.insert(findings.end(), std::make_move_iterator(layout.begin()), std::make_move_iterator(layout.end()));
    std::vector<KifuFinding> others = checkgame(diagram, MOST_RETYPED, shifted);
    findings.insert(findings.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
    std::vector<KifuFinding> variations = kifucheck::checkvariations(diagram);
    findings.insert(findings.end(), std::make_move_iterator(variations.begin()),
                    std::make_move_iterator(variations.end()));
    sortbyplace(diagram, findings);
    return findings;
}

size_t countfindings(const KifuDiagram& diagram)
{
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE ||
        diagram.cells.size() != static_cast<size_t>(diagram.size) * diagram.size || diagram.movecount < 0)
        return 0;
    return kifucheck::checklayout(diagram).size() + kifucheck::KifuChecker(diagram).countfindings() +
           kifucheck::checkfigures(diagram).size() + kifucheck::checkvariations(diagram).size();
}

std::vector<KifuFinding> checkunreadablekifu(const std::string& bytes, int32_t& size)
{
    return kifucheck::checklayoutleniently(bytes, size);
}
