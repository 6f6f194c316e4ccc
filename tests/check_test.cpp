#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kifu2sgf.h"
#include "kifu_check.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

KifuDiagram diagramof(const std::string& text)
{
    KifuDiagram diagram;
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    LogCapture log;
    EXPECT_TRUE(readkifu(stream, diagram)) << log.text();
    fclose(stream);
    return diagram;
}

std::string lines(const KifuDiagram& diagram, const std::vector<KifuFinding>& findings)
{
    std::string all;
    for (const KifuFinding& finding : findings)
        all += formatfinding("game.kifu", diagram, finding) + "\n";
    return all;
}

struct Expected {
    KifuFindingKind kind;
    int32_t move;
    int32_t point;
};

struct Case {
    const char* name;
    const char* board; // size, then the entries
    std::vector<Expected> findings;
};

TEST(Check, HandMadePositions)
{
    const Case cases[] = {
        // A ko, retaken after a move elsewhere, and taken back again after another.
        {"ko retaken later", "5\n0 3 2 0 0\n1 8/12 9/15 6 0\n0 5 4 0 0\n13 0 14 0 11\n10 0 0 0 7", {}},
        {"ko retaken at once", "5\n0 3 2 0 0\n1 8/10 9 6 0\n0 5 4 0 0\n0 0 0 0 0\n0 0 0 0 7", {{KifuFindingKind::KO, 10, 6}}},
        // White throws in at 12, Black takes, White takes three back.
        {"snapback", "5\n10 13 12/14 5 0\n2 1 3/15 8 0\n0 4 6 0 0\n0 0 0 0 11\n0 0 9 0 7", {}},
        {"suicide of a group", "3\n6 1 0\n2 3 0\n5 0 4", {{KifuFindingKind::SUICIDE, 6, 0}}},
        // White moves first after handicap stones: move 1 is a white suicide.
        {"handicap colours", "3\n1 H 0\nH 0 0\n0 0 2", {{KifuFindingKind::SUICIDE, 1, 0}}},
        {"handicap stones and no move", "2\nH 0\n0 H", {}},
        {"stack on a stone never captured", "3\n0 0 0\n0 1/3 0\n0 0 2", {{KifuFindingKind::OCCUPIED, 3, 4}}},
        {"stack out of order", "3\n0 0 0\n0 3/1 0\n0 0 2", {{KifuFindingKind::STACK_ORDER, 1, 4}}},
        {"one number on two points", "3\n1 0 0\n0 2 0\n0 0 1", {{KifuFindingKind::DUPLICATE, 1, 0}}},
        {"numbers on no point", "3\n1 0 0\n0 0 0\n0 7 6", {{KifuFindingKind::NO_POINT, 2, -1}}},
        {"one number for another", "3\n1 0 0\n0 2 0\n0 2 4", {{KifuFindingKind::MISTYPED, 2, 4}}},
        {"one point board", "1\n1", {{KifuFindingKind::SUICIDE, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KifuDiagram diagram = diagramof(std::string("b\nw\nc\n") + c.board + "\n");
        std::vector<KifuFinding> findings = checkkifu(diagram);
        ASSERT_EQ(findings.size(), c.findings.size()) << lines(diagram, findings);
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].kind, c.findings[i].kind) << lines(diagram, findings);
            EXPECT_EQ(findings[i].move, c.findings[i].move) << lines(diagram, findings);
            EXPECT_EQ(findings[i].point, c.findings[i].point) << lines(diagram, findings);
        }
    }
}

TEST(Check, FindingLines)
{
    KifuDiagram occupied = diagramof("b\nw\nc\n3\n0 0 0\n0 1/3 0\n0 0 2\n");
    EXPECT_EQ(lines(occupied, checkkifu(occupied)),
              "game.kifu: move 3 at bb (row 2, column 2): the point holds the black stone of move 1, which was never "
              "captured; the stack 1/3 plays 3 on it again: no earlier slip would have captured it, so 3 is likely wrong "
              "in the stack\n");
    KifuDiagram numbers = diagramof("b\nw\nc\n3\n1 3 0\n0 0 3\n0 10 9\n");
    EXPECT_EQ(lines(numbers, checkkifu(numbers)),
              "game.kifu: move 2 stands on no point; the record makes it a pass\n"
              "game.kifu: move 3 at ba (row 1, column 2): move 3 stands on 2 points: here and at cb (row 2, column 3); "
              "the record keeps cb (row 2, column 3)\n"
              "game.kifu: moves 4 to 8 stand on no point; the record makes them passes\n");
    KifuDiagram highest = diagramof("b\nw\nc\n3\n1 0 0\n0 2 0\n0 0 9\n");
    EXPECT_EQ(lines(highest, checkkifu(highest)),
              "game.kifu: move 9 at cc (row 3, column 3): move 9 stands alone after moves 3 to 8, which stand on no "
              "point: this 9 is probably 3; the record makes moves 3 to 8 passes\n");
    KifuDiagram group = diagramof("b\nw\nc\n3\n6 1 0\n2 3 0\n5 0 4\n");
    EXPECT_EQ(lines(group, checkkifu(group)),
              "game.kifu: move 6 at aa (row 1, column 1): suicide: the white group of 2 stones at aa, ab would be left "
              "without liberties; the replay leaves the stone out\n");
}

std::vector<std::string> gamefiles()
{
    std::vector<std::string> files;
    const std::string folder = std::string(TEST_DATA_DIR) + "/games";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".kifu") == 0)
            files.push_back(folder + "/" + name);
    }
    closedir(dir);
    return files;
}

KifuDiagram gamediagram(const std::string& name)
{
    return diagramof(readfile(std::string(TEST_DATA_DIR) + "/games/" + name));
}

TEST(Check, RealGamesAreClean)
{
    std::vector<std::string> files = gamefiles();
    ASSERT_GE(files.size(), 6u);
    for (const std::string& file : files) {
        KifuDiagram diagram = diagramof(readfile(file));
        EXPECT_EQ(lines(diagram, checkkifu(diagram)), "") << file;
    }
}

// The point of move n, alone or in a stack.
int32_t pointof(const KifuDiagram& diagram, int32_t move)
{
    for (size_t p = 0; p < diagram.cells.size(); ++p) {
        int32_t code = diagram.cells[p];
        if (code == move || (code < 0 && std::count(diagram.stacks[~code].begin(), diagram.stacks[~code].end(), move)))
            return static_cast<int32_t>(p);
    }
    ADD_FAILURE() << "move " << move << " stands nowhere";
    return 0;
}

void swapnumbers(KifuDiagram& diagram, int32_t a, int32_t b)
{
    auto swapped = [&](int32_t& n) { n = n == a ? b : n == b ? a : n; };
    for (int32_t& code : diagram.cells)
        swapped(code);
    for (std::vector<int32_t>& stack : diagram.stacks)
        for (int32_t& n : stack)
            swapped(n);
}

struct Slip {
    const char* name;
    const char* game;
    void (*plant)(KifuDiagram&);
    KifuFindingKind kind;
    int32_t move;
    // Where the finding must point, in the clean game and the planted one.
    int32_t (*point)(const KifuDiagram& clean, const KifuDiagram& planted);
};

TEST(Check, SlipsPlantedInRealGames)
{
    const Slip slips[] = {
        {"swapped pair", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { swapnumbers(d, 93, 94); },
         KifuFindingKind::SWAPPED, 93, [](const KifuDiagram&, const KifuDiagram& d) { return pointof(d, 93); }},
        {"number written for another", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { d.cells[pointof(d, 100)] = 57; },
         KifuFindingKind::MISTYPED, 57, [](const KifuDiagram& c, const KifuDiagram&) { return pointof(c, 100); }},
        // Played at the last of its points, move 40 breaks the game later.
        {"number written on a second point", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { d.cells[360] = 40; },
         KifuFindingKind::DUPLICATE, 40, [](const KifuDiagram&, const KifuDiagram&) { return 360; }},
        {"number left out", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { d.cells[pointof(d, 150)] = 0; },
         KifuFindingKind::NO_POINT, 150, [](const KifuDiagram&, const KifuDiagram&) { return -1; }},
        // Without move 180 the game breaks later: the point it needs is found.
        {"number left out, found again", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { d.cells[pointof(d, 180)] = 0; },
         KifuFindingKind::NO_POINT, 180, [](const KifuDiagram& c, const KifuDiagram&) { return pointof(c, 180); }},
        {"point shifted", "gnugo-9-h2-s3.kifu",
         [](KifuDiagram& d) {
             int32_t p = pointof(d, 43);
             d.cells[p] = 0;
             d.cells[p + 1] = 43;
         },
         KifuFindingKind::SHIFTED, 43, [](const KifuDiagram&, const KifuDiagram& d) { return pointof(d, 43); }},
        {"stack on a stone never captured", "gnugo-13-h0-s1.kifu",
         [](KifuDiagram& d) {
             int32_t p = pointof(d, 30);
             d.cells[pointof(d, 80)] = 0;
             d.cells[p] = ~static_cast<int32_t>(d.stacks.size());
             d.stacks.push_back({30, 80});
         },
         KifuFindingKind::OCCUPIED, 80, [](const KifuDiagram& c, const KifuDiagram&) { return pointof(c, 30); }},
    };
    for (const Slip& slip : slips) {
        SCOPED_TRACE(slip.name);
        const KifuDiagram clean = gamediagram(slip.game);
        KifuDiagram diagram = clean;
        slip.plant(diagram);
        std::vector<KifuFinding> findings = checkkifu(diagram);
        // One slip, one line: its consequences are not reported apart.
        ASSERT_EQ(findings.size(), 1u) << lines(diagram, findings);
        EXPECT_EQ(findings[0].kind, slip.kind) << lines(diagram, findings);
        EXPECT_EQ(findings[0].move, slip.move) << lines(diagram, findings);
        EXPECT_EQ(findings[0].point, slip.point(clean, diagram)) << lines(diagram, findings);
    }
}

// Several slips in one game: each gets its own line, at its own move.
TEST(Check, SeveralSlipsInOneGame)
{
    KifuDiagram diagram = gamediagram("gnugo-19-h0-s2.kifu");
    const int32_t home = pointof(diagram, 180);
    swapnumbers(diagram, 93, 94);
    diagram.cells[pointof(diagram, 100)] = 57;
    diagram.cells[pointof(diagram, 150)] = 0;
    diagram.cells[home] = 0;
    const int32_t stack = pointof(diagram, 30);
    diagram.cells[stack] = ~static_cast<int32_t>(diagram.stacks.size());
    diagram.stacks.push_back({30, 180});
    std::vector<KifuFinding> findings = checkkifu(diagram);
    const std::vector<std::pair<KifuFindingKind, int32_t>> expected = {
        {KifuFindingKind::DUPLICATE, 57}, {KifuFindingKind::SWAPPED, 93}, {KifuFindingKind::NO_POINT, 100},
        {KifuFindingKind::NO_POINT, 150}, {KifuFindingKind::MISPLACED, 180}};
    ASSERT_EQ(findings.size(), expected.size()) << lines(diagram, findings);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(findings[i].kind, expected[i].first) << lines(diagram, findings);
        EXPECT_EQ(findings[i].move, expected[i].second) << lines(diagram, findings);
    }
    EXPECT_EQ(findings[4].point, stack);
    // The stack's number is sent back where it was played.
    EXPECT_NE(findings[4].text.find("may belong at " + pointname(home, diagram.size)), std::string::npos)
        << findings[4].text;
}

// Nothing that the reader accepts makes the check fail, and it stays
// linear: 100000 moves on the largest board, with stacks everywhere.
TEST(Check, LargeAndOddDiagrams)
{
    KifuDiagram diagram;
    diagram.size = KIFU_MAX_SIZE;
    const int32_t points = diagram.size * diagram.size;
    diagram.cells.assign(points, 0);
    for (int32_t p = 0; p < points; ++p) {
        diagram.cells[p] = ~static_cast<int32_t>(diagram.stacks.size());
        diagram.stacks.emplace_back();
    }
    uint32_t random = 12345;
    for (int32_t move = 1; move <= KIFU_MAX_MOVE; ++move) {
        random = random * 1103515245u + 12345u;
        diagram.stacks[(random >> 8) % points].push_back(move % 7 == 0 ? move / 3 + 1 : move);
    }
    for (auto& stack : diagram.stacks)
        if (stack.size() < 2)
            stack.assign({1, 2});
    diagram.movecount = KIFU_MAX_MOVE;
    for (int32_t p : {0, 5, 77}) {
        diagram.cells[p] = 0;
        diagram.handicaps.push_back(p);
    }
    std::vector<KifuFinding> findings = checkkifu(diagram);
    EXPECT_FALSE(findings.empty());
    for (size_t i = 1; i < findings.size(); ++i)
        EXPECT_LE(findings[i - 1].move, findings[i].move);
}

} // namespace
