#ifndef BOARD_GRID_H
#define BOARD_GRID_H

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace kifuread {

// Points closer than this on the page are too small to read.
constexpr double MIN_POINT_PIXELS = 12;

// A board found on a page: the board straightened (its lines level and
// plumb, the light evened out: paper near 255, ink near 0), where its
// lines lie on it and how to map a place on it back to the page.
struct BoardGrid {
    cv::Mat board;              // 8-bit grey
    cv::Mat ink;                // 8-bit, 255 where board is ink
    cv::Matx33d toPage;         // a point of board to a point of the page
    std::vector<double> columns; // x of each vertical line, left to right
    std::vector<double> rows;    // y of each horizontal line, top to bottom
    double pitch = 0;            // the mean distance between lines, on board
    int size() const { return static_cast<int>(columns.size()); }
    cv::Point2d pagepoint(double x, double y) const;
};

// Finds the board on a grey page: the largest drawing of lines on it,
// straightened from its four corners (those given, in page pixels, in
// any order, or found), its lines counted. False with the reason in error
// for no board, a part of one, or one too small to read.
bool findboard(const cv::Mat& page, const std::vector<cv::Point2f>& corners, BoardGrid& grid, std::string& error);

} // namespace kifuread

#endif
