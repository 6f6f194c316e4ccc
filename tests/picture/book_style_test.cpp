// The book style's page, in the SVG's texts and classes: the notes as small
// numbered stones in their colours, one group a line; a stone taken and
// played on again kept on the board and marked, its note naming the mark;
// captions centred with the figure's name alone in bold; the game's facts
// under figure 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagram_findings.h"
#include "figure_layout.h"
#include "figure_view.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "picture_text.h"
#include "svg_writer.h"
#include "temp_dir.h"

namespace {

const std::string FIGURES = TEST_DATA_DIR "/figures/";

std::unique_ptr<KifuDiagram> readgame(const std::string& path)
{
    auto diagram = std::make_unique<KifuDiagram>();
    KifuLogSink* sink = setkifulogsink(nullptr);
    const bool read = readkifufile(path.c_str(), *diagram);
    setkifulogsink(sink);
    EXPECT_TRUE(read) << path;
    return diagram;
}

std::string svgin(const KifuDiagram& diagram, PictureStyle style, int32_t figure)
{
    LayoutOptions options;
    options.picture.style = style;
    std::vector<BoardLayout> layouts;
    std::string error;
    EXPECT_TRUE(layoutfigures(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS), options, figure, layouts,
                              error))
        << error;
    return svgfigures(layouts);
}

// One element of the SVG, as written: its tag, class, an attribute's value
// and its text (a caption's <tspan> kept as written).
struct Element {
    std::string tag, cls, text, line;
    double attribute(const std::string& name) const
    {
        const size_t at = line.find(" " + name + "=\"");
        return at == std::string::npos ? NAN : std::atof(line.c_str() + at + name.size() + 3);
    }
    // A circle's or a polygon's centre; a text's baseline.
    double x() const { return tag == "polygon" ? corners(0) : tag == "circle" ? attribute("cx") : attribute("x"); }
    double y() const { return tag == "polygon" ? corners(1) : tag == "circle" ? attribute("cy") : attribute("y"); }
    // A polygon's corners, as its points list them.
    long cornercount() const { return std::count(line.begin(), line.end(), ','); }
    // The mean of the corners' x (0) or y (1).
    double corners(int axis) const
    {
        const size_t at = line.find(" points=\"") + 9;
        double sum = 0;
        int count = 0;
        for (const char* p = line.c_str() + at; *p != '"';) {
            char* end = nullptr;
            const double x = std::strtod(p, &end);
            const double y = std::strtod(end + 1, &end);
            sum += axis == 0 ? x : y;
            ++count;
            p = *end == ' ' ? end + 1 : end;
        }
        return sum / count;
    }
};

std::vector<Element> elementsof(const std::string& svg)
{
    std::vector<Element> elements;
    for (size_t at = svg.find("\n<"); at != std::string::npos; at = svg.find("\n<", at + 1)) {
        const std::string line = svg.substr(at + 1, svg.find('\n', at + 1) - at - 1);
        const size_t cls = line.find(" class=\"");
        if (cls == std::string::npos || line.compare(0, 3, "<g ") == 0)
            continue;
        Element element;
        element.line = line;
        element.tag = line.substr(1, line.find(' ') - 1);
        element.cls = line.substr(cls + 8, line.find('"', cls + 8) - cls - 8);
        if (element.tag == "text") {
            const size_t start = line.find('>') + 1;
            element.text = line.substr(start, line.rfind("</text>") - start);
        }
        elements.push_back(element);
    }
    return elements;
}

std::vector<std::string> textsof(const std::vector<Element>& elements, const std::string& cls)
{
    std::vector<std::string> texts;
    for (const Element& element : elements)
        if (element.cls == cls)
            texts.push_back(element.text);
    return texts;
}

// The notes' lines as a reader sees them: "●43, ●49 at ●33", a black stone
// as ●, a white one as ○, the marks as △ and □; a line per row of stones.
std::vector<std::string> notelinesof(const std::vector<Element>& elements)
{
    std::vector<std::string> lines;
    double row = NAN;
    for (const Element& element : elements) {
        const bool stone = element.cls.compare(0, 10, "note-stone") == 0;
        const bool mark = element.cls == "stone-mark in-note";
        if ((stone || mark) && !(std::fabs(element.y() - row) < 1)) {
            lines.emplace_back();
            row = element.y();
        }
        std::string token;
        if (element.cls == "note-number on-black")
            token = "\xE2\x97\x8F" + element.text;
        else if (element.cls == "note-number on-white")
            token = "\xE2\x97\x8B" + element.text;
        else if (mark)
            token = element.cornercount() == 3 ? "\xE2\x96\xB3" : "\xE2\x96\xA1";
        else if (element.cls == "note stack-note" || element.cls == "note pass-note")
            token = element.text;
        if (token.empty() || lines.empty())
            continue;
        lines.back() += token == "," || lines.back().empty() ? token : " " + token;
    }
    return lines;
}

// The ear-reddening game's figure 5 (moves 218-280) in each numbering.
struct Numbering {
    const char* file;
    int32_t offset; // the game's move m is printed m - offset
};
const Numbering NUMBERINGS[] = {
    {"ear-reddening.absolute.kifu", 0}, {"ear-reddening.restarted.kifu", 217}, {"ear-reddening.modulo.kifu", 200}};

std::string stones(const char* colour, std::vector<int32_t> moves, int32_t offset)
{
    std::string text;
    for (int32_t move : moves)
        text += (text.empty() ? "" : ", ") + std::string(colour) + std::to_string(move - offset);
    return text;
}

} // namespace

// Figure 1's notes, "43, 49 at 33; 46 at 40" in the default style, are
// two lines of numbered stones, each in its move's colour; the default
// keeps its line of text and draws no such stone.
TEST(BookStyle, NotesAreNumberedStonesInTheirColoursOneGroupALine)
{
    auto game = readgame(FIGURES + "ear-reddening.absolute.kifu");
    const std::vector<Element> book = elementsof(svgin(*game, PictureStyle::BOOK, 1));
    EXPECT_EQ(notelinesof(book), (std::vector<std::string>{"\xE2\x97\x8F" "43, \xE2\x97\x8F" "49 at \xE2\x97\x8F" "33",
                                                           "\xE2\x97\x8B" "46 at \xE2\x97\x8B" "40"}));
    const std::vector<Element> plain = elementsof(svgin(*game, PictureStyle::DEFAULT, 1));
    EXPECT_TRUE(notelinesof(plain).empty());
    EXPECT_EQ(textsof(plain, "note stack-note"), std::vector<std::string>{"43, 49 at 33; 46 at 40"});
}

// The passes follow the notes on a line of their own, a run of them from
// its first to its last stone.
TEST(BookStyle, PassesAreALineOfStonesAfterTheNotes)
{
    TempDir dir;
    auto game = readgame(dir.write("passes.kifu", "Ann\nBo\nA game\n9\n"
                                                  "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 1 0 0 0 0 0 0\n"
                                                  "0 0 0 0 0 0 0 0 0\n0 0 0 0 7 0 0 0 0\n0 0 0 0 0 0 0 0 0\n"
                                                  "0 0 0 0 0 0 2 0 0\n0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 6\n"
                                                  "@notes\n3 pass\n4 pass\n5 pass\n8 pass\n"));
    EXPECT_EQ(notelinesof(elementsof(svgin(*game, PictureStyle::BOOK, 0))),
              std::vector<std::string>{"\xE2\x97\x8F" "3 \xE2\x80\x93 \xE2\x97\x8F" "5, \xE2\x97\x8B" "8 pass"});
}

// A note longer than the page breaks after a comma, every line within the
// page and centred on it, its last naming the stone its moves were played at.
TEST(BookStyle, ALongNoteBreaksAfterACommaWithinThePage)
{
    TempDir dir;
    std::string kifu = "Ann\nBo\nA game\n9\n";
    for (int point = 0; point < 81; ++point)
        kifu += std::to_string(point < 60 ? point + 1 : 0) + (point % 9 == 8 ? "\n" : " ");
    auto game = readgame(dir.write("long.kifu", kifu));
    // Moves 41 to 60 drawn as played on move 1's point, as a long ko is.
    FigureView view = wholegameview(*game);
    for (int32_t point = 40; point < 60; ++point) {
        view.numbered[point] = 0;
        view.later.push_back(FigureView::Later{point + 1, 0});
    }
    LayoutOptions options;
    options.picture.style = PictureStyle::BOOK;
    const BoardLayout layout = layoutfigure(*game, view, DiagramFindings(), options);
    const std::vector<Element> elements = elementsof(svgdocument(layout));
    const std::vector<std::string> lines = notelinesof(elements);
    ASSERT_GT(lines.size(), 1u);
    for (size_t k = 0; k + 1 < lines.size(); ++k)
        EXPECT_EQ(lines[k].back(), ',') << lines[k];
    EXPECT_EQ(lines.back().substr(lines.back().size() - 7), "at \xE2\x97\x8F" "1");
    double left = layout.width, right = 0;
    for (const Element& element : elements)
        if (element.cls.compare(0, 10, "note-stone") == 0) {
            left = std::min(left, element.x() - element.attribute("r"));
            right = std::max(right, element.x() + element.attribute("r"));
        }
    EXPECT_GT(left, 0);
    EXPECT_LT(right, layout.width);
    EXPECT_NEAR(left, layout.width - right, 0.6 * BOARD_SPACING);
}

// A stone standing at figure 5's start, taken in a ko and played on again,
// stays on the board with a triangle on it and no number, and the note
// lists the moves on its point "at" the triangle, in the figure's
// numbering; the ko's other point, first played in the figure, keeps its
// number. The default style numbers the first move on the point instead.
TEST(BookStyle, AStoneTakenAndPlayedOnAgainIsMarkedAndItsMovesNoted)
{
    for (const Numbering& numbering : NUMBERINGS) {
        SCOPED_TRACE(numbering.file);
        auto game = readgame(FIGURES + numbering.file);
        const int32_t offset = numbering.offset;
        const std::vector<Element> book = elementsof(svgin(*game, PictureStyle::BOOK, 5));
        EXPECT_EQ(notelinesof(book),
                  (std::vector<std::string>{
                      stones("\xE2\x97\x8B", {232, 240, 246, 252, 258, 264, 270, 276}, offset) + " at \xE2\x96\xB3",
                      stones("\xE2\x97\x8F", {237, 243, 249, 255, 261, 267, 273, 279}, offset) + " at \xE2\x97\x8F" +
                          std::to_string(229 - offset)}));
        std::vector<const Element*> marks;
        for (const Element& element : book)
            if (element.cls.compare(0, 10, "stone-mark") == 0 && element.cls != "stone-mark in-note")
                marks.push_back(&element);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->cls, "stone-mark on-white");
        // On the white stone of its point, where no number is printed.
        const double x = marks[0]->x(), y = marks[0]->y();
        int standing = 0, numbered = 0;
        for (const Element& element : book) {
            const bool there = std::fabs(element.x() - x) < 0.5 && std::fabs(element.y() - y) < 6;
            standing += there && element.cls == "stone white";
            numbered += there && element.cls.compare(0, 11, "move-number") == 0;
        }
        EXPECT_EQ(standing, 1);
        EXPECT_EQ(numbered, 0);

        const std::vector<Element> plain = elementsof(svgin(*game, PictureStyle::DEFAULT, 5));
        int plainNumbers = 0;
        for (const Element& element : plain)
            plainNumbers += element.cls.compare(0, 11, "move-number") == 0 && std::fabs(element.x() - x) < 0.5 &&
                            std::fabs(element.y() - y) < 6 && element.text == std::to_string(232 - offset);
        EXPECT_EQ(plainNumbers, 1);
    }
}

// Figure 6 takes two stones standing at its start and plays on both
// points: the first noted gets the triangle, the second the square.
TEST(BookStyle, TwoStonesPlayedOnAgainGetTwoMarks)
{
    auto game = readgame(FIGURES + "ear-reddening.absolute.kifu");
    const std::vector<Element> book = elementsof(svgin(*game, PictureStyle::BOOK, 6));
    const std::vector<std::string> lines = notelinesof(book);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], stones("\xE2\x97\x8F", {285, 291, 297, 303, 309}, 0) + " at \xE2\x96\xB3");
    EXPECT_EQ(lines[2], "\xE2\x97\x8F" "323 at \xE2\x96\xA1");
    std::vector<std::string> marks;
    for (const Element& element : book)
        if (element.cls == "stone-mark on-black" || element.cls == "stone-mark on-white")
            marks.push_back(element.cls);
    EXPECT_EQ(marks, (std::vector<std::string>{"stone-mark on-black", "stone-mark on-white"}));
}

// Each caption is centred on the page, the figure's name alone in bold;
// figure 1 prints the game's facts under its caption as typed, the players
// with their ranks, and no other figure prints them.
TEST(BookStyle, CaptionsAreCentredWithTheNameInBoldAndFigureOneCarriesTheFacts)
{
    auto game = readgame(FIGURES + "ear-reddening.restarted.kifu");
    const std::string svg = svgin(*game, PictureStyle::BOOK, 0);
    const std::vector<Element> elements = elementsof(svg);
    const double width = std::atof(svg.c_str() + svg.find(" width=\"") + 8);
    std::vector<std::string> captions;
    for (const Element& element : elements)
        if (element.cls == "caption") {
            captions.push_back(element.text);
            EXPECT_NE(element.line.find(" text-anchor=\"middle\""), std::string::npos);
            EXPECT_DOUBLE_EQ(element.x(), width / 2);
        }
    ASSERT_EQ(captions.size(), 6u);
    EXPECT_EQ(captions[0], "<tspan class=\"figure-name\">Figure 1</tspan> (1\xE2\x80\x93" "50)");
    EXPECT_EQ(captions[1], "<tspan class=\"figure-name\">Diagram 2</tspan>: 51 to 100");
    EXPECT_NE(svg.find(".figure-name { font-weight: bold; }"), std::string::npos);
    EXPECT_NE(svg.find(".caption { fill: #000000; stroke: none; font-family: \"DejaVu Serif\""), std::string::npos);
    EXPECT_EQ(textsof(elements, "game-fact"),
              (std::vector<std::string>{"Black: Kuwahara Shusaku 4d", "White: Inoue Gennan Inseki 8d",
                                        "Osaka, 1846-09-11,14,15", "Komi: 0; Result: B+2",
                                        "The ear-reddening game"}));
    EXPECT_EQ(textsof(elementsof(svgin(*game, PictureStyle::BOOK, 2)), "game-fact"), std::vector<std::string>{});
    // The default style keeps its captions and its players' line.
    const std::vector<Element> plain = elementsof(svgin(*game, PictureStyle::DEFAULT, 1));
    EXPECT_EQ(textsof(plain, "caption"),
              (std::vector<std::string>{"Figure 1 (1\xE2\x80\x93" "50)",
                                        "Black: Kuwahara Shusaku, White: Inoue Gennan Inseki",
                                        "The ear-reddening game"}));
}

// The bold name of a caption as books print it, in the forms the reader
// takes.
TEST(BookStyle, TheFigureNameOfACaption)
{
    struct Case {
        const char* caption;
        const char* name;
    } cases[] = {
        {"Diagram 2: 51-100", "Diagram 2"},
        {"Figure 3 (101-150)", "Figure 3"},
        {"Moves 51 to 100", "Moves"},
        {"Dia. 2: 51\xE2\x80\x94" "100", "Dia. 2"},
        {"Figure 2 \xE2\x80\x94 Black's mistake", "Figure 2"},
        {"\xE7\xAC\xAC" "2\xE8\xAD\x9C 51\xE3\x80\x9C" "100", "\xE7\xAC\xAC" "2\xE8\xAD\x9C"},
        {"\xE7\xAC\xAC\xEF\xBC\x92\xE8\xAD\x9C \xEF\xBC\x88\xEF\xBC\x95\xEF\xBC\x91\xEF\xBD\x9E\xEF\xBC\x91\xEF\xBC\x90"
         "\xEF\xBC\x90\xEF\xBC\x89",
         "\xE7\xAC\xAC\xEF\xBC\x92\xE8\xAD\x9C"},
        {"51\xE2\x80\x93" "100\xE6\x89\x8B", ""},
        {"Reference diagram", "Reference diagram"},
        {"Figure 12", "Figure 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(std::string(c.caption).substr(0, figurenamelength(c.caption)), c.name);
    }
}
