#include "board_grid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <opencv2/imgproc.hpp>

namespace kifuread {

namespace {

int odd(double value) { return std::max(3, static_cast<int>(value) | 1); }

// The page with its light evened out: each pixel over the brightest near
// it, wider than a stone, so that uneven light and yellowed paper read
// as white and ink stays dark.
cv::Mat evened(const cv::Mat& grey)
{
    const int span = odd(std::min(grey.cols, grey.rows) / 12.0);
    cv::Mat background;
    cv::dilate(grey, background, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(span, span)));
    cv::blur(background, background, cv::Size(span, span));
    cv::Mat out;
    cv::divide(grey, background, out, 255.0, CV_8U);
    return out;
}

// Ink: dark by itself (the fill of a black stone), or darker than the
// paper around it (a thin or blurred line on a tinted board).
cv::Mat inkof(const cv::Mat& flat, double block)
{
    cv::Mat smooth, local, dark;
    cv::GaussianBlur(flat, smooth, cv::Size(3, 3), 0.6);
    cv::adaptiveThreshold(smooth, local, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, odd(block), 28);
    cv::threshold(smooth, dark, 110, 255, cv::THRESH_BINARY_INV);
    return local | dark;
}

cv::Point2f farthest(const std::vector<cv::Point>& hull, float dx, float dy)
{
    cv::Point best = hull.front();
    for (const cv::Point& point : hull)
        if (point.x * dx + point.y * dy > best.x * dx + best.y * dy)
            best = point;
    return cv::Point2f(static_cast<float>(best.x), static_cast<float>(best.y));
}

// The four corners of the board in order: top left, top right, bottom
// right, bottom left (the image's y runs down).
std::vector<cv::Point2f> ordered(const std::vector<cv::Point2f>& corners)
{
    cv::Point2f centre(0, 0);
    for (const cv::Point2f& corner : corners)
        centre += corner * 0.25f;
    std::vector<cv::Point2f> out(4);
    for (const cv::Point2f& corner : corners) {
        const bool right = corner.x > centre.x, below = corner.y > centre.y;
        out[below ? (right ? 2 : 3) : (right ? 1 : 0)] = corner;
    }
    return out;
}

// The mean distance between lines along a profile, from its
// autocorrelation: the first strong peak, refined by the farthest of its
// multiples that the profile still holds. 0 when the profile has none.
double periodof(const std::vector<double>& profile, double shortest)
{
    const size_t n = profile.size();
    if (n < 16)
        return 0;
    const double mean = std::accumulate(profile.begin(), profile.end(), 0.0) / static_cast<double>(n);
    std::vector<double> f(n);
    for (size_t k = 0; k < n; ++k)
        f[k] = profile[k] - mean;
    const double energy = std::inner_product(f.begin(), f.end(), f.begin(), 0.0);
    if (energy <= 0)
        return 0;
    std::vector<double> ac(n / 2 + 1, 0.0);
    for (size_t lag = 1; lag < ac.size(); ++lag) {
        double sum = 0;
        for (size_t k = 0; k + lag < n; ++k)
            sum += f[k] * f[k + lag];
        ac[lag] = sum / energy;
    }
    const size_t first = std::max<size_t>(2, static_cast<size_t>(shortest));
    size_t bestLag = 0;
    double best = 0.15;
    for (size_t lag = first; lag + 1 < ac.size(); ++lag)
        if (ac[lag] > best && ac[lag] >= ac[lag - 1] && ac[lag] >= ac[lag + 1]) {
            best = ac[lag];
            bestLag = lag;
        }
    if (bestLag == 0)
        return 0;
    // A peak at a multiple of the pitch can outscore the pitch's own.
    for (size_t divisor = 3; divisor >= 2; --divisor) {
        const size_t lag = bestLag / divisor;
        if (lag < first)
            continue;
        size_t peak = lag;
        for (size_t k = lag > 2 ? lag - 2 : 1; k <= lag + 2 && k + 1 < ac.size(); ++k)
            if (ac[k] > ac[peak])
                peak = k;
        if (ac[peak] > 0.8 * best) {
            bestLag = peak;
            best = ac[peak];
            break;
        }
    }
    const double lag = static_cast<double>(bestLag);
    double pitch = lag;
    for (int multiple = 2; multiple <= 60 && multiple * pitch + 2 < static_cast<double>(ac.size()); ++multiple) {
        const size_t centre = static_cast<size_t>(std::lround(multiple * pitch));
        size_t peak = centre;
        for (size_t k = centre - 2; k <= centre + 2 && k + 1 < ac.size(); ++k)
            if (ac[k] > ac[peak])
                peak = k;
        if (ac[peak] < 0.25 * best)
            break;
        // A refinement, not a new period: it stays within a pixel of the peak's.
        const double refined = static_cast<double>(peak) / multiple;
        if (std::fabs(refined - lag) > 1)
            break;
        pitch = refined;
    }
    return pitch;
}

// The lines along one axis: a lattice of the period that the profile
// holds, spread over the board's extent, each line moved to the profile's
// peak near it.
std::vector<double> linesof(const std::vector<double>& profile, double pitch, double low, double high)
{
    const int n = static_cast<int>(profile.size());
    std::vector<double> smooth(profile.size(), 0.0);
    for (int k = 0; k < n; ++k)
        for (int d = -1; d <= 1; ++d)
            if (k + d >= 0 && k + d < n)
                smooth[static_cast<size_t>(k)] += profile[static_cast<size_t>(k + d)] * (d == 0 ? 2 : 1);
    double bestPhase = 0, bestScore = -1;
    for (double phase = 0; phase < pitch; phase += 0.5) {
        double score = 0;
        for (double x = low + phase; x <= high; x += pitch) {
            const int at = static_cast<int>(std::lround(x));
            if (at >= 0 && at < n)
                score += smooth[static_cast<size_t>(at)];
        }
        if (score > bestScore) {
            bestScore = score;
            bestPhase = phase;
        }
    }
    double start = low + bestPhase;
    while (start - pitch >= low - 0.3 * pitch)
        start -= pitch;
    // Each line moved to the profile's peak near it, a little at most (a
    // digit's stroke beside a line can outdo it), then put on the lattice
    // that all of them fit: the board is straightened, so its lines are
    // evenly spaced, and one peak is a worse guess than all of them.
    std::vector<double> lines;
    const int reach = std::max(1, static_cast<int>(0.1 * pitch));
    for (double x = start; x <= high + 0.3 * pitch; x += pitch) {
        const int at = std::clamp(static_cast<int>(std::lround(x)), 0, n - 1);
        int peak = at;
        for (int k = std::max(0, at - reach); k <= std::min(n - 1, at + reach); ++k)
            if (smooth[static_cast<size_t>(k)] > smooth[static_cast<size_t>(peak)])
                peak = k;
        lines.push_back(peak);
    }
    if (lines.size() >= 3) {
        double sk = 0, sx = 0, skk = 0, skx = 0;
        const double count = static_cast<double>(lines.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            const double kk = static_cast<double>(k);
            sk += kk;
            sx += lines[k];
            skk += kk * kk;
            skx += kk * lines[k];
        }
        const double slope = (count * skx - sk * sx) / (count * skk - sk * sk);
        const double offset = (sx - slope * sk) / count;
        for (size_t k = 0; k < lines.size(); ++k) {
            const double fitted = offset + slope * static_cast<double>(k);
            lines[k] = fitted;
        }
    }
    return lines;
}

// Straightens the board inside corners (in order), margin pixels round
// it, and finds its lines there.
bool straighten(const cv::Mat& flat, const std::vector<cv::Point2f>& corners, double margin, BoardGrid& grid,
                std::string& error)
{
    const double width = std::max(cv::norm(corners[1] - corners[0]), cv::norm(corners[2] - corners[3]));
    const double height = std::max(cv::norm(corners[3] - corners[0]), cv::norm(corners[2] - corners[1]));
    if (width < 24 || height < 24) {
        error = "no Go board found";
        return false;
    }
    const std::vector<cv::Point2f> square = {
        cv::Point2f(static_cast<float>(margin), static_cast<float>(margin)),
        cv::Point2f(static_cast<float>(margin + width), static_cast<float>(margin)),
        cv::Point2f(static_cast<float>(margin + width), static_cast<float>(margin + height)),
        cv::Point2f(static_cast<float>(margin), static_cast<float>(margin + height))};
    const cv::Mat toBoard = cv::getPerspectiveTransform(corners, square);
    const cv::Size size(static_cast<int>(width + 2 * margin), static_cast<int>(height + 2 * margin));
    cv::warpPerspective(flat, grid.board, toBoard, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(255));
    grid.toPage = cv::Matx33d(cv::Mat(toBoard.inv()));

    // The lines, from the ink's profiles inside the corners.
    grid.ink = inkof(grid.board, std::min(width, height) / 40.0);
    const cv::Rect inside(static_cast<int>(margin), static_cast<int>(margin), static_cast<int>(width),
                          static_cast<int>(height));
    // Each profile across the whole board image, along the board's extent
    // alone: a line at the edge of the corners counts whole.
    cv::Mat columnSums, rowSums;
    cv::reduce(grid.ink(cv::Rect(0, inside.y, grid.ink.cols, inside.height)), columnSums, 0, cv::REDUCE_SUM, CV_64F);
    cv::reduce(grid.ink(cv::Rect(inside.x, 0, inside.width, grid.ink.rows)), rowSums, 1, cv::REDUCE_SUM, CV_64F);
    std::vector<double> columnProfile(static_cast<size_t>(grid.board.cols)), rowProfile(static_cast<size_t>(grid.board.rows));
    for (int x = 0; x < grid.ink.cols; ++x)
        columnProfile[static_cast<size_t>(x)] = columnSums.at<double>(0, x) / 255;
    for (int y = 0; y < grid.ink.rows; ++y)
        rowProfile[static_cast<size_t>(y)] = rowSums.at<double>(y, 0) / 255;
    const std::vector<double> columnInside(columnProfile.begin() + inside.x, columnProfile.begin() + inside.x + inside.width);
    const std::vector<double> rowInside(rowProfile.begin() + inside.y, rowProfile.begin() + inside.y + inside.height);
    // No board has more than 52 lines; points closer than 3 pixels are
    // found only to be refused as too small.
    const double shortest = std::max(3.0, std::min(width, height) / 60);
    double xPitch = periodof(columnInside, shortest), yPitch = periodof(rowInside, shortest);
    // A board's points are as far apart across as down: a profile whose
    // rows of stones repeat every few lines gives a multiple of the pitch.
    for (int multiple = 2; multiple <= 5 && xPitch > 0 && yPitch > 0; ++multiple) {
        if (std::fabs(yPitch - multiple * xPitch) < 0.1 * yPitch)
            yPitch = xPitch;
        else if (std::fabs(xPitch - multiple * yPitch) < 0.1 * xPitch)
            xPitch = yPitch;
    }
    if (xPitch <= 0 || yPitch <= 0 || std::fabs(xPitch - yPitch) > 0.25 * std::max(xPitch, yPitch)) {
        error = "no Go board found: no grid of lines";
        return false;
    }
    grid.columns = linesof(columnProfile, xPitch, inside.x, inside.x + inside.width - 1);
    grid.rows = linesof(rowProfile, yPitch, inside.y, inside.y + inside.height - 1);
    grid.pitch = (xPitch + yPitch) / 2;
    return true;
}

} // namespace

cv::Point2d BoardGrid::pagepoint(double x, double y) const
{
    const cv::Vec3d mapped = toPage * cv::Vec3d(x, y, 1);
    return cv::Point2d(mapped[0] / mapped[2], mapped[1] / mapped[2]);
}

bool findboard(const cv::Mat& page, const std::vector<cv::Point2f>& given, BoardGrid& grid, std::string& error)
{
    if (page.cols < 24 || page.rows < 24) {
        error = "no Go board found: the image is " + std::to_string(page.cols) + " x " + std::to_string(page.rows) +
                " pixels";
        return false;
    }
    const cv::Mat flat = evened(page);
    std::vector<cv::Point2f> corners = given;
    if (corners.empty()) {
        cv::Mat ink = inkof(flat, std::min(page.cols, page.rows) / 40.0), joined, labels, stats, centroids;
        cv::dilate(ink, joined, cv::Mat());
        const int count = cv::connectedComponentsWithStats(joined, labels, stats, centroids, 8, CV_32S);
        int board = 0;
        for (int label = 1; label < count; ++label)
            if (board == 0 || stats.at<int>(label, cv::CC_STAT_AREA) > stats.at<int>(board, cv::CC_STAT_AREA))
                board = label;
        if (board == 0 || stats.at<int>(board, cv::CC_STAT_WIDTH) < 24 || stats.at<int>(board, cv::CC_STAT_HEIGHT) < 24) {
            error = "no Go board found";
            return false;
        }
        // A line broken by the scan or hidden between stones splits the
        // board's ink: the large pieces that reach into its extent are its
        // own; a coordinate's label is small beside them.
        auto boxof = [&](int label) {
            return cv::Rect(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                            stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
        };
        std::vector<bool> taken(static_cast<size_t>(count), false);
        taken[static_cast<size_t>(board)] = true;
        cv::Rect extent = boxof(board);
        for (bool grown = true; grown;) {
            grown = false;
            for (int label = 1; label < count; ++label)
                // A frame round the board (a page's edge) is no piece of it.
                if (!taken[static_cast<size_t>(label)] && (boxof(label) & extent).area() > 0 &&
                    boxof(label).area() <= extent.area() &&
                    stats.at<int>(label, cv::CC_STAT_AREA) >= stats.at<int>(board, cv::CC_STAT_AREA) / 20) {
                    taken[static_cast<size_t>(label)] = true;
                    extent |= boxof(label);
                    grown = true;
                }
        }
        cv::Mat mask(labels.size(), CV_8U, cv::Scalar(0));
        for (int y = 0; y < labels.rows; ++y) {
            const int* row = labels.ptr<int>(y);
            unsigned char* out = mask.ptr<unsigned char>(y);
            for (int x = 0; x < labels.cols; ++x)
                out[x] = taken[static_cast<size_t>(row[x])] && row[x] != 0 ? 255 : 0;
        }
        std::vector<cv::Point> points, hull;
        cv::findNonZero(mask, points);
        cv::convexHull(points, hull);
        // A scan's board is a rectangle, turned a little at most; a photo's
        // is seen in perspective, its corners the hull's farthest points.
        const cv::RotatedRect box = cv::minAreaRect(hull);
        if (cv::contourArea(hull) >= 0.92 * box.size.area()) {
            cv::Point2f four[4];
            box.points(four);
            corners.assign(four, four + 4);
        } else {
            // The hull simplified to its four longest sides, where it has them.
            std::vector<cv::Point> four;
            const double perimeter = cv::arcLength(hull, true);
            for (double epsilon = 0.01 * perimeter; epsilon < 0.2 * perimeter; epsilon *= 1.25) {
                cv::approxPolyDP(hull, four, epsilon, true);
                if (four.size() <= 4)
                    break;
            }
            if (four.size() == 4)
                for (const cv::Point& point : four)
                    corners.emplace_back(static_cast<float>(point.x), static_cast<float>(point.y));
            else
                corners = {farthest(hull, -1, -1), farthest(hull, 1, -1), farthest(hull, 1, 1), farthest(hull, -1, 1)};
        }
    }
    corners = ordered(corners);
    const double span = std::max(cv::norm(corners[1] - corners[0]), cv::norm(corners[3] - corners[0]));
    if (!straighten(flat, corners, 0.04 * span + 4, grid, error)) {
        if (span < 18 * MIN_POINT_PIXELS)
            error = "no Go board found, or one too small to read: a board's points need at least " +
                    std::to_string(static_cast<int>(MIN_POINT_PIXELS)) + " pixels apart";
        return false;
    }
    // Again from the corner points found: the hull's corners are a stone's
    // width off where stones stand on them, and a photo's are a guess.
    BoardGrid again;
    std::string ignored;
    const std::vector<cv::Point2f> points = {
        grid.pagepoint(grid.columns.front(), grid.rows.front()), grid.pagepoint(grid.columns.back(), grid.rows.front()),
        grid.pagepoint(grid.columns.back(), grid.rows.back()), grid.pagepoint(grid.columns.front(), grid.rows.back())};
    if (straighten(flat, points, grid.pitch + 4, again, ignored) && again.columns.size() == grid.columns.size() &&
        again.rows.size() == grid.rows.size())
        grid = again;
    const cv::Point2d near = grid.pagepoint(grid.columns.front(), grid.rows.front());
    const cv::Point2d far = grid.pagepoint(grid.columns.back(), grid.rows.back());
    const double pagePitch = cv::norm(far - near) / std::sqrt(2.0) / std::max<size_t>(1, grid.columns.size() - 1);
    if (pagePitch < MIN_POINT_PIXELS) {
        error = "the board is too small to read: its points are " + std::to_string(static_cast<int>(pagePitch)) +
                " pixels apart, and at least " + std::to_string(static_cast<int>(MIN_POINT_PIXELS)) + " are needed";
        return false;
    }
    if (grid.columns.size() < 2 || grid.rows.size() < 2 || grid.columns.size() > 52 || grid.rows.size() > 52) {
        error = "no Go board found: no grid of lines";
        return false;
    }
    if (grid.columns.size() != grid.rows.size()) {
        error = "the grid has " + std::to_string(grid.columns.size()) + " x " + std::to_string(grid.rows.size()) +
                " lines: a part of a board, which is not read";
        return false;
    }
    return true;
}

} // namespace kifuread
