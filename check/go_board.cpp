/*
 * Implements a Go board in which each stone's group is a circular list threaded through m_next,
 * with m_head naming a representative that holds the group's stone count and pseudo-liberty count.
 * play refuses occupied, ko and suicide moves, then calls force. force places the stone, merges it
 * with friendly groups, captures opponent groups left at zero and removes its own group if that
 * has none, then sets the ko point. setup places a stone without capturing and clears ko.
 */
#include "go_board.h"

#include <cstddef>
#include <utility>

namespace {

GoBoard::Colour opponent(GoBoard::Colour colour) { return colour == GoBoard::BLACK ? GoBoard::WHITE : GoBoard::BLACK; }

} // namespace

GoBoard::GoBoard(int32_t size)
    : m_size(size), m_colour(size * size, EMPTY), m_move(size * size, 0), m_head(size * size, 0),
      m_next(size * size, 0), m_stones(size * size, 0), m_liberties(size * size, 0)
{
    // Built once per board; copies share it through m_adjacency, and m_adjacent points into its
    // data.
    auto adjacency = std::make_shared<std::vector<int32_t>>(4 * size * size, -1);
    // Four slots per point, in foreachadjacent's order, -1 after the last.
    for (int32_t p = 0; p < size * size; ++p) {
        // k counts the neighbours found, so unused slots stay -1; corner point 0 gets 1 and size,
        // then -1, -1.
        int k = 0;
        ::foreachadjacent(size, p, [&](int32_t q) { (*adjacency)[4 * p + k++] = q; });
    }
    m_adjacency = adjacency;
    m_adjacent = adjacency->data();
}

std::vector<int32_t> GoBoard::groupstones(int32_t point, int32_t limit) const
{
    std::vector<int32_t> stones;
    if (m_colour[point] == EMPTY)
        return stones;
    int32_t s = point;
    do {
        stones.push_back(s);
        s = m_next[s];
    } while (s != point && static_cast<int32_t>(stones.size()) < limit);
    return stones;
}

void GoBoard::setup(int32_t point, Colour colour, int32_t move)
{
    // An occupied point first loses its whole group, which appends those stones to m_captured.
    if (m_colour[point] != EMPTY)
        removegroup(point);
    place(point, colour, move);
    m_ko = -1;
}

GoBoard::Play GoBoard::play(int32_t point, Colour colour, int32_t move)
{
    if (m_colour[point] != EMPTY)
        return Play::OCCUPIED;
    if (point == m_ko && colour == m_koColour)
        return Play::KO;
    if (issuicide(point, colour))
        return Play::SUICIDE;
    force(point, colour, move);
    return Play::OK;
}

void GoBoard::force(int32_t point, Colour colour, int32_t move)
{
    place(point, colour, move);
    // place has already taken one pseudo-liberty from each adjacent group, so opponent groups now
    // at zero are removed here; their emptied points give the new group liberties back before the
    // check below.
    capturearound(point, colour);
    int32_t head = m_head[point];
    // Zero after captures means the move was suicide, which only force lets through.
    if (m_liberties[head] == 0) {
        removegroup(point);
        m_ko = -1;
        return;
    }
    // A single stone that took a single stone and has that point as its
    // only liberty may not be taken back at once.
    bool ko = m_captured.size() == 1 && m_stones[head] == 1 && m_liberties[head] == 1;
    m_ko = ko ? m_captured[0] : -1;
    // Only the opponent of the capturing player is barred from the ko point.
    m_koColour = opponent(colour);
}

void GoBoard::removegroup(int32_t point)
{
    if (m_colour[point] == EMPTY)
        return;
    size_t first = m_captured.size();
    int32_t s = point;
    // Every stone is emptied before liberties are returned, so stones of the removed group give
    // none to one another.
    do {
        m_captured.push_back(s);
        m_colour[s] = EMPTY;
        s = m_next[s];
    } while (s != point);
    // Each removed stone gives one pseudo-liberty per adjacent stone, so a group touching it twice
    // gains two.
    for (size_t i = first; i < m_captured.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            int32_t q = neighbours(m_captured[i])[k];
            if (q >= 0 && m_colour[q] != EMPTY)
                ++m_liberties[m_head[q]];
        }
}

bool GoBoard::issuicide(int32_t point, Colour colour) const
{
    const int32_t* adjacent = neighbours(point);
    // Any empty neighbour is a liberty, so the move cannot be suicide.
    for (int k = 0; k < 4; ++k)
        if (adjacent[k] >= 0 && m_colour[adjacent[k]] == EMPTY)
            return false;
    for (int k = 0; k < 4; ++k) {
        int32_t q = adjacent[k];
        if (q < 0)
            continue;
        int32_t group = m_head[q];
        // Pseudo-liberties of the group that the move itself fills.
        int32_t touching = 0;
        // touching counts the pseudo-liberties the move fills. An own group survives if more
        // remain; an opponent group with exactly these is captured, for example pseudo-liberties 1
        // and touching 1.
        for (int j = 0; j < 4; ++j)
            if (adjacent[j] >= 0 && m_head[adjacent[j]] == group)
                ++touching;
        if (m_colour[q] == colour ? m_liberties[group] > touching : m_liberties[group] == touching)
            return false;
    }
    return true;
}

void GoBoard::place(int32_t point, Colour colour, int32_t move)
{
    m_colour[point] = colour;
    m_move[point] = move;
    m_head[point] = point;
    m_next[point] = point;
    m_stones[point] = 1;
    m_liberties[point] = 0;
    const int32_t* adjacent = neighbours(point);
    for (int k = 0; k < 4; ++k) {
        int32_t q = adjacent[k];
        if (q < 0)
            continue;
        // The new stone counts its empty neighbours, and each occupied neighbour's group loses one
        // pseudo-liberty.
        if (m_colour[q] == EMPTY)
            ++m_liberties[point];
        else
            --m_liberties[m_head[q]];
    }
    for (int k = 0; k < 4; ++k) {
        int32_t q = adjacent[k];
        // m_head[point] is read again because an earlier merge may have changed it.
        if (q >= 0 && m_colour[q] == colour && m_head[q] != m_head[point])
            merge(m_head[point], m_head[q]);
    }
}

void GoBoard::merge(int32_t a, int32_t b)
{
    // The smaller group is relabelled, so a merge costs time in proportion to the smaller group.
    if (m_stones[a] < m_stones[b])
        std::swap(a, b);
    int32_t s = b;
    do {
        m_head[s] = a;
        s = m_next[s];
    } while (s != b);
    // Swapping one next pointer in each circle splices the two circles into one.
    std::swap(m_next[a], m_next[b]);
    m_stones[a] += m_stones[b];
    m_liberties[a] += m_liberties[b];
}

void GoBoard::capturearound(int32_t point, Colour colour)
{
    // Cleared for each move, so captured() holds only the stones this move removed.
    m_captured.clear();
    const int32_t* adjacent = neighbours(point);
    for (int k = 0; k < 4; ++k) {
        int32_t q = adjacent[k];
        if (q >= 0 && m_colour[q] == opponent(colour) && m_liberties[m_head[q]] == 0)
            removegroup(q);
    }
}
