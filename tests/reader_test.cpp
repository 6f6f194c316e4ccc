#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kifu_reader.h"
#include "log_capture.h"
#include "test_platform.h"

namespace {

// Runs the reader over bytes held in memory.
struct Reading {
    bool ok = false;
    KifuDiagram diagram;
    std::string log;
    std::string rest; // what the reader left unread
    std::vector<KifuLogRecord> records;
    std::vector<std::string> notes;
};

Reading readstream(const std::string& bytes)
{
    Reading reading;
    LogCapture capture;
    FILE* stream = bytestream(bytes);
    reading.ok = readkifu(stream, reading.diagram);
    for (int c = getc(stream); c != EOF; c = getc(stream))
        reading.rest += static_cast<char>(c);
    fclose(stream);
    reading.log = capture.text();
    reading.records = capture.records();
    reading.notes = capture.notes();
    return reading;
}

Reading readmemory(const std::string& bytes)
{
    Reading reading;
    LogCapture capture;
    size_t consumed = 0;
    reading.ok = readkifu(bytes.data(), bytes.size(), reading.diagram, &consumed);
    reading.rest = bytes.substr(consumed);
    reading.log = capture.text();
    reading.records = capture.records();
    reading.notes = capture.notes();
    return reading;
}

bool samereading(const Reading& a, const Reading& b)
{
    const KifuDiagram& x = a.diagram;
    const KifuDiagram& y = b.diagram;
    const auto samerecord = [](const KifuLogRecord& r, const KifuLogRecord& s) {
        return r.level == s.level && r.location == s.location && r.noteLocation == s.noteLocation;
    };
    return a.ok == b.ok && a.log == b.log && a.rest == b.rest && a.notes == b.notes &&
           std::equal(a.records.begin(), a.records.end(), b.records.begin(), b.records.end(), samerecord) &&
           strcmp(x.player1, y.player1) == 0 && strcmp(x.player2, y.player2) == 0 &&
           strcmp(x.comment, y.comment) == 0 && x.size == y.size && x.cells == y.cells && x.stacks == y.stacks &&
           x.handicaps == y.handicaps && x.movecount == y.movecount && x.droppedhandicaps == y.droppedhandicaps &&
           x.end == y.end &&
           std::equal(x.locations.begin(), x.locations.end(), y.locations.begin(), y.locations.end()) &&
           x.lengths == y.lengths;
}

// Reads bytes from a stream over them and from memory: the two sources
// must give the same reading, down to the places and what is left unread.
Reading readbytes(const std::string& bytes)
{
    Reading fromStream = readstream(bytes);
    Reading fromMemory = readmemory(bytes);
    EXPECT_TRUE(samereading(fromStream, fromMemory)) << "the stream and the memory read differently:\n"
                                                     << fromStream.log << "--\n"
                                                     << fromMemory.log;
    return fromStream;
}

std::string headers(const std::string& entries) { return "B\nW\nC\n" + entries; }

TEST(ReadKifu, WorkedExampleGivesTheDiagram)
{
    Reading r = readbytes("Black\nWhite\nTeaching game\n5\n0 0 0 0 0\n0 1 0 H 0\n0 3/7 2 0 0\n0 0 4 0 H\n0 0 0 0 6\n");
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_STREQ(r.diagram.player1, "Black");
    EXPECT_STREQ(r.diagram.player2, "White");
    EXPECT_STREQ(r.diagram.comment, "Teaching game");
    EXPECT_EQ(r.diagram.size, 5);
    EXPECT_EQ(r.diagram.cells, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 2, 0, 0, 0, 0, 4, 0, 0, 0,
                                                     0, 0, 0, 6}));
    EXPECT_EQ(r.diagram.stacks, (std::vector<std::vector<int32_t>>{{3, 7}}));
    EXPECT_EQ(r.diagram.handicaps, (std::vector<int32_t>{8, 19}));
    EXPECT_EQ(r.diagram.movecount, 7);
    EXPECT_EQ(r.log, "Found 7 moves\n");
}

TEST(ReadKifu, LineEndsAndLayoutDoNotMatter)
{
    const std::string lf = "Black\nWhite\nTeaching game\n3\n1 0 2\n0 H 0\n3/4 0 0\n";
    std::string crlf, cr;
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    const std::string blankLines = "Black\n\n\nWhite\r\n\r\nTeaching game\n\n\n3\n\n1 0 2 0 H 0 3/4 0 0";
    const std::string oneToALine = "Black\nWhite\nTeaching game\n3\n1\n0\n2\n0\nH\n0\n3/4\n0\n0";
    Reading expected = readbytes(lf);
    ASSERT_TRUE(expected.ok);
    for (const std::string& text : {crlf, cr, blankLines, oneToALine}) {
        Reading r = readbytes(text);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_STREQ(r.diagram.player1, "Black");
        EXPECT_STREQ(r.diagram.player2, "White");
        EXPECT_STREQ(r.diagram.comment, "Teaching game");
        EXPECT_EQ(r.diagram.cells, expected.diagram.cells);
        EXPECT_EQ(r.diagram.stacks, expected.diagram.stacks);
        EXPECT_EQ(r.diagram.handicaps, expected.diagram.handicaps);
    }
}

TEST(ReadKifu, HeaderLinesAreCutAt1023Bytes)
{
    const std::string a1023(1023, 'a'), a1024(1024, 'a'), a1500(1500, 'a');
    struct Case {
        std::string text;
        std::string player1, player2, comment;
    } cases[] = {
        // Exactly 1023 bytes: its line end is read as an empty second header.
        {a1023 + "\nP2\n1\n0", a1023, "", "P2"},
        // The rest of a longer line becomes the next header.
        {a1024 + "\nP2\n1\n0", a1023, "a", "P2"},
        {a1500 + "\nP2\n1\n0", a1023, std::string(477, 'a'), "P2"},
        // A NUL ends the text, yet the line is consumed to its end.
        {std::string("Bl\0ck\nWhite\nC\n1\n0", 18), "Bl", "White", "C"},
        {"\n\nP2\nC\n1\n0", "", "P2", "C"},
        {" \n\t\n  \n1\n0", " ", "\t", "  "},
    };
    for (const Case& c : cases) {
        Reading r = readbytes(c.text);
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.diagram.player1, c.player1);
        EXPECT_EQ(r.diagram.player2, c.player2);
        EXPECT_EQ(r.diagram.comment, c.comment);
    }
}

TEST(ReadLine, StopsAtCapacityAndLeavesTheRest)
{
    char buffer[8];
    std::string bytes = "abcdefghij\r\n\r\nnext";
    FILE* stream = bytestream(bytes);
    EXPECT_EQ(readline(stream, buffer, 8), 8);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(readline(stream, buffer, 8), 4);
    EXPECT_STREQ(buffer, "hij");
    EXPECT_EQ(getc(stream), 'n');
    EXPECT_EQ(readline(stream, buffer, 1), 1);
    EXPECT_STREQ(buffer, "");
    fclose(stream);
}

// The short texts of the format, each the first row of a 3 x 3 board.
TEST(ReadKifu, ShortTextsReadAsTheFormatSays)
{
    struct Case {
        const char* text;
        std::vector<int32_t> cells;
        std::vector<std::vector<int32_t>> stacks;
        std::vector<int32_t> handicaps;
    } cases[] = {
        {"12,13 0", {12, 13, 0}, {}, {}},
        {"12H 0 0", {12, 0, 0}, {}, {}},
        {"H7 0", {0, 7, 0}, {}, {0}},
        {"HH 0", {0, 0, 0}, {}, {0, 1}},
        {"007 0 0", {7, 0, 0}, {}, {}},
        {"0 0 0", {0, 0, 0}, {}, {}},
        {"5/ 9 0 0", {-1, 0, 0}, {{5, 9}}, {}},
        {"5/+9 0 0", {-1, 0, 0}, {{5, 9}}, {}},
        {"3/7/15 1 2/4", {-1, 1, -2}, {{3, 7, 15}, {2, 4}}, {}},
        {"5/\n\t9,6 0", {-1, 6, 0}, {{5, 9}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reading r = readbytes(headers(std::string("3\n") + c.text + "\n0 0 0 0 0 0"));
        ASSERT_TRUE(r.ok) << r.log;
        std::vector<int32_t> firstRow(r.diagram.cells.begin(), r.diagram.cells.begin() + 3);
        EXPECT_EQ(firstRow, c.cells);
        EXPECT_EQ(r.diagram.stacks, c.stacks);
        EXPECT_EQ(r.diagram.handicaps, c.handicaps);
    }
}

TEST(ReadKifu, BadTextsStopWithAClearError)
{
    // The place is where the reading stopped: the offending byte or number.
    struct Case {
        std::string entries;
        std::string error;
        KifuLocation at;
    } cases[] = {
        {"2\n12 ,13", "Error: error in kifu file: unknown char ,", {5, 4}},
        {"1\nh", "Error: error in kifu file: unknown char h", {5, 1}},
        {"1\n-3", "Error: error in kifu file: unknown char -", {5, 1}},
        {"2\n1 2 3", "Error: error in kifu file: unknown char \xff", {5, 6}}, // EOF shown as byte 0xFF
        {"2\r\n1 2\r\n3\r\n", "Error: error in kifu file: unknown char \xff", {7, 1}},
        {"", "Error: error in kifu file: missing board size", {4, 1}},
        {"x", "Error: error in kifu file: missing board size", {4, 1}},
        {"0\n", "Error: error in kifu file: bad board size 0, it must be 1 to 52", {4, 1}},
        {"\t-1\n0", "Error: error in kifu file: bad board size -1, it must be 1 to 52", {4, 2}},
        {"53\n0", "Error: error in kifu file: bad board size 53, it must be 1 to 52", {4, 1}},
        {"2147483648\n0", "Error: error in kifu file: bad board size 2147483648, it must be 1 to 52", {4, 1}},
        {"1\n5/", "Error: error in kifu file: missing number after /", {5, 3}},
        {"1\n5/x", "Error: error in kifu file: missing number after /", {5, 3}},
        {"1\n0/5", "Error: error in kifu file: bad move number 0 in stack", {5, 1}},
        {"1\n5/ -2", "Error: error in kifu file: bad move number -2 in stack", {5, 4}},
        {"1\n100001", "Error: error in kifu file: move number 100001 is above 100000", {5, 1}},
        {"1\n3/\n100001", "Error: error in kifu file: move number 100001 is above 100000", {6, 1}},
        {"1\n999999999999", "Error: error in kifu file: move number 999999999999 is above 100000", {5, 1}},
        {"1\n0000000000000000000000000000000000000001/0",
         "Error: error in kifu file: bad move number 0 in stack", {5, 42}},
        {"1\n000000000000000000002147483648",
         "Error: error in kifu file: move number 000000000000000000002147... is above 100000", {5, 1}},
        {"1\n5/99999999999999999999999999999",
         "Error: error in kifu file: move number 999999999999999999999999... is above 100000", {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        Reading r = readbytes(headers(c.entries));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.log, c.error + "\n");
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.records[0].location.line, c.at.line);
        EXPECT_EQ(r.records[0].location.column, c.at.column);
        EXPECT_TRUE(r.notes.empty());
    }
}

// Where each entry was typed, as an editor counts lines and columns, and
// its bytes, which a fix types again (a stack that goes on over a line end
// spans it; the byte the plain format drops after a number is not the entry's).
TEST(ReadKifu, EveryEntryKnowsWhereItWasTyped)
{
    struct Case {
        std::string bytes;
        std::vector<KifuLocation> at;
        std::vector<int32_t> length;
    } cases[] = {
        {"B\nW\nC\n2\n1 0\n\t3/4  H\n", {{5, 1}, {5, 3}, {6, 2}, {6, 7}}, {1, 1, 3, 1}},
        {"B\r\nW\r\nC\r\n2\r\n1 0\r\n\r\n3/4 H", {{5, 1}, {5, 3}, {7, 1}, {7, 5}}, {1, 1, 3, 1}},
        {"B\rW\rC\r2 1\r0 3/\r4\rH", {{4, 3}, {5, 1}, {5, 3}, {7, 1}}, {1, 1, 4, 1}},
        {"B\n\nW\nC\n2 1,0,3\n\n\nH", {{5, 3}, {5, 5}, {5, 7}, {8, 1}}, {1, 1, 1, 1}},
        {"B\nW\nC\n2\n007 12/ 3\n0 10/11", {{5, 1}, {5, 5}, {6, 1}, {6, 3}}, {3, 5, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Reading r = readbytes(c.bytes);
        ASSERT_TRUE(r.ok) << r.log;
        ASSERT_EQ(r.diagram.locations.size(), c.at.size());
        for (size_t p = 0; p < c.at.size(); ++p) {
            EXPECT_EQ(r.diagram.locations[p].line, c.at[p].line) << "point " << p;
            EXPECT_EQ(r.diagram.locations[p].column, c.at[p].column) << "point " << p;
        }
        EXPECT_EQ(r.diagram.lengths, c.length);
    }

    Reading dropped = readbytes(headers("2\n5H 1/2H 0 H"));
    ASSERT_TRUE(dropped.ok);
    EXPECT_EQ(dropped.diagram.droppedhandicaps, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(dropped.diagram.handicaps, (std::vector<int32_t>{3}));
}

// A grid typed in columns pads its entries with runs of blanks, of any
// length: each entry still stands in its own column.
TEST(ReadKifu, EntriesPaddedWithRunsOfBlanksKnowTheirColumns)
{
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE(run);
        const std::string blanks(static_cast<size_t>(run), ' ');
        Reading r = readbytes(headers("2\n7" + blanks + "H" + blanks + "100000" + blanks + "\t0\n"));
        ASSERT_TRUE(r.ok) << r.log;
        EXPECT_EQ(r.diagram.cells, (std::vector<int32_t>{7, 0, 100000, 0}));
        EXPECT_EQ(r.diagram.handicaps, std::vector<int32_t>{1});
        const int64_t columns[] = {1, 2 + run, 3 + 2 * run, 10 + 3 * run};
        for (size_t p = 0; p < 4; ++p)
            EXPECT_EQ(r.diagram.locations[p], (KifuLocation{5, columns[p]})) << "point " << p;
    }
}

// A stream is read a buffer at a time: a grid of some 30 KB has entries
// cut at every place by the buffer's end, which read as from memory.
TEST(ReadKifu, EntriesCutByTheStreamsBufferReadWhole)
{
    const int32_t size = 52;
    std::string grid = std::to_string(size) + "\r\n";
    std::vector<KifuLocation> at;
    int64_t line = 5, column = 1;
    for (int32_t p = 0; p < size * size; ++p) {
        const std::string entry = p % 7 == 3 ? "H" : std::to_string(p + 1);
        const std::string pad(static_cast<size_t>(p % 13), ' ');
        grid += pad;
        column += static_cast<int64_t>(pad.size());
        at.push_back(KifuLocation{line, column});
        grid += entry;
        column += static_cast<int64_t>(entry.size());
        if (p % size == size - 1) {
            grid += "\r\n";
            ++line;
            column = 1;
        } else {
            grid += ' ';
            ++column;
        }
    }
    ASSERT_GT(grid.size(), 3u * BUFSIZ);
    Reading r = readbytes(headers(grid));
    ASSERT_TRUE(r.ok) << r.log;
    for (int32_t p = 0; p < size * size; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(r.diagram.cells[p], p % 7 == 3 ? 0 : p + 1);
        EXPECT_EQ(r.diagram.locations[p], at[p]);
    }
    EXPECT_EQ(r.diagram.handicaps.size(), static_cast<size_t>((size * size + 3) / 7));
}

// An empty line is no header: when the reading then fails, a note says why
// the board size was read from the wrong line.
TEST(ReadKifu, AnEmptyHeaderLineIsNamedWhenTheReadingFails)
{
    Reading r = readbytes("Black\nWhite\n\n19\n0 0 0\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.log, "Error: error in kifu file: bad board size 0, it must be 1 to 52\n");
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "line 3 is empty and was skipped, so the comment was read from line 4 and the "
                          "board size after it; to leave a header empty, type one space on its line");
    EXPECT_EQ(r.records[0].noteLocation.line, 3);

    Reading fine = readbytes("Black\n\nWhite\nC\n1\n0");
    EXPECT_TRUE(fine.ok);
}

TEST(ReadKifu, EdgesOfTheNumbers)
{
    Reading highest = readbytes(headers("2\n100000 0 0 1/100000"));
    ASSERT_TRUE(highest.ok) << highest.log;
    EXPECT_EQ(highest.diagram.movecount, 100000);

    Reading largest = readbytes(headers("52\n" + std::string(52 * 52 - 1, 'H') + " 1"));
    ASSERT_TRUE(largest.ok) << largest.log;
    EXPECT_EQ(largest.diagram.handicaps.size(), 52u * 52 - 1);
    EXPECT_EQ(largest.diagram.cells.back(), 1);

    Reading none = readbytes(headers("2\n0 H\n0 0"));
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.diagram.movecount, 0);
    EXPECT_EQ(none.log, "Found 0 moves\n");
}

// The record ignores what follows a plain file's last entry; the reader
// reads on only to see whether blocks follow, and keeps the bytes for the
// check, starting where the last entry ended.
TEST(ReadKifu, KeepsTheBytesAfterTheLastEntry)
{
    Reading r = readbytes(headers("1\n7 garbage \xff"));
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.diagram.extended);
    EXPECT_EQ(r.diagram.after, "garbage \xff");

    // A stack's number leaves its next byte in the stream, as "%d" does.
    Reading stack = readbytes(headers("1\n5/7x rest"));
    ASSERT_TRUE(stack.ok);
    EXPECT_EQ(stack.diagram.after, " rest");

    // A last H leaves the byte after it unread, a number doesn't.
    Reading handicap = readbytes(headers("1\nH\n8 9"));
    ASSERT_TRUE(handicap.ok);
    EXPECT_EQ(handicap.diagram.after, "\n8 9");
    Reading number = readbytes(headers("1\n7\t8 9"));
    ASSERT_TRUE(number.ok);
    EXPECT_EQ(number.diagram.after, "8 9");

    // The LF of the CR LF that ended the last entry ends no line of its own.
    Reading crlf = readbytes(headers("1\n7\r\n8 9"));
    ASSERT_TRUE(crlf.ok);
    EXPECT_EQ(crlf.diagram.after, "8 9");

    // An @ that starts no line opens no block.
    Reading inline_ = readbytes(headers("1\n7 @figure 2\n 1\n"));
    ASSERT_TRUE(inline_.ok) << inline_.log;
    EXPECT_FALSE(inline_.diagram.extended);
    EXPECT_EQ(inline_.diagram.cells, std::vector<int32_t>{7});
}

} // namespace
