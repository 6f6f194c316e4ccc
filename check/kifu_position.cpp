/*
 * Replays the diagram's game with GameReplay and copies the board after each requested number of
 * moves. One replay serves every count, advanced in turn by runto, so the counts are expected in
 * ascending order.
 */
#include "kifu_position.h"

#include <algorithm>

#include "game_replay.h"

namespace {

void snapshot(const GoBoard& board, int32_t n, KifuPosition& position)
{
    position.colour.resize(static_cast<size_t>(n) * n);
    position.move.resize(position.colour.size());
    for (int32_t p = 0; p < n * n; ++p) {
        position.colour[p] = board.colour(p);
        position.move[p] = board.colour(p) == GoBoard::EMPTY ? 0 : board.move(p);
    }
}

} // namespace

KifuPosition positionafter(const KifuDiagram& diagram, int32_t moves)
{
    std::vector<KifuPosition> positions = positionsafter(diagram, std::vector<int32_t>(1, moves));
    // A bad size yields no positions here, so a default position is returned.
    return positions.empty() ? KifuPosition() : std::move(positions.front());
}

std::vector<KifuPosition> positionsafter(const KifuDiagram& diagram, const std::vector<int32_t>& counts)
{
    std::vector<KifuPosition> positions;
    const int32_t n = diagram.size;
    // A size outside 1..KIFU_MAX_SIZE, or a cell grid of any other length, yields no positions.
    if (n < 1 || n > KIFU_MAX_SIZE || diagram.cells.size() != static_cast<size_t>(n) * n)
        return positions;
    const KifuGame& game = diagram.game;
    GameReplay replay(game);
    KifuPosition position;
    positions.reserve(counts.size());
    for (int32_t count : counts) {
        replay.runto(game.points, count);
        position.moves = replay.moves();
        position.lastPoint = replay.lastpoint();
        // snapshot overwrites every point, so reusing position across counts leaves nothing stale.
        snapshot(replay.board(), n, position);
        positions.push_back(position);
    }
    return positions;
}
