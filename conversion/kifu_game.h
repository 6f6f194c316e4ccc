#ifndef KIFU_GAME_H
#define KIFU_GAME_H

#include <cstddef>
#include <cstdint>
#include <vector>


// The game that a diagram records, worked out once when the reading ends
// (buildgame, diagram_game.h): what the record, the check and the
// pictures read. The figures, their ranges and their numbering stay in
// KifuDiagram::figures, and where each move was typed is movetypedat's.

// Point of a move that stands on no point of the diagram: a pass. Above
// every point index of the largest board.
constexpr int32_t PASS_POINT = 4096;

// The colour of a stone, as the record writes it.
enum class KifuColour : char { BLACK = 'B', WHITE = 'W' };

// Without handicap Black plays the odd moves; with handicap White moves first.
inline KifuColour colourofmove(int32_t move, bool whitefirst)
{
    return (move % 2 == 1) != whitefirst ? KifuColour::BLACK : KifuColour::WHITE;
}

struct KifuGame {
    int32_t size = 0;
    // The handicap stones, black, standing before move 1, by point.
    std::vector<int32_t> setup;
    // The other stones standing before move 1, by point: of a game over
    // figures, those that figure 1 types B beside its H, and W.
    std::vector<int32_t> addedblack, addedwhite;
    // The order of play: entry m - 1 holds the point of move m, or
    // PASS_POINT. Where one number stands on several points, the last in
    // point order wins.
    std::vector<int32_t> points;

    int32_t movecount() const { return static_cast<int32_t>(points.size()); }
    bool whitefirst() const { return !setup.empty(); }
    KifuColour colour(int32_t move) const { return colourofmove(move, whitefirst()); }
    // The point of move, PASS_POINT for a pass or a move outside the game.
    int32_t pointof(int32_t move) const
    {
        return move >= 1 && move <= movecount() ? points[move - 1] : PASS_POINT;
    }
};

// The index of the figure of figures (anything with firstmove and
// lastmove) that plays move, or -1 when none does.
template <typename Figure>
int32_t figureplaying(const std::vector<Figure>& figures, int32_t move)
{
    for (size_t k = 0; k < figures.size(); ++k)
        if (move >= figures[k].firstmove && move <= figures[k].lastmove)
            return static_cast<int32_t>(k);
    return -1;
}

#endif
