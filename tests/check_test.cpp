#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagram_game.h"
#include "finding_words.h"
#include "kifu2sgf.h"
#include "go_board.h"
#include "kifu_check.h"
#include "kifu_reader.h"
#include "log_capture.h"
#include "retyping.h"
#include "star_points.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace {

KifuDiagram diagramof(const std::string& text)
{
    KifuDiagram diagram;
    FILE* stream = bytestream(text);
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

// The offset of a place in text: lines end at CR LF, LF or a lone CR.
size_t offsetat(const std::string& text, KifuLocation at)
{
    size_t i = 0;
    for (int64_t line = 1; line < at.line && i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++line;
    return i + at.column - 1;
}

// Whether the file has move at point (move 0: a handicap stone).
bool filehas(const KifuDiagram& d, int32_t move, int32_t point)
{
    if (point < 0 || static_cast<size_t>(point) >= d.cells.size())
        return false;
    if (move == 0)
        return std::count(d.handicaps.begin(), d.handicaps.end(), point) > 0;
    const int32_t code = d.cells[point];
    return code >= 0 ? code == move : std::count(d.stacks[~code].begin(), d.stacks[~code].end(), move) > 0;
}

bool ischange(KifuFindingKind kind) { return kind >= KifuFindingKind::SWAPPED; }

// What every line promises: the moves, stones and points it names are
// where the file has them, unless it says it is about the mended order,
// and a suggested change names the first illegal move that it clears.
void expecttrue(const KifuDiagram& d, const std::vector<KifuFinding>& findings)
{
    for (const KifuFinding& f : findings) {
        const std::string line = formatfinding("game.kifu", d, f);
        SCOPED_TRACE(line);
        EXPECT_EQ(f.facts.index(), static_cast<size_t>(groupof(f.kind)));
        const std::vector<KifuDiagnostic> told = diagnosefinding(d, f);
        ASSERT_FALSE(told.empty());
        // A fact first, then the guesses.
        EXPECT_EQ(told[0].severity, severityof(f.kind));
        for (size_t i = 1; i < told.size(); ++i)
            EXPECT_EQ(told[i].severity, KifuSeverity::NOTE);
        if (f.mended) {
            EXPECT_EQ(told[0].text.rfind("once the change", 0), 0u);
            continue;
        }
        if (f.point >= 0 && f.kind != KifuFindingKind::PLACED && f.move > 0) {
            EXPECT_TRUE(filehas(d, f.move, f.point));
        }
        if (f.kind == KifuFindingKind::OCCUPIED) {
            EXPECT_TRUE(filehas(d, f.rulefacts().stone, f.point));
        }
        if (f.kind == KifuFindingKind::SWAPPED) {
            EXPECT_TRUE(filehas(d, f.move + 1, f.guessfacts().to));
        }
        if (ischange(f.kind)) {
            const KifuRuleBreak& broken = f.guessfacts().broken;
            EXPECT_TRUE(filehas(d, broken.move, broken.point));
            const bool itself = broken.move == f.move && broken.point == f.point;
            EXPECT_TRUE(itself || line.find("move " + std::to_string(broken.move) + " at " +
                                            pointname(broken.point, d.size)) != std::string::npos);
        }
    }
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
        {"one number on two points", "3\n1 0 0\n0 2 0\n0 0 1", {{KifuFindingKind::DUPLICATE_NUMBER, 1, 0}}},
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
              "game.kifu:6:3: error: move 3 at B2 (bb): the point holds the black stone of move 1, which was never "
              "captured; the stack 1/3 plays 3 on it again\n"
              "game.kifu:6:3: note: no earlier slip would have captured it, so 3 is likely wrong in the stack\n");
    KifuDiagram numbers = diagramof("b\nw\nc\n3\n1 3 0\n0 0 3\n0 10 9\n");
    EXPECT_EQ(lines(numbers, checkkifu(numbers)),
              "game.kifu: error: move 2 stands on no point; the record makes it a pass\n"
              "game.kifu: error: moves 4 to 8 stand on no point; the record makes them passes\n"
              "game.kifu:5:3: error: move 3 at B3 (ba): move 3 stands on 2 points: here and at C2 (cb); the record keeps "
              "C2 (cb)\n");
    KifuDiagram highest = diagramof("b\nw\nc\n3\n1 0 0\n0 2 0\n0 0 9\n");
    EXPECT_EQ(lines(highest, checkkifu(highest)),
              "game.kifu:7:5: error: move 9 at C1 (cc): move 9 stands alone after moves 3 to 8, which stand on no "
              "point; the record makes moves 3 to 8 passes\n"
              "game.kifu:7:5: note: this 9 is probably 3\n");
    KifuDiagram group = diagramof("b\nw\nc\n3\n6 1 0\n2 3 0\n5 0 4\n");
    EXPECT_EQ(lines(group, checkkifu(group)),
              "game.kifu:5:1: error: move 6 at A3 (aa): suicide: the white group of 2 stones at aa, ab would be left "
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
         KifuFindingKind::OTHER_POINT, 40, [](const KifuDiagram&, const KifuDiagram&) { return 360; }},
        {"number left out", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { d.cells[pointof(d, 150)] = 0; },
         KifuFindingKind::NO_POINT, 150, [](const KifuDiagram&, const KifuDiagram&) { return -1; }},
        // Without move 180 the game breaks later: the point it needs is found.
        {"number left out, found again", "gnugo-19-h0-s2.kifu", [](KifuDiagram& d) { d.cells[pointof(d, 180)] = 0; },
         KifuFindingKind::PLACED, 180, [](const KifuDiagram& c, const KifuDiagram&) { return pointof(c, 180); }},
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
        buildgame(diagram);
        std::vector<KifuFinding> findings = checkkifu(diagram);
        // One slip, one finding: its consequences are not reported apart.
        ASSERT_EQ(findings.size(), 1u) << lines(diagram, findings);
        EXPECT_EQ(findings[0].kind, slip.kind) << lines(diagram, findings);
        EXPECT_EQ(findings[0].move, slip.move) << lines(diagram, findings);
        EXPECT_EQ(findings[0].point, slip.point(clean, diagram)) << lines(diagram, findings);
        // The fact is an error at the entry of the move that breaks the
        // replay; the guess a note at the entry it would change. A change
        // that alone mends the replay is one error at the entry to change,
        // and the change a note there.
        const std::vector<KifuDiagnostic> told = diagnosefinding(diagram, findings[0]);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told[0].severity, KifuSeverity::ERROR_SEVERITY) << lines(diagram, findings);
        if ((groupof(findings[0].kind) == KifuFindingGroup::GUESSES && findings[0].guessfacts().certain)) {
            ASSERT_EQ(told.size(), 2u);
            EXPECT_EQ(told[0].location, findings[0].location) << lines(diagram, findings);
            EXPECT_EQ(told[1].location, findings[0].location) << lines(diagram, findings);
        } else if (ischange(findings[0].kind) && findings[0].kind != KifuFindingKind::MISPLACED) {
            EXPECT_EQ(told[0].location, diagram.locations[findings[0].guessfacts().broken.point]) << lines(diagram, findings);
            ASSERT_GE(told.size(), 2u);
            EXPECT_EQ(told[1].severity, KifuSeverity::NOTE);
            EXPECT_EQ(told[1].location, findings[0].location) << lines(diagram, findings);
        }
    }
}

// A suggestion names the fact first, the move that breaks the rules as
// typed, then the change; and when others clear as much, what each would change.
TEST(Check, SuggestionLines)
{
    KifuDiagram swapped = gamediagram("gnugo-19-h0-s2.kifu");
    swapnumbers(swapped, 93, 94);
    buildgame(swapped);
    EXPECT_EQ(lines(swapped, checkkifu(swapped)),
              "game.kifu:10:192: error: move 93 at S14 (rf): moves 93 and 94 look swapped (94 stands at M12 (lh)): as "
              "typed, move 187 at S14 (rf) is played on the black stone of move 93, which was never captured (and 1 "
              "more that this change mends)\n"
              "game.kifu:10:192: note: swap them: 94 here, and 93 at M12 (lh)\n");
    KifuDiagram left = gamediagram("gnugo-19-h0-s2.kifu");
    // The number taken out of the diagram, not out of the text: the place is
    // where 180 was typed.
    left.cells[pointof(left, 180)] = 0;
    buildgame(left);
    EXPECT_EQ(lines(left, checkkifu(left)),
              "game.kifu:11:202: error: move 186 at T13 (sg) is a suicide\n"
              "game.kifu:13:206: note: move 180 stands on no point, but may belong here: placed here, the replay has no "
              "finding at moves 186 and 212 (a suicide, a stone never captured); this is one of 2 changes that clear as "
              "much\n"
              "game.kifu:13:195: note: so would playing move 182 at T11 (si), next to its point\n");
}

// Several slips in one game: each gets its own line, in the order of the
// file, the moves on no point first.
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
    buildgame(diagram);
    std::vector<KifuFinding> findings = checkkifu(diagram);
    const std::vector<std::pair<KifuFindingKind, int32_t>> expected = {
        {KifuFindingKind::NO_POINT, 100}, {KifuFindingKind::NO_POINT, 150}, {KifuFindingKind::SWAPPED, 93},
        {KifuFindingKind::DUPLICATE_NUMBER, 57}, {KifuFindingKind::MISPLACED, 180}};
    ASSERT_EQ(findings.size(), expected.size()) << lines(diagram, findings);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(findings[i].kind, expected[i].first) << lines(diagram, findings);
        EXPECT_EQ(findings[i].move, expected[i].second) << lines(diagram, findings);
    }
    EXPECT_EQ(findings[4].point, stack);
    // The stack's number is sent back where it was played.
    EXPECT_NE(describefinding(diagram, findings[4]).find("belongs at " + pointname(home, diagram.size)), std::string::npos)
        << lines(diagram, findings);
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
    buildgame(diagram);
    std::vector<KifuFinding> findings = checkkifu(diagram);
    EXPECT_FALSE(findings.empty());
    for (size_t i = 1; i < findings.size(); ++i)
        EXPECT_LE(findings[i - 1].move, findings[i].move);
}

// However the rows are laid out, every finding on a point names the line
// and column of the first byte of that point's entry, and rows spread
// freely over lines are no slip.
TEST(Check, FindingsPlaceTheEntryAsTyped)
{
    // A suicide of a group, a stack on a stone never captured, a number on two points.
    const std::vector<std::string> entries = {"6", "1", "0", "0", "0", "2", "3", "0", "10/12", "0", "5", "0", "4",
                                              "0", "11", "0", "0", "0", "9", "0", "0", "7", "0", "8", "7"};
    struct Layout {
        const char* name;
        const char* between; // after an entry that ends no line
        const char* lineEnd;
        int perLine;
        int width; // entries right-aligned to it, or 0
    };
    const Layout layouts[] = {
        {"a row a line", " ", "\n", 5, 0},      {"tabs and CR LF", "\t", "\r\n", 5, 0},
        {"lone CRs", " ", "\r", 5, 0},          {"aligned", "", "\n", 5, 7},
        {"all on one line", " ", "\n", 25, 0},  {"rows spread freely", "  ", "\n", 7, 0},
    };
    std::string reference;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        std::string text = std::string("b") + layout.lineEnd + "w" + layout.lineEnd + "c" + layout.lineEnd + "5" +
                           layout.lineEnd;
        std::vector<size_t> at;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (layout.width > 0)
                text.append(layout.width - entries[i].size(), ' ');
            at.push_back(text.size());
            text += entries[i];
            text += (i + 1) % layout.perLine == 0 || i + 1 == entries.size() ? layout.lineEnd : layout.between;
        }
        const KifuDiagram diagram = diagramof(text);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        ASSERT_GE(findings.size(), 3u) << lines(diagram, findings);
        std::string words;
        for (const KifuFinding& finding : findings) {
            EXPECT_NE(finding.kind, KifuFindingKind::LINE_LENGTH) << lines(diagram, findings);
            words += describefinding(diagram, finding) + "\n";
            if (finding.point < 0)
                continue;
            EXPECT_EQ(offsetat(text, finding.location), at[finding.point]) << lines(diagram, findings);
        }
        // Only the places differ from one layout to another.
        if (reference.empty())
            reference = words;
        EXPECT_EQ(words, reference);
    }
}

struct LayoutCase {
    const char* name;
    const char* board; // the size, then the entries and whatever follows
    std::vector<std::pair<KifuFindingKind, KifuLocation>> findings; // of the layout
};

// An extra or a missing entry shifts every point after it: where most
// lines hold a row, a line of another length is named, and so are entries
// past the last point. An H typed right after a number is dropped.
TEST(Check, SlipsOfTheLayout)
{
    const LayoutCase cases[] = {
        {"an entry typed twice", "4\n0 0 0 0\n0 0 0 0 0\n0 0 0 0\n1 0 0 2\n",
         {{KifuFindingKind::LINE_LENGTH, {6, 1}}, {KifuFindingKind::TRAILING, {8, 7}}}},
        {"an entry left out, another typed twice", "5\n0 0 0 0 0\n1 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 2 0 0 0 0\n",
         {{KifuFindingKind::LINE_LENGTH, {6, 1}}, {KifuFindingKind::LINE_LENGTH, {9, 1}}}},
        {"entries on a line of their own after the last", "3\n0 1 0\n0 0 0\n0 2 0\n\n0 3/4 \n",
         {{KifuFindingKind::TRAILING, {9, 1}}}},
        {"text after the diagram", "3\n0 1 0\n0 0 0\n0 2 0\nGame over 3 4\n", {}},
        {"rows spread freely", "4\n0 0 0 0 0 0\n0 0 0 0 0 0\n1 0 0 2\n", {}},
        {"an H right after a number", "3\n0 1 0\n0 0 0H\n0 2H 0\n",
         {{KifuFindingKind::DROPPED_HANDICAP, {6, 5}}, {KifuFindingKind::DROPPED_HANDICAP, {7, 3}}}},
        // A book's notes typed under the grid are no entries too many.
        {"notes under the grid", "3\n0 1 0\n0 0 0\n0 2 0\n93 at 1, 95 at 2\n", {{KifuFindingKind::NOTES, {8, 1}}}},
        {"notes under a grid an entry short", "3\n0 1 0\n0 0\n0 2 0\n4 at 1\n",
         {{KifuFindingKind::LINE_LENGTH, {6, 1}}, {KifuFindingKind::NOTES, {8, 1}}}},
        {"a single handicap stone", "3\n0 1 0\n0 H 0\n0 2 0\n", {{KifuFindingKind::SINGLE_HANDICAP, {6, 3}}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("b\nw\nc\n") + c.board;
        const KifuDiagram diagram = diagramof(text);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        std::vector<std::pair<KifuFindingKind, KifuLocation>> layout;
        for (const KifuFinding& f : findings)
            if (severityof(f.kind) == KifuSeverity::WARNING)
                layout.push_back({f.kind, f.location});
        ASSERT_EQ(layout.size(), c.findings.size()) << lines(diagram, findings);
        for (size_t i = 0; i < layout.size(); ++i) {
            EXPECT_EQ(layout[i].first, c.findings[i].first) << lines(diagram, findings);
            EXPECT_EQ(layout[i].second, c.findings[i].second) << lines(diagram, findings);
        }
    }
    const std::string twice = "b\nw\nc\n3\n0 1 0\n0 0 0 0\n0 2H 0\n";
    const KifuDiagram diagram = diagramof(twice);
    EXPECT_EQ(lines(diagram, checkkifu(diagram)),
              "game.kifu:6:1: warning: line 6 holds 4 entries; a row has 3: an entry typed twice, or one split in two "
              "(\"2 4\" for 24), shifts every point after it\n"
              "game.kifu:7:3: warning: move 2 at C1 (cc): the H typed right after the number is dropped, and the "
              "record has no handicap stone for it: an H needs an entry of its own\n"
              "game.kifu:7:6: warning: an entry after the last point, which the record leaves out: the diagram's 9 "
              "points end before it; an entry too many earlier shifts every point after it\n");
}

// The header lines as the reader takes them: a NUL ends a header's text,
// and a line of 1023 bytes or more leaves its rest for the next header.
TEST(Check, HeadersThatTheRecordCutsAreWarnedOf)
{
    const std::string board = "1\n0\n";
    struct HeaderCase {
        const char* name;
        std::string text;
        KifuFindingKind kind;
        KifuLocation at;
    } cases[] = {
        {"a NUL in White's name", std::string("Black\nWh\0ite\nC\n", 15) + board, KifuFindingKind::HEADER_NUL, {2, 3}},
        // The line end goes to White's name, which is empty; the size is read from line 3.
        {"Black's name of 1023 bytes", std::string(1023, 'b') + "\nW\n1\n1\n", KifuFindingKind::LONG_HEADER,
         {1, 1024}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuDiagram diagram = diagramof(c.text);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings[0].kind, c.kind) << lines(diagram, findings);
        EXPECT_EQ(findings[0].location, c.at) << lines(diagram, findings);
    }
    // The record keeps what the reader read: HA[1] for a single H, the
    // name cut at its NUL.
    const KifuDiagram single = diagramof("B\nW\nC\n2\nH 1\n0 0\n");
    EXPECT_EQ(lines(single, checkkifu(single)),
              "game.kifu:5:1: warning: a single handicap stone: the record writes HA[1], but FF[4] wants HA to be at "
              "least 2; a single stone is more often move 1, or an entry typed H by mistake\n");
    KifuDiagram one = diagramof("b\nw\nc\n4\n0 1 0 0\n0 0 0 0\n0\n0 0 0\n0 2 0 0\n");
    EXPECT_NE(lines(one, checkkifu(one)).find("line 7 holds 1 entry; a row has 4"), std::string::npos)
        << lines(one, checkkifu(one));
}

// A file that the reader refuses is still read as far as can be: the lines
// that hold another number of entries than a row are named, and notes
// typed under the grid.
TEST(Check, TheLayoutOfAnUnreadableFileIsNamed)
{
    const std::string game = readfile(std::string(TEST_DATA_DIR) + "/games/gnugo-19-h0-s2.kifu");
    std::vector<std::string> rows;
    for (size_t begin = 0, end; begin < game.size(); begin = end + 1) {
        end = std::min(game.find('\n', begin), game.size());
        rows.push_back(game.substr(begin, end - begin));
    }
    auto with = [&](size_t line, const std::string& text) {
        std::vector<std::string> changed = rows;
        changed[line - 1] = text;
        std::string joined;
        for (const std::string& row : changed)
            joined += row + "\n";
        return joined;
    };
    // Line 12 without its first entry, or with it typed as x.
    const std::string row12 = rows[11];
    const size_t first = row12.find_first_not_of(' '), second = row12.find(' ', first);
    const std::string shorter = row12.substr(0, first) + row12.substr(second);
    const std::string shorterAgain = shorter.substr(0, first) + shorter.substr(shorter.find(' ', first + 1));
    // A figure 2 of 0s after the game's 23 lines, from line 25 on, a remark
    // between its rows; line has entries entries.
    auto figure2 = [](size_t line, size_t entries) {
        std::string grid = "@figure Figure 2\n";
        for (size_t row = 25; row < 25 + 19; ++row) {
            if (row == 30)
                grid += "# a remark, no row\n";
            const size_t n = row + (row >= 30 ? 1 : 0) == line ? entries : 19;
            for (size_t e = 0; e < n; ++e)
                grid += e > 0 ? " 0" : "0";
            grid += "\n";
        }
        return grid;
    };
    struct UnreadableCase {
        const char* name;
        std::string text;
        std::vector<std::pair<KifuFindingKind, int64_t>> findings; // kind and line
    } cases[] = {
        {"a 0 left out of line 12", with(12, shorter), {{KifuFindingKind::LINE_LENGTH, 12}}},
        {"a wrong byte typed for an entry", with(12, row12.substr(0, first) + "x" + row12.substr(second)), {}},
        {"a wrong byte typed as one entry more", with(12, "x " + row12),
         {{KifuFindingKind::LINE_LENGTH, 12}, {KifuFindingKind::TRAILING, 23}}},
        {"notes under a grid two entries short", with(12, shorterAgain) + "93 at 1\n",
         {{KifuFindingKind::LINE_LENGTH, 12}, {KifuFindingKind::NOTES, 24}}},
        // The reader refused a block: the blocks after the grid are no entries.
        {"a fact that is no fact, in a game over figures", game + "@notes\n300 at 1\n@info\nKM: six\n", {}},
        {"a line too short, in a game over figures", with(12, shorter) + "@info\nKM: six\n",
         {{KifuFindingKind::LINE_LENGTH, 12}}},
        // Every figure's grid is read, from its @figure line to the next block.
        {"a 0 left out of figure 2", game + figure2(41, 18) + "@notes\n300 at 1\n",
         {{KifuFindingKind::LINE_LENGTH, 41}}},
        {"an entry too many in figure 2", game + figure2(33, 20) + "@info\nKM: six\n",
         {{KifuFindingKind::LINE_LENGTH, 33}, {KifuFindingKind::TRAILING, 44}}},
        {"lines too short in figures 1 and 2", with(12, shorter) + figure2(26, 18),
         {{KifuFindingKind::LINE_LENGTH, 12}, {KifuFindingKind::LINE_LENGTH, 26}}},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t size = 0;
        const std::vector<KifuFinding> findings = checkunreadablekifu(c.text, size);
        EXPECT_EQ(size, 19);
        std::string all;
        KifuDiagram layout;
        layout.size = size;
        for (const KifuFinding& f : findings)
            all += formatfinding("game.kifu", layout, f) + "\n";
        ASSERT_EQ(findings.size(), c.findings.size()) << all;
        for (size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].kind, c.findings[i].first) << all;
            EXPECT_EQ(findings[i].location.line, c.findings[i].second) << all;
        }
    }
    int32_t size = 0;
    EXPECT_TRUE(checkunreadablekifu("B\nW\nC\nnineteen\n", size).empty());
    EXPECT_EQ(size, 0);
}

// The check places what it finds on the lines that the reader counts,
// whatever the line ends: CR LF, LF and a lone CR each end one line, so an
// LF CR pair (an LF, then a lone CR) ends two.
TEST(Check, TheLayoutCountsLinesAsTheReaderDoes)
{
    for (const std::string end : {"\n", "\r", "\r\n", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const int64_t lines = end == "\n\r" ? 2 : 1;
        // Row 3 is an entry short, so the reader takes a row-6 entry for the
        // last point and stops at the x of row 5.
        const std::string file = "B\nW\nC\n5" + end + "1 2 3 4 5" + end + "6 7 8 9 10" + end + "11 12 13 14" + end +
                                 "15 16 17 18 19" + end + "20 21 22 23 x" + end + "0" + end;
        KifuDiagram diagram;
        LogCapture capture;
        EXPECT_FALSE(readkifu(file.data(), file.size(), diagram));
        ASSERT_EQ(capture.records().size(), 1u);
        EXPECT_EQ(capture.records()[0].location, (KifuLocation{4 + 5 * lines, 13}));
        int32_t size = 0;
        const std::vector<KifuFinding> findings = checkunreadablekifu(file, size);
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings[0].kind, KifuFindingKind::LINE_LENGTH);
        EXPECT_EQ(findings[0].location.line, 4 + 3 * lines);
    }
}

// A refused file whose first header is empty starts with its line end,
// which has no byte before it to pair with. (Long enough to stand on the
// heap, where the sanitizers see a read before it.)
TEST(Check, TheLayoutOfARefusedFileCanStartWithALineEnd)
{
    const std::string text = "\nBlack\nWhite\n3\n0 1 0 0\n0 0 0\n0 x 0\n" + std::string(64, ' ');
    int32_t size = 0;
    const std::vector<KifuFinding> findings = checkunreadablekifu(text, size);
    EXPECT_EQ(size, 3);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].kind, KifuFindingKind::LINE_LENGTH);
    EXPECT_EQ(findings[0].location, (KifuLocation{5, 1}));
    EXPECT_EQ(findings[1].kind, KifuFindingKind::TRAILING);
    EXPECT_EQ(findings[1].location, (KifuLocation{7, 5}));
    EXPECT_TRUE(checkunreadablekifu("\n", size).empty());
}

// Found by planting slips in random games: once a slip is explained, the
// later lines still name only what the file holds, and a pairing of
// numbers hides no other finding.
TEST(Check, EveryLineIsTrueOfTheFile)
{
    const KifuDiagram mended = diagramof("B\nW\nrandom\n4\n12/15 7 3 H\n6 11 H 17\n4/20 9/10 5 8/19\n16 13 2/21 1/14/18\n");
    const std::vector<KifuFinding> findings = checkkifu(mended);
    ASSERT_FALSE(findings.empty());
    expecttrue(mended, findings);

    const KifuDiagram paired = diagramof("a\nb\nc\n5\n0 0 0 0 0\n0 1 0 2 0\n0 0 0 0 0\n0 2 0 3 0\n0 0 0 0 8\n");
    EXPECT_EQ(lines(paired, checkkifu(paired)),
              "game.kifu:6:7: error: move 2 at D4 (db): move 2 stands on 2 points: here and at B2 (bd); the record "
              "keeps B2 (bd)\n"
              "game.kifu:9:9: error: move 8 at E1 (ee): move 8 stands alone after moves 4 to 7, which stand on no "
              "point; the record makes moves 4 to 7 passes\n"
              "game.kifu:9:9: note: this 8 is probably 4\n");
}

// One illegal move planted in each of many random legal games: every line
// holds true of the file, and a suggested change names the move it clears.
TEST(Check, PlantedIllegalMovesInRandomGames)
{
    uint32_t random = 2027;
    auto next = [&](uint32_t n) {
        random = random * 1103515245u + 12345u;
        return (random >> 8) % n;
    };
    for (int game = 0; game < 600; ++game) {
        const int32_t size = 5 + static_cast<int32_t>(next(9)), moves = size * size * 4 / 5;
        GoBoard board(size);
        std::vector<std::vector<int32_t>> numbers(size * size);
        for (int32_t played = 0, tries = 0; played < moves && tries < 100 * moves; ++tries) {
            const int32_t p = static_cast<int32_t>(next(size * size));
            if (board.play(p, played % 2 == 0 ? GoBoard::BLACK : GoBoard::WHITE, played + 1) == GoBoard::Play::OK)
                numbers[p].push_back(++played);
        }
        // The slip: two numbers swapped, a number moved next to its point, or
        // one moved onto a stone.
        const int32_t from = static_cast<int32_t>(next(size * size));
        const uint32_t kind = next(3);
        int32_t to = static_cast<int32_t>(next(size * size));
        if (kind == 1)
            to = std::min(size * size - 1, from + (next(2) == 0 ? 1 : size));
        if (!numbers[from].empty() && (kind == 1 || !numbers[to].empty()) && from != to) {
            if (kind == 0)
                std::swap(numbers[from].back(), numbers[to].back());
            else
                numbers[to].push_back(numbers[from].back());
            if (kind != 0)
                numbers[from].pop_back();
            std::sort(numbers[from].begin(), numbers[from].end());
            std::sort(numbers[to].begin(), numbers[to].end());
        }
        std::string text = "b\nw\nc\n" + std::to_string(size) + "\n";
        for (int32_t p = 0; p < size * size; ++p) {
            std::string entry;
            for (int32_t n : numbers[p])
                entry += (entry.empty() ? "" : "/") + std::to_string(n);
            text += (entry.empty() ? "0" : entry) + (p % size == size - 1 ? "\n" : " ");
        }
        SCOPED_TRACE(text);
        const KifuDiagram diagram = diagramof(text);
        expecttrue(diagram, checkkifu(diagram));
    }
}

// The bytes of a file read as the pipeline reads them, a byte-order mark
// and a CA line heeded.
KifuDiagram diagramofbytes(const std::string& bytes)
{
    KifuDiagram diagram;
    LogCapture log;
    EXPECT_TRUE(readkifu(bytes.data(), bytes.size(), diagram)) << log.text();
    return diagram;
}

std::string utf16le(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

// What the check says of the file's text, each at its place: a byte-order
// mark dropped, the first text that is no UTF-8 in a file that names no
// character set and what it probably is, a fact kept in the game comment.
TEST(CheckText, EachWarningOfTheTextStandsAtItsPlace)
{
    const std::string game = "2\n1 0\n0 2\n";
    const struct {
        const char* name;
        std::string bytes;
        KifuFindingKind kind;
        KifuLocation at;
        const char* charset; // NOT_UTF8's guess
    } cases[] = {
        {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" "Black\nWhite\nC\n" + game, KifuFindingKind::BYTE_ORDER_MARK, {1, 1}, ""},
        {"UTF-16", utf16le("Black\nWhite\nC\n" + game), KifuFindingKind::BYTE_ORDER_MARK, {1, 1}, ""},
        {"Shift_JIS in Black's name", "\x96\x7b\x88\xf6\x96\x56\nWhite\nC\n" + game, KifuFindingKind::NOT_UTF8, {1, 1},
         "Shift_JIS"},
        {"one Shift_JIS character whose second byte is ASCII", "Hon\x96\x7b\nWhite\nC\n" + game,
         KifuFindingKind::NOT_UTF8, {1, 4}, "Shift_JIS"},
        {"GB18030 in White's name", "Black\nWu \xce\xe2\xc7\xe5\xd4\xb4\nC\n" + game, KifuFindingKind::NOT_UTF8,
         {2, 4}, "GB18030"},
        {"EUC-KR in the comment", "Black\nWhite\nLee \xc0\xcc\xc3\xa2\xc8\xa3\n" + game, KifuFindingKind::NOT_UTF8,
         {3, 5}, "EUC-KR"},
        {"Latin-1 in a caption", "Black\nWhite\nC\n" + game + "@figure Diagramme de M\xfcller\n0 0\n0 0\n",
         KifuFindingKind::NOT_UTF8, {7, 23}, "ISO-8859-1"},
        {"Windows-1252 in a fact", "Black\nWhite\nC\n" + game + "@info\nPlace: \x80 Hall\n", KifuFindingKind::NOT_UTF8,
         {8, 8}, "ISO-8859-1"},
        {"on a comment's second line", "Black\nWhite\nC\n" + game + "@comment\nfine\n\n  d\xe9j\xe0 vu\n",
         KifuFindingKind::NOT_UTF8, {10, 4}, "ISO-8859-1"},
        {"after a comment's number", "Black\nWhite\nC\n" + game + "@comment\n2:  d\xe9j\xe0 vu\n",
         KifuFindingKind::NOT_UTF8, {8, 6}, "ISO-8859-1"},
        {"the first of several", "Black\nWhite\nC\n" + game + "@info\nPlace: M\xfcnchen\n@figure 2\xb7\n0 0\n0 0\n",
         KifuFindingKind::NOT_UTF8, {8, 9}, "ISO-8859-1"},
        {"a fact kept in the game comment", "Black\nWhite\nC\n" + game + "@info\nDate: spring 1957\n",
         KifuFindingKind::FACT_IN_COMMENT, {8, 7}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuDiagram diagram = diagramofbytes(c.bytes);
        std::vector<KifuFinding> findings = checkkifu(diagram);
        ASSERT_EQ(findings.size(), 1u) << lines(diagram, findings);
        EXPECT_EQ(findings[0].kind, c.kind) << lines(diagram, findings);
        EXPECT_EQ(findings[0].location, c.at) << lines(diagram, findings);
        if (c.kind == KifuFindingKind::NOT_UTF8) {
            EXPECT_STREQ(findings[0].textfacts().charset, c.charset);
        }
    }
    // The words: what the record did, and what to type.
    const KifuDiagram mark = diagramofbytes("\xEF\xBB\xBF" "Black\nWhite\nC\n" + game);
    EXPECT_EQ(lines(mark, checkkifu(mark)),
              "game.kifu:1:1: note: the file starts with a byte-order mark (EF BB BF), which the reading drops: it "
              "is no part of Black's name\n");
    const KifuDiagram sjis = diagramofbytes("\x96\x7b\x88\xf6\nWhite\nC\n" + game);
    EXPECT_EQ(lines(sjis, checkkifu(sjis)),
              "game.kifu:1:1: warning: this text is no UTF-8, and the file names no character set: the record keeps "
              "the bytes as typed, without CA, and readers may show them garbled; it is probably Shift_JIS: name it "
              "in the @info block (CA: Shift_JIS), or save the file as UTF-8\n");
    const KifuDiagram kept = diagramofbytes("Black\nWhite\nC\n" + game + "@info\nKomi: a lot\n");
    EXPECT_EQ(lines(kept, checkkifu(kept)),
              "game.kifu:8:7: warning: KM \"a lot\" is no number: komi is written 6.5, 0 or -5; the record keeps the "
              "line as typed in its game comment (GC)\n");
    // A file that names its character set, or is UTF-8, is silent.
    for (const std::string& silent :
         {"\x96\x7b\x88\xf6\nWhite\nC\n" + game + "@info\nCA: Shift_JIS\n", "M\xc3\xbcller\nWhite\nC\n" + game}) {
        const KifuDiagram diagram = diagramofbytes(silent);
        EXPECT_EQ(lines(diagram, checkkifu(diagram)), "");
    }
}

} // namespace

namespace {

// A 5x5 game over two figures: 5 takes 2, 12 retakes its point and takes 3
// and 5, and 14 is played where 5 stood. The first figure's grid ends on
// line 9; the second opens on line 10, its rows on lines 11 to 15.
const std::string FIGURE_1 = "Black\nWhite\nSmall\n5\n"
                             "2 3 0 0 0\n"
                             "5 6 0 0 0\n"
                             "0 0 1 0 0\n"
                             "0 0 0 4 0\n"
                             "0 0 0 0 0\n";
const std::string FIGURE_2_ROWS[5] = {"12 B 8 0 0", "B/14 W 0 0 11", "10 0 B 13 0", "0 0 0 W 7", "0 0 0 0 9"};

std::string figures(const std::string& caption, std::vector<std::string> rows, const std::string& blocks = "")
{
    std::string text = FIGURE_1 + "@figure " + caption + "\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + blocks;
}

std::vector<std::string> rowswith(size_t row, const std::string& text)
{
    std::vector<std::string> rows(FIGURE_2_ROWS, FIGURE_2_ROWS + 5);
    rows[row] = text;
    return rows;
}

} // namespace

// Each slip planted in a game over figures is found where it was typed; the
// clean game, however its earlier stones and numbers are typed, is silent.
TEST(CheckFigures, EachSlipIsPlacedWhereItWasTyped)
{
    const std::vector<std::string> clean(FIGURE_2_ROWS, FIGURE_2_ROWS + 5);
    const struct {
        const char* name;
        std::string text;
        std::string expected; // the lines, each cut after its first words
    } cases[] = {
        {"clean", figures("Figure 2 (7-14)", clean), ""},
        {"earlier stones as 0",
         figures("Figure 2", {"12 0 8 0 0", "B/14 0 0 0 11", "10 0 0 13 0", "0 0 0 0 7", "0 0 0 0 9"}), ""},
        {"earlier stones as 0 but one", figures("Figure 2", {"12 0 8 0 0", "B/14 0 0 0 11", "10 0 B 13 0", "0 0 0 0 7",
                                                           "0 0 0 0 9"}),
         ""},
        {"restarted", figures("moves 7 to 14", {"6 B 2 0 0", "B/8 W 0 0 5", "4 0 B 7 0", "0 0 0 W 1", "0 0 0 0 3"}),
         ""},
        {"a pass in a note", figures("Figure 2 (7-14)", rowswith(0, "12 B 0 0 0"), "@notes\n8 pass\n"), ""},
        {"a stone of the other colour", figures("Figure 2", rowswith(2, "10 0 W 13 0")),
         "game.kifu:13:6: error: at C3 (cc): W is typed, but the black stone of move 1 stands here when figure "
         "2 \"Figure 2\" begins, before move 7\n"
         "game.kifu:13:6: note: type B here\n"},
        {"a stone where none stands", figures("Figure 2", rowswith(4, "B 0 0 0 9")),
         "game.kifu:15:1: error: at A1 (ae): B stands for a stone from an earlier figure, but no stone stands "
         "here when figure 2 \"Figure 2\" begins, before move 7\n"},
        {"a taken stone typed as standing", figures("Figure 2", rowswith(0, "B/12 B 8 0 0")),
         "game.kifu:11:1: error: at A5 (aa): B stands for a stone from an earlier figure, but no stone stands "
         "here when figure 2 \"Figure 2\" begins, before move 7: the stone of move 2 was taken\n"},
        {"a standing stone left out", figures("Figure 2", rowswith(3, "0 0 0 0 7")),
         "game.kifu:14:7: error: at D2 (dd): the white stone of move 4 stands here when figure 2 \"Figure 2\" "
         "begins, before move 7, and the figure types its earlier stones as B and W: this one is typed 0\n"
         "game.kifu:14:7: note: type W here\n"},
        // 28 typed for the 8 that stands on no point: retyped, the figure is whole.
        {"a number outside the figure", figures("", rowswith(0, "12 B 28 0 0")),
         "game.kifu:11:6: error: at C5 (ca): 28 is past figure 2, which its other numbers make moves 7 to 14\n"
         "game.kifu:11:6: note: this 28 is probably 8: typed so, the figure plays moves 7 to 14, and the game has "
         "fewer findings\n"},
        {"a restarted number outside the figure", figures("", {"6 B 30 0 0", "B/8 W 0 0 5", "4 0 B 7 0",
                                                               "0 0 0 W 1", "0 0 0 0 3"}),
         "game.kifu:11:5: error: at C5 (ca): 30 is past figure 2, which its other numbers make moves 7 to 14\n"
         "game.kifu:11:5: note: this 30 is probably 2 (move 8): typed so, the figure plays moves 7 to 14, and the game "
         "has fewer findings\n"},
        {"an entry after a restarted figure's last point", figures("", {"6 B 2 0 0", "B/8 W 0 0 5", "4 0 B 7 0",
                                                                        "0 0 0 W 1", "0 0 0 0 3 30"}),
         "game.kifu:15:1: warning: line 15 holds 6 entries; a row has 5: an entry typed twice, or one split in two (\"2 4\" "
         "for 24), shifts every point after it\n"
         "game.kifu:15:11: warning: an entry after the last point, which the record leaves out: the diagram's 25 points end "
         "before it; an entry too many earlier shifts every point after it\n"},
        // Of the two 12s, only taking off the one at D5 leaves figure 2's earlier stones as typed.
        {"a number twice in a figure", figures("", rowswith(0, "12 B 8 12 0")),
         "game.kifu:11:8: error: move 12 at D5 (da): move 12 also stands at A5 (aa), and the record plays it here: as "
         "typed, move 14 at A4 (ab) is played on the black stone of move 5, which was never captured\n"
         "game.kifu:11:8: note: take 12 off here, so that it is played at A5 (aa)\n"},
        {"a caption that disagrees", figures("Figure 2 (7-15)", clean),
         "game.kifu:10:19: error: the caption gives moves 7 to 15, but the numbers of figure 2 \"Figure 2 (7-15)\" play "
         "moves 7 to 14\n"},
        {"a caption's typo", figures("Figure 2 (17-24)", {"6 B 2 0 0", "B/8 W 0 0 5", "4 0 B 7 0", "0 0 0 W 1",
                                                          "0 0 0 0 3"}),
         "game.kifu:10:19: error: the caption gives moves 17 to 24, but the numbers of figure 2 \"Figure 2 (17-24)\" "
         "play moves 7 to 14 (printed 1 to 8)\n"},
        {"a note naming a number not printed", figures("2", rowswith(1, "B W 0 0 11"), "@notes\n14 at 5\n"),
         "game.kifu:17:1: error: the note names 5, which figure 2 \"2\" prints on no point before it: the record makes move "
         "14 a pass\n"},
        {"a note's move onto a standing stone", figures("2", rowswith(1, "B W 0 0 11"), "@notes\n14 at B4\n"),
         "game.kifu:17:1: error: move 14 at B4 (bb): the point holds the white stone of move 6, which was "
         "never captured\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuDiagram diagram = diagramof(c.text);
        ASSERT_TRUE(diagram.extended);
        const std::string found = lines(diagram, checkkifu(diagram));
        if (c.expected.empty() || c.expected.back() == '\n')
            EXPECT_EQ(found, c.expected);
        else
            EXPECT_EQ(found.substr(0, c.expected.size()), c.expected) << found;
    }
}

// Figure 1's caption and the stones it types standing before move 1 are
// checked as every figure's: the replay starts from them, and the later
// figures' B and W are checked against them.
TEST(CheckFigures, FigureOnesCaptionAndStandingStonesAreChecked)
{
    const std::string headers = "Black\nWhite\nSmall\n5\n";
    // White's 1 and 3 take the stone on A5 (aa), and 5 is played on its point.
    const std::string taken = "/5 1 0 0 0\n3 0 0 0 0\n0 0 H 0 0\n0 0 0 2 0\n0 0 0 4 0\n";
    std::string takenB = taken;
    std::replace(takenB.begin(), takenB.end(), 'H', 'B');
    const std::string figure2 = "@figure Diagram 2\n0 0 0 0 0\n0 0 0 W 0\n0 0 B 0 0\n0 0 0 W 3\n0 0 0 0 0\n";
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a caption that fits", "@figure Diagram 1: 1-4\n0 0 0 0 0\n0 1 0 2 0\n0 0 0 0 0\n0 3 0 4 0\n0 0 0 0 0\n", ""},
        {"a caption that disagrees", "@figure Diagram 1: 1-5\n0 0 0 0 0\n0 1 0 2 0\n0 0 0 0 0\n0 3 0 4 0\n0 0 0 0 0\n",
         "game.kifu:5:20: error: the caption gives moves 1 to 5, but the numbers of figure 1 \"Diagram 1: 1-5\" play "
         "moves 1 to 4\n"},
        {"H/5, the stone taken", "H" + taken + "@info\n", ""},
        {"B/5, the stone taken", "B" + takenB + "@info\n", ""},
        {"H/5, the stone never taken", "H/5 1 0 0 0\n0 0 0 0 0\n0 0 H 0 0\n0 0 0 2 0\n0 0 0 4 3\n@info\n",
         "game.kifu:5:1: error: move 5 at A5 (aa): the point holds a black handicap stone, which was never captured\n"},
        {"a note onto a B beside H", "0 0 0 0 0\n0 H 0 B 0\n0 0 1 0 0\n0 0 0 H 2\n0 0 0 0 0\n@notes\n3 at D4\n",
         "game.kifu:11:1: error: move 3 at D4 (db): the point holds a black stone standing before move 1, which was "
         "never captured\n"},
        {"figure 2 types figure 1's W as W",
         "@figure Diagram 1\n0 0 0 0 0\n0 0 0 W 0\n0 0 1 0 0\n0 0 0 2 0\n0 0 0 0 0\n" + figure2, ""},
        {"figure 2 types figure 1's W as B",
         "@figure Diagram 1\n0 0 0 0 0\n0 0 0 W 0\n0 0 1 0 0\n0 0 0 2 0\n0 0 0 0 0\n" +
             figure2.substr(0, figure2.find(" W ")) + " B " + figure2.substr(figure2.find(" W ") + 3),
         "game.kifu:13:7: error: at D4 (db): B is typed, but a white stone standing before move 1 stands here when "
         "figure 2 \"Diagram 2\" begins, before move 3\n"
         "game.kifu:13:7: note: type W here\n"},
        {"a single B for the handicap", "0 0 0 0 0\n0 0 0 0 0\n0 0 B 0 0\n0 0 0 1 0\n0 0 0 0 0\n@info\n",
         "game.kifu:7:5: warning: a single handicap stone: the record writes HA[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuDiagram diagram = diagramof(headers + c.text);
        ASSERT_TRUE(diagram.extended);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        const std::string found = lines(diagram, findings);
        if (c.expected.empty() || c.expected.back() == '\n')
            EXPECT_EQ(found, c.expected);
        else
            EXPECT_EQ(found.substr(0, c.expected.size()), c.expected) << found;
    }
}

// A real game typed over six figures in each numbering style is as silent
// as the same game on one diagram, and its record passes every promise.
TEST(CheckFigures, ARealGameOverFiguresIsSilent)
{
    const std::string dir = std::string(TEST_DATA_DIR) + "/figures/";
    for (const char* name : {"ear-reddening.absolute", "ear-reddening.restarted", "ear-reddening.modulo"}) {
        SCOPED_TRACE(name);
        const KifuDiagram diagram = diagramof(readfile(dir + name + ".kifu"));
        ASSERT_EQ(diagram.figures.size(), 6u);
        EXPECT_EQ(lines(diagram, checkkifu(diagram)), "");
    }
    // As a book prints it: figure 1 captioned, and notes of the figures
    // printed from 1 in the game's numbering (their lines end in CR LF).
    std::string book = readfile(dir + "ear-reddening.restarted.kifu");
    book.insert(book.find("0 0 0 0"), "@figure Diagram 1: 1 to 50\r\n");
    book.replace(book.find("\n20 at 12\r"), 10, "\n237 at 12\r");
    book.replace(book.find("\n8 at 2\r"), 8, "\n288 at 2\r");
    const KifuDiagram diagram = diagramof(book);
    ASSERT_EQ(diagram.figures.size(), 6u);
    EXPECT_EQ(diagram.figures[0].caption, "Diagram 1: 1 to 50");
    EXPECT_EQ(lines(diagram, checkkifu(diagram)), "");
}

// A figure's last number left out is reported first, at that figure's
// @figure line (figure 1's first entry); the figures after it, which their
// captions place, are not shifted and so don't disagree with their captions.
TEST(CheckFigures, ALastNumberLeftOutIsMissingFromItsOwnFigure)
{
    const struct {
        const char* file;
        int figure;         // from 1, the figure whose last number is typed 0
        const char* number; // as printed there
        std::string expected;
    } cases[] = {
        {"ear-reddening.restarted.kifu", 2, "50",
         "game.kifu:28:1: error: move 100 stands on no point; the record makes it a pass in figure 2 \"Diagram 2: 51 "
         "to 100\"\n"},
        {"ear-reddening.absolute.kifu", 1, "50",
         "game.kifu:5:1: error: move 50 stands on no point; the record makes it a pass in figure 1\n"},
        {"ear-reddening.modulo.kifu", 2, "100",
         "game.kifu:28:1: error: move 100 stands on no point; the record makes it a pass in figure 2 \"Figure 2 "
         "(51\xe2\x80\x93" "100)\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string kifu = readfile(std::string(TEST_DATA_DIR) + "/figures/" + c.file);
        size_t from = 0;
        for (int k = 1; k < c.figure; ++k)
            from = kifu.find("@figure", from + 1);
        const std::string number = std::string(" ") + c.number + " ";
        const size_t last = kifu.find(number, from);
        ASSERT_LT(last, kifu.find("@figure", from + 1));
        kifu.replace(last + 1, number.size() - 2, "0");
        const KifuDiagram diagram = diagramof(kifu);
        const std::string found = lines(diagram, checkkifu(diagram));
        EXPECT_EQ(found.compare(0, c.expected.size(), c.expected), 0) << found;
        EXPECT_EQ(found.find("caption"), std::string::npos) << found;
        // The stone left out is wrong in each later figure that types it:
        // said once, where it is first typed.
        size_t said = 0;
        for (size_t at = found.find("stands for a stone"); at != std::string::npos;
             at = found.find("stands for a stone", at + 1))
            ++said;
        EXPECT_LE(said, 1u) << found;
    }
}

// Two numbers of figure 1 swapped, in the real game over figures whose later
// figures type the stones as B and W: one error at the first of them with the
// swap as its fix, whether the swap breaks no rule and shows only in the
// stones' colours, or breaks one that a swap beside it would clear as well.
TEST(CheckFigures, TwoNumbersSwappedAreNamedByTheStonesOfLaterFigures)
{
    const std::string clean = readfile(std::string(TEST_DATA_DIR) + "/figures/ear-reddening.absolute.kifu");
    const struct {
        int first; // swapped with the next number
        std::string expected;
    } cases[] = {
        {11, "game.kifu:20:35: error: move 11 at Q4 (pp): moves 11 and 12 look swapped (12 stands at Q5 (po)): as "
             "typed, 2 earlier stones that later figures type as B and W stand in other colours or not at all\n"
             "game.kifu:20:35: note: swap them: 12 here, and 11 at Q5 (po)\n"},
        {17, "game.kifu:21:38: error: move 17 at R3 (qq): moves 17 and 18 look swapped (18 stands at Q6 (pn)): as "
             "typed, move 40 at R1 (qs) is a suicide (and 5 more that this change mends)\n"
             "game.kifu:21:38: note: swap them: 18 here, and 17 at Q6 (pn)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Figure 1's grid, each number typed once and alone between blanks.
        std::string kifu = clean;
        const std::string a = std::to_string(c.first), b = std::to_string(c.first + 1);
        const size_t at = kifu.find(" " + a + " ") + 1, bt = kifu.find(" " + b + " ") + 1;
        ASSERT_LT(std::max(at, bt), kifu.find("@notes"));
        const bool aFirst = at < bt;
        kifu.replace(aFirst ? bt : at, (aFirst ? b : a).size(), aFirst ? a : b);
        kifu.replace(aFirst ? at : bt, (aFirst ? a : b).size(), aFirst ? b : a);
        const KifuDiagram diagram = diagramof(kifu);
        EXPECT_EQ(lines(diagram, checkkifu(diagram)), c.expected);
    }
}

// A ko point typed as a stack in the grid with later moves on it in a note
// is the typing the format allows: silent. A stack typed out of order is
// still reported.
TEST(CheckFigures, AStackWithLaterMovesInTheNotesIsSilent)
{
    const std::string ko = "B\nW\nKo\n5\n0 1 2 0 0\n3 8/14 %s 4 0\n0 5 6 0 0\n12 0 0 0 13\n10 16 0 15 9\n";
    const struct {
        const char* stack;
        const char* notes;
        std::string expected; // the lines, the last cut after its first words
    } cases[] = {
        {"7/17", "@notes\n11 at 7\n", ""},
        {"7", "@notes\n11, 17 at 7\n", ""},
        {"7/17", "@notes\n11 at 7\n@info\nDate: 2020-01-01\n", ""},
        {"17/7", "@notes\n11 at 7\n", "game.kifu:6:"},
    };
    for (const auto& c : cases) {
        std::string text = ko;
        text.replace(text.find("%s"), 2, c.stack);
        text += c.notes;
        SCOPED_TRACE(text);
        const KifuDiagram diagram = diagramof(text);
        const std::string found = lines(diagram, checkkifu(diagram));
        if (c.expected.empty()) {
            EXPECT_EQ(found, "");
        } else {
            EXPECT_EQ(found.compare(0, c.expected.size(), c.expected), 0) << found;
            EXPECT_NE(found.find("does not rise"), std::string::npos) << found;
        }
    }
}

namespace {

// text with the field-th entry (from 0) of line (from 1) typed as now.
std::string retyped(std::string text, int64_t line, size_t field, const std::string& now)
{
    size_t i = offsetat(text, KifuLocation{line, 1});
    for (size_t k = 0;; ++k) {
        while (text[i] == ' ' || text[i] == '\t')
            ++i;
        const size_t end = text.find_first_of(" \t\r\n", i);
        if (k == field)
            return text.replace(i, end - i, now);
        i = end;
    }
}

// The file with a fix's edits made, from the last back.
std::string fixed(std::string text, const std::vector<KifuEdit>& fix)
{
    for (auto edit = fix.rbegin(); edit != fix.rend(); ++edit)
        text.replace(offsetat(text, edit->location), static_cast<size_t>(edit->length), edit->text);
    return text;
}


// The text with one occurrence of from, the nth after the start of line
// (from 1), replaced by to.
std::string planted(std::string text, int line, const std::string& from, const std::string& to, int nth = 1)
{
    size_t at = offsetat(text, KifuLocation{line, 1});
    for (int i = 0; i < nth; ++i)
        at = text.find(from, i == 0 ? at : at + 1);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The text with every H entry of its grid typed 0.
std::string handicaptyped0(std::string text)
{
    for (size_t at = offsetat(text, KifuLocation{5, 1}); (at = text.find(" H ", at)) != std::string::npos; ++at)
        text[at + 1] = '0';
    return text;
}

// The text with the edits of a fix made, from the last.
std::string withfix(std::string text, const std::vector<KifuEdit>& fix)
{
    for (auto edit = fix.rbegin(); edit != fix.rend(); ++edit)
        text.replace(offsetat(text, edit->location), static_cast<size_t>(edit->length), edit->text);
    return text;
}

struct Retype {
    int64_t line;
    size_t field;
    const char* now;
};

} // namespace

// One slip typed into a real game's file: one error at the entry typed
// wrong, the change as a note there, and its fix gives back the file as
// the book has it, which the check finds clean. In a figure that prints
// its own numbers, the number as printed comes first.
TEST(Check, OneSlipOneErrorAndItsFix)
{
    const struct {
        const char* name;
        const char* file; // under tests/data
        std::vector<Retype> slip;
        const char* error; // the error's place and words, up to their end or a colon
        const char* note;  // the note's words
    } cases[] = {
        {"swapped pair", "games/gnugo-19-h0-s2.kifu", {{10, 17, "93/187"}, {12, 11, "94/202"}},
         "game.kifu:10:192: error: move 93 at S14 (rf): moves 93 and 94 look swapped (94 stands at M12 (lh)): as "
         "typed, move 187 at S14 (rf) is played on the black stone of move 93, which was never captured (and 1 more "
         "that this change mends)",
         "swap them: 94 here, and 93 at M12 (lh)"},
        {"number written on a second point", "games/gnugo-19-h0-s2.kifu", {{23, 18, "40"}},
         "game.kifu:23:208: error: move 40 at T1 (ss): move 40 also stands at S12 (rh), and the record plays it here: "
         "as typed, move 186 at T13 (sg) is a suicide (and 1 more that this change mends)",
         "take 40 off here, so that it is played at S12 (rh)"},
        {"stack's number that belongs on an empty point", "games/gnugo-19-h0-s2.kifu",
         {{13, 18, "0"}, {15, 4, "30/180"}},
         "game.kifu:15:53: error: move 180 at E9 (ek): the stack 30/180 plays 180 on the white stone of move 30, which "
         "was never captured (and 2 more that this change mends)",
         "180 belongs at T11 (si), empty in the diagram: type it there"},
        {"number typed for another", "figures/ear-reddening.absolute.kifu", {{45, 8, "68"}},
         "game.kifu:45:19: error: move 68 at J3 (iq): move 68 also stands at J17 (ic), and move 86 stands on no point; "
         "the record keeps J3 (iq) and makes 86 a pass",
         "this 68 is probably 86, as both then stand nearer the moves before and after them"},
        {"number typed for another, printed from 1", "figures/ear-reddening.restarted.kifu", {{45, 8, "18"}},
         "game.kifu:45:19: error: 18 (move 68) at J3 (iq): 18 (move 68) also stands at J17 (ic), and 36 (move 86) "
         "stands on no point; the record keeps J3 (iq) and makes 36 (move 86) a pass",
         "this 18 is probably 36 (moves 68 and 86), as both then stand nearer the moves before and after them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clean = readfile(std::string(TEST_DATA_DIR) + "/" + c.file);
        std::string typed = clean;
        for (const Retype& r : c.slip)
            typed = retyped(typed, r.line, r.field, r.now);
        ASSERT_NE(typed, clean);
        const KifuDiagram diagram = diagramof(typed);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        ASSERT_EQ(findings.size(), 1u) << lines(diagram, findings);
        const std::vector<KifuDiagnostic> told = diagnosefinding(diagram, findings[0]);
        ASSERT_EQ(told.size(), 2u) << lines(diagram, findings);
        const std::string error = formatdiagnostic("game.kifu", told[0]);
        EXPECT_EQ(error.substr(0, strlen(c.error)), c.error) << error;
        EXPECT_EQ(told[1].severity, KifuSeverity::NOTE);
        EXPECT_EQ(told[1].location, told[0].location);
        EXPECT_EQ(told[1].text.substr(0, strlen(c.note)), c.note) << told[1].text;
        ASSERT_FALSE(told[1].fix.empty());
        EXPECT_EQ(fixed(typed, told[1].fix), clean);
    }
}


// Slips planted in the real games, as a typist makes them: the check says
// each once, at the entry typed wrong, and the first fix it offers gives
// the game back byte for byte.
TEST(CheckRepairs, EachPlantedSlipIsNamedAtItsEntryWithTheFixThatMendsIt)
{
    const std::string figures = std::string(TEST_DATA_DIR) + "/figures/";
    const std::string games = std::string(TEST_DATA_DIR) + "/games/";
    const std::string absolute = readfile(figures + "ear-reddening.absolute.kifu");
    const std::string restarted = readfile(figures + "ear-reddening.restarted.kifu");
    const std::string plain = readfile(games + "gnugo-19-h0-s2.kifu");
    const std::string handicap = readfile(games + "gnugo-9-h4-c3.kifu");
    const std::string shortgame = readfile(games + "gnugo-9-h0-s3.kifu");
    const struct {
        const char* name;
        std::string clean;
        std::string slipped;
        std::string expected;
    } cases[] = {
        {"a note naming the wrong stone", absolute, planted(absolute, 145, "288 at 282", "288 at 283"),
         "game.kifu:145:1: error: move 288 at O17 (nc) is played on the black stone of move 283, which was never "
         "captured\n"
         "game.kifu:145:8: note: the note names 283, but probably means 282, which stands at M13 (lg): so named, the "
         "replay has no finding at moves 288, 291, 297, 300, 303 and 3 more (a stone never captured, a suicide)\n"},
        // The note named a stack before: "is likely wrong in the stack: on any of 64 points".
        {"a note in a ko naming the wrong stone", absolute, planted(absolute, 26, "46 at 40", "46 at 41"),
         "game.kifu:26:1: error: move 46 at O5 (no) is played on the black stone of move 41, which was never "
         "captured\n"
         "game.kifu:26:7: note: the note names 41, but probably means 40, which stands at R1 (qs): so named, the "
         "replay has no finding at moves 46 and 49 (a stone never captured)\n"},
        {"a restarted figure's note naming the wrong stone", restarted, planted(restarted, 113, "32 at 12", "32 at 13"),
         "game.kifu:113:1: error: 32 (move 249) at D11 (di) is played on the white stone of 13 (move 230), which was "
         "never captured\n"
         "game.kifu:113:7: note: the note names 13, but probably means 12 (move 229), which stands at N13 (mg): so "
         "named, the replay has no finding at moves 249 and 252 (a stone never captured)\n"},
        // Before, 193 stretched figure 3 to move 193: some 130 lines, none at its entry.
        {"a number past its figure's range", absolute, planted(absolute, 48, " 163 ", " 193 "),
         "game.kifu:56:19: error: at G12 (gh): 193 is past figure 3 \"Figure 3 (101-166)\", which its other numbers "
         "make moves 101 to 166\n"
         "game.kifu:56:19: note: this 193 is probably 163: typed so, the figure plays moves 101 to 166, and the game "
         "has fewer findings\n"},
        // The fix types over the entry's bytes as read: before, over three of its four, leaving 0163.
        {"a number past its figure's range, typed with a leading 0", absolute, planted(absolute, 48, " 163 ", " 0193 "),
         "game.kifu:56:19: error: at G12 (gh): 193 is past figure 3 \"Figure 3 (101-166)\", which its other numbers "
         "make moves 101 to 166\n"
         "game.kifu:56:19: note: this 193 is probably 163: typed so, the figure plays moves 101 to 166, and the game "
         "has fewer findings\n"},
        {"a restarted number past its figure's range", restarted, planted(restarted, 48, " 63 ", " 93 "),
         "game.kifu:56:16: error: at G12 (gh): 93 is past figure 3 \"Diagram 3: 101 to 166\", which its other "
         "numbers make moves 101 to 166\n"
         "game.kifu:56:16: note: this 93 is probably 63 (move 163): typed so, the figure plays moves 101 to 166, and "
         "the game has fewer findings\n"},
        // Figure 1 has no caption: the next figure's says where it ends.
        {"a number past figure 1's range", absolute, planted(absolute, 15, " 27 ", " 77 "),
         "game.kifu:15:31: error: at Q9 (pk): 77 is past figure 1, which its other numbers make moves 1 to 50\n"
         "game.kifu:15:31: note: this 77 is probably 27: typed so, the figure plays moves 1 to 50, and the game has "
         "fewer findings\n"},
        {"a number past the range of a game on one diagram", shortgame, planted(shortgame, 11, "   19 ", "   79 "),
         "game.kifu:11:4: error: move 79 at A3 (ag): move 79 stands alone after moves 47 to 78, which stand on no "
         "point, and move 19 stands on no point; the record makes moves 47 to 78 passes\n"
         "game.kifu:11:4: note: this 79 is probably 19\n"},
        // Before, the error stood at the first of the two points in the file, the right one.
        {"a number typed twice, the later one wrong", plain, planted(plain, 9, " 17 ", " 20 "),
         "game.kifu:9:185: error: move 20 at R15 (qe): move 20 also stands at O17 (nc), and move 17 stands on no "
         "point; the record keeps R15 (qe) and makes 17 a pass\n"
         "game.kifu:9:185: note: this 20 is probably 17, as the replay has fewer findings that way\n"},
        // Before, only the stack 13/26 on a stone never captured.
        {"every H typed 0", handicap, handicaptyped0(handicap),
         "game.kifu:7:17: error: at C7 (cc): no H is typed, but the game replays as a handicap game whose stones "
         "were typed 0: with H here, at G7 (gc), at C3 (cg) and at G3 (gg), White moves first, the replay has no "
         "finding at move 26 (a stone never captured)\n"
         "game.kifu:7:17: note: these 4 star points typed 0 are probably H\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.slipped, c.clean);
        const KifuDiagram diagram = diagramof(c.slipped);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        EXPECT_EQ(lines(diagram, findings), c.expected);
        std::vector<KifuEdit> fix;
        for (const KifuFinding& f : findings)
            for (const KifuDiagnostic& d : diagnosefinding(diagram, f))
                if (fix.empty() && d.severity == KifuSeverity::NOTE)
                    fix = d.fix;
        ASSERT_FALSE(fix.empty());
        EXPECT_EQ(withfix(c.slipped, fix), c.clean);
    }
}

// A handicap game whose H were all typed 0 and whose replay doesn't break
// without them (its colours all swapped, nothing else shows): the comment's
// count of stones tells, and the placement of that many on star points the
// diagram leaves empty that keeps the replay clean is the fix. Before, the
// check was silent. Where the comment names no count the diagram can hold,
// it stays silent.
TEST(CheckRepairs, HandicapTypedZeroIsNamedWhenTheCommentGivesItsStones)
{
    const std::string data = std::string(TEST_DATA_DIR) + "/";
    const std::string nine = readfile(data + "games/gnugo-9-h2-s3.kifu");
    const std::string figures = readfile(data + "figures/gnugo-9-h2-s3.absolute.kifu");
    const std::string thirteen = readfile(data + "games/gnugo-13-h3-s2.kifu");
    const std::string even = readfile(data + "games/gnugo-9-h0-s1.kifu");
    const struct {
        const char* name;
        std::string clean, slipped;
        const char* expected;
    } cases[] = {
        {"on one diagram", nine, handicaptyped0(nine),
         "game.kifu:7:62: error: at G7 (gc): no H is typed, but the comment says handicap 2, and the game replays as "
         "cleanly with the stones typed 0: with H here and at C3 (cg), White moves first\n"
         "game.kifu:7:62: note: these 2 star points typed 0 are probably H\n"},
        {"over figures without the earlier stones' letters", figures, handicaptyped0(figures),
         "game.kifu:7:27: error: at G7 (gc): no H is typed, but the comment says handicap 2, and the game replays as "
         "cleanly with the stones typed 0: with H here and at C3 (cg), White moves first\n"
         "game.kifu:7:27: note: these 2 star points typed 0 are probably H\n"},
        {"three stones on 13 lines", thirteen, handicaptyped0(thirteen),
         "game.kifu:8:23: error: at D10 (dd): no H is typed, but the comment says handicap 3, and the game replays "
         "as cleanly with the stones typed 0: with H here, at K10 (jd) and at D4 (dj), White moves first\n"
         "game.kifu:8:23: note: these 3 star points typed 0 are probably H\n"},
        {"a count whose star points the game plays", even, planted(even, 3, "handicap 0", "handicap 2"), ""},
        {"a number that is no count of stones", nine, planted(handicaptyped0(nine), 3, "handicap 2", "handicap 25"),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuDiagram diagram = diagramof(c.slipped);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        EXPECT_EQ(lines(diagram, findings), c.expected);
        std::vector<KifuEdit> fix;
        for (const KifuFinding& f : findings)
            for (const KifuDiagnostic& d : diagnosefinding(diagram, f))
                if (fix.empty() && d.severity == KifuSeverity::NOTE)
                    fix = d.fix;
        if (*c.expected != '\0') {
            EXPECT_EQ(withfix(c.slipped, fix), c.clean);
        }
    }
}

// Two numbers each typed twice, far apart, where two others stand on no
// point: each is said at its entry, paired with the number it was typed
// for, with its fix. Before, only the numbers on two points and on none
// were listed, and the knock-ons of both after them.
TEST(CheckRepairs, TwoNumbersTypedTwiceAreEachPairedWithTheNumberTheyStandFor)
{
    const std::string clean = readfile(std::string(TEST_DATA_DIR) + "/games/gnugo-19-h0-s2.kifu");
    // 137 for 140 pairs as well with 17 by its keystrokes; the replay pairs it with 140.
    const std::string slipped = planted(planted(clean, 9, " 17 ", " 20 "), 20, " 140 ", " 137 ");
    const KifuDiagram diagram = diagramof(slipped);
    const std::vector<KifuFinding> findings = checkkifu(diagram);
    EXPECT_EQ(lines(diagram, findings),
              "game.kifu:9:185: error: move 20 at R15 (qe): move 20 also stands at O17 (nc), and move 17 stands on no "
              "point; the record keeps R15 (qe) and makes 17 a pass\n"
              "game.kifu:9:185: note: this 20 is probably 17, as the replay has fewer findings that way\n"
              "game.kifu:20:74: error: move 137 at G4 (gp): move 137 also stands at J4 (ip), and move 140 stands on no "
              "point; the record keeps J4 (ip) and makes 140 a pass\n"
              "game.kifu:20:74: note: this 137 is probably 140, as the replay has fewer findings that way\n");
    std::vector<KifuEdit> fix;
    for (const KifuFinding& f : findings)
        for (const KifuDiagnostic& d : diagnosefinding(diagram, f))
            fix.insert(fix.end(), d.fix.begin(), d.fix.end());
    ASSERT_EQ(fix.size(), 2u);
    EXPECT_EQ(withfix(slipped, fix), clean);
}

// The numbers a keystroke or two apart, and the usual handicap placements.
TEST(CheckRepairs, KeystrokesAndHandicapPlacements)
{
    const struct {
        int32_t typed, meant, keys;
    } retypes[] = {{229, 228, 1}, {78, 87, 1}, {193, 163, 1}, {28, 8, 1}, {8, 17, 2}, {100, 1, 2}, {12, 12, 0}};
    for (const auto& r : retypes)
        EXPECT_EQ(kifucheck::keystrokes(r.typed, r.meant), r.keys) << r.typed << " for " << r.meant;
    // 19 lines: the corners' star points first, in both diagonals for two stones.
    const std::vector<std::vector<int32_t>> placements = kifucheck::handicapplacements(19);
    ASSERT_EQ(placements.size(), 14u);
    EXPECT_EQ(placements[0], (std::vector<int32_t>{3 * 19 + 15, 15 * 19 + 3}));
    EXPECT_EQ(placements[6].size(), 4u);
    EXPECT_EQ(placements.back().size(), 9u);
    EXPECT_EQ(kifucheck::handicapplacements(8).size(), 7u); // no centre on an even board
    EXPECT_TRUE(kifucheck::handicapplacements(5).empty());
}

namespace {

// Figure 2 of the game above, then a reference diagram under it on lines 16
// to 21: White 1 instead of move 10, then 2 and 3; its stones typed B and W.
const std::string VARIATION_ROWS[5] = {"0 B W 0 0", "B W 0 0 0", "0 0 B 0 3", "0 0 0 W B", "1 2 0 0 B"};

std::string withvariation(std::vector<std::string> rows, const std::string& blocks = "")
{
    std::string text = figures("Figure 2 (7-14)", std::vector<std::string>(FIGURE_2_ROWS, FIGURE_2_ROWS + 5)) +
                       "@variation Dia. 1: after 9\n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text + blocks;
}

std::vector<std::string> variationwith(size_t row, const std::string& text)
{
    std::vector<std::string> rows(VARIATION_ROWS, VARIATION_ROWS + 5);
    rows[row] = text;
    return rows;
}

} // namespace

// A reference diagram is replayed from the game's position where it
// branches; each slip is reported at the variation's grid, and the game's
// own moves have no finding from it.
TEST(CheckVariations, EachSlipIsFoundAtTheVariationsGrid)
{
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"clean", withvariation(variationwith(0, VARIATION_ROWS[0])), ""},
        {"its stones typed 0", withvariation({"0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 3", "0 0 0 0 0", "1 2 0 0 0"}), ""},
        {"a number missing", withvariation(variationwith(4, "1 0 0 0 B")),
         "game.kifu:16:1: error: 2 (move 11) of variation 1 \"Dia. 1: after 9\" is typed nowhere: the variation "
         "plays 1 to 3, and the record makes it a pass\n"},
        {"a stone on a standing stone", withvariation(variationwith(2, "0 0 3 0 0")),
         "game.kifu:19:5: error: at C3 (cc): 3 (move 12) of variation 1 \"Dia. 1: after 9\" is played on the black "
         "stone of move 1, which stands there\n"},
        {"a note's move on a standing stone", withvariation(variationwith(2, "0 0 B 0 0"), "@notes\n3 at B4\n"),
         "game.kifu:23:1: error: at B4 (bb): 3 (move 12) of variation 1 \"Dia. 1: after 9\" is played on the white "
         "stone of move 6, which stands there\n"},
        {"a stone of the other colour", withvariation(variationwith(0, "0 W W 0 0")),
         "game.kifu:17:3: error: at B5 (ba): W is typed in variation 1 \"Dia. 1: after 9\", but the black stone of "
         "move 3 stands here in the game before move 10, where the variation branches\n"},
        {"a stone where none stands", withvariation(variationwith(2, "0 0 B B 3")),
         "game.kifu:19:7: error: at D3 (dc): B is typed in variation 1 \"Dia. 1: after 9\", but no stone stands "
         "here in the game before move 10, where the variation branches\n"},
        {"a number twice", withvariation(variationwith(4, "1 2 0 2 B")),
         "game.kifu:21:3: error: 2 (move 11) of variation 1 \"Dia. 1: after 9\" is typed on 2 points: B1 (be), D1 "
         "(de); the record plays it at D1 (de)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuDiagram diagram = diagramof(c.text);
        ASSERT_EQ(diagram.variations.size(), 1u);
        EXPECT_EQ(lines(diagram, checkkifu(diagram)), c.expected);
        EXPECT_EQ(countfindings(diagram) == 0, c.expected.empty());
    }
}
