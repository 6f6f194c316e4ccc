/*
 * Builds ReplayCheckpoints with no listener, and finds the kept replay from which a given move can
 * be replayed.
 */
#include "game_replay.h"

#include <algorithm>

ReplayCheckpoints::ReplayCheckpoints(const KifuGame& game, const std::vector<int32_t>& points, int32_t every)
    : ReplayCheckpoints(GameReplay(game), points, every, ReplayListener())
{
}

const GameReplay& ReplayCheckpoints::before(int32_t move) const
{
    // With every 10, move 11 gives k 1 (after 10 moves) and move 10 gives k 0.
    const size_t k = move <= 1 ? 0 : static_cast<size_t>((move - 1) / m_every);
    // Moves past the last checkpoint use the last kept replay; m_kept always holds the start, so
    // this index never underflows.
    return m_kept[std::min(k, m_kept.size() - 1)];
}
