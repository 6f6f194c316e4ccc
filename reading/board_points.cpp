#include "board_points.h"

#include <algorithm>
#include <cmath>

namespace kifuread {

namespace {

constexpr double PI = 3.14159265358979323846;

bool inkat(const cv::Mat& ink, double x, double y)
{
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    return ix >= 0 && iy >= 0 && ix < ink.cols && iy < ink.rows && ink.at<unsigned char>(iy, ix) != 0;
}

// The share of a ring round (x, y), from inner to outer radius, that is ink.
double ringink(const cv::Mat& ink, double x, double y, double inner, double outer)
{
    int inked = 0, all = 0;
    const double step = 1.0 / std::max(8.0, outer);
    for (double angle = 0; angle < 2 * PI; angle += step)
        for (double r = inner; r <= outer; r += 1) {
            ++all;
            inked += inkat(ink, x + r * std::cos(angle), y + r * std::sin(angle));
        }
    return all > 0 ? static_cast<double>(inked) / all : 0;
}

// The share of the angles round (x, y) where some ink lies between the two
// radii: near 1 for a circle drawn there, low where lines merely cross.
double circleink(const cv::Mat& ink, double x, double y, double inner, double outer)
{
    int inked = 0, all = 0;
    const double step = 1.0 / std::max(8.0, outer);
    for (double angle = 0; angle < 2 * PI; angle += step) {
        ++all;
        for (double r = inner; r <= outer; r += 0.5)
            if (inkat(ink, x + r * std::cos(angle), y + r * std::sin(angle))) {
                ++inked;
                break;
            }
    }
    return all > 0 ? static_cast<double>(inked) / all : 0;
}

// The share of a line's arm from (x, y) towards (dx, dy) that is ink,
// within a little of where it should run; the numbers printed on a stone
// are wider than high, so the arms along a column are the ones read.
double armink(const cv::Mat& ink, double x, double y, double dx, double dy, double pitch)
{
    int inked = 0, all = 0;
    const double slack = std::max(1.0, 0.06 * pitch);
    for (double t = 0.27 * pitch; t <= 0.40 * pitch; t += 1) {
        ++all;
        for (double s = -slack; s <= slack; s += 1)
            if (inkat(ink, x + t * dx - s * dy, y + t * dy + s * dx)) {
                ++inked;
                break;
            }
    }
    return all > 0 ? static_cast<double>(inked) / all : 0;
}

double localpitch(const std::vector<double>& lines, size_t at)
{
    if (lines.size() < 2)
        return 0;
    const size_t low = at == 0 ? 0 : at - 1, high = at + 1 < lines.size() ? at + 1 : at;
    return (lines[high] - lines[low]) / static_cast<double>(high - low);
}

// How likely a value is to lie above a threshold, from how far it lies
// from it in units of spread: 0.5 at the threshold.
double above(double value, double threshold, double spread)
{
    return 1 / (1 + std::exp(-(value - threshold) / spread));
}

} // namespace

cv::Mat stoneimage(const BoardGrid& grid, int column, int row)
{
    const double x = grid.columns[static_cast<size_t>(column)], y = grid.rows[static_cast<size_t>(row)];
    const double half = 0.5 * grid.pitch;
    cv::Rect box(static_cast<int>(std::lround(x - half)), static_cast<int>(std::lround(y - half)),
                 static_cast<int>(std::lround(2 * half)), static_cast<int>(std::lround(2 * half)));
    box &= cv::Rect(0, 0, grid.board.cols, grid.board.rows);
    return grid.board(box).clone();
}

bool readpoints(const BoardGrid& grid, const StoneNumberReader& numbers, BoardReading& reading, std::string& error)
{
    const int size = grid.size();
    reading.size = size;
    reading.points.assign(static_cast<size_t>(size * size), PointReading());
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const double x = grid.columns[static_cast<size_t>(column)], y = grid.rows[static_cast<size_t>(row)];
            const double pitch = 0.5 * (localpitch(grid.columns, static_cast<size_t>(column)) +
                                        localpitch(grid.rows, static_cast<size_t>(row)));
            PointReading& point = reading.points[static_cast<size_t>(row * size + column)];
            point.page = grid.pagepoint(x, y);
            // A black stone fills the ring between its number and its edge.
            const double fill = ringink(grid.ink, x, y, 0.30 * pitch, 0.40 * pitch);
            const double black = above(fill, 0.55, 0.07);
            // A white stone: its lines stop at a circle.
            double arms = 0;
            int armCount = 0;
            if (row > 0) {
                arms += armink(grid.ink, x, y, 0, -1, pitch);
                ++armCount;
            }
            if (row + 1 < size) {
                arms += armink(grid.ink, x, y, 0, 1, pitch);
                ++armCount;
            }
            arms /= std::max(1, armCount);
            const double circle = circleink(grid.ink, x, y, 0.36 * pitch, 0.56 * pitch);
            const double white = (1 - black) * above(1 - arms, 0.5, 0.1) * above(circle, 0.3, 0.08);
            const double empty = (1 - black) * (1 - above(1 - arms, 0.5, 0.1) * above(circle, 0.3, 0.08));
            struct Choice {
                PointColour colour;
                double likelihood;
            } choices[] = {{PointColour::BLACK, black}, {PointColour::WHITE, white}, {PointColour::EMPTY, empty}};
            std::sort(std::begin(choices), std::end(choices),
                      [](const Choice& a, const Choice& b) { return a.likelihood > b.likelihood; });
            point.colour = choices[0].colour;
            point.sure = choices[0].likelihood;
            point.runnerUp = choices[1].colour;
            if (point.colour != PointColour::EMPTY)
                point.faces = numbers.read(stoneimage(grid, column, row), point.colour == PointColour::BLACK);
        }
    // Each edge is a line: where two neighbouring points on it hold no
    // stone, the line runs between them. A board cut from a larger one
    // has its lines end in the air there.
    const char* sides[] = {"top", "bottom", "left", "right"};
    for (int side = 0; side < 4; ++side) {
        int between = 0, drawn = 0;
        for (int k = 0; k + 1 < size; ++k) {
            const int c1 = side < 2 ? k : (side == 2 ? 0 : size - 1), r1 = side < 2 ? (side == 0 ? 0 : size - 1) : k;
            const int c2 = side < 2 ? k + 1 : c1, r2 = side < 2 ? r1 : k + 1;
            if (reading.at(c1, r1).colour != PointColour::EMPTY || reading.at(c2, r2).colour != PointColour::EMPTY)
                continue;
            const double x = 0.5 * (grid.columns[static_cast<size_t>(c1)] + grid.columns[static_cast<size_t>(c2)]);
            const double y = 0.5 * (grid.rows[static_cast<size_t>(r1)] + grid.rows[static_cast<size_t>(r2)]);
            // A thin line may be fainter than ink: darker than the paper
            // beside it is enough.
            const double slack = std::max(1.0, 0.08 * grid.pitch), aside = 0.3 * grid.pitch;
            auto grey = [&](double gx, double gy) {
                const int ix = std::clamp(static_cast<int>(std::lround(gx)), 0, grid.board.cols - 1);
                const int iy = std::clamp(static_cast<int>(std::lround(gy)), 0, grid.board.rows - 1);
                return static_cast<double>(grid.board.at<unsigned char>(iy, ix));
            };
            double darkest = 255;
            for (double s = -slack; s <= slack; s += 1)
                darkest = std::min(darkest, side < 2 ? grey(x, y + s) : grey(x + s, y));
            const double paper = side < 2 ? std::max(grey(x, y - aside), grey(x, y + aside))
                                          : std::max(grey(x - aside, y), grey(x + aside, y));
            const bool inked = darkest < 0.8 * paper;
            ++between;
            drawn += inked;
        }
        if (between >= 2 && drawn * 2 < between) {
            error = "the board's " + std::string(sides[side]) +
                    " edge is no line: a part of a board, which is not read";
            return false;
        }
    }
    return true;
}

} // namespace kifuread
