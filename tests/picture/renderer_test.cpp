// The SVG of a real 19x19 game with a slip, rendered by librsvg and by
// headless Chromium, must look like the PNG that our cairo painter makes of
// the same layout: the same stones, numbers and marks in the same places.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>

#include "board_layout.h"
#include "cairo_painter.h"
#include "diagram_findings.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "picture_file.h"
#include "png_image.h"
#include "temp_dir.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The pixel at (x, y) over white (screenshots and our PNG are opaque; a
// transparent pixel of rsvg-convert is white in a viewer).
Rgb pixel(cairo_surface_t* image, int x, int y)
{
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    uint32_t argb;
    memcpy(&argb, row + 4 * x, 4);
    const bool alpha = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
    const int a = alpha ? argb >> 24 : 255;
    // Premultiplied: over white, a channel is c + (255 - a).
    return {int(argb >> 16 & 0xFF) + 255 - a, int(argb >> 8 & 0xFF) + 255 - a, int(argb & 0xFF) + 255 - a};
}

// The share of blocks of block x block pixels whose mean colours differ
// clearly between two renders of one size. Renderers place glyph edges a
// pixel apart; a stone, a number or a mark out of place differs in its block.
double differingshare(cairo_surface_t* a, cairo_surface_t* b, int block)
{
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    long blocks = 0, differing = 0;
    for (int top = 0; top + block <= height; top += block)
        for (int left = 0; left + block <= width; left += block) {
            int dr = 0, dg = 0, db = 0;
            for (int y = top; y < top + block; ++y)
                for (int x = left; x < left + block; ++x) {
                    Rgb p = pixel(a, x, y), q = pixel(b, x, y);
                    dr += p.r - q.r;
                    dg += p.g - q.g;
                    db += p.b - q.b;
                }
            const int area = block * block, limit = 40 * area;
            ++blocks;
            if (std::abs(dr) > limit || std::abs(dg) > limit || std::abs(db) > limit)
                ++differing;
        }
    return double(differing) / double(blocks);
}

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

class RealRenderers : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string kifu =
            m_dir.write("game.kifu", readfile(TEST_DATA_DIR "/slips/gnugo-19-typed-101-for-100.kifu"));
        ASSERT_TRUE(run(std::string(KIFU2SGF_PATH) + " --picture " + quoted(kifu)));
        ASSERT_TRUE(run(std::string(KIFU2SGF_PATH) + " --picture -o " + quoted(m_dir.file("game.png")) + " " +
                        quoted(kifu)));
        KifuLogSink* sink = setkifulogsink(nullptr);
        ASSERT_TRUE(readkifufile(kifu.c_str(), m_diagram));
        setkifulogsink(sink);
        m_layout = layoutboard(m_diagram, diagramfindings(m_diagram, MAX_PICTURE_FINDINGS), LayoutOptions());
    }

    // What every render must show, at scale pixels per unit: the red ring of
    // the one finding, the black stone of move 1 and the white of move 2.
    void expectboard(cairo_surface_t* image, double scale) const
    {
        ASSERT_NE(image, nullptr);
        int marks = 0;
        for (const BoardShape& shape : m_layout.shapes) {
            const int x = int(shape.x * scale), y = int(shape.y * scale);
            if (shape.role == ShapeRole::FINDING_MARK) {
                Rgb ring = pixel(image, int((shape.x - shape.radius) * scale), y);
                EXPECT_TRUE(ring.r > 150 && ring.g < 100 && ring.b < 100) << ring.r << " " << ring.g << " " << ring.b;
                ++marks;
            } else if (shape.role == ShapeRole::BLACK_STONE || shape.role == ShapeRole::WHITE_STONE) {
                // Above the number, inside the stone.
                Rgb stone = pixel(image, x, int((shape.y - 0.7 * shape.radius) * scale));
                const bool black = shape.role == ShapeRole::BLACK_STONE;
                EXPECT_TRUE(black ? stone.r < 60 : stone.r > 200) << "stone at " << x << "," << y;
            }
        }
        EXPECT_EQ(marks, 1);
    }

    TempDir m_dir;
    KifuDiagram m_diagram;
    BoardLayout m_layout;
};

} // namespace

// Our PNG is large enough to read: some 1000 pixels for 19 lines, and its
// move numbers 24 pixels high.
TEST_F(RealRenderers, LibrsvgDrawsTheSvgAsOurPngShowsIt)
{
    Image ours = loadpng(m_dir.file("game.png"));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(ours.get()), 1008);
    expectboard(ours.get(), PNG_SCALE);

    ASSERT_TRUE(run("rsvg-convert --version")) << "rsvg-convert is missing; scripts/deps.sh installs librsvg2-bin";
    ASSERT_TRUE(run("rsvg-convert -z 2 -o " + quoted(m_dir.file("rsvg.png")) + " " + quoted(m_dir.file("game.svg"))));
    Image rsvg = loadpng(m_dir.file("rsvg.png"));
    ASSERT_NE(rsvg, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(rsvg.get()), cairo_image_surface_get_width(ours.get()));
    ASSERT_EQ(cairo_image_surface_get_height(rsvg.get()), cairo_image_surface_get_height(ours.get()));
    expectboard(rsvg.get(), PNG_SCALE);
    // Blocks of 4 units: the lines under the board drift by a pixel or two
    // where the two place glyphs at slightly different advances.
    EXPECT_LT(differingshare(ours.get(), rsvg.get(), 8), 0.01);
}

TEST_F(RealRenderers, ChromiumDrawsTheSvgAsLibrsvgDoes)
{
    ASSERT_TRUE(run("command -v chromium")) << "chromium is missing; scripts/deps.sh installs it";
    const int width = int(m_layout.width), height = int(m_layout.height);
    ASSERT_TRUE(run("rsvg-convert -o " + quoted(m_dir.file("rsvg.png")) + " " + quoted(m_dir.file("game.svg"))));
    // No network, no profile of anyone's, no GPU: a bare headless browser.
    ASSERT_TRUE(run("timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
                    "--disable-background-networking --disable-component-update --disable-sync --hide-scrollbars "
                    "--user-data-dir=" + quoted(m_dir.file("profile")) + " --window-size=" + std::to_string(width) +
                    "," + std::to_string(height) + " --screenshot=" + quoted(m_dir.file("chromium.png")) + " " +
                    quoted(m_dir.file("game.svg"))));
    Image chromium = loadpng(m_dir.file("chromium.png"));
    Image rsvg = loadpng(m_dir.file("rsvg.png"));
    ASSERT_NE(chromium, nullptr);
    ASSERT_NE(rsvg, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(chromium.get()), width);
    ASSERT_EQ(cairo_image_surface_get_height(chromium.get()), height);
    expectboard(chromium.get(), 1);
    expectboard(rsvg.get(), 1);
    EXPECT_LT(differingshare(chromium.get(), rsvg.get(), 4), 0.01);
}

namespace {

// The side x side square of image from its row top, as an image of its own.
Image squareof(cairo_surface_t* image, int top, int side)
{
    Image square(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
    cairo_t* cr = cairo_create(square.get());
    cairo_set_source_surface(cr, image, 0, -top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(square.get());
    return square;
}

} // namespace

// A game split into three figures: librsvg draws each figure's board of
// the one SVG, one under the other, as our PNG of that figure alone shows it.
TEST(RealRenderersOverFigures, LibrsvgDrawsEachFigureAsOurPngOfIt)
{
    TempDir dir;
    const std::string kifu = dir.write("game.kifu", readfile(TEST_DATA_DIR "/slips/gnugo-19-typed-101-for-100.kifu"));
    const std::string picture = std::string(KIFU2SGF_PATH) + " --picture --figures 100 ";
    ASSERT_TRUE(run(picture + quoted(kifu)));
    ASSERT_TRUE(run("rsvg-convert -z 2 -o " + quoted(dir.file("rsvg.png")) + " " + quoted(dir.file("game.svg"))));
    Image rsvg = loadpng(dir.file("rsvg.png"));
    ASSERT_NE(rsvg, nullptr);
    const int side = cairo_image_surface_get_width(rsvg.get());
    // Every page as high as the highest: three of them.
    const int page = cairo_image_surface_get_height(rsvg.get()) / 3;
    ASSERT_EQ(page * 3, cairo_image_surface_get_height(rsvg.get()));
    for (int figure = 1; figure <= 3; ++figure) {
        SCOPED_TRACE(figure);
        const std::string png = dir.file("figure" + std::to_string(figure) + ".png");
        ASSERT_TRUE(run(picture + "--figure " + std::to_string(figure) + " -o " + quoted(png) + " " + quoted(kifu)));
        Image ours = loadpng(png);
        ASSERT_NE(ours, nullptr);
        ASSERT_EQ(cairo_image_surface_get_width(ours.get()), side);
        Image drawn = squareof(rsvg.get(), (figure - 1) * page, side);
        Image painted = squareof(ours.get(), 0, side);
        EXPECT_LT(differingshare(drawn.get(), painted.get(), 8), 0.01);
        // Each figure differs from the one before it.
        if (figure > 1) {
            EXPECT_GT(differingshare(drawn.get(), squareof(rsvg.get(), (figure - 2) * page, side).get(), 8), 0.02);
        }
    }
}

// The book style's page, its notes of small stones and marks, its serif
// captions with a bold name and its condensed numbers: librsvg draws the
// SVG of a figure as our PNG of it, figure 1 with the game's facts and
// figure 6 with two marked stones.
TEST(RealRenderersOverFigures, LibrsvgDrawsTheBookStyleAsOurPng)
{
    TempDir dir;
    const std::string kifu =
        dir.write("game.kifu", readfile(TEST_DATA_DIR "/figures/ear-reddening.absolute.kifu"));
    for (const char* figure : {"1", "6"}) {
        SCOPED_TRACE(figure);
        const std::string picture = std::string(KIFU2SGF_PATH) + " --picture --style book --figure " + figure;
        ASSERT_TRUE(run(picture + " -o " + quoted(dir.file("book.svg")) + " " + quoted(kifu)));
        ASSERT_TRUE(run(picture + " -o " + quoted(dir.file("book.png")) + " " + quoted(kifu)));
        ASSERT_TRUE(run("rsvg-convert -z 2 -o " + quoted(dir.file("rsvg.png")) + " " + quoted(dir.file("book.svg"))));
        Image ours = loadpng(dir.file("book.png")), rsvg = loadpng(dir.file("rsvg.png"));
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(rsvg, nullptr);
        ASSERT_EQ(cairo_image_surface_get_width(rsvg.get()), cairo_image_surface_get_width(ours.get()));
        ASSERT_EQ(cairo_image_surface_get_height(rsvg.get()), cairo_image_surface_get_height(ours.get()));
        EXPECT_LT(differingshare(ours.get(), rsvg.get(), 8), 0.01);
    }
}
