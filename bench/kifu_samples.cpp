/*
 * Builds kifu texts of a known shape: three header lines, the board size, then size x size entries
 * written row by row, where "0" marks an empty point and "a/b" stacks later moves on one point.
 * Each generator fills a vector of entries and hands it to diagram to lay out.
 */
#include "kifu_samples.h"

#include <vector>

namespace {

const std::string HEADERS = "Black player\nWhite player\nBenchmark game\n";

// Point order of a board of n points: a stride coprime to n visits them all.
int scattered(int index, int points)
{
    // The stride grows by 2 until it does not divide points; for 361 points 7 already fits, so
    // index 0 maps to point 3, index 1 to 10 and index 51 to 360. The long long product keeps
    // index * stride from overflowing int.
    int stride = 7;
    while (points % stride == 0)
        stride += 2;
    return static_cast<int>((static_cast<long long>(index) * stride + 3) % points);
}

std::string diagram(int size, const std::vector<std::string>& entries)
{
    std::string text = HEADERS + std::to_string(size) + "\n";
    for (int p = 0; p < size * size; ++p) {
        text += entries[p];
        text += (p + 1) % size == 0 ? '\n' : ' ';
    }
    return text;
}

} // namespace

std::string gamekifu()
{
    const int size = 19, points = size * size;
    std::vector<std::string> entries(points, "0");
    for (int move = 1; move <= 290; ++move)
        entries[scattered(move - 1, points)] = std::to_string(move);
    // Moves 291 to 300 reuse scattered indexes 0 to 9, so they land on the points of moves 1 to
    // 10, giving entries such as "1/291".
    for (int move = 291; move <= 300; ++move)
        entries[scattered(move - 291, points)] += "/" + std::to_string(move);
    return diagram(size, entries);
}

std::string fullboardkifu(int size)
{
    const int points = size * size;
    std::vector<std::string> entries(points);
    for (int move = 1; move <= points; ++move)
        entries[scattered(move - 1, points)] = std::to_string(move);
    return diagram(size, entries);
}

std::string stackedkifu(int moves)
{
    const int size = 19, points = size * size;
    std::vector<std::string> entries(points);
    for (int move = 1; move <= moves; ++move) {
        // With 400 moves, move 362 wraps to point 0, whose entry becomes "1/362"; the first move
        // on a point gets no slash.
        std::string& entry = entries[(move - 1) % points];
        entry += (entry.empty() ? "" : "/") + std::to_string(move);
    }
    // Below 361 moves some points stay empty and are typed "0" so that every point has an entry.
    for (std::string& entry : entries)
        if (entry.empty())
            entry = "0";
    return diagram(size, entries);
}
