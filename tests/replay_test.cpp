#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_replay.h"
#include "kifu_reader.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace {

constexpr int32_t PASS = PASS_POINT;

KifuGame gameof(int32_t size, std::vector<int32_t> setup, std::vector<int32_t> points)
{
    KifuGame game;
    game.size = size;
    game.setup = std::move(setup);
    game.points = std::move(points);
    return game;
}

// Writes down every event as "kind move@point", with what it is about.
struct Events : ReplayListener {
    std::string said;
    void replaced(const GoBoard&, int32_t point) { said += "replaced @" + std::to_string(point) + "; "; }
    bool capture(const GoBoard& board, int32_t move, int32_t point)
    {
        said += "capture " + std::to_string(move) + "@" + std::to_string(point) + " took";
        for (int32_t taken : board.captured())
            said += " " + std::to_string(taken);
        said += "; ";
        return true;
    }
    bool occupied(const GoBoard& board, int32_t move, int32_t point)
    {
        said += "occupied " + std::to_string(move) + "@" + std::to_string(point) + " by " +
                std::to_string(board.move(point)) + "; ";
        return true;
    }
    bool ko(const GoBoard&, int32_t move, int32_t point)
    {
        said += "ko " + std::to_string(move) + "@" + std::to_string(point) + "; ";
        return true;
    }
    bool suicide(const GoBoard&, int32_t move, int32_t point)
    {
        said += "suicide " + std::to_string(move) + "@" + std::to_string(point) + "; ";
        return true;
    }
};

// Each rule break and capture is told once, in the order of play, and the
// replay goes on as the check has it: the stone on an occupied point taken
// off, a retaken ko played, a suicide not played.
TEST(GameReplay, TellsEachEventInTheOrderOfPlay)
{
    const struct {
        const char* name;
        KifuGame game;
        std::string said;
        std::string board; // after the last move: . B W by point
        int32_t last;      // lastpoint()
    } cases[] = {
        {"a corner stone taken", gameof(3, {}, {1, 0, 3}), "capture 3@3 took 0; ", ".B.B.....", 3},
        // On 4x4: Black's 9 takes White's 8 at 5, White's 10 retakes at once.
        {"a ko retaken at once", gameof(4, {}, {1, 2, 4, 7, 9, 10, PASS, 5, 6, 5}),
         "capture 9@6 took 5; ko 10@5; capture 10@5 took 6; ", ".BW.BW.W.BW.....", 5},
        {"a suicide in the corner", gameof(3, {}, {1, 8, 3, 0}), "suicide 4@0; ", ".B.B....W", -1},
        {"a move onto a stone", gameof(3, {}, {4, 4}), "occupied 2@4 by 1; ", "....W....", 4},
        {"a pass", gameof(3, {}, {4, PASS}), "", "....B....", -1},
        {"a handicap stone set twice", gameof(3, {0, 0}, {4}), "replaced @0; ", "B...W....", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;
        GameReplay replay(c.game, events);
        EXPECT_TRUE(replay.runto(c.game.points, c.game.movecount(), events));
        EXPECT_EQ(events.said, c.said);
        std::string board;
        for (int32_t p = 0; p < c.game.size * c.game.size; ++p)
            board += ".BW"[replay.board().colour(p)];
        EXPECT_EQ(board, c.board);
        EXPECT_EQ(replay.lastpoint(), c.last);
        EXPECT_EQ(replay.moves(), c.game.movecount());
    }
}

// A listener that says stop stops the replay once that move is stepped.
TEST(GameReplay, StopsWhereTheListenerSays)
{
    struct FirstBreak : ReplayListener {
        bool occupied(const GoBoard&, int32_t, int32_t) { return false; }
    } first;
    const KifuGame game = gameof(3, {}, {4, 4, 0, 0, 8});
    GameReplay replay(game);
    EXPECT_FALSE(replay.runto(game.points, game.movecount(), first));
    EXPECT_EQ(replay.moves(), 2);
    EXPECT_EQ(replay.board().colour(4), GoBoard::WHITE);
    EXPECT_FALSE(replay.runto(game.points, game.movecount(), first));
    EXPECT_EQ(replay.moves(), 4);
    EXPECT_TRUE(replay.runto(game.points, game.movecount(), first));
    EXPECT_EQ(replay.moves(), 5);
}

// A change replayed from the position kept before it gives the position
// that the replay from the start gives, after every move of a real game
// with handicap stones.
TEST(GameReplay, AChangeReplayedFromAKeptPositionIsTheReplayFromTheStart)
{
    for (const char* name : {"gnugo-19-h4-s1.kifu", "gnugo-13-h0-c6.kifu"}) {
        SCOPED_TRACE(name);
        KifuDiagram diagram;
        {
            LogCapture quiet;
            const std::string text = readfile(std::string(TEST_DATA_DIR) + "/games/" + name);
            FILE* stream = bytestream(text);
            ASSERT_TRUE(readkifu(stream, diagram));
            fclose(stream);
        }
        const KifuGame& game = diagram.game;
        for (int32_t every : {1, 7, 16}) {
            const ReplayCheckpoints kept(game, game.points, every);
            GameReplay reused = kept.before(1);
            for (int32_t move = 1; move <= game.movecount(); move += 5) {
                std::vector<int32_t> changed = game.points;
                // The move played where the one before it stands: onto a stone.
                changed[move - 1] = move > 1 ? changed[move - 2] : PASS;
                GameReplay fromStart(game);
                fromStart.runto(changed, game.movecount());
                reused = kept.before(move);
                ASSERT_LT(reused.moves(), move);
                reused.runto(changed, game.movecount());
                for (int32_t p = 0; p < game.size * game.size; ++p) {
                    ASSERT_EQ(reused.board().colour(p), fromStart.board().colour(p)) << "move " << move;
                    if (fromStart.board().colour(p) != GoBoard::EMPTY) {
                        ASSERT_EQ(reused.board().move(p), fromStart.board().move(p)) << "move " << move;
                    }
                }
                EXPECT_EQ(reused.lastpoint(), fromStart.lastpoint());
            }
        }
    }
}

// Kept from a position with a listener, as the slip search keeps its
// replay: the listener hears every move of the game once, in order, a
// rule broken as the replay from the start hears it, and each kept
// position is that replay's after as many moves.
TEST(GameReplay, CheckpointsKeptWithAListenerTellEveryMoveOnce)
{
    // 1 and 3 on one point: move 3 runs into the stone of move 1.
    KifuGame game;
    game.size = 3;
    game.points = {0, 4, 0, 8, 1, 2, 5};
    struct Heard : ReplayListener {
        std::vector<int32_t> moves, onstone;
        bool played(const GoBoard&, int32_t move, int32_t) { return moves.push_back(move), true; }
        bool occupied(const GoBoard&, int32_t move, int32_t)
        {
            moves.push_back(move);
            onstone.push_back(move);
            return true;
        }
    };
    for (int32_t every : {1, 2, 3, 10}) {
        SCOPED_TRACE(every);
        Heard heard;
        const ReplayCheckpoints kept(GameReplay(game), game.points, every, heard);
        EXPECT_EQ(heard.moves, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(heard.onstone, std::vector<int32_t>{3});
        for (int32_t move = 1; move <= game.movecount(); ++move) {
            const GameReplay& at = kept.before(move);
            ASSERT_LT(at.moves(), move);
            GameReplay fromStart(game);
            fromStart.runto(game.points, at.moves());
            for (int32_t p = 0; p < 9; ++p)
                EXPECT_EQ(at.board().colour(p), fromStart.board().colour(p)) << "move " << move;
        }
    }
}

// The points next to a point, on the board and in one order: above, left,
// right, below.
TEST(GameReplay, NeighboursOfCornersEdgesAndTheMiddle)
{
    const struct {
        int32_t size, point;
        std::vector<int32_t> adjacent;
    } cases[] = {
        {3, 0, {1, 3}}, {3, 2, {1, 5}}, {3, 4, {1, 3, 5, 7}}, {3, 7, {4, 6, 8}}, {3, 8, {5, 7}}, {1, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> computed, tabled;
        foreachadjacent(c.size, c.point, [&](int32_t q) { computed.push_back(q); });
        GoBoard(c.size).foreachadjacent(c.point, [&](int32_t q) { tabled.push_back(q); });
        EXPECT_EQ(computed, c.adjacent) << c.size << " " << c.point;
        EXPECT_EQ(tabled, c.adjacent) << c.size << " " << c.point;
    }
}

} // namespace
