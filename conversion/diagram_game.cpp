/*
 * Derives the playable game from a read diagram and maps a move back to where it was typed.
 * buildgame fills the setup stones, the added stones and one point per move. movetypedat reads
 * game.pointof, so it answers from the game as the last buildgame left it.
 */
#include "diagram_game.h"

#include <algorithm>

#include "grid_numbers.h"

void buildgame(KifuDiagram& diagram)
{
    KifuGame& game = diagram.game;
    // A negative movecount counts as no moves.
    const int32_t moves = std::max<int32_t>(diagram.movecount, 0);
    game.size = diagram.size;
    // A game whose figure 1 types no H has its B for handicap stones.
    const bool typedHandicap = !diagram.handicaps.empty();
    // With typed handicap stones, those are the setup and the standing black stones become added
    // ones; without them, the standing black stones are the setup.
    game.setup = typedHandicap ? diagram.handicaps : diagram.standingblack;
    game.addedblack.clear();
    if (typedHandicap)
        game.addedblack = diagram.standingblack;
    game.addedwhite = diagram.standingwhite;
    // Each move starts as a pass, so a move that no grid number places stays one. A number met
    // twice keeps its later point in point order.
    game.points.assign(static_cast<size_t>(moves), PASS_POINT);
    foreachgridnumber(diagram.cells, diagram.stacks, [&](int32_t move, int32_t point) {
        // The reader keeps every number within 1..movecount; never trust it blindly.
        if (move >= 1 && move <= moves)
            game.points[move - 1] = point;
    });
}

KifuLocation movetypedat(const KifuDiagram& diagram, int32_t move)
{
    const int32_t point = diagram.game.pointof(move);
    // Without placements the move's point gives its entry; a pass or a point past locations gives
    // the empty location.
    if (diagram.placements.empty())
        return point != PASS_POINT && static_cast<size_t>(point) < diagram.locations.size() ? diagram.locations[point]
                                                                                           : KifuLocation();
    // By move, then in the order typed.
    auto placement = std::lower_bound(diagram.placements.begin(), diagram.placements.end(), move,
                                      [](const KifuPlacement& p, int32_t m) { return p.move < m; });
    // lower_bound needs placements sorted by move. Among this move's placements the first whose
    // point matches wins, and a negative point counts as a pass.
    for (; placement != diagram.placements.end() && placement->move == move; ++placement)
        if ((placement->point < 0 ? PASS_POINT : placement->point) == point)
            return placement->location;
    return KifuLocation();
}
