// The picture of a diagram: its SVG against a golden file, the text it
// takes from the kifu file, the bounds on its notes, and what real
// renderers (librsvg, headless Chromium) make of it against our own PNG.
#include <cmath>
#include <cstdio>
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

// The SVG of every figure, as kifu2sgf --picture draws it.
std::string svgof(const KifuDiagram& diagram, int32_t figure = 0)
{
    std::vector<BoardLayout> layouts;
    std::string error;
    EXPECT_TRUE(layoutfigures(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS), LayoutOptions(), figure, layouts,
                              error))
        << error;
    return svgfigures(layouts);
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

} // namespace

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
