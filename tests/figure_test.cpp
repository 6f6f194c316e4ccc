// A game typed as a book prints it: figures, notes and facts, read and written.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "diagram_game.h"
#include "golden.h"
#include "kifu_reader.h"
#include "kifu_split.h"
#include "log_capture.h"
#include "sgf_writer.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace {

struct Reading {
    bool ok = false;
    KifuDiagram diagram;
    std::string log;
    KifuLocation errorAt;
};

Reading readbytes(const std::string& bytes)
{
    Reading reading;
    LogCapture capture;
    FILE* stream = bytestream(bytes);
    reading.ok = readkifu(stream, reading.diagram);
    fclose(stream);
    reading.log = capture.text();
    if (!capture.records().empty())
        reading.errorAt = capture.records().back().location;
    return reading;
}

// The move nodes of a record, without what else they carry.
std::string movesof(const std::string& record)
{
    std::string moves;
    for (size_t i = record.find("\n;"); i != std::string::npos && i < record.size(); ++i) {
        if (record[i] != ';')
            continue;
        const size_t end = record.find(']', i);
        moves += record.substr(i, end + 1 - i);
    }
    return moves;
}

std::string withcrlf(const std::string& text)
{
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

const std::string HEADERS = "Black\nWhite\nSmall\n5\n";

// A 5x5 game of 14 moves: 5 takes 2, 12 retakes its point and takes 3 and
// 5, and 14 is played where 5 stood.
const std::string ONE_DIAGRAM = HEADERS +
                                "2/12 3 8 0 0\n"
                                "5/14 6 0 0 11\n"
                                "10 0 1 13 0\n"
                                "0 0 0 4 7\n"
                                "0 0 0 0 9\n";

const std::string FIGURE_1 = HEADERS +
                             "2 3 0 0 0\n"
                             "5 6 0 0 0\n"
                             "0 0 1 0 0\n"
                             "0 0 0 4 0\n"
                             "0 0 0 0 0\n";

// Every way a typist may type the game over two figures reads as the game
// typed on one diagram.
TEST(ReadFigures, EveryTypingOfTheFiguresGivesTheGameOfOneDiagram)
{
    const std::string expected = movesof(sgfrecord(readbytes(ONE_DIAGRAM).diagram));
    ASSERT_FALSE(expected.empty());
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"absolute, earlier stones as B and W",
         FIGURE_1 + "@figure Figure 2 (7-14)\n12 B 8 0 0\nB/14 W 0 0 11\n10 0 B 13 0\n0 0 0 W 7\n0 0 0 0 9\n"},
        {"earlier stones as 0", FIGURE_1 + "@figure Figure 2\n12 0 8 0 0\nB/14 0 0 0 11\n10 0 0 13 0\n0 0 0 0 7\n"
                                           "0 0 0 0 9\n"},
        {"restarted at 1", FIGURE_1 + "@figure Figure 2 (moves 7 to 14)\n6 B 2 0 0\nB/8 W 0 0 5\n4 0 B 7 0\n"
                                      "0 0 0 W 1\n0 0 0 0 3\n"},
        {"14 as a note at a Go point",
         FIGURE_1 + "@figure Figure 2\n12 B 8 0 0\nB W 0 0 11\n10 0 B 13 0\n0 0 0 W 7\n0 0 0 0 9\n@notes\n14 at A4\n"},
        {"12 as a note at a Go point",
         HEADERS + "2 3 0 0 0\n5 6 0 0 0\n0 0 1 0 0\n0 0 0 4 0\n0 0 0 0 0\n@figure 2\n0 B 8 0 0\nB/14 W 0 0 11\n"
                   "10 0 B 13 0\n0 0 0 W 7\n0 0 0 0 9\n@notes\n12 at A5\n"},
        {"remarks, blank lines, aligned entries, facts first",
         FIGURE_1 + "\n# the second figure follows\n@info\nDate: 2024-01-02\n\n@figure Figure 2 (7-14)\n"
                    "# top row\n12  B  8  0  0\nB/14  W  0  0  11\n\n10 0 B 13 0\n0 0 0 W 7\n0 0 0 0 9\n\n# end\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& text : {c.text, withcrlf(c.text)}) {
            Reading r = readbytes(text);
            ASSERT_TRUE(r.ok) << r.log;
            EXPECT_TRUE(r.diagram.extended);
            EXPECT_EQ(r.log, "Found 14 moves\n");
            EXPECT_EQ(movesof(sgfrecord(r.diagram)), expected);
        }
    }
}

// Notes in each form: "at" a printed move, "=", several moves, a pass.
TEST(ReadFigures, NotesPlayTheirMovesWhereTheySay)
{
    // 1 2 3 on the top row; figure 2 plays 4 at 1's point (taken? no: the
    // replay is the check's business), 5 = 2, 6 and 7 at 3, 8 passes.
    Reading r = readbytes("B\nW\nC\n3\n1 2 3\n0 0 0\n0 0 0\n@figure Figure 2 (4-8)\n0 0 0\n0 0 0\n0 0 0\n@notes\n"
                          "4 at 1\n"); // 1 is not printed in figure 2
    ASSERT_TRUE(r.ok) << r.log;
    Reading notes = readbytes("B\nW\nC\n3\n1 2 3\n0 0 0\n0 0 0\n@notes\n4 at 1\n5 = 2\n6, 7 at 3\n8 pass\n9 AT c1\n");
    ASSERT_TRUE(notes.ok) << notes.log;
    const KifuDiagram& d = notes.diagram;
    EXPECT_EQ(d.movecount, 9);
    EXPECT_EQ(d.cells, (std::vector<int32_t>{-1, -2, -3, 0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(d.stacks, (std::vector<std::vector<int32_t>>{{1, 4}, {2, 5}, {3, 6, 7}}));
    EXPECT_EQ(movesof(sgfrecord(d)), ";B[aa];W[ba];B[ca];W[aa];B[ba];W[ca];B[ca];W[];B[cc]");
    // Each move knows where it was typed: the note's number for a note.
    ASSERT_EQ(d.placements.size(), 9u);
    EXPECT_EQ(d.placements[5].move, 6);
    EXPECT_EQ(d.placements[5].location, (KifuLocation{11, 1}));
    EXPECT_EQ(d.placements[6].location, (KifuLocation{11, 4}));
    EXPECT_EQ(d.placements[7].point, -1);
    const KifuNote& several = d.figures[0].notes[2];
    EXPECT_EQ(several.kind, KifuNoteKind::AT_MOVE);
    EXPECT_EQ(several.moves, (std::vector<int32_t>{6, 7}));
    EXPECT_EQ(several.target, 3);
    EXPECT_EQ(d.figures[0].notes[4].kind, KifuNoteKind::AT_POINT);
    EXPECT_EQ(d.figures[0].notes[4].target, 8);

    // A note that names a move its figure doesn't print places its move
    // nowhere: the record makes it a pass, the check says why.
    EXPECT_EQ(movesof(sgfrecord(r.diagram)), ";B[aa];W[ba];B[ca];W[]");
}

// Under a figure printed from 1 or modulo 100, a typesetter may list a
// later move in the game's numbering ("198 at 45" under moves 101-200):
// read so where only that fits the figure, as printed where both do.
TEST(ReadFigures, ANoteMayNumberItsMoveAsTheGameDoes)
{
    const std::string first = "B\nW\nC\n3\n1 2 3\n4 0 0\n0 0 0\n";
    const struct {
        const char* name;
        std::string figure; // figure 2, moves 5-8, printed 1-4 (restarted) or 5-8
    } cases[] = {
        {"restarted, as printed", "@figure Figure 2\nB W B\nW 1 2\n3 0 0\n@notes\n4 at 1\n"},
        {"restarted, as the game numbers it", "@figure Figure 2\nB W B\nW 1 2\n3 0 0\n@notes\n8 at 1\n"},
        {"with a caption", "@figure Figure 2 (5-8)\nB W B\nW 1 2\n3 0 0\n@notes\n8 at 1\n"},
        {"absolute", "@figure Figure 2\nB W B\nW 5 6\n7 0 0\n@notes\n8 at 5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = readbytes(first + c.figure);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.diagram.movecount, 8);
        EXPECT_EQ(movesof(sgfrecord(r.diagram)), ";B[aa];W[ba];B[ca];W[ab];B[bb];W[cb];B[ac];W[bb]");
        EXPECT_EQ(r.diagram.figures[1].lastmove, 8);
    }
}

// Commentary goes to the move it names, in the figure's numbering or else
// the game's, and the rest to the figure's first move; nothing typed is lost.
TEST(ReadFigures, CommentaryGoesOnTheMoveItNames)
{
    const std::string game = "B\nW\nC\n3\n1 2 0\n0 0 0\n0 0 0\n"
                             "@comment\nA quiet start.\n2: White takes the corner\n# a remark\nand keeps it.\n"
                             "@figure Figure 2 (3-4)\nB W 1\n0 2 0\n0 0 0\n"
                             "@comment\n1: the losing move\n4: as the game numbers it\n9: no such move\n"
                             "Black resigns [here]\n";
    Reading r = readbytes(game);
    ASSERT_TRUE(r.ok) << r.log;
    ASSERT_EQ(r.diagram.figures.size(), 2u);
    ASSERT_EQ(r.diagram.figures[0].comments.size(), 2u);
    EXPECT_EQ(r.diagram.figures[0].comments[1].printed, 2);
    EXPECT_EQ(r.diagram.figures[0].comments[1].location, (KifuLocation{10, 1}));
    EXPECT_EQ(sgfrecord(r.diagram), "(;FF[4]GM[1]SZ[3]AP[Tovaline:v0.51]\nGC[C]PB[B]PW[W]\n\n"
                                    ";B[aa]C[A quiet start.];W[ba]C[White takes the corner\nand keeps it.]"
                                    ";B[ca]FG[257:Figure 2 (3-4)]C[the losing move\n9: no such move\n"
                                    "Black resigns [here\\]];W[bb]C[as the game numbers it])");
    // A figure that plays no move has its words on the root.
    Reading empty = readbytes("B\nW\nC\n1\n0\n@comment\nNo moves yet.\n");
    ASSERT_TRUE(empty.ok) << empty.log;
    EXPECT_EQ(sgfrecord(empty.diagram), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nGC[C]PB[B]PW[W]C[No moves yet.]\n)");
}

// The figure as typed, for the pictures: caption, range, numbering, stones.
TEST(ReadFigures, KeepsEachFigureAsTyped)
{
    Reading r = readbytes(FIGURE_1 + "@figure  Figure 2 (moves 7 to 14)  \n6 B 2 0 0\nB/8 W 0 0 5\n4 0 B 7 0\n"
                                     "0 0 0 W 1\n0 0 0 0 3\n");
    ASSERT_TRUE(r.ok) << r.log;
    const std::vector<KifuFigure>& figures = r.diagram.figures;
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].firstmove, 1);
    EXPECT_EQ(figures[0].lastmove, 6);
    EXPECT_EQ(figures[0].cells, (std::vector<int32_t>{2, 3, 0, 0, 0, 5, 6, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 4, 0,
                                                      0, 0, 0, 0, 0}));
    const KifuFigure& f = figures[1];
    EXPECT_EQ(f.caption, "Figure 2 (moves 7 to 14)");
    EXPECT_EQ(f.location, (KifuLocation{10, 1}));
    EXPECT_EQ(f.captionlocation, (KifuLocation{10, 10}));
    EXPECT_EQ(f.captionfirst, 7);
    EXPECT_EQ(f.captionlast, 14);
    EXPECT_EQ(f.rangelocation, (KifuLocation{10, 26}));
    EXPECT_EQ(f.numbering, KifuNumbering::RESTARTED);
    EXPECT_EQ(f.offset, 6);
    EXPECT_EQ(f.firstmove, 7);
    EXPECT_EQ(f.lastmove, 14);
    EXPECT_EQ(f.cells[0], 6);
    EXPECT_EQ(f.cells[5], 8);
    EXPECT_EQ(f.stones[1], KIFU_BLACK_STONE);
    EXPECT_EQ(f.stones[5], KIFU_BLACK_STONE);
    EXPECT_EQ(f.stones[6], KIFU_WHITE_STONE);
    EXPECT_EQ(f.stones[0], KIFU_NO_STONE);
    EXPECT_EQ(f.locations[5], (KifuLocation{12, 1}));
    // The whole game: 14 stands where B/8 was typed.
    EXPECT_EQ(r.diagram.locations[5], (KifuLocation{6, 1}));
    EXPECT_EQ(r.diagram.placements[13].location, (KifuLocation{12, 1}));

    // A range is joined by a hyphen, an en dash or "to"; an em dash sets a
    // title apart from it.
    const struct {
        const char* caption;
        int32_t first, last;
    } ranges[] = {{"Figure 2 (7-14)", 7, 14},
                  {"Figure 2 (7\xe2\x80\x93" "14)", 7, 14},
                  {"Figure 2 \xe2\x80\x94 7\xe2\x80\x93" "14", 7, 14},
                  {"Game 2 \xe2\x80\x94 moves 7 to 14", 7, 14},
                  {"Figure 2", 0, 0}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(range.caption);
        Reading again = readbytes(FIGURE_1 + "@figure " + range.caption +
                                  "\n6 B 2 0 0\nB/8 W 0 0 5\n4 0 B 7 0\n0 0 0 W 1\n0 0 0 0 3\n");
        ASSERT_TRUE(again.ok) << again.log;
        EXPECT_EQ(again.diagram.figures[1].captionfirst, range.first);
        EXPECT_EQ(again.diagram.figures[1].captionlast, range.last);
    }
}

// The style of each figure comes from its numbers and its caption's range.
TEST(ReadFigures, WorksOutEachFiguresNumbering)
{
    // Figure 1 plays moves 1 to 101 on a 11x11 board, one a point.
    std::string grid;
    for (int32_t p = 0; p < 121; ++p)
        grid += (p < 101 ? std::to_string(p + 1) : std::string("0")) + (p % 11 == 10 ? "\n" : " ");
    auto figure = [](const std::string& caption, int32_t firstPrinted, int32_t count) {
        std::string text = "@figure " + caption + "\n";
        for (int32_t i = 0; i < count; ++i)
            text += "B/" + std::to_string(firstPrinted + i) + " ";
        for (int32_t i = count; i < 121; ++i)
            text += "B ";
        return text + "\n";
    };
    const struct {
        const char* name;
        std::string figures;
        std::vector<KifuNumbering> numbering;
        std::string marks; // PM on the figures' first nodes
    } cases[] = {
        {"absolute", figure("2", 102, 10) + figure("3", 112, 5), {KifuNumbering::ABSOLUTE_NUMBERS, KifuNumbering::ABSOLUTE_NUMBERS}, ""},
        {"modulo 100", figure("2", 2, 10) + figure("3", 12, 5),
         {KifuNumbering::MODULO_100, KifuNumbering::MODULO_100},
         "PM[2]"},
        {"modulo, then absolute again", figure("2", 2, 10) + figure("3", 112, 5),
         {KifuNumbering::MODULO_100, KifuNumbering::ABSOLUTE_NUMBERS},
         "PM[2]PM[1]"},
        {"restarted", figure("2", 1, 10) + figure("3", 1, 5), {KifuNumbering::RESTARTED, KifuNumbering::RESTARTED},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = readbytes("B\nW\nC\n11\n" + grid + c.figures);
        ASSERT_TRUE(r.ok) << r.log;
        ASSERT_EQ(r.diagram.figures.size(), 3u);
        EXPECT_EQ(r.diagram.figures[1].numbering, c.numbering[0]);
        EXPECT_EQ(r.diagram.figures[2].numbering, c.numbering[1]);
        EXPECT_EQ(r.diagram.figures[1].firstmove, 102);
        EXPECT_EQ(r.diagram.figures[2].firstmove, 112);
        EXPECT_EQ(r.diagram.movecount, 116);
        const std::string record = sgfrecord(r.diagram);
        std::string marks;
        for (size_t at = record.find("PM["); at != std::string::npos; at = record.find("PM[", at + 1))
            marks += record.substr(at, 5);
        EXPECT_EQ(marks, c.marks);
        EXPECT_NE(record.find(";W[aa]FG[257:"), std::string::npos) << record; // move 102, on move 1's point
    }
}

// Figures, facts and the character set in the record; its plain part as today.
TEST(WriteFigures, TheExampleMatchesItsGoldenRecord)
{
    const std::string base = std::string(TEST_DATA_DIR) + "/golden/ear-reddening";
    Reading r = readbytes(readfile(base + ".kifu"));
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_TRUE(matchesgolden(sgfrecord(r.diagram), readfile(base + ".sgf")));
}

// Figure 1 as books print it: its caption, and the stones standing before
// move 1, as the root's setup; a plain file knows neither.
TEST(WriteFigures, FigureOneCarriesItsCaptionAndTheStonesStandingBeforeMove1)
{
    const std::string root = "(;FF[4]GM[1]SZ[5]AP[Tovaline:v0.51]\nGC[Small]PB[Black]PW[White]";
    // White's 1 and 3 take the stone on A5, and 5 is played on its point.
    const std::string taken = "/5 1 0 0 0\n3 0 0 0 0\n0 0 X 0 0\n0 0 0 2 0\n0 0 0 4 0\n";
    auto with = [](std::string grid, char stone) {
        std::replace(grid.begin(), grid.end(), 'X', stone);
        return grid;
    };
    const struct {
        const char* name;
        std::string file; // after the headers and the size line
        std::string record; // after the root's PB and PW; empty: refused with log
        std::string log;
    } cases[] = {
        {"a caption",
         "@figure Diagram 1: 1-4\n0 0 0 0 0\n0 1 0 2 0\n0 0 0 0 0\n0 3 0 4 0\n0 0 0 0 0\n",
         "FG[257:Diagram 1\\: 1-4]\n\n;B[bb];W[db];B[bd];W[dd])", ""},
        {"captions on both figures",
         "@figure Diagram 1: 1-2\n0 0 0 0 0\n0 1 0 2 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n"
         "@figure Diagram 2: 3-4\n0 0 0 0 0\n0 B 0 W 0\n0 0 0 0 0\n0 3 0 4 0\n0 0 0 0 0\n",
         "FG[257:Diagram 1\\: 1-2]\n\n;B[bb];W[db];B[bd]FG[257:Diagram 2\\: 3-4];W[dd])", ""},
        {"B without H: the handicap",
         "0 0 0 0 0\n0 B 0 W 0\n0 0 1 0 0\n0 B 0 2 0\n0 0 0 0 0\n@info\n",
         "HA[2]\nPL[W]AB[bb][bd]AW[db]\n\n;W[cc];B[dd])", ""},
        {"B beside H: a stone besides the handicap",
         "0 0 0 0 0\n0 H 0 W 0\n0 0 1 0 0\n0 B 0 H 0\n0 0 0 2 0\n@info\n",
         "HA[2]\nPL[W]AB[bb][bd][dd]AW[db]\n\n;W[cc];B[de])", ""},
        {"W alone: Black plays first",
         "0 0 0 0 0\n0 0 0 W 0\n0 0 1 0 0\n0 0 0 2 0\n0 0 0 0 0\n@info\n",
         "\nAW[db]\n\n;B[cc];W[dd])", ""},
        {"H/5", "H" + with(taken, 'H') + "@info\n", "HA[2]\nPL[W]AB[aa][cc]\n\n;W[ba];B[dd];W[ab];B[de];W[aa])", ""},
        {"B/5, the handicap", "B" + with(taken, 'B') + "@notes\n",
         "HA[2]\nPL[W]AB[aa][cc]\n\n;W[ba];B[dd];W[ab];B[de];W[aa])", ""},
        {"W/5 under a caption", "@figure 1\nW" + with(taken, '0'),
         "\nAW[aa]FG[257:1]\n\n;B[ba];W[dd];B[ab];W[de];B[aa])", ""},
        {"B in a plain file", "0 0 0 0 0\n0 B 0 W 0\n0 0 1 0 0\n0 B 0 2 0\n0 0 0 0 0\n", "",
         "Error: error in kifu file: unknown char B\n"},
        {"H/5 in a plain file", "H" + with(taken, 'H'), "", "Error: error in kifu file: unknown char /\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading r = readbytes("Black\nWhite\nSmall\n5\n" + c.file);
        if (c.record.empty()) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.log.substr(0, c.log.size()), c.log);
            continue;
        }
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(sgfrecord(r.diagram), root + c.record);
    }
    // Any other block above the grid is a figure 1 cut short, in a file over figures, as without the check above it.
    for (const std::string& block : {std::string("@notes\n1 at A1\n"), std::string("@figure 1\0\n", 11)}) {
        const Reading refused = readbytes("Black\nWhite\nSmall\n5\n" + block);
        EXPECT_FALSE(refused.ok);
        EXPECT_TRUE(refused.diagram.extended) << refused.log;
    }
    // A stack on the last point of a figure 1 under its @figure line reads as on any other point.
    const Reading last = readbytes("Black\nWhite\nSmall\n2\n@figure Diagram 1\n0 2\n1 H/3\n");
    ASSERT_TRUE(last.ok) << last.log;
    EXPECT_EQ(movesof(sgfrecord(last.diagram)), ";W[ab];B[ba];W[bb]");
}

TEST(WriteFigures, CaptionsAndFactsAreEscapedAndNamedInUtf8)
{
    const std::string game = "B\xc3\xa9\nW\nC\n1\n1\n@figure Diagram 2: [the] end\\\n2\n@info\nEvent: Honinbo [final]\n";
    Reading r = readbytes(game);
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(sgfrecord(r.diagram), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]CA[UTF-8]\nGC[C]PB[B\xc3\xa9]PW[W]\n"
                                    "EV[Honinbo [final\\]]\n\n;B[aa];W[aa]FG[257:Diagram 2\\: [the\\] end\\\\])");
    // Latin-1 stays as typed, with no CA; so does any plain file.
    Reading latin1 = readbytes("B\xe9\nW\nC\n1\n1\n@info\nPlace: Osaka\n");
    ASSERT_TRUE(latin1.ok) << latin1.log;
    EXPECT_EQ(sgfrecord(latin1.diagram).find("CA["), std::string::npos);
    Reading plain = readbytes("B\xc3\xa9\nW\nC\n1\n1\n");
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(sgfrecord(plain.diagram), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nGC[C]PB[B\xc3\xa9]PW[W]\n\n;B[aa])");
}

TEST(ReadFacts, ValuesAreWrittenAsSgfWantsOrKeptInTheComment)
{
    const struct {
        std::string line;
        std::string property; // as written, or empty for an error
    } cases[] = {
        {"Date: 1846-09-11,14,15", "DT[1846-09-11,14,15]"},
        {"dt: 1996-05,06", "DT[1996-05,06]"},
        {"DATE: 1996", "DT[1996]"},
        {"Date: 1996-12-31,1997-01-01", "DT[1996-12-31,1997-01-01]"},
        {"Date: 2024-02-29", "DT[2024-02-29]"},
        {"Date: 2023-02-29", "GC[C\nDate: 2023-02-29]"},
        {"Date: 1846/09/11", "GC[C\nDate: 1846/09/11]"},
        {"Date: 11 September 1846", "DT[1846-09-11]"},
        {"Result: B+R", "RE[B+R]"},
        {"Result: W+2.5", "RE[W+2.5]"},
        {"Result: Draw", "RE[Draw]"},
        {"Result: 0", "RE[0]"},
        {"Result: Void", "RE[Void]"},
        {"Result: ?", "RE[?]"},
        {"Result: B+Resign", "RE[B+Resign]"},
        {"Result: Black wins by 2", "RE[B+2]"},
        {"Result: B+-2", "GC[C\nResult: B+-2]"},
        {"Komi: 6.5", "KM[6.5]"},
        {"Komi: -5", "KM[-5]"},
        {"Komi: 6.5 points", "KM[6.5]"},
        {"komi: .5", "GC[C\nkomi: .5]"},
        {"Time limits: 3600", "TM[3600]"},
        {"Time limits: 1 hour", "TM[3600]"},
        {"Black rank: 4d", "BR[4d]"},
        {"white   RANK :  8 dan ", "WR[8 dan]"},
        {"Entered by: Sam", "US[Sam]"},
        {"Place:", ""},
        {"Colour: black", ""},
        {"no colon", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Reading r = readbytes("B\nW\nC\n1\n1\n\n@info\n" + c.line + "\n");
        if (c.property.empty()) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.errorAt.line, 8);
            EXPECT_EQ(r.log.rfind("Error: error in kifu file: ", 0), 0u) << r.log;
            continue;
        }
        ASSERT_TRUE(r.ok) << r.log;
        const std::string record = sgfrecord(r.diagram);
        // What FF[4] can't take is kept, as typed, after the game comment.
        if (c.property.rfind("GC[", 0) == 0)
            EXPECT_NE(record.find("\n" + c.property + "PB[B]PW[W]\n\n;"), std::string::npos) << record;
        else
            EXPECT_NE(record.find("PW[W]\n" + c.property + "\n"), std::string::npos) << record;
    }
    Reading twice = readbytes("B\nW\nC\n1\n1\n@info\nKomi: 0\nkm: 0\n");
    EXPECT_FALSE(twice.ok);
    EXPECT_EQ(twice.log, "Error: error in kifu file: KM is given twice; the first stands on line 7\n");
    EXPECT_EQ(twice.errorAt, (KifuLocation{8, 1}));
}

// A fact's message names the key and the value as typed, once each: an
// empty one is said, not shown as nothing, and a control byte is escaped.
TEST(ReadFacts, AMessageShowsWhatWasTyped)
{
    const struct {
        std::string line;
        std::string message;
        int64_t column;
    } cases[] = {
        {"Event:", "EV has no value", 1},
        {"Event:   ", "EV has no value", 1},
        {": 1846-09-11", "a fact has no key before its colon", 1},
        {"  : 1846-09-11", "a fact has no key before its colon", 3},
        {"Colour : black", "unknown fact Colour; the facts are DT Date,", 1},
        {"Ev\x01nt: Meijin", "unknown fact Ev\\x01nt; the facts are", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Reading r = readbytes("B\nW\nC\n1\n1\n@info\n" + c.line + "\n");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.log.rfind("Error: error in kifu file: " + c.message, 0), 0u) << r.log;
        EXPECT_EQ(r.log.find("  "), std::string::npos) << r.log;
        for (size_t i = 0; i + 1 < r.log.size(); ++i)
            EXPECT_TRUE(r.log[i] >= ' ' && r.log[i] != 0x7f) << "byte " << i << " of " << r.log;
        EXPECT_EQ(r.errorAt, (KifuLocation{7, c.column}));
    }
}

// A slip in a block stops the reading where it stands.
TEST(ReadFigures, ErrorsInTheBlocksCarryTheirPlace)
{
    const std::string first = "B\nW\nC\n2\n1 2\n0 0\n"; // the first grid ends on line 6
    const struct {
        std::string blocks;
        KifuLocation at;
        std::string message;
    } cases[] = {
        {"@figur 2\n", {7, 1}, "unknown block @figur"},
        {"@figure 2\n3 4\n0\n", {10, 1}, "the file ends after 3 of the 4 entries of figure 2"},
        {"@figure 2\n3 4\n0\n@notes\n", {10, 1}, "a block begins after 3 of the 4 entries of figure 2"},
        {"@figure 2\n3 x 0 0\n", {8, 3}, "unknown entry x in figure 2"},
        {"@figure 2\n3 4, 0 0\n", {8, 4}, "unexpected , in an entry of figure 2"},
        {"@figure 2\nb 4 0 0\n", {8, 1}, "unknown entry b"},
        {"@figure 2\nB/x 0 0 0\n", {8, 3}, "missing number after /"},
        {"@figure 2\n1/\r\n2 0 0\n", {8, 3}, "missing number after /"},
        {"@figure 2\nB/0 0 0 0\n", {8, 3}, "bad move number 0 in stack"},
        {"@figure 2\nH 3 0 0\n", {8, 1}, "unknown entry H"},
        {"@figure 2\n3 4 0 0 5\n", {8, 9}, ""}, // an entry too many is the check's
        {"@figure 2\n3 4 0 0\nthe end\n", {9, 1}, "text between the blocks"},
        {"Game over\n@info\n", {7, 1}, "text between the blocks"},
        {"@notes\n3 at\n", {8, 5}, "a move number or a point was expected here"},
        {"@notes\n3 on 1\n", {8, 3}, "\"at\", \"=\" or \"pass\" was expected here"},
        {"@notes\nthree at 1\n", {8, 1}, "a move number was expected here"},
        {"@notes\n3 at 1 and 4\n", {8, 8}, "the note goes on after its end"},
        {"@notes\n3 at I2\n", {8, 6}, "I2 is no point of a 2x2 board"},
        {"@notes\n3 at C1\n", {8, 6}, "C1 is no point of a 2x2 board"},
        {"@notes\n3 at A3\n", {8, 6}, "A3 is no point"},
        {"@notes\n0 pass\n", {8, 1}, "a note's moves are numbered from 1"},
        {"@notes x\n", {7, 8}, "@notes stands alone on its line"},
        {"@variation Dia. 1\n1 x 0 0\n", {8, 3}, "unknown entry x in variation 1"},
        {"@variation Dia. 1\n1 0 0\n@notes\n", {9, 1}, "a block begins after 3 of the 4 entries of variation 1"},
        {"@variation Dia. 1: after 2\n1 0 0 0\n", {7, 26}, "variation 1 plays move 3 first, but the game has 2 moves"},
        {"@variation Dia. 1\n1 0 0 0\n", {7, 1}, "variation 1 plays move 3 first, but the game has 2 moves"},
        {"@figure " + std::string(1100, 'x') + "\n", {7, 1031}, "a NUL byte, or a line of more than 1023 bytes"},
        {std::string("@notes\n3 at \0\n", 14), {8, 6}, "a NUL byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        Reading r = readbytes(first + c.blocks);
        if (c.message.empty()) {
            EXPECT_TRUE(r.ok) << r.log;
            ASSERT_EQ(r.diagram.figures.size(), 2u);
            EXPECT_EQ(r.diagram.figures[1].trailing, std::vector<KifuLocation>{c.at});
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find("Error: error in kifu file: " + c.message), std::string::npos) << r.log;
        EXPECT_EQ(r.errorAt, c.at) << r.log;
    }
}

// A grid as the reader keeps it, one entry for each point as it would be
// typed: "B/7", "3/4", "H", "0".
std::string gridtext(const std::vector<int32_t>& cells, const std::vector<std::vector<int32_t>>& stacks,
                     const std::vector<char>& stones)
{
    std::string text;
    for (size_t p = 0; p < cells.size(); ++p) {
        std::string entry;
        if (stones[p] != KIFU_NO_STONE)
            entry += stones[p];
        std::vector<int32_t> numbers;
        if (cells[p] > 0)
            numbers = {cells[p]};
        else if (cells[p] < 0)
            numbers = stacks[~cells[p]];
        for (int32_t n : numbers)
            entry += (entry.empty() ? "" : "/") + std::to_string(n);
        text += (p == 0 ? "" : " ") + (entry.empty() ? std::string("0") : entry);
    }
    return text;
}

// What a reading made of the grid under test: the grid, or its one message.
struct Outcome {
    Outcome(std::string read) : grid(std::move(read)) {}
    Outcome(std::string none, std::string refusal, KifuLocation place)
        : grid(std::move(none)), message(std::move(refusal)), at(place)
    {
    }
    std::string grid;    // empty for an error
    std::string message; // after "error in kifu file: ", its start
    KifuLocation at;
};

void expectoutcome(const Reading& r, const Outcome& expected, const std::string& grid)
{
    if (expected.grid.empty()) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.log.rfind("Error: error in kifu file: " + expected.message, 0), 0u) << r.log;
        EXPECT_EQ(std::count(r.log.begin(), r.log.end(), '\n'), 1) << r.log;
        EXPECT_EQ(r.errorAt, expected.at) << r.log;
        // A message shows no control byte of the file, nor a byte that is
        // no text on its own.
        for (size_t i = 0; i + 1 < r.log.size(); ++i)
            EXPECT_TRUE(r.log[i] >= ' ' && r.log[i] < 0x7f) << "byte " << i << " of " << r.log;
        return;
    }
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(grid, expected.grid);
}

// One entry, spelled one way, read in figure 1 of a plain file, in figure 1
// of a game over figures (under its @figure line too, a line further down)
// and in figure 2: figure 1 of a game over figures reads as figure 2 does,
// wherever the two figures allow the same thing (a handicap stone H stands
// only in figure 1), and a plain file reads as the plain format says.
TEST(ReadFigures, AnEntryReadsAlikeInEveryFigureOfAGameOverFigures)
{
    const std::string headers = "B\nW\nC\n2\n";
    const struct {
        std::string entry; // then the entries 1 2 0 fill the 2x2 grid
        Outcome plain, first, second;
    } cases[] = {
        {"3/4", {"3/4 1 2 0"}, {"3/4 1 2 0"}, {"3/4 1 2 0"}},
        {"3/\n4", {"3/4 1 2 0"}, {"", "missing number after /", {5, 3}}, {"", "missing number after /", {7, 3}}},
        {"3/+4", {"3/4 1 2 0"}, {"", "missing number after /", {5, 3}}, {"", "missing number after /", {7, 3}}},
        {"3/ 4", {"3/4 1 2 0"}, {"3/4 1 2 0"}, {"3/4 1 2 0"}},
        {"12H",
         {"12 1 2 0"},
         {"", "unexpected H in an entry of figure 1", {5, 3}},
         {"", "unexpected H in an entry of figure 2", {7, 3}}},
        {"12,13",
         {"12 13 1 2"},
         {"", "unexpected , in an entry of figure 1", {5, 3}},
         {"", "unexpected , in an entry of figure 2", {7, 3}}},
        {"B/7", {"", "unknown char B", {5, 1}}, {"B/7 1 2 0"}, {"B/7 1 2 0"}},
        {"B/7/ 9", {"", "unknown char B", {5, 1}}, {"B/7/9 1 2 0"}, {"B/7/9 1 2 0"}},
        {"B/\n7",
         {"", "unknown char B", {5, 1}},
         {"", "missing number after /", {5, 3}},
         {"", "missing number after /", {7, 3}}},
        {"B7",
         {"", "unknown char B", {5, 1}},
         {"", "unexpected 7 in an entry of figure 1", {5, 2}},
         {"", "unexpected 7 in an entry of figure 2", {7, 2}}},
        {"0/3",
         {"", "bad move number 0 in stack", {5, 1}},
         {"", "bad move number 0 in stack", {5, 1}},
         {"", "bad move number 0 in stack", {7, 1}}},
        {"3/0",
         {"", "bad move number 0 in stack", {5, 3}},
         {"", "bad move number 0 in stack", {5, 3}},
         {"", "bad move number 0 in stack", {7, 3}}},
        {"H", {"H 1 2 0"}, {"H 1 2 0"}, {"", "unknown entry H in figure 2: an entry is 0, a number", {7, 1}}},
        {"H/5", {"", "unknown char /", {5, 2}}, {"H/5 1 2 0"}, {"", "unknown entry H in figure 2", {7, 1}}},
        {"H/5/7", {"", "unknown char /", {5, 2}}, {"H/5/7 1 2 0"}, {"", "unknown entry H in figure 2", {7, 1}}},
        {"H/0", {"", "unknown char /", {5, 2}}, {"", "bad move number 0 in stack", {5, 3}},
         {"", "unknown entry H in figure 2", {7, 1}}},
        {"0100001",
         {"", "move number 0100001 is above 100000", {5, 1}},
         {"", "move number 0100001 is above 100000", {5, 1}},
         {"", "move number 0100001 is above 100000", {7, 1}}},
        {"# a remark\n3", {"", "unknown char #", {5, 1}}, {"3 1 2 0"}, {"3 1 2 0"}},
        // Up to six digits, the most a move number has, and a letter before
        // a tab or a line end, an entry is read in place; the rest is read
        // byte by byte, and must read the same.
        {"100000", {"100000 1 2 0"}, {"100000 1 2 0"}, {"100000 1 2 0"}},
        {"000007", {"7 1 2 0"}, {"7 1 2 0"}, {"7 1 2 0"}},
        {"0000007", {"7 1 2 0"}, {"7 1 2 0"}, {"7 1 2 0"}},
        {"100001",
         {"", "move number 100001 is above 100000", {5, 1}},
         {"", "move number 100001 is above 100000", {5, 1}},
         {"", "move number 100001 is above 100000", {7, 1}}},
        {"1000000",
         {"", "move number 1000000 is above 100000", {5, 1}},
         {"", "move number 1000000 is above 100000", {5, 1}},
         {"", "move number 1000000 is above 100000", {7, 1}}},
        {"7\t", {"7 1 2 0"}, {"7 1 2 0"}, {"7 1 2 0"}},
        {"7\r\n", {"7 1 2 0"}, {"7 1 2 0"}, {"7 1 2 0"}},
        {"H\t", {"H 1 2 0"}, {"H 1 2 0"}, {"", "unknown entry H in figure 2: an entry is 0, a number", {7, 1}}},
        {"W\r", {"", "unknown char W", {5, 1}}, {"W 1 2 0"}, {"W 1 2 0"}},
        {"x",
         {"", "unknown char x", {5, 1}},
         {"", "unknown entry x in figure 1: an entry is 0, a number, numbers joined by /, H for a handicap stone, "
              "or B or W for a stone standing before move 1",
          {5, 1}},
         {"", "unknown entry x in figure 2: an entry is 0, a number, numbers joined by /, or B or W", {7, 1}}},
        // A byte that is no text is shown escaped, but where the plain
        // format shows the byte itself.
        {"\x01",
         {"", "unknown char \x01", {5, 1}},
         {"", "unknown entry \\x01 in figure 1", {5, 1}},
         {"", "unknown entry \\x01 in figure 2", {7, 1}}},
        {std::string(1, '\0'),
         {"", "unknown char \\0", {5, 1}},
         {"", "unknown entry \\0 in figure 1", {5, 1}},
         {"", "unknown entry \\0 in figure 2", {7, 1}}},
        {"3\xc2\xb7",
         {"", "unknown char \xb7", {5, 3}},
         {"", "unexpected \\xc2 in an entry of figure 1", {5, 2}},
         {"", "unexpected \\xc2 in an entry of figure 2", {7, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string grid = c.entry + " 1 2 0\n";
        {
            SCOPED_TRACE("figure 1 of a plain file");
            const Reading r = readbytes(headers + grid);
            std::vector<char> stones(r.diagram.cells.size(), KIFU_NO_STONE);
            for (int32_t p : r.diagram.handicaps)
                stones[p] = KIFU_HANDICAP_STONE;
            EXPECT_FALSE(r.diagram.extended);
            if (c.plain.message.rfind("unknown char", 0) == 0 && c.plain.message != "unknown char \\0") {
                // The byte itself, as the plain format has always shown it.
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.log, "Error: error in kifu file: " + c.plain.message + "\n");
                EXPECT_EQ(r.errorAt, c.plain.at);
            } else {
                expectoutcome(r, c.plain, gridtext(r.diagram.cells, r.diagram.stacks, stones));
            }
        }
        {
            SCOPED_TRACE("figure 1 of a game over figures");
            const Reading r = readbytes(headers + grid + "@info\n");
            EXPECT_TRUE(r.diagram.extended);
            const KifuFigure* f = r.diagram.figures.empty() ? nullptr : &r.diagram.figures[0];
            expectoutcome(r, c.first, f == nullptr ? "" : gridtext(f->cells, f->stacks, f->stones));
        }
        for (const char* after : {"", "@info\n"}) {
            SCOPED_TRACE(std::string("figure 1 under its @figure line, then \"") + after + "\"");
            const Reading r = readbytes(headers + "@figure Diagram 1\n" + grid + after);
            EXPECT_TRUE(r.diagram.extended);
            const KifuFigure* f = r.diagram.figures.empty() ? nullptr : &r.diagram.figures[0];
            Outcome below = c.first;
            below.at.line += below.grid.empty() ? 1 : 0;
            expectoutcome(r, below, f == nullptr ? "" : gridtext(f->cells, f->stacks, f->stones));
        }
        {
            SCOPED_TRACE("figure 2");
            const Reading r = readbytes(headers + "0 0 0 0\n@figure 2\n" + grid);
            const KifuFigure* f = r.diagram.figures.size() < 2 ? nullptr : &r.diagram.figures[1];
            expectoutcome(r, c.second, f == nullptr ? "" : gridtext(f->cells, f->stacks, f->stones));
        }
    }
}

// Whether blocks follow the first grid decides how a grid that the two
// readings refuse differently is reported: a grid cut short by a block is
// a figure cut short, a plain file cut short says so as it always has.
TEST(ReadFigures, TheRestOfTheFileSaysWhichMessageStands)
{
    const struct {
        std::string file;
        std::string log;
        KifuLocation at;
    } cases[] = {
        {"B\nW\nC\n2\n1 2\n", "Error: error in kifu file: unknown char \xff\n", {6, 1}},
        {"B\nW\nC\n2\n1 2\n@info\n",
         "Error: error in kifu file: a block begins after 2 of the 4 entries of figure 1\n",
         {6, 1}},
        {"B\nW\nC\n2\n1 2\nx\n", "Error: error in kifu file: unknown char x\n", {6, 1}},
        {"B\nW\nC\n2\n1 2\nx\n@info\n",
         "Error: error in kifu file: unknown entry x in figure 1: an entry is 0, a number, numbers joined by /, H "
         "for a handicap stone, or B or W for a stone standing before move 1 (H/79 when it was taken and 79 played "
         "there)\n",
         {6, 1}},
        // A stone standing before move 1 is a figure's, as is H/79.
        {"B\nW\nC\n2\nB 1\n2 0\n", "Error: error in kifu file: unknown char B\n", {5, 1}},
        {"B\nW\nC\n2\n1 H/3\n2 0\n", "Error: error in kifu file: unknown char /\n", {5, 4}},
        {"B\nW\nC\n2\nW 1 2\n", "Error: error in kifu file: unknown char W\n", {5, 1}},
        {"B\nW\nC\n2\nW 1 2\n@info\n",
         "Error: error in kifu file: a block begins after 3 of the 4 entries of figure 1\n",
         {6, 1}},
        // The plain reading leaves "/3" after the grid's last point: a figure 1 that means it has its @figure line.
        {"B\nW\nC\n2\n0 1\n2 H/3\n@info\n",
         "Error: error in kifu file: a handicap stone on figure 1's last point stands alone in its entry, unless a "
         "@figure line stands above the grid: a move on its point after it was taken is a note under figure 1 "
         "(\"35 at B1\")\n",
         {6, 4}},
        // Only a @figure line may stand above the first grid.
        {"B\nW\nC\n2\n@notes\n1 2\n",
         "Error: error in kifu file: a block begins after 0 of the 4 entries of figure 1\n",
         {5, 1}},
        {"B\nW\nC\n2\n\n@figure 1\n1 2\n", "Error: error in kifu file: the file ends after 2 of the 4 entries of figure 1\n",
         {8, 1}},
        // The plain reading stops at the remark, a figure's at the comma.
        {"B\nW\nC\n2\n# remark\n1 2,3\n", "Error: error in kifu file: unknown char #\n", {5, 1}},
        {"B\nW\nC\n2\n# remark\n1 2,3\n@info\n",
         "Error: error in kifu file: unexpected , in an entry of figure 1: entries stand apart, and a stack's "
         "numbers are joined by /\n",
         {6, 4}},
        // A figure's reading stops at the line end, the plain one at the x.
        {"B\nW\nC\n2\n1/\nx 2\n", "Error: error in kifu file: missing number after /\n", {6, 1}},
        {"B\nW\nC\n2\n1/\nx 2\n@info\n", "Error: error in kifu file: missing number after /\n", {5, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Reading r = readbytes(c.file);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(r.errorAt, c.at);
        KifuDiagram inMemory;
        LogCapture capture;
        EXPECT_FALSE(readkifu(c.file.data(), c.file.size(), inMemory));
        EXPECT_EQ(capture.text(), c.log);
        EXPECT_EQ(inMemory.extended, r.diagram.extended);
    }
}

// Whether a caption's range says where its figure starts, at each of the
// two bounds and one past: the range may be longer than the figure's n
// numbers by max(3, n / 5), and n / 10 of them may fall outside it.
TEST(ReadFigures, ACaptionsRangeCountsWithinItsBounds)
{
    // Figure 1 plays 1 to 10; a figure 2 that the caption places starts at
    // its range's first move, 12, else at 11.
    auto figure2start = [](int32_t last, const std::vector<int32_t>& numbers) {
        std::string kifu = "B\nW\nC\n7\n";
        for (int32_t p = 0; p < 49; ++p)
            kifu += (p < 10 ? std::to_string(p + 1) : "0") + (p % 7 == 6 ? "\n" : " ");
        kifu += "@figure Figure 2 (12-" + std::to_string(last) + ")\n";
        for (size_t p = 0; p < 49; ++p)
            kifu += (p < numbers.size() ? std::to_string(numbers[p]) : "0") + (p % 7 == 6 ? "\n" : " ");
        const Reading r = readbytes(kifu);
        EXPECT_TRUE(r.ok) << r.log;
        return r.ok ? r.diagram.figures[1].firstmove : 0;
    };
    auto run = [](int32_t first, int32_t count) {
        std::vector<int32_t> numbers(count);
        for (int32_t i = 0; i < count; ++i)
            numbers[i] = first + i;
        return numbers;
    };
    auto with = [](std::vector<int32_t> numbers, const std::vector<int32_t>& more) {
        numbers.insert(numbers.end(), more.begin(), more.end());
        return numbers;
    };
    const struct {
        const char* what;
        int32_t last;
        std::vector<int32_t> numbers;
        int32_t start;
    } cases[] = {
        {"20 numbers, a range of 20 + 4", 35, run(12, 20), 12},
        {"20 numbers, a range of 20 + 5", 36, run(12, 20), 11},
        {"10 numbers, a range of 10 + 3", 24, run(12, 10), 12},
        {"10 numbers, a range of 10 + 4", 25, run(12, 10), 11},
        {"2 of 20 numbers outside the range", 31, with(run(12, 18), {40, 41}), 12},
        {"3 of 20 numbers outside the range", 31, with(run(12, 17), {40, 41, 42}), 11},
        {"1 of 10 numbers outside the range", 21, with(run(12, 9), {40}), 12},
        {"2 of 10 numbers outside the range", 21, with(run(12, 8), {40, 41}), 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(figure2start(c.last, c.numbers), c.start);
    }
}

// Full-width digits and slashes, as editors set for Japanese or Chinese
// type them, read as digits in a file over figures: in its grids and in its
// notes, each game the same as typed in ASCII.
TEST(ReadFigures, FullWidthDigitsReadAsDigits)
{
    const std::string figure2 = "@figure Figure 2\n"
                                "12 B 8 0 0\n"
                                "B W 0 0 11\n"
                                "10 0 B 13 0\n"
                                "0 0 0 W 7\n"
                                "0 0 0 0 9\n"
                                "@notes\n"
                                "14 at 5\n";
    // Each form of a number; a stack is below.
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"a number in figure 1", "2 3 0", "２ 3 0"},
        {"a zero in figure 1", "2 3 0", "2 3 ０"},
        {"a number of two digits", "10 0 B", "１０ 0 B"},
        {"ASCII digits after a full-width one", "0 0 11", "0 0 １1"},
        {"a note's moves", "14 at 5", "１４ at ５"},
    };
    const std::string ascii = FIGURE_1 + figure2;
    const Reading expected = readbytes(ascii);
    ASSERT_TRUE(expected.ok) << expected.log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string typed = ascii;
        const size_t at = typed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        typed.replace(at, c.from.size(), c.to);
        const Reading r = readbytes(typed);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.diagram.game.points, expected.diagram.game.points);
    }
    // A stack of full-width numbers, which figure 1 holds as typed.
    std::string stacked = ONE_DIAGRAM + "@notes\n";
    stacked.replace(stacked.find("2/12"), 4, "２／１２");
    const Reading stack = readbytes(stacked);
    ASSERT_TRUE(stack.ok) << stack.log;
    ASSERT_EQ(stack.diagram.figures[0].stacks.size(), 2u);
    EXPECT_EQ(stack.diagram.figures[0].stacks[0], (std::vector<int32_t>{2, 12}));

    // A plain file knows ASCII digits alone, as before; a full-width entry
    // that goes wrong is refused at its place.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
        KifuLocation at;
    } faults[] = {
        {"a plain file", HEADERS + "２ 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n",
         "error in kifu file: unknown char \xef", {5, 1}},
        {"a slash with no number after it", FIGURE_1 + "@notes\n", "error in kifu file: missing number after /",
         {6, 7}},
        {"a letter after a full-width digit", FIGURE_1 + "@notes\n",
         "error in kifu file: unexpected x in an entry of figure 1: entries stand apart, and a stack's numbers are "
         "joined by /",
         {6, 4}},
        {"a stack's zero", FIGURE_1 + "@notes\n", "error in kifu file: bad move number 0 in stack", {6, 7}},
    };
    const char* const replaced[] = {nullptr, "５／ 6", "５x 6", "５／０ 6"};
    for (size_t k = 0; k < sizeof faults / sizeof faults[0]; ++k) {
        SCOPED_TRACE(faults[k].what);
        std::string bytes = faults[k].bytes;
        if (replaced[k] != nullptr)
            bytes.replace(bytes.find("5 6"), 3, replaced[k]);
        const Reading r = readbytes(bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find(faults[k].error), std::string::npos) << r.log;
        EXPECT_EQ(r.errorAt, faults[k].at) << r.log;
    }
}

// A caption's range as books print it, in Japanese too.
TEST(ReadFigures, ACaptionsRangeTakesTheFormsBooksPrint)
{
    const struct {
        std::string caption;
        int32_t first, last;
    } cases[] = {
        {"Figure 2 (11-14)", 11, 14},
        {"Moves 11-14", 11, 14},
        {"(11 to 14)", 11, 14},
        {"11–14手", 11, 14},
        {"11 – 14", 11, 14},
        {"第2譜 (11～14)", 11, 14},
        {"第2譜 11〜14", 11, 14},
        {"Diagram 2: 11—14", 11, 14},
        {"第２譜 （１１～１４）", 11, 14},
        {"Figure 2 — 11-14", 11, 14},
        {"Figure 2 — Black's mistake", 0, 0},
        {"2—Black's mistake", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        std::string kifu = "B\nW\nC\n5\n";
        for (int32_t p = 0; p < 25; ++p)
            kifu += (p < 10 ? std::to_string(p + 1) : "0") + (p % 5 == 4 ? "\n" : " ");
        kifu += "@figure " + c.caption + "\n";
        for (int32_t p = 0; p < 25; ++p)
            kifu += (p >= 10 && p < 14 ? std::to_string(p + 1) : "0") + (p % 5 == 4 ? "\n" : " ");
        const Reading r = readbytes(kifu);
        ASSERT_TRUE(r.ok) << r.log;
        const KifuFigure& figure = r.diagram.figures[1];
        EXPECT_EQ(figure.captionfirst, c.first);
        EXPECT_EQ(figure.captionlast, c.last);
        EXPECT_EQ(figure.firstmove, 11);
    }
}

// A caption places its figure a move or two after the figure before's
// numbers end, as when a last move was left out, but never so far that the
// numbers read just as well from where that figure ends: then a typo of the
// caption (301-330 for 31-60) would make a run of passes.
TEST(ReadFigures, ACaptionsTypoAddsNoPasses)
{
    // Figure 1 plays 1 to 10 on a 7x7 board; figure 2 prints ten numbers
    // from first on, one a point.
    auto read = [](const std::string& caption, int32_t first) {
        std::string kifu = "B\nW\nC\n7\n";
        for (int32_t p = 0; p < 49; ++p)
            kifu += (p < 10 ? std::to_string(p + 1) : "0") + (p % 7 == 6 ? "\n" : " ");
        kifu += "@figure Figure 2 (" + caption + ")\n";
        for (int32_t p = 0; p < 49; ++p)
            kifu += (p >= 20 && p < 30 ? std::to_string(first + p - 20) : "0") + (p % 7 == 6 ? "\n" : " ");
        return readbytes(kifu);
    };
    const struct {
        const char* caption;
        int32_t first; // figure 2's first number
        int32_t start, moves;
    } cases[] = {
        {"11-20", 1, 11, 20},
        {"101-110", 1, 11, 20}, // a digit too many
        {"21-30", 1, 11, 20},   // a wrong tens digit
        {"14-23", 1, 14, 23},   // figure 1's last three moves left out
        {"15-24", 1, 11, 20},
        {"21-30", 21, 21, 30},  // the game's own numbers need the passes
        {"101-110", 101, 101, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " over numbers from " + std::to_string(c.first));
        const Reading r = read(c.caption, c.first);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.diagram.figures[1].firstmove, c.start);
        EXPECT_EQ(r.diagram.movecount, c.moves);
    }
}

// A file's moves never change because facts are added to it: a grid with
// only facts or notes under it holds every number, as the plain file does,
// and figures read alike with facts anywhere among them.
TEST(ReadFigures, FactsChangeNoMoves)
{
    const std::string headers = "B\nW\nC\n3\n";
    const std::string facts = "@info\nDate: 2020-01-01\n";
    const struct {
        const char* name;
        std::string grid;   // the first grid, a plain file alone
        std::string blocks; // the blocks after it
        int32_t moves;
    } cases[] = {
        {"moves 2 to 4 on no point", "1 0 0\n0 0 0\n0 0 5\n", "", 5},
        {"one number of nine", "0 0 0\n0 0 0\n0 0 9\n", "", 9},
        {"a stack", "1/7 2 0\n0 0 0\n0 0 3\n", "", 7},
        {"a figure of stones only", "1 0 0\n0 0 0\n0 0 5\n", "@figure end\nB 0 0\n0 0 0\n0 0 B\n", 5},
        {"two figures", "1 2 0\n0 0 0\n0 0 0\n", "@figure 2\nB W 3\n0 4 0\n0 0 0\n", 4},
        {"two figures, a pass in the second", "1 2 0\n0 0 0\n0 0 0\n",
         "@figure 2\nB W 0\n0 4 0\n0 0 5\n", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading without = readbytes(headers + c.grid + c.blocks);
        ASSERT_TRUE(without.ok) << without.log;
        EXPECT_EQ(without.diagram.movecount, c.moves);
        const std::string expected = movesof(sgfrecord(without.diagram));
        for (const std::string& text : {headers + c.grid + c.blocks + facts, headers + c.grid + facts + c.blocks}) {
            SCOPED_TRACE(text);
            const Reading with = readbytes(text);
            ASSERT_TRUE(with.ok) << with.log;
            EXPECT_EQ(with.diagram.movecount, c.moves);
            EXPECT_EQ(movesof(sgfrecord(with.diagram)), expected);
        }
    }
}

// A ko over one figure: its point holds 7/17 in the grid and 11 in a note;
// the other ko point 8/14. The point's moves merge by number, as the same
// game typed on one diagram stacks them.
TEST(ReadFigures, AStackAndTheNotesOnItsPointMergeByNumber)
{
    const std::string headers = "B\nW\nKo\n5\n";
    const std::string rows = "0 1 2 0 0\n3 8/14 %s 4 0\n0 5 6 0 0\n12 0 0 0 13\n10 16 0 15 9\n";
    auto withstack = [&](const char* stack) {
        std::string text = rows;
        text.replace(text.find("%s"), 2, stack);
        return headers + text;
    };
    const Reading one = readbytes(withstack("7/11/17"));
    ASSERT_TRUE(one.ok) << one.log;
    const Reading merged = readbytes(withstack("7/17") + "@notes\n11 at 7\n");
    ASSERT_TRUE(merged.ok) << merged.log;
    const KifuDiagram& d = merged.diagram;
    ASSERT_LT(d.cells[7], 0);
    EXPECT_EQ(d.stacks[~d.cells[7]], (std::vector<int32_t>{7, 11, 17}));
    EXPECT_EQ(movesof(sgfrecord(d)), movesof(sgfrecord(one.diagram)));
    // Each entry's own numbers keep the order typed, for the check to report.
    const Reading backwards = readbytes(withstack("17/7") + "@notes\n11 at 7\n");
    ASSERT_TRUE(backwards.ok) << backwards.log;
    const std::vector<int32_t>& stack = backwards.diagram.stacks[~backwards.diagram.cells[7]];
    EXPECT_FALSE(std::is_sorted(stack.begin(), stack.end()));
}

// The same game typed over six figures in each numbering style converts to
// the record of the game typed on one diagram, with the facts and captions.
TEST(WriteFigures, ARealGameOverSixFiguresIsTheGameOfOneDiagram)
{
    const std::string dir = std::string(TEST_DATA_DIR) + "/figures/";
    Reading one = readbytes(readfile(dir + "ear-reddening.kifu"));
    ASSERT_TRUE(one.ok) << one.log;
    ASSERT_EQ(one.diagram.movecount, 325);
    const std::string expected = movesof(sgfrecord(one.diagram));
    for (const char* style : {"absolute", "restarted", "modulo"}) {
        SCOPED_TRACE(style);
        Reading r = readbytes(readfile(dir + "ear-reddening." + style + ".kifu"));
        ASSERT_TRUE(r.ok) << r.log;
        const std::string record = sgfrecord(r.diagram);
        EXPECT_EQ(movesof(record), expected);
        EXPECT_NE(record.find("\nDT[1846-09-11,14,15]PC[Osaka]RE[B+2]KM[0]BR[4d]WR[8d]\n"), std::string::npos);
        size_t captions = 0;
        for (size_t at = record.find("FG[257:"); at != std::string::npos; at = record.find("FG[257:", at + 1))
            ++captions;
        EXPECT_EQ(captions, 5u);
    }
}

// The game as a book prints it, figure 1 captioned too: the notes of the
// figures printed from 1 typed in either numbering, as typesetters print
// them, and the commentary under figure 1 and figure 6, are the same game
// with its words on the moves they name.
TEST(WriteFigures, ABookTypedAsPrintedFromACaptionedFigure1IsTheSameGame)
{
    const std::string dir = std::string(TEST_DATA_DIR) + "/figures/";
    Reading one = readbytes(readfile(dir + "ear-reddening.kifu"));
    ASSERT_TRUE(one.ok) << one.log;
    std::string book = readfile(dir + "ear-reddening.restarted.kifu");
    const auto insert = [&](const std::string& before, const std::string& text) {
        const size_t at = book.find(before);
        ASSERT_NE(at, std::string::npos) << before;
        book.insert(at, text);
    };
    const auto retype = [&](const std::string& typed, const std::string& printed) {
        const size_t at = book.find(typed);
        ASSERT_NE(at, std::string::npos) << typed;
        book.replace(at, typed.size(), printed);
    };
    insert("0 0 0 0", "@figure Diagram 1: 1 to 50\n");
    insert("@figure Diagram 2", "@comment\nBlack 1 takes the corner at once.\n7: a calm extension.\n");
    // The fixture's lines end in CR LF.
    retype("\n20 at 12\r", "\n237 at 12\r"); // moves 218-280 printed 1-63
    retype("\n8 at 2\r", "\n288 at 2\r");    // moves 281-325 printed 1-45
    insert("@info", "@comment\n8: the ko starts.\n300: the last ko threat.\n");
    Reading r = readbytes(book);
    ASSERT_TRUE(r.ok) << r.log;
    const std::string record = sgfrecord(r.diagram);
    EXPECT_EQ(movesof(record), movesof(sgfrecord(one.diagram)));
    EXPECT_NE(record.find("WR[8d]FG[257:Diagram 1\\: 1 to 50]\n\n;B[qd]C[Black 1 takes the corner at once.];"),
              std::string::npos)
        << record;
    // The nodes after the root, from 1.
    std::vector<std::string> nodes;
    for (size_t at = record.find("\n;") + 1; at != std::string::npos; at = record.find(';', at + 1))
        nodes.push_back(record.substr(at + 1, record.find(';', at + 1) - at - 1));
    ASSERT_EQ(nodes.size(), 325u);
    EXPECT_NE(nodes[7 - 1].find("C[a calm extension.]"), std::string::npos) << nodes[7 - 1];
    EXPECT_NE(nodes[288 - 1].find("C[the ko starts.]"), std::string::npos) << nodes[288 - 1];
    EXPECT_NE(nodes[300 - 1].find("C[the last ko threat.]"), std::string::npos) << nodes[300 - 1];
}

// A figure whose last number was left out (typed 0) shifts no figure after
// it, when their captions say where they start: the record is the game with
// that one move a pass.
TEST(ReadFigures, ALastNumberLeftOutShiftsNoFigureAfterIt)
{
    const std::string dir = std::string(TEST_DATA_DIR) + "/figures/";
    Reading one = readbytes(readfile(dir + "ear-reddening.kifu"));
    ASSERT_TRUE(one.ok) << one.log;
    std::string expected = movesof(sgfrecord(one.diagram));
    // Move 100, White's, becomes a pass.
    size_t node = 0;
    for (int move = 1; move < 100; ++move)
        node = expected.find(';', node + 1);
    expected.replace(node, expected.find(']', node) + 1 - node, ";W[]");
    const struct {
        const char* style;
        const char* last; // figure 2's last number as printed, of move 100
    } cases[] = {{"absolute", "100"}, {"restarted", "50"}, {"modulo", "100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        std::string kifu = readfile(dir + "ear-reddening." + c.style + ".kifu");
        const size_t figure2 = kifu.find("@figure"), figure3 = kifu.find("@figure", figure2 + 1);
        const std::string number = std::string(" ") + c.last + " ";
        size_t at = kifu.find(number, figure2);
        ASSERT_LT(at, figure3);
        kifu.replace(at + 1, number.size() - 2, "0");
        Reading r = readbytes(kifu);
        ASSERT_TRUE(r.ok) << r.log;
        ASSERT_EQ(r.diagram.figures.size(), 6u);
        EXPECT_EQ(r.diagram.figures[1].lastmove, 100);
        EXPECT_EQ(r.diagram.figures[2].firstmove, 101);
        EXPECT_EQ(movesof(sgfrecord(r.diagram)), expected);
    }
}

} // namespace

namespace {

// The figure marks of a record: each FG (and the PM after it) with the
// number of the move node it stands on.
std::vector<std::string> figuremarksof(const std::string& record)
{
    std::vector<std::string> marks;
    int move = 0;
    for (size_t i = record.find("\n;"); i != std::string::npos && i < record.size(); ++i) {
        if (record[i] == ';')
            ++move;
        if (record.compare(i, 3, "FG[") == 0) {
            size_t end = record.find(']', i) + 1;
            if (record.compare(end, 3, "PM[") == 0)
                end = record.find(']', end) + 1;
            marks.push_back(std::to_string(move) + ":" + record.substr(i, end - i));
        }
    }
    return marks;
}

} // namespace

// A game typed in one piece, split into figures: the record of the game,
// with FG on each figure's first move after the first, PM where modulo 100
// numbering starts, and CA for the en dash of the captions.
TEST(WriteFigures, ASplitGameIsTheGameWithAMarkOnEachFiguresFirstMove)
{
    const std::string dir = std::string(TEST_DATA_DIR) + "/figures/";
    Reading one = readbytes(readfile(dir + "ear-reddening.kifu"));
    ASSERT_TRUE(one.ok) << one.log;
    const std::string plain = sgfrecord(one.diagram);
    struct Case {
        int32_t moves;
        KifuNumbering numbering;
        std::vector<std::string> marks;
    } cases[] = {
        {100, KifuNumbering::ABSOLUTE_NUMBERS,
         {"101:FG[257:Figure 2 (101\xe2\x80\x93" "200)]", "201:FG[257:Figure 3 (201\xe2\x80\x93" "300)]",
          "301:FG[257:Figure 4 (301\xe2\x80\x93" "325)]"}},
        {150, KifuNumbering::RESTARTED,
         {"151:FG[257:Figure 2 (151\xe2\x80\x93" "300)]", "301:FG[257:Figure 3 (301\xe2\x80\x93" "325)]"}},
        // 51-100 prints the game's numbers; 101 on drop the hundreds.
        {50, KifuNumbering::MODULO_100,
         {"51:FG[257:Figure 2 (51\xe2\x80\x93" "100)]", "101:FG[257:Figure 3 (101\xe2\x80\x93" "150)]PM[2]",
          "151:FG[257:Figure 4 (151\xe2\x80\x93" "200)]", "201:FG[257:Figure 5 (201\xe2\x80\x93" "250)]",
          "251:FG[257:Figure 6 (251\xe2\x80\x93" "300)]", "301:FG[257:Figure 7 (301\xe2\x80\x93" "325)]"}},
        {325, KifuNumbering::ABSOLUTE_NUMBERS, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        Reading r = readbytes(readfile(dir + "ear-reddening.kifu"));
        ASSERT_TRUE(splitfigures(r.diagram, KifuSplit{c.moves, c.numbering}));
        const std::string record = sgfrecord(r.diagram);
        EXPECT_EQ(figuremarksof(record), c.marks);
        // Without them, the record of the game typed in one piece.
        std::string unmarked = record;
        const size_t ca = unmarked.find("CA[UTF-8]");
        EXPECT_EQ(ca != std::string::npos, !c.marks.empty());
        if (ca != std::string::npos)
            unmarked.erase(ca, 9);
        for (const std::string& mark : c.marks) {
            const std::string text = mark.substr(mark.find(':') + 1);
            unmarked.erase(unmarked.find(text), text.size());
        }
        EXPECT_EQ(unmarked, plain);
    }
}

namespace {

std::string typedplaces(const KifuDiagram& diagram)
{
    std::string places;
    for (int32_t move = 1; move <= diagram.game.movecount(); ++move) {
        const KifuLocation at = movetypedat(diagram, move);
        places += std::to_string(at.line) + ":" + std::to_string(at.column) + " ";
    }
    return places;
}

} // namespace

// The game the reader works out: each move's point (a pass where none
// holds it), its colour, and where it was typed: the entry of its point,
// in a stack the one number that plays it; over figures, the figure's
// entry or the note that plays it.
TEST(ReadFigures, TheGameKnowsWhereEachMoveWasTyped)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<int32_t> points;
        std::string colours;
        std::string places; // line:column of each move, 0:0 for none
    } cases[] = {
        {"one diagram", "b\nw\nc\n3\n1 0 2/4\n0 3 0\n0 0 6\n", {0, 2, 4, 2, PASS_POINT, 8}, "BWBWBW",
         "5:1 5:5 6:3 5:5 0:0 7:5 "},
        {"handicap", "b\nw\nc\n3\nH 1 0\n0 2 0\n0 0 0\n", {1, 4}, "WB", "5:3 6:3 "},
        {"over figures, a note's pass and a note's move",
         "b\nw\nc\n3\n1 2 0\n0 0 0\n0 0 0\n@figure 2\nB W 3\n0 0 0\n0 0 0\n@notes\n4 pass\n5 at 3\n",
         {0, 1, 2, PASS_POINT, 2}, "BWBWB", "5:1 5:3 9:5 13:1 14:1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = readbytes(c.text);
        ASSERT_TRUE(reading.ok) << reading.log;
        const KifuGame& game = reading.diagram.game;
        EXPECT_EQ(game.points, c.points);
        std::string colours;
        for (int32_t move = 1; move <= game.movecount(); ++move)
            colours += static_cast<char>(game.colour(move));
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(typedplaces(reading.diagram), c.places);
    }
}

namespace {

const std::string FIGURE_2 = "@figure Figure 2 (7-14)\n12 B 8 0 0\nB/14 W 0 0 11\n10 0 B 13 0\n0 0 0 W 7\n0 0 0 0 9\n";

std::string variationgrid(const std::string& caption, const char* lastRow)
{
    return "@variation " + caption + "\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n" + lastRow + "\n";
}

} // namespace

// A reference diagram becomes an SGF variation beside the move it replaces,
// the main line first and unchanged; where it branches its caption says, or
// its numbers, at the start, the middle and the end of a figure.
TEST(ReadVariations, AVariationIsASiblingOfTheMoveItReplaces)
{
    const std::string mainline = movesof(sgfrecord(readbytes(FIGURE_1 + FIGURE_2).diagram));
    const std::string atSeven = ";B[cc];W[aa];B[ba];W[dd];B[ab];W[bb](;B[ed]FG[257:Figure 2 (7-14)];W[ca];B[ee];W[ac]\n"
                                ";B[eb];W[aa];B[dc];W[ab])";
    const std::string atTen = ";B[cc];W[aa];B[ba];W[dd];B[ab];W[bb];B[ed]FG[257:Figure 2 (7-14)];W[ca];B[ee](;W[ac]\n"
                              ";B[eb];W[aa];B[dc];W[ab])";
    const std::string atFourteen = ";B[cc];W[aa];B[ba];W[dd];B[ab];W[bb];B[ed]FG[257:Figure 2 (7-14)];W[ca];B[ee];W[ac]\n"
                                   ";B[eb];W[aa];B[dc](;W[ab])";
    const struct {
        const char* name;
        std::string file;
        int32_t first, last, offset;
        std::string moves; // the record's moves from the root on
    } cases[] = {
        {"under figure 1, from 1: the move after it", FIGURE_1 + variationgrid("Dia. 1", "1 2 0 0 0") + FIGURE_2, 7,
         8, 6, atSeven + "\n(;B[ae]N[Dia. 1];W[be]))"},
        {"the start of a figure, its caption's range", FIGURE_1 + FIGURE_2 + variationgrid("Dia. 1 (7-8)", "1 2 0 0 0"),
         7, 8, 6, atSeven + "\n(;B[ae]N[Dia. 1 (7-8)];W[be]))"},
        {"the middle, in the game's numbers", FIGURE_1 + FIGURE_2 + variationgrid("Dia. 2", "10 11 0 0 0"), 10, 11, 0,
         atTen + "\n(;W[ae]N[Dia. 2];B[be]))"},
        {"the middle, after N", FIGURE_1 + FIGURE_2 + variationgrid("Dia. 2: after move 9", "1 2 0 0 0"), 10, 11, 9,
         atTen + "\n(;W[ae]N[Dia. 2: after move 9];B[be]))"},
        {"the middle, instead of N", FIGURE_1 + FIGURE_2 + variationgrid("White 1 instead of 10", "1 2 0 0 0"), 10, 11,
         9, atTen + "\n(;W[ae]N[White 1 instead of 10];B[be]))"},
        {"the end, N手後", FIGURE_1 + FIGURE_2 + variationgrid("参考図 13手後", "0 1 0 0 0"), 14, 14, 13,
         atFourteen + "\n(;W[be]N[参考図 13手後]))"},
        {"the end, N手目", FIGURE_1 + FIGURE_2 + variationgrid("参考図 14手目", "0 1 0 0 0"), 14, 14, 13,
         atFourteen + "\n(;W[be]N[参考図 14手目]))"},
        {"no caption, its notes and commentary",
         FIGURE_1 + FIGURE_2 + variationgrid("", "0 0 0 0 14") + "@notes\n15 at E2\n@comment\nA quiet end.\n15: "
                                                                  "Black lives.\n",
         14, 15, 0, atFourteen + "\n(;W[ee]C[A quiet end.];B[ed]C[Black lives.]))"},
        {"two at one move, in the order typed",
         FIGURE_1 + FIGURE_2 + variationgrid("A", "10 0 0 0 0") + variationgrid("B", "0 10 0 0 0"), 10, 10, 0,
         atTen + "\n(;W[ae]N[A])\n(;W[be]N[B]))"},
        {"the stones alone, after the game's last move: no variation in the record",
         FIGURE_1 + FIGURE_2 + variationgrid("Stones", "0 0 0 0 B"), 15, 14, 14,
         ";B[cc];W[aa];B[ba];W[dd];B[ab];W[bb];B[ed]FG[257:Figure 2 (7-14)];W[ca];B[ee];W[ac]\n"
         ";B[eb];W[aa];B[dc];W[ab])"},
        {"nested in another", FIGURE_1 + FIGURE_2 + variationgrid("A", "0 0 0 0 14") + variationgrid("B", "7 0 0 0 0"),
         14, 14, 0,
         ";B[cc];W[aa];B[ba];W[dd];B[ab];W[bb](;B[ed]FG[257:Figure 2 (7-14)];W[ca];B[ee];W[ac]\n"
         ";B[eb];W[aa];B[dc](;W[ab])\n(;W[ee]N[A]))\n(;B[ae]N[B]))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reading r = readbytes(c.file);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.log, "Found 14 moves\n");
        ASSERT_GE(r.diagram.variations.size(), 1u);
        const KifuFigure& v = r.diagram.variations[0].figure;
        EXPECT_EQ(std::vector<int32_t>({v.firstmove, v.lastmove, v.offset}),
                  std::vector<int32_t>({c.first, c.last, c.offset}));
        const std::string record = sgfrecord(r.diagram);
        EXPECT_EQ(record.substr(record.find("\n\n") + 2), c.moves);
        // The main line's moves are the game's, node for node.
        std::string main = record;
        if (main.find("\n(") != std::string::npos)
            main.erase(main.find("\n("), main.size());
        main.erase(std::remove(main.begin(), main.end(), '('), main.end());
        EXPECT_EQ(movesof(main.substr(main.find('\n'))), mainline);
    }
}
