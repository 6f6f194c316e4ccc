// The recogniser on faces it was not trained on: stones drawn here, in
// faces kept out of its training, as a page would show them.
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/freetype.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "stone_number.h"
#include "temp_dir.h"

using kifuread::FaceGuess;
using kifuread::StoneNumberReader;

namespace {

// Loads the model once, on first use, and shares it across all tests. A failed load is reported
// with its error text.
const StoneNumberReader& reader()
{
    static std::unique_ptr<StoneNumberReader> loaded = [] {
        std::string error;
        auto r = StoneNumberReader::load(RECOGNISER_MODEL, error);
        EXPECT_TRUE(r) << error;
        return r;
    }();
    return *loaded;
}

// Shows a guess as the drawn text would read, with "blank" for number 0 and no mark, so it can be
// compared with a case's text.
std::string shown(const FaceGuess& guess)
{
    if (!guess.mark.empty())
        return guess.mark;
    return guess.number ? std::to_string(guess.number) : "blank";
}

// How a drawn stone differs from a clean, centred one. offset is scaled by the square's side, so
// 0.08 at 48 px moves the stone about 4 px.
struct Look {
    int side = 48;           // the stone's bounding square, px
    double textHeight = 0.5; // of the stone's diameter
    cv::Point2d offset;      // of the stone from the square's middle, of its diameter
    double blur = 0;         // px
    double noise = 0;        // grey levels
};

// One stone, as a page prints it: grid lines through its point, a white
// stone's outline, the number in the given face.
cv::Mat drawStone(const std::string& font, const std::string& text, bool black, const Look& look = {})
{
    // The stone is drawn four times larger and shrunk with area averaging at the end, which gives
    // anti-aliased edges like print.
    const int scale = 4;
    const int side = look.side * scale;
    cv::Mat page(side, side, CV_8U, cv::Scalar(240));
    cv::Point centre(int(side / 2 + look.offset.x * side), int(side / 2 + look.offset.y * side));
    // The stone fills 94% of the square, so the grid lines show beyond its edge.
    int radius = side * 47 / 100;
    cv::line(page, {0, centre.y}, {side, centre.y}, 20, scale);
    cv::line(page, {centre.x, 0}, {centre.x, side}, 20, scale);
    // Black stones are filled at grey 15. White stones are filled at 250 and then get a dark
    // outline.
    cv::circle(page, centre, radius, black ? 15 : 250, cv::FILLED, cv::LINE_AA);
    if (!black)
        cv::circle(page, centre, radius, 20, scale * 3 / 2, cv::LINE_AA);
    if (!text.empty()) {
        auto face = cv::freetype::createFreeType2();
        face->loadFontData(font, 0);
        // The text is rendered white on black, 100 px high with its baseline at y 150. Each
        // character gets 120 px of width plus slack, and channel 0 then serves as ink coverage.
        cv::Mat canvas(200, 120 * int(text.size()) + 100, CV_8UC3, cv::Scalar::all(0));
        face->putText(canvas, text, {50, 150}, 100, cv::Scalar::all(255), cv::FILLED, cv::LINE_AA, true);
        cv::Mat ink;
        cv::extractChannel(canvas, ink, 0);
        // The box of pixels above 20 trims the canvas to the ink.
        cv::Rect box = cv::boundingRect(ink > 20);
        // Text height is textHeight of the diameter and width follows the ink's aspect, but never
        // beyond 80% of the diameter. At side 48 (192 scaled) the radius is 90 and the height 90;
        // ink of aspect 1.8 would be 162 wide, so it shrinks to 144 wide and 80 tall.
        double height = look.textHeight * 2 * radius;
        double width = box.width * height / box.height;
        if (width > 1.6 * radius) {
            height *= 1.6 * radius / width;
            width = 1.6 * radius;
        }
        cv::Mat glyphs;
        cv::resize(ink(box), glyphs, {int(width), int(height)}, 0, 0, cv::INTER_AREA);
        cv::Rect where(centre.x - glyphs.cols / 2, centre.y - glyphs.rows / 2, glyphs.cols, glyphs.rows);
        cv::Mat region = page(where);
        cv::Mat alpha;
        glyphs.convertTo(alpha, CV_32F, 1 / 255.0);
        cv::Mat base;
        region.convertTo(base, CV_32F);
        // Coverage blends the ink over whatever lies beneath, grid included: near white on black
        // stones, near black on white ones.
        cv::Mat mixed = base.mul(1 - alpha) + alpha * (black ? 245.0 : 10.0);
        mixed.convertTo(region, CV_8U);
    }
    cv::Mat stone;
    cv::resize(page, stone, {look.side, look.side}, 0, 0, cv::INTER_AREA);
    if (look.blur > 0)
        cv::GaussianBlur(stone, stone, {0, 0}, look.blur);
    if (look.noise > 0) {
        cv::Mat noise(stone.size(), CV_16S);
        // A fixed generator state makes the noise, and so each test, repeat exactly.
        cv::theRNG().state = 7;
        cv::randn(noise, 0, look.noise);
        cv::Mat wide;
        // Widened to 16 bits so negative noise does not wrap; converting back to 8 bits saturates
        // to 0..255.
        stone.convertTo(wide, CV_16S);
        wide += noise;
        wide.convertTo(stone, CV_8U);
    }
    return stone;
}

// side is the stone's bounding square in px, as in Look.
struct Case {
    const char* font;
    const char* text;
    bool black;
    int side;
};

TEST(Recogniser, ReadsFacesItWasNotTrainedOn)
{
    // Serif, sans, condensed, bold and geometric faces, none of them
    // learned; one, two and three digits, both colours, several sizes.
    const Case cases[] = {
        {HELD_OUT_SERIF_BOLD, "57", false, 48},     {HELD_OUT_SERIF_BOLD, "182", true, 56},
        {HELD_OUT_SANS_NARROW, "3", true, 40},      {HELD_OUT_SANS_NARROW, "246", false, 48},
        {HELD_OUT_GOTHIC, "91", true, 44},          {HELD_OUT_GOTHIC, "705", false, 60},
        {HELD_OUT_SANS_BOLD, "68", false, 36},      {HELD_OUT_SANS_BOLD, "134", true, 64},
        {HELD_OUT_SERIF_BOLD, "29", true, 52},      {HELD_OUT_GOTHIC, "8", false, 30},
        {HELD_OUT_SERIF_BOLD, "410", false, 80},    {HELD_OUT_GOTHIC, "6", false, 24},
    };
    // Each case must read exactly as drawn, with its top guess above 0.5.
    for (const auto& c : cases) {
        Look look;
        look.side = c.side;
        auto guesses = reader().read(drawStone(c.font, c.text, c.black, look), c.black, 3);
        ASSERT_FALSE(guesses.empty());
        EXPECT_EQ(shown(guesses[0]), c.text) << c.font << (c.black ? " on black" : " on white") << " at " << c.side << " px";
        EXPECT_GT(guesses[0].likelihood, 0.5) << c.text << " in " << c.font;
    }
}

TEST(Recogniser, ReadsAStoneOffCentreWithTheGridAround)
{
    Look look;
    // The stone moves off the square's centre while the grid lines still run through its point, so
    // the lines end inside the square.
    look.offset = {0.08, -0.07};
    auto guesses = reader().read(drawStone(HELD_OUT_SANS_BOLD, "73", false, look), false, 3);
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(shown(guesses[0]), "73");
    look.offset = {-0.09, 0.06};
    guesses = reader().read(drawStone(HELD_OUT_SANS_BOLD, "250", true, look), true, 3);
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(shown(guesses[0]), "250");
}

TEST(Recogniser, ABlankStoneIsBlankAndSure)
{
    // Blank stones, small to large and under light noise, must read blank with a likelihood above
    // 0.9.
    for (bool black : {false, true})
        for (int side : {20, 48, 90}) {
            Look look;
            look.side = side;
            look.noise = 4;
            auto guesses = reader().read(drawStone("", "", black, look), black, 3);
            ASSERT_FALSE(guesses.empty());
            EXPECT_EQ(shown(guesses[0]), "blank") << (black ? "black" : "white") << " at " << side << " px";
            EXPECT_GT(guesses[0].likelihood, 0.9);
        }
}

TEST(Recogniser, ANumberIsNotReadOnABlankStoneNorABlankOnANumber)
{
    // A single thin digit on black must come first. Blank, if it is among the guesses at all, must
    // stay under 0.1.
    auto guesses = reader().read(drawStone(HELD_OUT_GOTHIC, "1", true), true, 3);
    ASSERT_FALSE(guesses.empty());
    EXPECT_EQ(shown(guesses[0]), "1");
    for (const auto& guess : guesses) {
        if (shown(guess) == "blank") {
            EXPECT_LT(guess.likelihood, 0.1);
        }
    }
}

TEST(Recogniser, ADegradedFaceIsStillReadAndOffersARunnerUp)
{
    Look look;
    // A small, blurred, noisy face must still come first. A runner-up must exist with a likelihood
    // between zero and the top's, and the returned guesses must sum to at most 1 within rounding.
    look.side = 28;
    look.blur = 1.1;
    look.noise = 10;
    auto guesses = reader().read(drawStone(HELD_OUT_SERIF_BOLD, "57", false, look), false, 3);
    ASSERT_GE(guesses.size(), 2u);
    EXPECT_EQ(shown(guesses[0]), "57");
    EXPECT_GT(guesses[1].likelihood, 0);
    EXPECT_LT(guesses[1].likelihood, guesses[0].likelihood);
    double total = 0;
    for (const auto& guess : guesses)
        total += guess.likelihood;
    EXPECT_LE(total, 1 + 1e-9);
}

TEST(Recogniser, AnyImageIsAnswered)
{
    // Too small, empty, colour, flat: guesses or none, never a fault.
    const cv::Mat images[] = {cv::Mat(), cv::Mat(3, 3, CV_8U, cv::Scalar(0)), cv::Mat(12, 12, CV_8U, cv::Scalar(255)),
                              cv::Mat(30, 20, CV_8UC3, cv::Scalar(10, 200, 30)), cv::Mat(500, 500, CV_8U, cv::Scalar(128))};
    // Only the count is checked: each image, whether empty, tiny, flat or colour, must return at
    // most the asked number of guesses.
    for (const auto& image : images)
        for (bool black : {false, true}) {
            auto guesses = reader().read(image, black, 2);
            EXPECT_LE(guesses.size(), 2u);
        }
}

TEST(Recogniser, RefusesWhatIsNoModel)
{
    TempDir dir;
    std::string error;
    // A missing file must fail, and its error must name the path.
    EXPECT_FALSE(StoneNumberReader::load(dir.path() + "/missing.yml.gz", error));
    EXPECT_NE(error.find("missing.yml.gz"), std::string::npos) << error;
    // An empty file, non-YAML text and two YAML bodies holding only header fields must each fail
    // with a non-empty error.
    const char* bodies[] = {"", "%YAML:1.0\n---\nfeatures: 1\n", "not yaml at all {{{", "%YAML:1.0\n---\nfeatures: 99\nclasses: 66\n"};
    for (const char* body : bodies) {
        std::string path = dir.path() + "/model.yml";
        std::ofstream(path) << body;
        error.clear();
        EXPECT_FALSE(StoneNumberReader::load(path, error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

} // namespace
