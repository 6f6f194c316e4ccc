#include "game_replay.h"

#include <algorithm>

ReplayCheckpoints::ReplayCheckpoints(const KifuGame& game, const std::vector<int32_t>& points, int32_t every)
    : m_every(std::max(every, 1))
{
    GameReplay replay(game);
    m_kept.push_back(replay);
    const int32_t moves = static_cast<int32_t>(points.size());
    while (replay.moves() + m_every < moves) {
        replay.runto(points, replay.moves() + m_every);
        m_kept.push_back(replay);
    }
}

const GameReplay& ReplayCheckpoints::before(int32_t move) const
{
    const size_t k = move <= 1 ? 0 : static_cast<size_t>((move - 1) / m_every);
    return m_kept[std::min(k, m_kept.size() - 1)];
}
