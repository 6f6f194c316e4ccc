/*
 * Tests the SGF writer. Kifu text is read through bytestream into a diagram, written with
 * sgfrecord, and compared with golden files or expected records. The cases cover handicaps,
 * passes, line breaks, escaping, board-size coordinates and the move table buildgame fills.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "diagram_game.h"
#include "golden.h"
#include "kifu_reader.h"
#include "log_capture.h"
#include "test_platform.h"
#include "sgf_writer.h"
#include "temp_dir.h"

namespace {

// LogCapture keeps the reader's messages out of the test output and shows them only when reading
// fails.
KifuDiagram readtext(const std::string& bytes)
{
    LogCapture quiet;
    KifuDiagram diagram;
    FILE* stream = bytestream(bytes);
    bool ok = readkifu(stream, diagram);
    fclose(stream);
    EXPECT_TRUE(ok) << quiet.text();
    return diagram;
}

std::string recordof(const std::string& kifu) { return sgfrecord(readtext(kifu)); }

// The opening every 3×3 record in the table below must start with.
const std::string ROOT = "(;FF[4]GM[1]SZ[3]AP[Tovaline:v0.51]\n";

TEST(WriteSgf, WorkedExamplesMatchTheirGoldenRecords)
{
    for (const char* name : {"example", "teaching"}) {
        SCOPED_TRACE(name);
        std::string base = std::string(TEST_DATA_DIR) + "/golden/" + name;
        EXPECT_TRUE(matchesgolden(recordof(readfile(base + ".kifu")), readfile(base + ".sgf")));
    }
}

TEST(WriteSgf, MoveTableOfTheWorkedExample)
{
    KifuDiagram diagram = readtext(readfile(std::string(TEST_DATA_DIR) + "/golden/example.kifu"));
    EXPECT_EQ(diagram.game.points, (std::vector<int32_t>{8, 16, 6, 18, 12, 17, PASS_POINT, 24, 11, 19, 12, 22}));
}

TEST(WriteSgf, RecordsOfSmallDiagrams)
{
    struct Case {
        const char* name;
        std::string kifu;
        std::string record;
    } cases[] = {
        {"no moves", "B\nW\nC\n3\n0 0 0 0 0 0 0 0 0", ROOT + "GC[C]PB[B]PW[W]\n)"},
        {"handicap and no moves", "B\nW\nC\n3\nH 0 0 0 0 0 0 0 H",
         ROOT + "GC[C]PB[B]PW[W]HA[2]\nPL[W]AB[aa][cc]\n)"},
        {"one handicap stone: White moves first", "B\nW\nC\n3\n0 0 0 0 H 0 0 1 2",
         ROOT + "GC[C]PB[B]PW[W]HA[1]\nPL[W]AB[bb]\n\n;W[bc];B[cc])"},
        {"a pass keeps the colours", "B\nW\nC\n3\n1 0 3 0 0 0 0 0 0",
         ROOT + "GC[C]PB[B]PW[W]\n\n;B[aa];W[];B[ca])"},
        {"ten moves fill one line", "B\nW\nC\n3\n1 2 3 4 5 6 7 8 9/10",
         ROOT + "GC[C]PB[B]PW[W]\n\n;B[aa];W[ba];B[ca];W[ab];B[bb];W[cb];B[ac];W[bc];B[cc];W[cc])"},
        {"the eleventh move starts a line", "B\nW\nC\n3\n1 2 3 4 5 6 7 8 9/10/11",
         ROOT + "GC[C]PB[B]PW[W]\n\n;B[aa];W[ba];B[ca];W[ab];B[bb];W[cb];B[ac];W[bc];B[cc];W[cc]\n;B[cc])"},
        {"a repeated number names the later point", "B\nW\nC\n3\n1 0 0 0 0 0 0 0 1",
         ROOT + "GC[C]PB[B]PW[W]\n\n;B[cc])"},
        {"a comment of one space", "B\nW\n\n\n\n \n3\n0 0 0 0 0 0 0 0 0", ROOT + "GC[ ]PB[B]PW[W]\n)"},
        {"escaped names", "A]b\\c\n]\nx\\]\n3\n0 0 0 0 0 0 0 0 0",
         ROOT + "GC[x\\\\\\]]PB[A\\]b\\\\c]PW[\\]]\n)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(matchesgolden(recordof(c.kifu), c.record));
    }
}

TEST(WriteSgf, EmptyCommentWritesNoGameComment)
{
    // A second header of exactly 1023 bytes leaves its line end to the third, which is empty.
    const std::string white(1023, 'W');
    // An empty comment writes no GC property at all, not an empty GC[].
    EXPECT_EQ(recordof("B\n" + white + "\n1\n0"), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nPB[B]PW[" + white + "]\n)");
}

TEST(WriteSgf, CornersOfEveryBoardSize)
{
    // Past 26 points a side the FF[4] letters go on from A to Z.
    struct Case {
        int size;
        const char* corners;
    } cases[] = {
        {19, ";B[aa];W[sa];B[as];W[ss])"},
        {26, ";B[aa];W[za];B[az];W[zz])"},
        {27, ";B[aa];W[Aa];B[aA];W[AA])"},
        {52, ";B[aa];W[Za];B[aZ];W[ZZ])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The kifu has moves 1 to 4 on the four corners and 0 on every other cell.
        std::string kifu = "B\nW\nC\n" + std::to_string(c.size) + "\n";
        for (int row = 0; row < c.size; ++row)
            for (int column = 0; column < c.size; ++column) {
                bool top = row == 0, bottom = row == c.size - 1, left = column == 0, right = column == c.size - 1;
                // The order is top left, top right, bottom left, bottom right, so the record must
                // end with those four moves alternating Black and White.
                int move = top && left ? 1 : top && right ? 2 : bottom && left ? 3 : bottom && right ? 4 : 0;
                kifu += std::to_string(move) + " ";
            }
        std::string record = recordof(kifu);
        // Only the tail is compared, since the rest of the record depends on the size.
        EXPECT_EQ(record.substr(record.size() - strlen(c.corners)), c.corners);
        EXPECT_NE(record.find("SZ[" + std::to_string(c.size) + "]"), std::string::npos);
    }
}

TEST(WriteSgf, NeverWritesOutsideTheMoveTable)
{
    // A diagram not made by the reader, with numbers outside 1..movecount.
    KifuDiagram diagram;
    diagram.size = 2;
    // With movecount 2, only the 1 in cells and the 2 in the stack are moves. Numbers such as 3,
    // -1, -5, 0, -4 and 9 must be skipped, not used as indexes into the two-entry table.
    diagram.cells = {3, -1, -5, 1};
    diagram.stacks = {{0, -4, 2, 9}};
    diagram.movecount = 2;
    buildgame(diagram);
    EXPECT_EQ(diagram.game.points, (std::vector<int32_t>{3, 1}));
}

} // namespace
