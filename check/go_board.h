#ifndef GO_BOARD_H
#define GO_BOARD_H

#include <cstdint>
#include <memory>
#include <vector>

#include "kifu_game.h"

// Calls use(q) for each point q next to point on a size x size board: the
// one above, to the left, to the right, below, those on the board only.
template <typename Use>
void foreachadjacent(int32_t size, int32_t point, Use&& use)
{
    const int32_t row = point / size, column = point % size;
    if (row > 0)
        use(point - size);
    if (column > 0)
        use(point - 1);
    if (column < size - 1)
        use(point + 1);
    if (row < size - 1)
        use(point + size);
}

// A Go board that plays by the rules: captures, no suicide, simple ko.
// Groups keep their stones in a circular list and a count of pseudo-
// liberties (empty neighbours counted once per adjacent stone), which is
// zero exactly when the group has no liberty, so a move costs time in
// proportion to the stones it touches, never to the board. A copy is a
// position to go on from.
class GoBoard {
public:
    enum Colour : int8_t { EMPTY = 0, BLACK = 1, WHITE = 2 };
    enum class Play { OK, OCCUPIED, SUICIDE, KO };

    explicit GoBoard(int32_t size);

    static Colour of(KifuColour colour) { return colour == KifuColour::BLACK ? BLACK : WHITE; }

    int32_t size() const { return m_size; }
    Colour colour(int32_t point) const { return static_cast<Colour>(m_colour[point]); }
    // Move number of the stone on point, or of the last one there if it is
    // empty; 0 for a handicap stone.
    int32_t move(int32_t point) const { return m_move[point]; }
    // Identifies the group of the stone on point while the board is unchanged.
    int32_t groupof(int32_t point) const { return m_head[point]; }
    int32_t groupsize(int32_t point) const { return m_stones[m_head[point]]; }
    // Empty neighbours of the group's stones, each counted once per stone:
    // 0 exactly when the group has no liberty, 1 only when it has one.
    int32_t pseudoliberties(int32_t point) const { return m_liberties[m_head[point]]; }
    // Up to limit stones of point's group, point first.
    std::vector<int32_t> groupstones(int32_t point, int32_t limit) const;
    // As foreachadjacent, from the board's own table.
    template <typename Use>
    void foreachadjacent(int32_t point, Use&& use) const
    {
        const int32_t* adjacent = neighbours(point);
        for (int k = 0; k < 4; ++k)
            if (adjacent[k] >= 0)
                use(adjacent[k]);
    }
    // Stones that the last successful play captured.
    const std::vector<int32_t>& captured() const { return m_captured; }

    // Puts a stone down without capturing anything (handicap stones).
    void setup(int32_t point, Colour colour, int32_t move);
    // Plays a move; anything but OK leaves the board as it was.
    Play play(int32_t point, Colour colour, int32_t move);
    // Plays even where play() refuses: a ko is retaken, a suicide removes
    // its own group. The point must be empty.
    void force(int32_t point, Colour colour, int32_t move);
    void pass() { m_ko = -1; }
    // Takes the whole group on point off the board.
    void removegroup(int32_t point);

private:
    bool issuicide(int32_t point, Colour colour) const;
    void place(int32_t point, Colour colour, int32_t move);
    void merge(int32_t a, int32_t b);
    void capturearound(int32_t point, Colour colour);
    const int32_t* neighbours(int32_t point) const { return m_adjacent + 4 * point; }

    int32_t m_size;
    std::vector<int8_t> m_colour;
    std::vector<int32_t> m_move;
    std::vector<int32_t> m_head; // representative of the stone's group
    std::vector<int32_t> m_next; // next stone of the group, circular
    std::vector<int32_t> m_stones; // by representative
    std::vector<int32_t> m_liberties; // pseudo-liberties, by representative
    // Four per point, -1 off the board: shared by the copies of a board,
    // which a replay keeps to restart from.
    std::shared_ptr<const std::vector<int32_t>> m_adjacency;
    const int32_t* m_adjacent;
    std::vector<int32_t> m_captured;
    int32_t m_ko = -1;
    Colour m_koColour = EMPTY;
};

#endif
