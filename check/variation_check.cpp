/*
 * Checks each variation against the game it branches from. Variations are taken in order of first
 * move, so one replay of the game only moves forward. The typed B and W are compared with the
 * board at the branch, and the move numbers typed on the grid and in notes are gathered and
 * checked for gaps and doubles. The variation's moves are then played on a copy, and
 * VariationRules turns their rule breaks into findings. Findings come out in that order, unsorted.
 */
#include "variation_check.h"

#include <algorithm>
#include <numeric>

#include "game_replay.h"
#include "grid_numbers.h"
#include "kifu_variation.h"

namespace kifucheck {

namespace {

KifuFinding variationfinding(KifuFindingKind kind, int32_t variation, const KifuFigure& f, int32_t move,
                             int32_t point, KifuLocation at)
{
    KifuFinding finding(kind);
    finding.move = finding.lastmove = move;
    finding.point = point;
    finding.location = at;
    finding.figurefacts().variation = variation;
    finding.figurefacts().firstmove = f.firstmove;
    finding.figurefacts().lastmove = f.lastmove;
    // The number as printed on the figure: move 103 in a figure of offset 100 prints as 3.
    finding.figurefacts().printed = move - f.offset;
    return finding;
}

// Where each of the variation's moves was typed, by move from its first:
// the points of its entries in point order, then its notes'.
struct Typed {
    std::vector<std::vector<int32_t>> points;
    std::vector<KifuLocation> first;
};

Typed typedmoves(const KifuFigure& f)
{
    // The max keeps a last move before the first from wrapping to a huge size.
    const size_t moves = static_cast<size_t>(std::max(f.lastmove - f.firstmove + 1, 0));
    Typed typed{std::vector<std::vector<int32_t>>(moves), std::vector<KifuLocation>(moves)};
    const auto see = [&](int32_t printed, int32_t point, KifuLocation at) {
        // Printed 3 with offset 100 and first move 101 gives index 2; numbers outside the
        // variation are dropped.
        const int32_t i = printed + f.offset - f.firstmove;
        if (i < 0 || static_cast<size_t>(i) >= moves)
            return;
        // The grid is read before the notes, so a number both drawn and written is placed at the
        // grid.
        if (typed.first[i].line == 0)
            typed.first[i] = at;
        // Notes pass -1 and add no point, and a point seen again is not added, so only distinct
        // points count as typed twice.
        if (point >= 0 && std::find(typed.points[i].begin(), typed.points[i].end(), point) == typed.points[i].end())
            typed.points[i].push_back(point);
    };
    foreachgridnumber(f.cells, f.stacks, [&](int32_t p, int32_t point) { see(p, point, f.locations[point]); });
    for (const KifuNote& note : f.notes)
        for (size_t i = 0; i < note.moves.size(); ++i)
            see(note.moves[i], -1, note.movelocations[i]);
    return typed;
}

// B and W against the stones standing when the variation branches.
void checkstones(const KifuFigure& f, int32_t variation, const GoBoard& board, std::vector<KifuFinding>& findings)
{
    for (int32_t p = 0; p < static_cast<int32_t>(f.stones.size()); ++p) {
        const char stone = f.stones[p];
        if (stone != KIFU_BLACK_STONE && stone != KIFU_WHITE_STONE)
            continue;
        const GoBoard::Colour colour = stone == KIFU_BLACK_STONE ? GoBoard::BLACK : GoBoard::WHITE;
        if (board.colour(p) == colour)
            continue;
        KifuFinding finding =
            variationfinding(KifuFindingKind::VARIATION_STONE, variation, f, f.firstmove, p, f.locations[p]);
        finding.figurefacts().typedletter = stone;
        finding.figurefacts().stone = board.colour(p) == GoBoard::EMPTY ? -1 : board.move(p);
        findings.push_back(finding);
    }
}

// The numbers missing, a run a finding at the @variation line, and those typed on two points or more.
void checknumbers(const KifuFigure& f, int32_t variation, const Typed& typed, std::vector<KifuFinding>& findings)
{
    const int32_t moves = static_cast<int32_t>(typed.points.size());
    for (int32_t i = 0; i < moves; ++i) {
        if (typed.first[i].line == 0) {
            // A run of untyped numbers makes one finding: if indices 4 to 6 are missing, it spans
            // firstmove+4 to firstmove+6, and i skips past the run.
            int32_t last = i;
            while (last + 1 < moves && typed.first[last + 1].line == 0)
                ++last;
            KifuFinding finding = variationfinding(KifuFindingKind::VARIATION_MISSING, variation, f,
                                                   f.firstmove + i, -1, f.location);
            finding.lastmove = f.firstmove + last;
            findings.push_back(finding);
            i = last;
        } else if (typed.points[i].size() > 1) {
            KifuFinding finding = variationfinding(KifuFindingKind::VARIATION_TWICE, variation, f, f.firstmove + i,
                                                   typed.points[i][0], typed.first[i]);
            finding.figurefacts().points = typed.points[i];
            findings.push_back(finding);
        }
    }
}

// The rules, as the variation's moves meet them, each at its entry.
struct VariationRules : ReplayListener {
    const KifuFigure* figure;
    int32_t variation;
    const Typed* typed;
    std::vector<KifuFinding>* findings;

    void broken(KifuFindingKind rule, int32_t move, int32_t point, int32_t other)
    {
        // The break is placed where its number was first typed.
        const int32_t i = move - figure->firstmove;
        KifuFinding finding = variationfinding(KifuFindingKind::VARIATION_RULE, variation, *figure, move, point,
                                               typed->first[static_cast<size_t>(i)]);
        finding.figurefacts().rule = rule;
        finding.figurefacts().stone = other;
        findings->push_back(finding);
    }
    bool occupied(const GoBoard& board, int32_t move, int32_t point)
    {
        broken(KifuFindingKind::OCCUPIED, move, point, board.move(point));
        return true;
    }
    bool ko(const GoBoard&, int32_t move, int32_t point)
    {
        // Ko names the previous move as the other stone; suicide names none, 0.
        broken(KifuFindingKind::KO, move, point, move - 1);
        return true;
    }
    bool suicide(const GoBoard&, int32_t move, int32_t point)
    {
        broken(KifuFindingKind::SUICIDE, move, point, 0);
        return true;
    }
};

} // namespace

std::vector<KifuFinding> checkvariations(const KifuDiagram& d)
{
    std::vector<KifuFinding> findings;
    if (d.variations.empty())
        return findings;
    const size_t points = static_cast<size_t>(d.size) * d.size;
    // In the order of their branches, the game replayed once.
    std::vector<size_t> order(d.variations.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The sort is stable, so variations sharing a first move keep their file order; each is still
    // numbered by its place in the file, k + 1.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return d.variations[a].figure.firstmove < d.variations[b].figure.firstmove;
    });
    GameReplay game(d.game);
    for (size_t k : order) {
        const KifuVariation& v = d.variations[k];
        const KifuFigure& f = v.figure;
        // A figure is skipped if its grids don't cover the board, or if it branches before move 1
        // or later than just after the game's last move.
        if (f.cells.size() != points || f.stones.size() != points || f.locations.size() != points ||
            f.firstmove < 1 || f.firstmove > d.game.movecount() + 1)
            continue;
        const int32_t variation = static_cast<int32_t>(k + 1);
        game.runto(d.game.points, f.firstmove - 1);
        checkstones(f, variation, game.board(), findings);
        const Typed typed = typedmoves(f);
        checknumbers(f, variation, typed, findings);
        // A copy, so the variation's moves leave game at the branch for the next variation.
        GameReplay replay = game;
        VariationRules rules;
        rules.figure = &f;
        rules.variation = variation;
        rules.typed = &typed;
        rules.findings = &findings;
        // An untyped number is played as a pass, so the typed moves after it keep their place in
        // the count.
        for (int32_t move = f.firstmove; move <= f.lastmove; ++move)
            if (typed.first[static_cast<size_t>(move - f.firstmove)].line > 0)
                replay.step(variationpoint(v, move), rules);
            else
                replay.step(PASS_POINT, rules);
    }
    return findings;
}

} // namespace kifucheck
