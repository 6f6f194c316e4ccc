#ifndef GAME_REPLAY_H
#define GAME_REPLAY_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "go_board.h"
#include "kifu_game.h"

// The events of a replay, told before the replay goes on: a listener hides
// those it wants to hear with its own (the replay is a template on the
// listener, so the others cost nothing). Each returns whether to go on; a
// replay told to stop stops once that move is stepped.
struct ReplayListener {
    // A handicap stone set on a stone: that stone's group is taken off.
    void replaced(const GoBoard& /*board*/, int32_t /*point*/) {}
    // A move played by the rules; the board after it.
    bool played(const GoBoard& /*board*/, int32_t /*move*/, int32_t /*point*/) { return true; }
    // A move that took stones, board.captured(); the board after it.
    bool capture(const GoBoard& /*board*/, int32_t /*move*/, int32_t /*point*/) { return true; }
    // A move onto a stone still standing, the board before: the stone's
    // group is taken off and the move played, as the record's stack says.
    bool occupied(const GoBoard& /*board*/, int32_t /*move*/, int32_t /*point*/) { return true; }
    // A ko retaken at once, the board before: it is played all the same.
    bool ko(const GoBoard& /*board*/, int32_t /*move*/, int32_t /*point*/) { return true; }
    // A move that would leave its own stones without a liberty, the board
    // before: it is not played, as if it passed.
    bool suicide(const GoBoard& /*board*/, int32_t /*move*/, int32_t /*point*/) { return true; }
};

// The game's order of play replayed by the rules, one move at a time, the
// colours as the record gives them: how the check, the figures' standing
// stones and the position after some moves all see the game.
//
// A replay is a value: a copy keeps the position after its moves, and can
// be stepped on with other points, to try one change from there without
// replaying the moves before it (ReplayCheckpoints). Assigning a kept
// replay to one in use reuses its storage: a search that tries many
// changes restores into one replay.
class GameReplay {
public:
    // The board before move 1, the game's handicap stones and the others
    // standing before move 1 on it.
    explicit GameReplay(const KifuGame& game) : GameReplay(game, silent()) {}
    template <typename Listener>
    GameReplay(const KifuGame& game, Listener&& listener) : m_board(game.size), m_whitefirst(game.whitefirst())
    {
        const int32_t points = game.size * game.size;
        const auto place = [&](const std::vector<int32_t>& stones, GoBoard::Colour colour) {
            for (int32_t point : stones) {
                if (point < 0 || point >= points)
                    continue;
                if (m_board.colour(point) != GoBoard::EMPTY)
                    listener.replaced(m_board, point);
                m_board.setup(point, colour, 0);
            }
        };
        place(game.setup, GoBoard::BLACK);
        place(game.addedblack, GoBoard::BLACK);
        place(game.addedwhite, GoBoard::WHITE);
    }

    const GoBoard& board() const { return m_board; }
    // The moves stepped, passes included.
    int32_t moves() const { return m_moves; }
    // Where the last move stepped stands; -1 for a pass, a move not played
    // or none.
    int32_t lastpoint() const { return m_lastPoint; }

    // Steps move moves() + 1 on point; PASS_POINT (or any point off the
    // board) passes. False when the listener said to stop.
    template <typename Listener>
    bool step(int32_t point, Listener&& listener)
    {
        const int32_t move = ++m_moves;
        m_lastPoint = -1;
        if (static_cast<uint32_t>(point) >= static_cast<uint32_t>(m_board.size() * m_board.size())) {
            m_board.pass();
            return true;
        }
        const GoBoard::Colour colour = GoBoard::of(colourofmove(move, m_whitefirst));
        bool goon = true;
        switch (m_board.play(point, colour, move)) {
        case GoBoard::Play::OK:
            goon = listener.played(m_board, move, point);
            break;
        case GoBoard::Play::OCCUPIED:
            goon = listener.occupied(m_board, move, point);
            m_board.removegroup(point);
            m_board.force(point, colour, move);
            break;
        case GoBoard::Play::KO:
            goon = listener.ko(m_board, move, point);
            m_board.force(point, colour, move);
            break;
        case GoBoard::Play::SUICIDE:
            goon = listener.suicide(m_board, move, point);
            m_board.pass();
            return goon;
        }
        m_lastPoint = point;
        if (!m_board.captured().empty())
            goon = listener.capture(m_board, move, point) && goon;
        return goon;
    }

    // Steps on to move last, move m on points[m - 1] (as KifuGame::points
    // holds them), or to the end of points. False when the listener said
    // to stop, at the move it said so.
    template <typename Listener>
    bool runto(const std::vector<int32_t>& points, int32_t last, Listener&& listener)
    {
        const int32_t end = last < static_cast<int32_t>(points.size()) ? last : static_cast<int32_t>(points.size());
        while (m_moves < end)
            if (!step(points[m_moves], listener))
                return false;
        return true;
    }
    void runto(const std::vector<int32_t>& points, int32_t last) { runto(points, last, silent()); }

private:
    static ReplayListener silent() { return ReplayListener(); }

    GoBoard m_board;
    bool m_whitefirst;
    int32_t m_moves = 0;
    int32_t m_lastPoint = -1;
};

// One replay of an order of play, kept every few moves: a change at move m
// is then replayed from the last position before m, not from the start,
// as a search that tries many small changes needs.
class ReplayCheckpoints {
public:
    ReplayCheckpoints(const KifuGame& game, const std::vector<int32_t>& points, int32_t every);
    // From start on, listener told of every move, as the replay kept tells it.
    template <typename Listener>
    ReplayCheckpoints(const GameReplay& start, const std::vector<int32_t>& points, int32_t every, Listener&& listener)
        : m_every(every < 1 ? 1 : every)
    {
        GameReplay replay = start;
        m_kept.push_back(replay);
        const int32_t moves = static_cast<int32_t>(points.size());
        while (replay.moves() + m_every < moves) {
            replay.runto(points, replay.moves() + m_every, listener);
            m_kept.push_back(replay);
        }
        replay.runto(points, moves, listener);
    }

    // The replay after the most moves kept that are fewer than move: step
    // it on from its moves() + 1.
    const GameReplay& before(int32_t move) const;

private:
    int32_t m_every;
    std::vector<GameReplay> m_kept; // after 0, every, 2 * every, ... moves
};

#endif
