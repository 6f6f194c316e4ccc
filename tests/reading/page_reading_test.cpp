// Boards drawn by kifu2sgf --picture, read back, clean and degraded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "board_grid.h"
#include "board_points.h"
#include "cli_run.h"
#include "page_reading.h"
#include "printed_numbers.h"
#include "temp_dir.h"

namespace {

using kifuread::PointColour;
using kifuread::StoneNumberReader;

// The entries of a kifu's first grid, as the board shows them: a stack's
// first number (the later ones are the notes under the board).
std::vector<std::string> gridof(const std::string& kifu, int& size)
{
    // Skips the three header lines, reads the size, then takes whitespace-separated tokens until
    // size * size are read or input ends, cutting each at its first '/'.
    std::istringstream in(kifu);
    std::string line;
    for (int k = 0; k < 3; ++k)
        std::getline(in, line);
    in >> size;
    std::vector<std::string> entries;
    std::string entry;
    while (static_cast<int>(entries.size()) < size * size && in >> entry)
        entries.push_back(entry.substr(0, entry.find('/')));
    return entries;
}

const StoneNumberReader& numbers()
{
    // Built on the first call and shared by every parameterised case, so the recogniser is set up
    // once per run.
    static std::unique_ptr<StoneNumberReader> reader = [] {
        std::string error;
        auto made = kifuread::tesseractnumbers(error);
        EXPECT_TRUE(made) << error;
        return made;
    }();
    return *reader;
}

// Each value chooses one branch of degraded below.
enum class Look { CLEAN, HALF, BLUR_NOISE_JPEG, TURNED, PHOTO, YELLOWED };

// How the photo sees the page: from below and to the left.
cv::Mat photoview(const cv::Mat& page)
{
    // Moves the page's corners to a quadrilateral with only the bottom right fixed: for a 1000 x
    // 800 page they land at (60,32), (970,0), (1000,800) and (0,760). The same matrix warps the
    // page and carries the hand-given corners, so the two agree.
    const float w = static_cast<float>(page.cols), h = static_cast<float>(page.rows);
    const std::vector<cv::Point2f> from = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const std::vector<cv::Point2f> to = {{0.06f * w, 0.04f * h}, {0.97f * w, 0}, {w, h}, {0, 0.95f * h}};
    return cv::getPerspectiveTransform(from, to);
}

// The page as a scan or a photo would give it.
cv::Mat degraded(const cv::Mat& page, Look look)
{
    cv::Mat out = page.clone();
    std::mt19937 random(7);
    switch (look) {
    case Look::CLEAN: break;
    // Halves both sides, so the board is read at half the drawn resolution.
    case Look::HALF: cv::resize(page, out, cv::Size(), 0.5, 0.5, cv::INTER_AREA); break;
    case Look::BLUR_NOISE_JPEG: {
        cv::GaussianBlur(page, out, cv::Size(0, 0), 1.2);
        // The noise is signed 16-bit so that negative values don't wrap; converting the sum back
        // to 8 bits clamps it to 0..255. Blur sigma 1.2, noise sigma 12, then a JPEG round trip at
        // quality 60.
        cv::Mat noise(out.size(), CV_16SC3);
        cv::randn(noise, 0, 12);
        cv::Mat wide;
        out.convertTo(wide, CV_16SC3);
        cv::Mat sum = wide + noise;
        sum.convertTo(out, CV_8UC3);
        std::vector<unsigned char> jpeg;
        cv::imencode(".jpg", out, jpeg, {cv::IMWRITE_JPEG_QUALITY, 60});
        out = cv::imdecode(jpeg, cv::IMREAD_COLOR);
        break;
    }
    case Look::TURNED: {
        // A 1.5 degree turn about the centre; the corners uncovered by the turn are filled white,
        // as paper.
        const cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(page.cols / 2.0f, page.rows / 2.0f), 1.5, 1.0);
        cv::warpAffine(page, out, turn, page.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(255));
        break;
    }
    case Look::PHOTO: {
        // In perspective, under light that falls off.
        const float w = static_cast<float>(page.cols), h = static_cast<float>(page.rows);
        // Pixels outside the warped page are grey 200, the background around a photographed sheet.
        cv::warpPerspective(page, out, photoview(page), page.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                            cv::Scalar::all(200));
        cv::Mat light(out.size(), CV_32FC3);
        for (int y = 0; y < out.rows; ++y)
            for (int x = 0; x < out.cols; ++x) {
                // Light falls linearly from 1 at the top left to about 0.65 at the bottom right.
                const float fall = 1.0f - 0.35f * static_cast<float>(x + y) / (w + h);
                light.at<cv::Vec3f>(y, x) = cv::Vec3f(fall, fall, fall);
            }
        cv::Mat lit;
        out.convertTo(lit, CV_32FC3);
        lit = lit.mul(light);
        lit.convertTo(out, CV_8UC3);
        cv::GaussianBlur(out, out, cv::Size(0, 0), 0.8);
        break;
    }
    case Look::YELLOWED: {
        // Aged paper, and the page behind it showing through, faintly and mirrored.
        cv::Mat behind;
        // Flip code 1 mirrors left to right; the mirror image is then blended in at 12 per cent.
        cv::flip(page, behind, 1);
        cv::addWeighted(page, 0.88, behind, 0.12, 0, out);
        // OpenCV keeps channels in BGR order, so blue is cut most (0.80) and red least (0.98),
        // which yellows the page.
        cv::multiply(out, cv::Scalar(0.80, 0.92, 0.98), out);
        break;
    }
    }
    return out;
}

struct Case {
    const char* game;
    const char* style;
    Look look;
    // When true, each point's first read number is checked as well as its colour.
    bool numbers;
    const char* name;
};

class PageReading : public ::testing::TestWithParam<Case> {};

TEST_P(PageReading, ReadsEveryPointOfTheBoard)
{
    const Case& c = GetParam();
    TempDir dir;
    const std::string kifu = readfile(std::string(TEST_DATA_DIR) + "/" + c.game);
    ASSERT_FALSE(kifu.empty());
    dir.write("game.kifu", kifu);
    const CliRun drawn = runcli(dir, {"--picture", "--style", c.style, "-o", "game.png", "game.kifu"});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const cv::Mat page = cv::imread(dir.file("game.png"), cv::IMREAD_COLOR);
    ASSERT_FALSE(page.empty());
    // The extension decides the format imwrite uses; only the JPEG case is saved as JPEG.
    const std::string image = dir.file(c.look == Look::BLUR_NOISE_JPEG ? "page.jpg" : "page.png");
    ASSERT_TRUE(cv::imwrite(image, degraded(page, c.look)));

    std::vector<cv::Point2f> corners;
    if (c.look == Look::PHOTO) {
        // The corners given by hand (--corners): the board's corner points
        // on the page, where the photo puts them.
        cv::Mat grey;
        cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
        kifuread::BoardGrid grid;
        std::string error;
        ASSERT_TRUE(kifuread::findboard(grey, {}, grid, error)) << error;
        // The grid's outer line crossings on the undistorted page, taken clockwise from the top
        // left, then moved by the photo's transform to where they lie in the degraded image; every
        // other look passes no corners and lets findboard search.
        corners = {grid.pagepoint(grid.columns.front(), grid.rows.front()),
                   grid.pagepoint(grid.columns.back(), grid.rows.front()),
                   grid.pagepoint(grid.columns.back(), grid.rows.back()),
                   grid.pagepoint(grid.columns.front(), grid.rows.back())};
        cv::perspectiveTransform(corners, corners, photoview(page));
    }
    const cv::Mat read = cv::imread(image, cv::IMREAD_GRAYSCALE);
    kifuread::BoardGrid grid;
    kifuread::BoardReading board;
    std::string error;
    ASSERT_TRUE(kifuread::findboard(read, corners, grid, error)) << error;
    ASSERT_TRUE(kifuread::readpoints(grid, numbers(), board, error)) << error;
    int size = 0;
    const std::vector<std::string> want = gridof(kifu, size);
    ASSERT_EQ(board.size, size);
    // In a handicap game White plays first, so move parity flips: without handicap move 1 is
    // Black, with handicap move 1 is White.
    const bool handicap = std::find(want.begin(), want.end(), "H") != want.end();
    std::string wrong;
    for (size_t k = 0; k < want.size(); ++k) {
        const kifuread::PointReading& point = board.points[k];
        const int number = want[k] == "H" ? 0 : std::stoi(want[k]);
        const PointColour colour = want[k] == "H"                       ? PointColour::BLACK
                                   : number == 0                        ? PointColour::EMPTY
                                   : (number % 2 == 1) != handicap ? PointColour::BLACK
                                                                        : PointColour::WHITE;
        // A point with no faces counts as number 0, matching an empty point's expected number.
        const int readNumber = point.faces.empty() ? 0 : point.faces.front().number;
        // Each miss is listed as column,row from 1: on a 9 x 9 board k = 10 gives "2,2", followed
        // by the read colour as an integer and the read number.
        if (point.colour != colour || (c.numbers && readNumber != number))
            wrong += " " + std::to_string(k % static_cast<size_t>(size) + 1) + "," +
                     std::to_string(k / static_cast<size_t>(size) + 1) + ": read " +
                     std::to_string(static_cast<int>(point.colour)) + "/" + std::to_string(readNumber) + " for " +
                     want[k];
    }
    // Collecting every miss in one string shows all wrong points in a single failure.
    EXPECT_EQ(wrong, "");
}

// Every point's colour, and where the numbers are in a face that tesseract
// reads well, each number; the trained recogniser is tried on them all.
const Case CASES[] = {
    {"games/gnugo-9-h0-s1.kifu", "default", Look::CLEAN, true, "nine_clean"},
    {"games/gnugo-13-h3-s2.kifu", "default", Look::CLEAN, false, "thirteen_handicap_clean"},
    {"games/gnugo-13-h0-c6.kifu", "book", Look::CLEAN, false, "thirteen_book_clean"},
    {"games/gnugo-19-h4-s1.kifu", "book", Look::CLEAN, true, "handicap_book_clean"},
    {"games/gnugo-19-h4-s1.kifu", "default", Look::HALF, false, "handicap_half_size"},
    {"games/gnugo-13-h3-s2.kifu", "book", Look::BLUR_NOISE_JPEG, false, "thirteen_blurred_noisy_jpeg"},
    {"games/gnugo-19-h0-c1.kifu", "book", Look::TURNED, false, "nineteen_turned"},
    {"games/gnugo-9-h2-s3.kifu", "default", Look::PHOTO, false, "nine_photographed_corners_given"},
    {"games/gnugo-13-h0-c6.kifu", "book", Look::YELLOWED, false, "thirteen_yellowed"},
};

// Each instance is named by its Case's name, so a failure names the game, style and look.
INSTANTIATE_TEST_SUITE_P(Looks, PageReading, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
