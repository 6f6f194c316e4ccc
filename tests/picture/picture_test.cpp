// The picture of a diagram: its SVG against a golden file, the text it
// takes from the kifu file, the bounds on its notes, and what real
// renderers (librsvg, headless Chromium) make of it against our own PNG.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board_layout.h"
#include "diagram_findings.h"
#include "figure_layout.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "picture_file.h"
#include "picture_text.h"
#include "svg_writer.h"
#include "drawn_svg.h"
#include "temp_dir.h"

namespace {

// The diagram of a kifu text, read as the conversion reads it.
std::unique_ptr<KifuDiagram> diagramof(const TempDir& dir, const std::string& kifu)
{
    auto diagram = std::make_unique<KifuDiagram>();
    const std::string path = dir.write("diagram.kifu", kifu);
    KifuLogSink* sink = setkifulogsink(nullptr);
    const bool read = readkifufile(path.c_str(), *diagram);
    setkifulogsink(sink);
    EXPECT_TRUE(read) << kifu;
    return diagram;
}

// The texts of the SVG's <text> elements of a class.
std::vector<std::string> textsof(const std::string& svg, const std::string& cls)
{
    std::vector<std::string> texts;
    const std::string open = "<text class=\"" + cls + "\"";
    for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        size_t start = svg.find('>', at) + 1;
        texts.push_back(svg.substr(start, svg.find("</text>", start) - start));
    }
    return texts;
}

// A size x size board with move 1 at the top left.
std::string boardkifu(int size, const std::string& header = "B\nW\nC\n")
{
    std::string kifu = header + std::to_string(size) + "\n1";
    for (int point = 1; point < size * size; ++point)
        kifu += " 0";
    return kifu + "\n";
}

LayoutOptions lookof(CoordinateLabels coordinates, PictureStyle style = PictureStyle::DEFAULT)
{
    LayoutOptions options;
    options.picture.coordinates = coordinates;
    options.picture.style = style;
    return options;
}

// The coordinate labels on one side of the board, in reading order: above
// and below it left to right, beside it top to bottom.
struct SideLabels {
    std::string top, bottom, left, right;
};

SideLabels sidelabels(const BoardLayout& layout)
{
    double highest = 1e9;
    for (const BoardShape& shape : layout.shapes)
        if (shape.role == ShapeRole::COORDINATE)
            highest = std::min(highest, shape.y);
    // Each side's labels by their place along it.
    std::map<double, std::string> top, bottom, left, right;
    for (const BoardShape& shape : layout.shapes) {
        if (shape.role != ShapeRole::COORDINATE)
            continue;
        if (shape.anchor == TextAnchor::MIDDLE)
            (shape.y == highest ? top : bottom)[shape.x] = shape.text;
        else
            (shape.anchor == TextAnchor::END ? left : right)[shape.y] = shape.text;
    }
    const auto joined = [](const std::map<double, std::string>& labels) {
        std::string text;
        for (const auto& [place, label] : labels)
            text += (text.empty() ? "" : " ") + label;
        return text;
    };
    return {joined(top), joined(bottom), joined(left), joined(right)};
}

} // namespace

// Go's coordinates by default: columns without I, rows counted from the
// bottom; SGF letters where Go has no names, or when asked for; none at all
// as books print games. The same labels on opposite sides.
TEST(Picture, TheBoardIsLabelledInTheCoordinatesAskedFor)
{
    struct Case {
        int size;
        CoordinateLabels coordinates;
        const char* columns;
        const char* rows;
    } cases[] = {
        {19, CoordinateLabels::GO, "A B C D E F G H J K L M N O P Q R S T",
         "19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1"},
        {9, CoordinateLabels::GO, "A B C D E F G H J", "9 8 7 6 5 4 3 2 1"},
        {19, CoordinateLabels::SGF, "a b c d e f g h i j k l m n o p q r s", "a b c d e f g h i j k l m n o p q r s"},
        {3, CoordinateLabels::SGF, "a b c", "a b c"},
        {25, CoordinateLabels::GO, "A B C D E F G H J K L M N O P Q R S T U V W X Y Z",
         "25 24 23 22 21 20 19 18 17 16 15 14 13 12 11 10 9 8 7 6 5 4 3 2 1"},
        {28, CoordinateLabels::GO, "a b c d e f g h i j k l m n o p q r s t u v w x y z A B",
         "a b c d e f g h i j k l m n o p q r s t u v w x y z A B"},
        {19, CoordinateLabels::NONE, "", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.columns);
        auto diagram = diagramof(dir, boardkifu(c.size));
        const SideLabels labels = sidelabels(layoutboard(*diagram, DiagramFindings(), lookof(c.coordinates)));
        EXPECT_EQ(labels.top, c.columns);
        EXPECT_EQ(labels.bottom, c.columns);
        EXPECT_EQ(labels.left, c.rows);
        EXPECT_EQ(labels.right, c.rows);
    }
    auto diagram = diagramof(dir, boardkifu(19));
    EXPECT_EQ(sidelabels(layoutboard(*diagram, DiagramFindings(), LayoutOptions())).top,
              "A B C D E F G H J K L M N O P Q R S T");
}

// A finding drawn in the picture names its point as the labels do, in its
// note and its mark's tooltip; without labels, as the check names it.
TEST(Picture, FindingsNameTheirPointsInThePicturesCoordinates)
{
    struct Case {
        const char* kifu;
        CoordinateLabels coordinates;
        const char* words; // the start of the first finding's note
    } cases[] = {
        {TEST_DATA_DIR "/golden/teaching.kifu", CoordinateLabels::GO, "2. move 7 at B3: the point holds"},
        {TEST_DATA_DIR "/golden/teaching.kifu", CoordinateLabels::SGF, "2. move 7 at bc: the point holds"},
        {TEST_DATA_DIR "/golden/teaching.kifu", CoordinateLabels::NONE, "2. move 7 at B3 (bc): the point"},
        {nullptr, CoordinateLabels::GO,
         "1. move 1 at aa: move 1 stands on 2 points: here and at bb; the record keeps bb"},
        {nullptr, CoordinateLabels::NONE, "1. move 1 at aa (row 1, column 1): move 1 stands on 2 points"},
    };
    TempDir dir;
    // 26x26, larger than Go's letters: 1 on aa and on bb.
    std::string large = boardkifu(26);
    large.replace(large.find("0", large.find("\n1") + 3 + 2 * 26), 1, "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        auto diagram = diagramof(dir, c.kifu ? readfile(c.kifu) : large);
        const std::string svg =
            svgdocument(layoutboard(*diagram, diagramfindings(*diagram, MAX_PICTURE_FINDINGS), lookof(c.coordinates)));
        // The first line of the finding's note.
        std::string note;
        for (const std::string& line : textsof(svg, "note finding-note"))
            if (note.empty() && line.compare(0, 3, c.words, 3) == 0)
                note = line;
        EXPECT_EQ(note.compare(0, strlen(c.words), c.words), 0) << note;
        EXPECT_NE(svg.find("<title>" + std::string(c.words)), std::string::npos);
    }
}

// The book style: the default's board, stones and numbers in the same
// places, its numbers of up to three digits in one size; no board colour
// and thin lines in the style sheet. The default keeps its look (the
// golden file). What it prints under the board is the book's own.
TEST(Picture, TheBookStyleDrawsTheSameBoardBlackOnWhite)
{
    TempDir dir;
    std::string kifu = boardkifu(19);
    // Moves 1, 10, 100 and 1000 on the first row.
    kifu.replace(kifu.find("1 0 0 0"), 7, "1 10 100 1000");
    auto diagram = diagramof(dir, kifu);
    const DiagramFindings findings = diagramfindings(*diagram, MAX_PICTURE_FINDINGS);
    const BoardLayout screen = layoutboard(*diagram, findings, lookof(CoordinateLabels::GO));
    const BoardLayout book = layoutboard(*diagram, findings, lookof(CoordinateLabels::GO, PictureStyle::BOOK));
    // The board's shapes: those before the caption.
    const auto boardshapes = [](const BoardLayout& layout) {
        size_t count = 0;
        while (count < layout.shapes.size() && layout.shapes[count].role != ShapeRole::CAPTION)
            ++count;
        return count;
    };
    ASSERT_EQ(boardshapes(book), boardshapes(screen));
    std::map<std::string, double> sizes;
    for (size_t i = 0; i < boardshapes(book); ++i) {
        const BoardShape &a = book.shapes[i], &b = screen.shapes[i];
        EXPECT_TRUE(a.kind == b.kind && a.role == b.role && a.x == b.x && a.radius == b.radius && a.text == b.text)
            << "shape " << i;
        if (a.role == ShapeRole::NUMBER_ON_BLACK || a.role == ShapeRole::NUMBER_ON_WHITE)
            sizes[a.text] = a.fontSize;
        else
            EXPECT_TRUE(a.fontSize == b.fontSize && a.y == b.y) << "shape " << i;
    }
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes["1"], sizes["100"]);
    EXPECT_EQ(sizes["10"], sizes["100"]);
    EXPECT_LT(sizes["1000"], sizes["100"]);

    const std::string svg = svgdocument(book);
    for (const char* rule : {".board { fill: none; stroke: none; }",
                             ".grid-line { fill: none; stroke: #000000; stroke-width: 0.5; }",
                             ".stone.black { fill: #000000;",
                             ".stone.white { fill: #ffffff; stroke: #000000; stroke-width: 0.5; }"})
        EXPECT_NE(svg.find(rule), std::string::npos) << rule;
    EXPECT_NE(svgdocument(screen).find(".board { fill: #e3bf72;"), std::string::npos);
}

// A stack, a pass, two handicap stones and two findings: teaching.kifu.
// To renew the golden file after a deliberate change of the drawing:
//   kifu2sgf --picture -o tests/data/golden/teaching.svg tests/data/golden/teaching.kifu
TEST(Picture, TheTeachingDiagramDrawsAsTheGoldenSvg)
{
    TempDir dir;
    auto diagram = diagramof(dir, readfile(TEST_DATA_DIR "/golden/teaching.kifu"));
    const std::string svg = svgof(*diagram);
    EXPECT_EQ(svg, readfile(TEST_DATA_DIR "/golden/teaching.svg"));
    // What the golden file must say, whatever its geometry.
    EXPECT_EQ(textsof(svg, "move-number on-white"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(textsof(svg, "move-number on-black"), (std::vector<std::string>{"2", "4", "6"}));
    EXPECT_EQ(textsof(svg, "note stack-note"), (std::vector<std::string>{"7 at 3"}));
    EXPECT_EQ(textsof(svg, "note pass-note"), (std::vector<std::string>{"5 pass"}));
    EXPECT_EQ(textsof(svg, "finding-label"), (std::vector<std::string>{"2"}));
    EXPECT_NE(svg.find("<circle class=\"stone black handicap\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 "), std::string::npos);
}

struct TextCase {
    const char* bytes;
    const char* shown;
};

// Header bytes have no known charset; the picture's text is always valid
// UTF-8 that XML accepts, escaped where XML needs it.
TEST(Picture, HeaderBytesBecomeValidEscapedText)
{
    const TextCase cases[] = {
        {"Honinbo \xe7\xa7\x80\xe7\xad\x96", "Honinbo \xe7\xa7\x80\xe7\xad\x96"}, // UTF-8 kept
        {"Jos\xe9 <b>", "Jos\xc3\xa9 <b>"},                                     // Latin-1
        {"\xe7\xa7", "\xc3\xa7\xc2\xa7"},                                       // a cut sequence
        {"a\x01" "b\x7f", "a\xef\xbf\xbd" "b\xef\xbf\xbd"},                    // controls
        {"\xef\xbf\xbe", "\xc3\xaf\xc2\xbf\xc2\xbe"},                           // U+FFFE
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80"},                           // a surrogate
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(displaytext(c.bytes), c.shown);
    }
    TempDir dir;
    auto diagram = diagramof(dir, "Jos\xe9 & \"Ann\"\n<W>\nC\n2\n1 0 0 2\n");
    const std::string svg = svgof(*diagram);
    EXPECT_EQ(textsof(svg, "caption"),
              (std::vector<std::string>{"Moves 1\xe2\x80\x93" "2",
                                        "Black: Jos\xc3\xa9 &amp; &quot;Ann&quot;, White: &lt;W&gt;", "C"}));
    EXPECT_NE(svg.find("<title>Black: Jos\xc3\xa9 &amp; &quot;Ann&quot;, White: &lt;W&gt;</title>"),
              std::string::npos);
}

// A hostile diagram can put thousands of moves on one stone or make
// thousands of passes: the notes list the first and count the rest.
TEST(Picture, NotesOfStacksAndPassesAreBounded)
{
    TempDir dir;
    std::string stack = "1";
    for (int move = 2; move <= 700; ++move)
        stack += "/" + std::to_string(move);
    auto stacked = diagramof(dir, "B\nW\nC\n1\n" + stack + "\n");
    std::vector<std::string> notes = textsof(svgof(*stacked), "note stack-note");
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().compare(0, 8, "2, 3, 4,"), 0);
    const std::string last = "501 at 1; and 199 more moves on earlier stones";
    ASSERT_GE(notes.back().size(), last.size());
    EXPECT_EQ(notes.back().substr(notes.back().size() - last.size()), last);

    // Every second move of 450 on a 15x15 board: 225 runs of one pass.
    std::string board = "B\nW\nC\n15\n";
    for (int point = 0; point < 225; ++point)
        board += std::to_string(2 * point + 2) + " ";
    auto passing = diagramof(dir, board);
    std::vector<std::string> passes = textsof(svgof(*passing), "note pass-note");
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.front().compare(0, 9, "1, 3, 5, "), 0);
    EXPECT_NE(passes.back().find("199 pass, and 125 more passes"), std::string::npos) << passes.back();

    auto runs = diagramof(dir, "B\nW\nC\n2\n0 3 0 9\n");
    EXPECT_EQ(textsof(svgof(*runs), "note pass-note"), (std::vector<std::string>{"1, 2, 4\xe2\x80\x93" "8 pass"}));
}
