#ifndef BOARD_POINTS_H
#define BOARD_POINTS_H

#include <string>
#include <vector>

#include "board_grid.h"
#include "stone_number.h"

namespace kifuread {

enum class PointColour { EMPTY, BLACK, WHITE };

// What one point of the board shows, and how sure that is.
struct PointReading {
    PointColour colour = PointColour::EMPTY;
    double sure = 1;                             // 0..1: the likelihood of colour
    PointColour runnerUp = PointColour::EMPTY;   // the next likeliest colour
    std::vector<FaceGuess> faces;                // a stone's face, best first
    cv::Point2d page;                            // the point's place on the page
};

// The points of a board, row by row from the top.
struct BoardReading {
    int size = 0;
    std::vector<PointReading> points;
    const PointReading& at(int column, int row) const { return points[static_cast<size_t>(row * size + column)]; }
};

// Reads every point of the board that grid found: a stone by the ink
// that fills a ring round it (black) or by the circle that stops its lines
// (white), a hoshi dot being neither, and the face of each stone through
// numbers. False with the reason in error where an edge of the board is
// no line: a part of a board, which is not read.
bool readpoints(const BoardGrid& grid, const StoneNumberReader& numbers, BoardReading& reading, std::string& error);

// The square of the board image round a point, a stone's width across.
cv::Mat stoneimage(const BoardGrid& grid, int column, int row);

} // namespace kifuread

#endif
