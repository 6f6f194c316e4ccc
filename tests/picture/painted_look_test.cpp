// What the PNG and the PDF that kifu2sgf paints through its painter module
// show: the coordinates and the style asked for, and names in Chinese,
// Japanese and Korean as glyphs. The PDF's text is read back with
// pdftotext; the PNG's pixels are read with cairo.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>

#include "board_layout.h"
#include "cairo_painter.h"
#include "diagram_findings.h"
#include "figure_layout.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "png_image.h"
#include "temp_dir.h"

namespace {

// The colour at (x, y) as 0xRRGGBB, over white.
uint32_t colourat(cairo_surface_t* image, int x, int y)
{
    uint32_t argb;
    std::memcpy(&argb, cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + 4 * x, 4);
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return argb & 0xFFFFFF;
    const uint32_t clear = 255 - (argb >> 24);
    return (((argb >> 16 & 0xFF) + clear) << 16) | (((argb >> 8 & 0xFF) + clear) << 8) | ((argb & 0xFF) + clear);
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// The standard output of a shell command, or "" when it fails.
std::string output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    return pclose(pipe) == 0 ? text : std::string();
}

bool paint(const std::string& options, const std::string& kifu, const std::string& picture)
{
    return std::system((std::string(KIFU2SGF_PATH) + " --picture " + options + " -o " + quoted(picture) + " " +
                        quoted(kifu) + " >/dev/null 2>&1")
                           .c_str()) == 0;
}

// The words of a PDF's text, as pdftotext reads them.
std::set<std::string> pdfwords(const std::string& pdf)
{
    std::istringstream text(output("pdftotext " + quoted(pdf) + " -"));
    std::set<std::string> words;
    for (std::string word; text >> word;)
        words.insert(word);
    return words;
}

bool haspdftotext()
{
    return !output("command -v pdftotext").empty();
}

// The pages of a PDF, as pdfinfo counts them, and the first one's height
// in points; 0 for a file it can't read.
int pdfpages(const std::string& pdf, double& height)
{
    std::istringstream info(output("pdfinfo " + quoted(pdf)));
    int pages = 0;
    height = 0;
    for (std::string line; std::getline(info, line);) {
        if (line.compare(0, 6, "Pages:") == 0)
            pages = std::atoi(line.c_str() + 6);
        const size_t by = line.find(" x ");
        if (line.compare(0, 10, "Page size:") == 0 && by != std::string::npos)
            height = std::atof(line.c_str() + by + 3);
    }
    return pages;
}

// The words of each page of a PDF.
std::vector<std::set<std::string>> pagewords(const std::string& pdf)
{
    std::vector<std::set<std::string>> pages;
    std::istringstream text(output("pdftotext " + quoted(pdf) + " -"));
    for (std::string page; std::getline(text, page, '\f');) {
        std::istringstream words(page);
        std::set<std::string> set;
        for (std::string word; words >> word;)
            set.insert(word);
        if (!set.empty())
            pages.push_back(set);
    }
    return pages;
}

// The box of a stone's light pixels (a number on a black stone), in the
// layout's units: its width and height.
struct Ink {
    double width = 0, height = 0;
};

Ink numberink(const BoardLayout& layout, const BoardShape& stone)
{
    const int width = static_cast<int>(std::ceil(layout.width * PNG_SCALE));
    const int height = static_cast<int>(std::ceil(layout.height * PNG_SCALE));
    Image image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(image.get());
    cairo_scale(cr, PNG_SCALE, PNG_SCALE);
    paintlayout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    // Inside the stone, clear of its edge.
    const int reach = static_cast<int>(0.9 * stone.radius * PNG_SCALE);
    const int cx = static_cast<int>(stone.x * PNG_SCALE), cy = static_cast<int>(stone.y * PNG_SCALE);
    int left = cx + reach, right = cx - reach, top = cy + reach, bottom = cy - reach;
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= reach * reach &&
                (colourat(image.get(), x, y) & 0xFF) > 0x80) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    Ink ink;
    if (right >= left) {
        ink.width = (right - left + 1) / PNG_SCALE;
        ink.height = (bottom - top + 1) / PNG_SCALE;
    }
    return ink;
}

// A 9x9 board with move 1 in the middle and header words that no
// coordinate is.
const char NINE[] = "Ann\nBo\ngame\n9\n"
                    "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                    "0 0 0 0 1 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                    "0 0 0 0 0 0 0 0 0\n";

} // namespace

// The PDF's labels are those of the coordinates asked for: Go's letters
// without I and rows 9 to 1, SGF's letters a to i, or none.
TEST(PaintedLook, ThePdfIsLabelledInTheCoordinatesAskedFor)
{
    ASSERT_TRUE(haspdftotext()) << "pdftotext is missing; scripts/deps.sh installs poppler-utils";
    TempDir dir;
    const std::string kifu = dir.write("nine.kifu", NINE);
    // The caption of a game in one piece, the players (the book's a line
    // each), the comment and move 1.
    const std::set<std::string> header = {"Moves", "1\xE2\x80\x93" "1", "Black:", "Ann,", "White:", "Bo", "game",
                                          "1"};
    const std::set<std::string> bookHeader = {"Moves", "1\xE2\x80\x93" "1", "Black:", "Ann", "White:", "Bo", "game",
                                              "1"};
    struct Case {
        const char* options;
        std::set<std::string> labels;
        bool book;
    } cases[] = {
        {"", {"A", "B", "C", "D", "E", "F", "G", "H", "J", "2", "3", "4", "5", "6", "7", "8", "9"}, false},
        {"--coordinates go", {"A", "B", "C", "D", "E", "F", "G", "H", "J", "2", "3", "4", "5", "6", "7", "8", "9"},
         false},
        {"--coordinates sgf", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, false},
        {"--coordinates none --style book", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string pdf = dir.file("nine.pdf");
        ASSERT_TRUE(paint(c.options, kifu, pdf));
        std::set<std::string> expected = c.book ? bookHeader : header;
        expected.insert(c.labels.begin(), c.labels.end());
        EXPECT_EQ(pdfwords(pdf), expected);
    }
}

// The book style paints no wood, in the PNG as in the SVG; the default
// keeps it.
TEST(PaintedLook, TheBookStylePngHasNoBoardColour)
{
    TempDir dir;
    const std::string kifu = dir.write("nine.kifu", NINE);
    for (const bool book : {false, true}) {
        SCOPED_TRACE(book ? "book" : "default");
        const std::string png = dir.file(book ? "book.png" : "default.png");
        ASSERT_TRUE(paint(book ? "--style book" : "", kifu, png));
        Image image = loadpng(png);
        ASSERT_NE(image, nullptr);
        // Near the board's top left corner, 5.5 spacings left of its middle.
        const int x = cairo_image_surface_get_width(image.get()) / 2 -
                      static_cast<int>((5.5 * BOARD_SPACING - 2) * PNG_SCALE);
        const int y = static_cast<int>(2 * PNG_SCALE);
        EXPECT_EQ(colourat(image.get(), x, y), book ? 0xFFFFFFu : 0xE3BF72u);
        // Move 1's black stone in the middle of the board, with its white number.
        const int middle = static_cast<int>((1.5 + 4) * BOARD_SPACING * PNG_SCALE);
        const int cx = cairo_image_surface_get_width(image.get()) / 2;
        EXPECT_EQ(colourat(image.get(), cx, middle - static_cast<int>(0.35 * BOARD_SPACING * PNG_SCALE)),
                  book ? 0x000000u : 0x151515u);
    }
}

// Chinese, Japanese and Korean players and comment come out of the PDF as
// the text they are (the boxes drawn for characters no font has read as
// their hex codes), and the PNG shows them as librsvg draws the SVG, whose
// font list names the CJK families.
TEST(PaintedLook, CjkNamesShowAsGlyphsInThePdfAndThePng)
{
    if (output("fc-list :lang=zh family").empty() || output("fc-list :lang=ko family").empty())
        GTEST_SKIP() << "no Chinese or Korean font; scripts/deps.sh installs fonts-wqy-zenhei";
    ASSERT_TRUE(haspdftotext()) << "pdftotext is missing; scripts/deps.sh installs poppler-utils";
    TempDir dir;
    // 秀策, 이창호 and 囲碁.
    const std::string kifu = dir.write("cjk.kifu", "\xe7\xa7\x80\xe7\xad\x96\n\xec\x9d\xb4\xec\xb0\xbd\xed\x98\xb8\n"
                                                   "\xe5\x9b\xb2\xe7\xa2\x81\n3\n1 2 0\n0 3 0\n0 0 0\n");
    const std::string pdf = dir.file("cjk.pdf");
    ASSERT_TRUE(paint("", kifu, pdf));
    const std::set<std::string> words = pdfwords(pdf);
    for (const char* name :
         {"\xe7\xa7\x80\xe7\xad\x96,", "\xec\x9d\xb4\xec\xb0\xbd\xed\x98\xb8", "\xe5\x9b\xb2\xe7\xa2\x81"})
        EXPECT_EQ(words.count(name), 1u) << name;

    const std::string png = dir.file("cjk.png"), svg = dir.file("cjk.svg"), rsvg = dir.file("rsvg.png");
    ASSERT_TRUE(paint("", kifu, png));
    ASSERT_TRUE(paint("", kifu, svg));
    ASSERT_FALSE(output("rsvg-convert -z 2 -o " + quoted(rsvg) + " " + quoted(svg) + " && echo drawn").empty())
        << "rsvg-convert is missing; scripts/deps.sh installs librsvg2-bin";
    Image ours = loadpng(png), theirs = loadpng(rsvg);
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    const int width = cairo_image_surface_get_width(ours.get()), height = cairo_image_surface_get_height(ours.get());
    ASSERT_EQ(cairo_image_surface_get_width(theirs.get()), width);
    ASSERT_EQ(cairo_image_surface_get_height(theirs.get()), height);
    // Under the board, the caption: its ink in blocks of 8 pixels, which a
    // box in place of a glyph changes. Glyph edges a pixel apart do not.
    const int top = static_cast<int>((2 * 1.5 + 2) * BOARD_SPACING * PNG_SCALE), block = 8;
    int inked = 0, differing = 0;
    for (int y = top; y + block <= height; y += block)
        for (int x = 0; x + block <= width; x += block) {
            long ink[2] = {0, 0};
            cairo_surface_t* images[2] = {ours.get(), theirs.get()};
            for (int k = 0; k < 2; ++k)
                for (int dy = 0; dy < block; ++dy)
                    for (int dx = 0; dx < block; ++dx)
                        ink[k] += 255 - (colourat(images[k], x + dx, y + dy) & 0xFF);
            inked += ink[0] > 0 ? 1 : 0;
            differing += std::labs(ink[0] - ink[1]) > 40L * block * block ? 1 : 0;
        }
    EXPECT_GT(inked, 40);
    EXPECT_LE(differing, inked / 20) << differing << " of " << inked << " inked blocks differ";
}

// A game typed in one piece, split into figures and painted in the look
// asked for: the PDF a page for each figure, every one labelled in the
// coordinates asked for and captioned with its moves; the PNG of a figure
// (figure 1 unless --figure names another) in the style asked for.
TEST(PaintedLook, EveryFigureOfASplitGameIsPaintedInTheLookAskedFor)
{
    ASSERT_TRUE(haspdftotext()) << "pdftotext is missing; scripts/deps.sh installs poppler-utils";
    TempDir dir;
    const std::string kifu = TEST_DATA_DIR "/figures/ear-reddening.kifu";
    enum Labels { GO, SGF, NONE };
    struct Case {
        const char* options;
        std::vector<const char*> moves; // of each page, as its caption prints them
        Labels labels;
        bool book;
    } cases[] = {
        {"--figures 100 --coordinates sgf --style book",
         {"(1\xE2\x80\x93" "100)", "(101\xE2\x80\x93" "200)", "(201\xE2\x80\x93" "300)",
          "(301\xE2\x80\x93" "325)"},
         SGF,
         true},
        {"--figures 100 --numbering restart", {"(1\xE2\x80\x93" "100)", "(101\xE2\x80\x93" "200)",
                                               "(201\xE2\x80\x93" "300)", "(301\xE2\x80\x93" "325)"},
         GO, false},
        {"--figures 100 --figure 3 --coordinates none --style book", {"(201\xE2\x80\x93" "300)"}, NONE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string pdf = dir.file("game.pdf"), png = dir.file("game.png");
        ASSERT_TRUE(paint(c.options, kifu, pdf));
        std::vector<std::set<std::string>> pages;
        std::istringstream text(output("pdftotext " + quoted(pdf) + " -"));
        for (std::string page; std::getline(text, page, '\f');) {
            std::istringstream words(page);
            std::set<std::string> set;
            for (std::string word; words >> word;)
                set.insert(word);
            if (!set.empty())
                pages.push_back(set);
        }
        ASSERT_EQ(pages.size(), c.moves.size());
        for (size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(pages[k].count(c.moves[k]), 1u);
            // T labels Go's last column alone, s SGF's; Go's letters skip I.
            EXPECT_EQ(pages[k].count("T"), c.labels == GO ? 1u : 0u);
            EXPECT_EQ(pages[k].count("s"), c.labels == SGF ? 1u : 0u);
            EXPECT_EQ(pages[k].count("I"), 0u);
        }

        ASSERT_TRUE(paint(c.options, kifu, png));
        Image image = loadpng(png);
        ASSERT_NE(image, nullptr);
        // Near the board's top left corner, 10.5 spacings left of its middle.
        const int x = cairo_image_surface_get_width(image.get()) / 2 -
                      static_cast<int>((10.5 * BOARD_SPACING - 2) * PNG_SCALE);
        EXPECT_EQ(colourat(image.get(), x, static_cast<int>(2 * PNG_SCALE)), c.book ? 0xFFFFFFu : 0xE3BF72u);
    }
}

// The book style's numbers are condensed and larger than the default's:
// a black stone's three digits take more than 60% of its width, and stand
// taller than the default's same number.
TEST(PaintedLook, TheBookStylesNumbersFillTheStoneInACondensedFace)
{
    auto diagram = std::make_unique<KifuDiagram>();
    KifuLogSink* sink = setkifulogsink(nullptr);
    ASSERT_TRUE(readkifufile(TEST_DATA_DIR "/figures/ear-reddening.absolute.kifu", *diagram));
    setkifulogsink(sink);
    Ink inks[2];
    for (const bool book : {false, true}) {
        SCOPED_TRACE(book ? "book" : "default");
        LayoutOptions options;
        options.picture.style = book ? PictureStyle::BOOK : PictureStyle::DEFAULT;
        std::vector<BoardLayout> layouts;
        std::string error;
        ASSERT_TRUE(layoutfigures(*diagram, diagramfindings(*diagram, MAX_PICTURE_FINDINGS), options, 3, layouts,
                                  error));
        // Move 101, a black stone, and its number.
        const BoardShape* number = nullptr;
        for (const BoardShape& shape : layouts[0].shapes)
            if (shape.role == ShapeRole::NUMBER_ON_BLACK && shape.text == "101")
                number = &shape;
        ASSERT_NE(number, nullptr);
        const BoardShape* stone = nullptr;
        for (const BoardShape& shape : layouts[0].shapes)
            if (shape.role == ShapeRole::BLACK_STONE && shape.x == number->x && std::fabs(shape.y - number->y) < 6)
                stone = &shape;
        ASSERT_NE(stone, nullptr);
        inks[book] = numberink(layouts[0], *stone);
        EXPECT_GT(inks[book].width, 0.6 * 2 * stone->radius);
    }
    EXPECT_GT(inks[true].height, 1.08 * inks[false].height);
}

// --per-page 2 puts two figures on a page, one under the other: the six
// figures of the ear-reddening game on three pages twice as high, figures
// 1 and 2 on the first; a last page not full is as high as the others.
TEST(PaintedLook, PerPagePutsFiguresOnAPageOfThePdf)
{
    ASSERT_TRUE(haspdftotext()) << "pdftotext is missing; scripts/deps.sh installs poppler-utils";
    TempDir dir;
    const std::string kifu = TEST_DATA_DIR "/figures/ear-reddening.absolute.kifu";
    const std::string pdf = dir.file("game.pdf");
    struct Case {
        const char* options;
        int pages;
        int perPage;
        const char* figures; // what each page holds perPage of
    } cases[] = {
        {"--per-page 2", 3, 2, ""},
        {"--per-page 4", 2, 4, ""},
        {"--per-page 1", 6, 1, ""},
        {"--per-page 2 --figure 5", 1, 2, "--figure 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_TRUE(paint(c.figures + std::string(" --style book"), kifu, pdf));
        double single = 0;
        EXPECT_EQ(pdfpages(pdf, single), c.figures[0] ? 1 : 6);
        ASSERT_TRUE(paint(c.options + std::string(" --style book"), kifu, pdf));
        double height = 0;
        EXPECT_EQ(pdfpages(pdf, height), c.pages);
        EXPECT_NEAR(height, c.perPage * single, 1);
    }
    ASSERT_TRUE(paint("--per-page 2", kifu, pdf));
    const std::vector<std::set<std::string>> pages = pagewords(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].count("(1\xE2\x80\x93" "50)"), 1u);
    EXPECT_EQ(pages[0].count("(51-100)"), 1u);
    EXPECT_EQ(pages[1].count("(101-166)"), 1u);
    EXPECT_EQ(pages[2].count("(281-325)"), 1u);
}
