// The pictures of a game figure by figure: the ear-reddening game typed
// over six figures in each numbering style, and typed in one piece and
// split with --figures, against what a book prints in each figure.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagram_findings.h"
#include "diagram_game.h"
#include "figure_layout.h"
#include "finding_words.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "kifu_reader.h"
#include "svg_writer.h"
#include "drawn_svg.h"
#include "temp_dir.h"

namespace {

const std::string FIGURES = TEST_DATA_DIR "/figures/";
const char* const EN_DASH = "\xe2\x80\x93";

std::unique_ptr<KifuDiagram> readgame(const std::string& path)
{
    auto diagram = std::make_unique<KifuDiagram>();
    KifuLogSink* sink = setkifulogsink(nullptr);
    const bool read = readkifufile(path.c_str(), *diagram);
    setkifulogsink(sink);
    EXPECT_TRUE(read) << path;
    return diagram;
}

// The figures' groups of an SVG, in order: each one's id and its elements.
struct Group {
    std::string id;
    std::string body;
};

std::vector<Group> groupsof(const std::string& svg)
{
    std::vector<Group> groups;
    // A figure's group, or a reference diagram's ("figure variation").
    const std::string open = "<g class=\"figure", id = " id=\"";
    for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const size_t idStart = svg.find(id, at) + id.size();
        const size_t bodyStart = svg.find(">\n", idStart) + 2;
        groups.push_back(Group{svg.substr(idStart, svg.find('"', idStart) - idStart),
                               svg.substr(bodyStart, svg.find("</g>", bodyStart) - bodyStart)});
    }
    return groups;
}

// The texts of a group's <text> elements whose class starts with cls.
std::vector<std::string> textsof(const std::string& body, const std::string& cls)
{
    std::vector<std::string> texts;
    const std::string open = "<text class=\"" + cls;
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t start = body.find('>', at) + 1;
        texts.push_back(body.substr(start, body.find("</text>", start) - start));
    }
    return texts;
}

// The stones of a group, as drawn: every stone circle's line.
std::vector<std::string> stonesof(const std::string& body)
{
    std::vector<std::string> stones;
    for (size_t at = body.find("<circle class=\"stone "); at != std::string::npos;
         at = body.find("<circle class=\"stone ", at + 1))
        stones.push_back(body.substr(at, body.find('\n', at) - at));
    std::sort(stones.begin(), stones.end());
    return stones;
}

// Every number a figure prints, on its stones and in its notes ("43, 49 at
// 33", "99 pass"), sorted; a number printed twice shows twice.
std::vector<int> printednumbers(const std::string& body)
{
    std::vector<int> numbers;
    for (const std::string& text : textsof(body, "move-number"))
        numbers.push_back(std::stoi(text));
    for (const char* cls : {"note stack-note", "note pass-note"}) {
        std::string notes;
        for (const std::string& line : textsof(body, cls))
            notes += line + " ";
        // The moves of a note stand before its " at N" or " pass".
        bool target = false;
        std::string word;
        for (char c : notes + " ") {
            if (c >= '0' && c <= '9') {
                word += c;
                continue;
            }
            if (!word.empty() && !target)
                numbers.push_back(std::stoi(word));
            word.clear();
            if (c == 'a')
                target = true; // "at": the next number names the point
            else if (c == ';')
                target = false;
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// The game's moves of the six typed figures.
const int TYPED_FIRST[] = {1, 51, 101, 167, 218, 281};
const int TYPED_LAST[] = {50, 100, 166, 217, 280, 325};

// The game typed over six figures, 120 typed as 121 in figure 3.
std::string slippedkifu()
{
    std::string kifu = readfile(FIGURES + "ear-reddening.absolute.kifu");
    for (size_t at = kifu.find("120", kifu.find("@figure Figure 3")); at != std::string::npos;
         at = kifu.find("120", at + 1))
        if (kifu[at - 1] == ' ' && kifu[at + 3] == ' ') {
            kifu[at + 2] = '1';
            break;
        }
    return kifu;
}

// The font sizes of a group's move numbers, as written.
std::set<std::string> numbersizesof(const std::string& body)
{
    std::set<std::string> sizes;
    const std::string open = "<text class=\"move-number", size = "font-size=\"";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        const size_t start = body.find(size, at) + size.size();
        sizes.insert(body.substr(start, body.find('"', start) - start));
    }
    return sizes;
}

} // namespace

// Each typed figure prints each of its moves once, in its own numbering,
// on a stone or in a note; its earlier stones carry no number; the stones
// are the same whatever the numbering.
TEST(FigurePicture, EachTypedFigurePrintsItsOwnMovesOnceOverTheStonesStandingAtItsStart)
{
    struct Style {
        const char* file;
        int (*offset)(int first);
        const char* secondCaption;
    } styles[] = {
        {"ear-reddening.absolute.kifu", [](int) { return 0; }, "Figure 2 (51-100)"},
        {"ear-reddening.restarted.kifu", [](int first) { return first - 1; }, "Diagram 2: 51 to 100"},
        {"ear-reddening.modulo.kifu", [](int first) { return 100 * ((first - 1) / 100); },
         "Figure 2 (51\xe2\x80\x93" "100)"},
    };
    std::vector<std::vector<std::string>> stonesOfAbsolute;
    for (const Style& style : styles) {
        SCOPED_TRACE(style.file);
        auto diagram = readgame(FIGURES + style.file);
        const std::vector<Group> groups = groupsof(svgof(*diagram));
        ASSERT_EQ(groups.size(), 6u);
        for (size_t k = 0; k < groups.size(); ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(groups[k].id, "figure-" + std::to_string(k + 1));
            const int offset = style.offset(TYPED_FIRST[k]);
            EXPECT_EQ(printednumbers(groups[k].body), range(TYPED_FIRST[k] - offset, TYPED_LAST[k] - offset));
            const std::vector<std::string> stones = stonesof(groups[k].body);
            const size_t numbered = textsof(groups[k].body, "move-number").size();
            // Figure 1 of an even game starts on an empty board.
            if (k == 0)
                EXPECT_EQ(stones.size(), numbered);
            else
                EXPECT_GT(stones.size(), numbered);
            if (stonesOfAbsolute.size() < 6)
                stonesOfAbsolute.push_back(stones);
            else
                EXPECT_EQ(stones, stonesOfAbsolute[k]);
        }
        const std::vector<std::string> firstCaptions = textsof(groups[0].body, "caption");
        ASSERT_FALSE(firstCaptions.empty());
        EXPECT_EQ(firstCaptions.front(), std::string("Figure 1 (1") + EN_DASH + "50)");
        EXPECT_EQ(textsof(groups[1].body, "caption"), std::vector<std::string>{style.secondCaption});
    }
}

// The game typed in one piece, split into figures of 50 moves: captioned
// "Figure K (A-B)" with an en dash, and figures 1 and 2 drawn as the
// typist's figures of the same moves, their notes included.
TEST(FigurePicture, ASplitGameDrawsAsTheFiguresABookPrints)
{
    auto typed = readgame(FIGURES + "ear-reddening.absolute.kifu");
    const std::vector<Group> typedGroups = groupsof(svgof(*typed));
    ASSERT_EQ(typedGroups.size(), 6u);
    struct Case {
        KifuNumbering numbering;
        int figure3First; // what figure 3, moves 101 to 150, prints first
    } cases[] = {
        {KifuNumbering::ABSOLUTE_NUMBERS, 101},
        {KifuNumbering::RESTARTED, 1},
        {KifuNumbering::MODULO_100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.numbering));
        auto diagram = readgame(FIGURES + "ear-reddening.kifu");
        ASSERT_TRUE(splitfigures(*diagram, KifuSplit{50, c.numbering}));
        const std::vector<Group> groups = groupsof(svgof(*diagram));
        ASSERT_EQ(groups.size(), 7u);
        for (size_t k = 0; k < groups.size(); ++k) {
            const int first = 50 * static_cast<int>(k) + 1, last = std::min(325, first + 49);
            const std::vector<std::string> captions = textsof(groups[k].body, "caption");
            ASSERT_FALSE(captions.empty());
            EXPECT_EQ(captions.front(), "Figure " + std::to_string(k + 1) + " (" + std::to_string(first) + EN_DASH +
                                            std::to_string(last) + ")");
        }
        const std::vector<int> third = printednumbers(groups[2].body);
        EXPECT_EQ(third, range(c.figure3First, c.figure3First + 49));
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(stonesof(groups[k].body), stonesof(typedGroups[k].body));
            if (c.numbering != KifuNumbering::ABSOLUTE_NUMBERS)
                continue;
            EXPECT_EQ(textsof(groups[k].body, "move-number"), textsof(typedGroups[k].body, "move-number"));
            EXPECT_EQ(textsof(groups[k].body, "note"), textsof(typedGroups[k].body, "note"));
        }
        EXPECT_EQ(textsof(groups[0].body, "note stack-note"), std::vector<std::string>{"43, 49 at 33; 46 at 40"});
    }
    // A split that a book can't print.
    auto typedAgain = readgame(FIGURES + "ear-reddening.modulo.kifu");
    KifuSplit split{50, KifuNumbering::ABSOLUTE_NUMBERS};
    KifuLogSink* sink = setkifulogsink(nullptr);
    EXPECT_FALSE(splitfigures(*typedAgain, split));
    // One pass more than KIFU_MAX_FIGURES figures of one move hold.
    KifuDiagram passes;
    passes.size = 1;
    passes.cells = {0};
    passes.locations.resize(1);
    passes.movecount = KIFU_MAX_FIGURES;
    buildgame(passes);
    EXPECT_TRUE(splitfigures(passes, KifuSplit{1, KifuNumbering::ABSOLUTE_NUMBERS}));
    EXPECT_EQ(passes.figures.size(), static_cast<size_t>(KIFU_MAX_FIGURES));
    passes.figures.clear();
    passes.movecount = KIFU_MAX_FIGURES + 1;
    EXPECT_FALSE(splitfigures(passes, KifuSplit{1, KifuNumbering::ABSOLUTE_NUMBERS}));
    setkifulogsink(sink);
}

// --figure K: figure K alone, in its own group, or an error for a figure
// the game lacks; a game typed in one piece is the one figure "Moves 1-N".
TEST(FigurePicture, OneFigureAloneAndAGameInOnePiece)
{
    auto typed = readgame(FIGURES + "ear-reddening.restarted.kifu");
    const std::string all = svgof(*typed);
    const std::string third = svgof(*typed, 3);
    const std::vector<Group> groups = groupsof(third);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].id, "figure-3");
    // The same figure as among all, but for its page's height.
    const auto withoutpage = [](const std::string& body) { return body.substr(body.find('\n')); };
    const std::vector<Group> allGroups = groupsof(all);
    ASSERT_EQ(allGroups.size(), 6u);
    EXPECT_EQ(withoutpage(groups[0].body), withoutpage(allGroups[2].body));
    EXPECT_EQ(printednumbers(groups[0].body), range(1, 66));
    // Every page is as high as the highest: the whole is six of them.
    const auto heightof = [](const std::string& text) {
        const size_t at = text.find(" height=\"") + 9;
        return std::stod(text.substr(at, text.find('"', at) - at));
    };
    for (const Group& group : allGroups)
        EXPECT_DOUBLE_EQ(heightof(group.body), heightof(allGroups[0].body));
    EXPECT_DOUBLE_EQ(heightof(all), 6 * heightof(allGroups[0].body));
    EXPECT_GE(heightof(allGroups[0].body), heightof(third));

    std::vector<BoardLayout> layouts;
    std::string error;
    EXPECT_FALSE(layoutfigures(*typed, DiagramFindings(), LayoutOptions(), 7, layouts, error));
    EXPECT_EQ(error, "the game has 6 figures, no figure 7");

    auto one = readgame(FIGURES + "ear-reddening.kifu");
    const std::vector<Group> single = groupsof(svgof(*one));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].id, "figure-1");
    EXPECT_EQ(textsof(single[0].body, "caption").front(), std::string("Moves 1") + EN_DASH + "325");
    EXPECT_EQ(stonesof(single[0].body).size(), textsof(single[0].body, "move-number").size());
    // Its long notes break between moves, never between "at" and its move.
    const std::vector<std::string> notes = textsof(single[0].body, "note stack-note");
    ASSERT_GT(notes.size(), 2u);
    for (const std::string& line : notes)
        EXPECT_NE(line.compare(line.size() - 3, 3, " at"), 0) << line;
}

// Figure 1 typed with its caption and its stones standing before move 1
// shows that caption, and those stones in their colours without numbers:
// its H as handicap stones, its B beside them as black stones, its W white.
TEST(FigurePicture, FigureOneShowsItsCaptionAndTheStonesStandingBeforeMove1)
{
    // White's 1 and 3 take the handicap stone on A4, and 5 is played there.
    const std::string kifu = "Black\nWhite\nSmall\n5\n@figure Diagram 1: 1-5\n"
                             "3 0 0 0 0\nH/5 W 0 B 0\n1 0 0 0 0\n0 0 0 H 0\n2 0 4 0 0\n"
                             "@figure Diagram 2\n"
                             "W 0 0 0 0\nW W 0 B 0\nW 0 0 0 0\n0 0 0 B 0\nB 0 B 0 6\n";
    KifuDiagram diagram;
    KifuLogSink* sink = setkifulogsink(nullptr);
    const bool read = readkifu(kifu.data(), kifu.size(), diagram);
    setkifulogsink(sink);
    ASSERT_TRUE(read);
    const std::vector<Group> groups = groupsof(svgof(diagram));
    ASSERT_EQ(groups.size(), 2u);
    const auto count = [](const std::vector<std::string>& stones, const std::string& cls) {
        return std::count_if(stones.begin(), stones.end(), [&](const std::string& stone) {
            return stone.rfind("<circle class=\"stone " + cls + "\"", 0) == 0;
        });
    };
    const std::vector<std::string> first = stonesof(groups[0].body);
    EXPECT_EQ(textsof(groups[0].body, "caption").front(), "Diagram 1: 1-5");
    EXPECT_EQ(printednumbers(groups[0].body), range(1, 5));
    // The handicap stone on D2; B on D4 and moves 2 and 4; W on B4 and moves 1, 3 and 5.
    EXPECT_EQ(count(first, "black handicap"), 1);
    EXPECT_EQ(count(first, "black"), 3);
    EXPECT_EQ(count(first, "white"), 4);
    // Figure 2 starts from them, the handicap stone on A4 taken.
    const std::vector<std::string> second = stonesof(groups[1].body);
    EXPECT_EQ(textsof(groups[1].body, "caption"), std::vector<std::string>{"Diagram 2"});
    EXPECT_EQ(count(second, "black handicap"), 1);
    EXPECT_EQ(count(second, "black"), 4);
    EXPECT_EQ(count(second, "white"), 4);
}

// A finding is marked and listed in the figure that plays its move; a file
// of more figures than a picture draws is refused with a reason.
TEST(FigurePicture, FindingsStandInTheFigureOfTheirMoveAndFiguresAreBounded)
{
    TempDir dir;
    auto slipped = readgame(dir.write("slipped.kifu", slippedkifu()));
    const DiagramFindings findings = diagramfindings(*slipped, MAX_PICTURE_FINDINGS);
    ASSERT_FALSE(findings.first.empty());
    ASSERT_EQ(findings.first[0].move, 121);
    const std::vector<Group> groups = groupsof(svgof(*slipped));
    ASSERT_EQ(groups.size(), 6u);
    size_t listed = 0;
    for (size_t k = 0; k < groups.size(); ++k) {
        const std::vector<std::string> notes = textsof(groups[k].body, "note finding-note");
        listed += notes.size();
        const bool first = !notes.empty() && notes[0].compare(0, 13, "1. move 121 a") == 0;
        EXPECT_EQ(first, k == 2) << "figure " << k + 1;
        if (k == 2) {
            EXPECT_NE(groups[k].body.find("class=\"finding-mark"), std::string::npos);
        }
    }
    EXPECT_GE(listed, findings.first.size());

    std::string many = "B\nW\nC\n1\n0\n";
    for (int32_t k = 0; k < KIFU_MAX_FIGURES; ++k)
        many += "@figure\n0\n";
    auto figures = readgame(dir.write("many.kifu", many));
    ASSERT_EQ(figures->figures.size(), static_cast<size_t>(KIFU_MAX_FIGURES) + 1);
    std::vector<BoardLayout> layouts;
    std::string error;
    EXPECT_FALSE(layoutfigures(*figures, DiagramFindings(), LayoutOptions(), 0, layouts, error));
    EXPECT_EQ(error, "the game has 1001 figures; a picture draws at most 1000 (--figure K draws one)");
    EXPECT_TRUE(layouts.empty());
    // One figure alone is one layout, however many the game has.
    for (int32_t only : {3, KIFU_MAX_FIGURES + 1}) {
        EXPECT_TRUE(layoutfigures(*figures, DiagramFindings(), LayoutOptions(), only, layouts, error)) << error;
        EXPECT_EQ(layouts.size(), 1u);
    }
}

// A finding names the game's moves; a figure that prints its moves
// otherwise also says how it prints the finding's move, beside the stones
// the reader compares it with.
TEST(FigurePicture, AFindingSaysHowItsFigurePrintsItsMove)
{
    TempDir dir;
    const std::string stacked = "B\nW\nC\n9\n"
                                "0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0\n0 0 1 0 0 0 2 0 0\n"
                                "0 0 0 0 0 0 0 0 0\n0 0 0 0 6 0 0 0 0\n0 0 0 0 0 0 0 9 0\n"
                                "0 0 3/8 0 0 0 4 0 0\n0 0 0 0 0 0 0 0 10\n0 0 0 5 0 0 7 0 11\n";
    const std::string path = dir.write("stacked.kifu", stacked);
    const struct {
        KifuNumbering numbering;
        const char* said; // at the end of the finding's line in figure 2, moves 6 to 10
    } cases[] = {
        {KifuNumbering::ABSOLUTE_NUMBERS, "so 8 is likely wrong in the stack"},
        {KifuNumbering::RESTARTED, "(move 8 is printed 3 in this figure)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.numbering));
        auto diagram = readgame(path);
        ASSERT_TRUE(splitfigures(*diagram, KifuSplit{5, c.numbering}));
        const std::vector<Group> groups = groupsof(svgof(*diagram));
        ASSERT_EQ(groups.size(), 3u);
        const std::vector<std::string> notes = textsof(groups[1].body, "note finding-note");
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes[0].compare(0, 11, "1. move 8 a"), 0) << notes[0];
        const std::string& last = notes.back();
        const std::string said = c.said;
        EXPECT_TRUE(last.size() >= said.size() && last.compare(last.size() - said.size(), said.size(), said) == 0)
            << last;
    }
}

// Every figure is labelled in the coordinates and drawn in the style asked
// for, and names the points of its findings as its labels do.
TEST(FigurePicture, EveryFigureFollowsTheCoordinatesAndTheStyleAskedFor)
{
    TempDir dir;
    auto slipped = readgame(dir.write("slipped.kifu", slippedkifu()));
    const DiagramFindings findings = diagramfindings(*slipped, MAX_PICTURE_FINDINGS);
    ASSERT_FALSE(findings.first.empty());
    const DiagramFinding& slip = findings.first[0];
    ASSERT_EQ(slip.move, 121);
    const std::string text = describelines(slip.lines);
    // The check names a point both ways; a labelled picture as its labels do.
    const std::string goWords = describefinding(*slipped, slip, PointNames::GO);
    const std::string sgfWords = describefinding(*slipped, slip, PointNames::SGF);
    ASSERT_NE(goWords, text);
    ASSERT_NE(sgfWords, text);
    ASSERT_NE(goWords, sgfWords);
    struct Case {
        CoordinateLabels coordinates;
        PictureStyle style;
        const char* column; // the label of the first column, and of the top row
        const char* row;
        const std::string& words; // of the finding in figure 3
    } cases[] = {
        {CoordinateLabels::GO, PictureStyle::BOOK, "A", "19", goWords},
        {CoordinateLabels::SGF, PictureStyle::BOOK, "a", "a", sgfWords},
        {CoordinateLabels::SGF, PictureStyle::DEFAULT, "a", "a", sgfWords},
        {CoordinateLabels::NONE, PictureStyle::BOOK, nullptr, nullptr, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.coordinates) * 10 + static_cast<int>(c.style));
        const bool book = c.style == PictureStyle::BOOK;
        LayoutOptions options;
        options.picture.coordinates = c.coordinates;
        options.picture.style = c.style;
        std::vector<BoardLayout> layouts;
        std::string error;
        ASSERT_TRUE(layoutfigures(*slipped, findings, options, 0, layouts, error)) << error;
        const std::string svg = svgfigures(layouts);
        EXPECT_EQ(svg.find(".board { fill: none;") != std::string::npos, book);
        const std::vector<Group> groups = groupsof(svg);
        ASSERT_EQ(groups.size(), 6u);
        for (size_t k = 0; k < groups.size(); ++k) {
            SCOPED_TRACE(k + 1);
            // Above, below, left and right of each line: the first column's
            // label, then the top row's.
            const std::vector<std::string> labels = textsof(groups[k].body, "coordinate");
            ASSERT_EQ(labels.size(), c.column ? 4u * 19 : 0u);
            if (c.column) {
                EXPECT_EQ(labels[0], c.column);
                EXPECT_EQ(labels[2], c.row);
            }
            // The book's numbers of one to three digits in one size.
            const std::set<std::string> sizes = numbersizesof(groups[k].body);
            if (book) {
                EXPECT_EQ(sizes, std::set<std::string>{"11.52"});
            } else if (k == 0) {
                EXPECT_EQ(sizes.count("12"), 1u);
            }
        }
        const std::string title = "data-finding=\"1\"><title>1. " + c.words + "</title>";
        EXPECT_NE(groups[2].body.find(title), std::string::npos) << title;
        const std::vector<std::string> notes = textsof(groups[2].body, "note finding-note");
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes[0], ("1. " + c.words).substr(0, notes[0].size()));
    }
}

// A reference diagram is a figure of its own under the figure it stands
// under: its caption as typed, the game's stones standing where it
// branches, its own numbers as printed; the game's figures are as before.
TEST(FigurePicture, AReferenceDiagramIsAFigureOfItsOwnUnderItsFigure)
{
    auto typed = readgame(TEST_DATA_DIR "/readers/capture.variations.kifu");
    ASSERT_EQ(typed->variations.size(), 3u);
    const std::vector<Group> groups = groupsof(svgof(*typed));
    std::vector<std::string> ids;
    for (const Group& group : groups)
        ids.push_back(group.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"figure-1", "variation-1", "variation-2", "variation-3"}));
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(printednumbers(groups[0].body), range(1, 6));
    const struct {
        const char* caption;
        std::vector<int> numbers;
        size_t standing;
    } expected[] = {
        {"Dia. 1: after 2", {1, 2}, 2},
        {"Reference diagram: after 3", {1}, 2},
        {"Dia. 3", {6, 7}, 4},
    };
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(expected[k].caption);
        const std::string& body = groups[k + 1].body;
        const std::vector<std::string> captions = textsof(body, "caption");
        ASSERT_EQ(captions.size(), 1u); // no players' line: that is the game's first figure's
        EXPECT_EQ(captions[0], expected[k].caption);
        EXPECT_EQ(printednumbers(body), expected[k].numbers);
        EXPECT_EQ(stonesof(body).size(), expected[k].numbers.size() + expected[k].standing);
    }

    // Its findings are marked and listed in its own figure, none in the game's.
    std::string kifu = readfile(TEST_DATA_DIR "/readers/capture.variations.kifu");
    const std::string typedDia1 = "after 2\nW B 0 0 0 0 0 0 0\n0 1 0";
    ASSERT_NE(kifu.find(typedDia1), std::string::npos);
    kifu.replace(kifu.find(typedDia1), typedDia1.size(), "after 2\nW B/1 0 0 0 0 0 0 0\n0 0 0");
    TempDir dir;
    auto slipped = readgame(dir.write("slipped.kifu", kifu));
    const std::vector<Group> slippedGroups = groupsof(svgof(*slipped));
    ASSERT_EQ(slippedGroups.size(), 4u);
    for (size_t k = 0; k < slippedGroups.size(); ++k) {
        SCOPED_TRACE(slippedGroups[k].id);
        const bool marked = slippedGroups[k].body.find("class=\"finding-mark") != std::string::npos;
        const std::vector<std::string> notes = textsof(slippedGroups[k].body, "note finding-note");
        EXPECT_EQ(marked, k == 1);
        EXPECT_EQ(!notes.empty() && notes[0].compare(0, 3, "1. ") == 0, k == 1);
    }
}
