#include "stone_face.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace kifuread {

namespace {

constexpr int side = StoneFace::faceSide;
constexpr int ringSamples = 48;

struct Disc {
    double x = side / 2.0, y = side / 2.0, r = side * 0.47;
    double score = 0;
};

constexpr int rimPad = side * 56 / 100 + side / 28 + 4;  // reaches every point sampled

// How strongly a circle of the image looks like the stone's edge: a light
// disc's rim on a dark ground (a black stone, inverted), or the dark outline
// of a white stone. The median over the rim, so that the grid lines and a
// neighbour's edge, which cross only a few of its points, don't count.
// padded: the image with rimPad pixels of its border repeated around it.
double rimScore(const cv::Mat& padded, double x, double y, double r, bool lightdisc)
{
    static const auto directions = [] {
        std::array<cv::Point2d, ringSamples> all;
        for (int i = 0; i < ringSamples; ++i)
            all[i] = {std::cos(2 * CV_PI * i / ringSamples), std::sin(2 * CV_PI * i / ringSamples)};
        return all;
    }();
    const double step = std::max(2.0, side / 28.0);
    const double ox = x + rimPad + 0.5, oy = y + rimPad + 0.5;
    auto at = [&](double radius, const cv::Point2d& d) {
        return static_cast<int>(padded.at<uchar>(static_cast<int>(oy + radius * d.y), static_cast<int>(ox + radius * d.x)));
    };
    std::array<int, ringSamples> scores;
    for (int i = 0; i < ringSamples; ++i) {
        const auto& d = directions[i];
        int inside = at(r - step, d);
        int outside = at(r + step, d);
        if (lightdisc)
            scores[i] = inside - outside;
        else
            scores[i] = std::min(inside, outside) - std::min({at(r, d), at(r - 1, d), at(r + 1, d)});
    }
    std::nth_element(scores.begin(), scores.begin() + ringSamples / 2, scores.end());
    return scores[ringSamples / 2];
}

// The stone in its square: the best rim near the middle, first coarsely,
// then to the pixel. A face that shows no rim keeps the square's middle.
Disc findDisc(const cv::Mat& image, bool lightdisc)
{
    cv::Mat padded;
    cv::copyMakeBorder(image, padded, rimPad, rimPad, rimPad, rimPad, cv::BORDER_REPLICATE);
    Disc best;
    best.score = -1e9;
    auto search = [&](double x0, double y0, double r0, double reach, double rreach, double step) {
        Disc found = best;
        for (double y = y0 - reach; y <= y0 + reach + 1e-9; y += step)
            for (double x = x0 - reach; x <= x0 + reach + 1e-9; x += step)
                for (double r = std::max(side * 0.34, r0 - rreach); r <= std::min(side * 0.56, r0 + rreach) + 1e-9;
                     r += step) {
                    double score = rimScore(padded, x, y, r, lightdisc);
                    if (score > found.score)
                        found = {x, y, r, score};
                }
        best = found;
    };
    search(side / 2.0, side / 2.0, side * 0.45, side * 0.15, side * 0.11, 3);
    search(best.x, best.y, best.r, 2, 2, 1);
    if (best.score < 12)
        return Disc{};
    return best;
}

} // namespace

StoneFace cutFace(const cv::Mat& stone, bool black)
{
    StoneFace face;
    if (stone.empty() || stone.rows < 4 || stone.cols < 4)
        return face;
    cv::Mat grey;
    if (stone.channels() == 3)
        cv::cvtColor(stone, grey, cv::COLOR_BGR2GRAY);
    else if (stone.channels() == 4)
        cv::cvtColor(stone, grey, cv::COLOR_BGRA2GRAY);
    else
        grey = stone;
    if (grey.depth() != CV_8U) {
        cv::Mat scaled;
        double low = 0, high = 0;
        cv::minMaxLoc(grey, &low, &high);
        grey.convertTo(scaled, CV_8U, high > low ? 255.0 / (high - low) : 1, high > low ? -low * 255.0 / (high - low) : 0);
        grey = scaled;
    }
    cv::Mat image;
    cv::resize(grey, image, {side, side}, 0, 0, grey.cols > side ? cv::INTER_AREA : cv::INTER_CUBIC);
    if (black)
        image = 255 - image;  // the number dark on a light disc, as on a white stone

    // Smoothed first: the ground below is a local maximum, which noise would raise.
    cv::Mat smooth;
    cv::GaussianBlur(image, smooth, {3, 3}, 0);
    Disc disc = findDisc(smooth, black);
    face.radius = disc.r;

    // The printed contrast: the stone against the paper, or a white stone's
    // outline against it.
    cv::Mat values = smooth.reshape(1, 1).clone();
    cv::sort(values, values, cv::SORT_ASCENDING);
    double contrast = std::max(24.0, values.at<uchar>(0, side * side * 98 / 100) - double(values.at<uchar>(0, side * side * 2 / 100)));

    // The ground under the number, dark strokes filled in by their light
    // surroundings; the ink is how much darker than that a pixel is.
    const int reach = side / 7 | 1;
    cv::Mat ground, ink;
    cv::dilate(smooth, ground, cv::getStructuringElement(cv::MORPH_ELLIPSE, {reach, reach}));
    cv::GaussianBlur(ground, ground, {reach, reach}, 0);
    cv::subtract(ground, smooth, ink);
    cv::Mat inside = cv::Mat::zeros(side, side, CV_8U);
    cv::circle(inside, {int(std::lround(disc.x)), int(std::lround(disc.y))}, int(disc.r * 0.8), 255, -1);
    ink.setTo(0, inside == 0);

    cv::Mat unused;
    double otsu = cv::threshold(ink, unused, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    double strongest = 0;
    cv::minMaxLoc(ink, nullptr, &strongest);
    face.threshold = std::max(otsu, 0.28 * contrast);
    face.strongest = strongest;
    // Printed ink is dark; what is only a little darker is a shadow, the
    // page behind, or noise.
    const double printed = 0.4 * contrast;
    cv::Mat marked = ink > face.threshold;

    cv::Mat labels, stats, centroids;
    int count = cv::connectedComponentsWithStats(marked, labels, stats, centroids, 8, CV_32S);
    const int leastArea = side * side / 400;
    struct Run {
        cv::Rect box;
        std::vector<int> parts;
        int area = 0;
    };
    std::vector<Run> runs;
    for (int i = 1; i < count; ++i) {
        cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP), stats.at<int>(i, cv::CC_STAT_WIDTH),
                     stats.at<int>(i, cv::CC_STAT_HEIGHT));
        int area = stats.at<int>(i, cv::CC_STAT_AREA);
        if (area < leastArea)
            continue;
        double darkest = 0;
        cv::minMaxLoc(ink(box), nullptr, &darkest, nullptr, nullptr, labels(box) == i);
        if (darkest < printed)
            continue;
        runs.push_back({box, {i}, area});
    }
    // Pieces one above the other are one glyph (a broken stroke, a dot).
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.box.x < b.box.x; });
    for (size_t i = 0; i + 1 < runs.size();) {
        Run& a = runs[i];
        Run& b = runs[i + 1];
        int overlap = std::min(a.box.x + a.box.width, b.box.x + b.box.width) - std::max(a.box.x, b.box.x);
        if (overlap * 2 >= std::min(a.box.width, b.box.width)) {
            a.box |= b.box;
            a.parts.insert(a.parts.end(), b.parts.begin(), b.parts.end());
            a.area += b.area;
            runs.erase(runs.begin() + i + 1);
        } else {
            ++i;
        }
    }
    int tallest = 0, largest = 0;
    for (const auto& run : runs) {
        tallest = std::max(tallest, run.box.height);
        largest = std::max(largest, run.area);
    }
    // Specks beside the glyphs: what is short and small against the largest.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const Run& run) { return run.box.height * 10 < tallest * 3 && run.area * 5 < largest; }),
               runs.end());
    face.glyphHeight = tallest;
    for (const auto& run : runs) {
        cv::Mat mine = cv::Mat::zeros(run.box.size(), CV_8U);
        for (int part : run.parts)
            mine.setTo(255, labels(run.box) == part);
        cv::dilate(mine, mine, cv::Mat());
        FaceInk piece;
        piece.box = run.box;
        piece.ink = cv::Mat::zeros(run.box.size(), CV_8U);
        ink(run.box).copyTo(piece.ink, mine);
        face.runs.push_back(std::move(piece));
    }
    return face;
}

int likelyGlyphs(const FaceInk& run, double glyphHeight)
{
    double aspect = run.box.width / std::max(1.0, glyphHeight);
    if (aspect < 0.92)
        return 1;
    return aspect < 1.5 ? 2 : 3;
}

std::vector<FaceInk> splitRun(const FaceInk& run, int parts)
{
    if (parts <= 1 || run.box.width < parts * 2)
        return {run};
    cv::Mat columns;
    cv::reduce(run.ink, columns, 0, cv::REDUCE_SUM, CV_32F);
    std::vector<int> cuts{0};
    const int width = run.box.width;
    for (int k = 1; k < parts; ++k) {
        int even = width * k / parts;
        int reach = std::max(1, width / (parts * 4));
        int best = even;
        for (int x = std::max(cuts.back() + 1, even - reach); x <= std::min(width - 2, even + reach); ++x)
            if (columns.at<float>(0, x) < columns.at<float>(0, best))
                best = x;
        cuts.push_back(best);
    }
    cuts.push_back(width);
    std::vector<FaceInk> pieces;
    for (int k = 0; k < parts; ++k) {
        cv::Rect columnsOf(cuts[k], 0, cuts[k + 1] - cuts[k], run.box.height);
        if (columnsOf.width <= 0)
            continue;
        cv::Mat ink = run.ink(columnsOf);
        // Tighten to the rows that hold ink.
        cv::Mat rows;
        cv::reduce(ink, rows, 1, cv::REDUCE_MAX);
        int top = 0, bottom = rows.rows - 1;
        while (top < bottom && rows.at<uchar>(top, 0) == 0)
            ++top;
        while (bottom > top && rows.at<uchar>(bottom, 0) == 0)
            --bottom;
        cv::Rect tight(columnsOf.x, top, columnsOf.width, bottom - top + 1);
        FaceInk piece;
        piece.box = {run.box.x + tight.x, run.box.y + tight.y, tight.width, tight.height};
        piece.ink = run.ink(tight).clone();
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<FaceInk> cutInto(const StoneFace& face, size_t glyphs)
{
    if (face.runs.empty() || face.runs.size() > glyphs)
        return {};
    std::vector<int> parts(face.runs.size(), 1);
    for (size_t total = face.runs.size(); total < glyphs; ++total) {
        size_t widest = 0;
        for (size_t i = 1; i < parts.size(); ++i)
            if (face.runs[i].box.width / double(parts[i] + 1) > face.runs[widest].box.width / double(parts[widest] + 1))
                widest = i;
        ++parts[widest];
    }
    std::vector<FaceInk> pieces;
    for (size_t i = 0; i < parts.size(); ++i)
        for (auto& piece : splitRun(face.runs[i], parts[i]))
            pieces.push_back(std::move(piece));
    if (pieces.size() != glyphs)
        return {};
    return pieces;
}

std::vector<float> glyphFeatures(const FaceInk& glyph, const StoneFace& face)
{
    constexpr int cell = 20;
    double strongest = 0;
    cv::minMaxLoc(glyph.ink, nullptr, &strongest);
    cv::Mat scaled;
    glyph.ink.convertTo(scaled, CV_8U, strongest > 0 ? 255.0 / strongest : 1);
    // Square, the glyph centred, its proportions kept: a "1" stays narrow.
    int size = std::max(glyph.box.width, glyph.box.height) + 2;
    cv::Mat square = cv::Mat::zeros(size, size, CV_8U);
    scaled.copyTo(square(cv::Rect((size - glyph.box.width) / 2, (size - glyph.box.height) / 2, glyph.box.width, glyph.box.height)));
    cv::Mat small;
    cv::resize(square, small, {cell, cell}, 0, 0, size > cell ? cv::INTER_AREA : cv::INTER_LINEAR);

    static const cv::HOGDescriptor hog({cell, cell}, {10, 10}, {5, 5}, {5, 5}, 9);
    std::vector<float> features;
    hog.compute(small, features);
    cv::Mat coarse;
    cv::resize(square, coarse, {8, 8}, 0, 0, cv::INTER_AREA);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            features.push_back(coarse.at<uchar>(y, x) / 255.0f);
    double height = std::max(1.0, face.glyphHeight);
    features.push_back(float(glyph.box.width / double(glyph.box.height)));
    features.push_back(float(glyph.box.height / height));
    features.push_back(float(glyph.box.height / std::max(1.0, face.radius)));
    return features;
}

} // namespace kifuread
