// libFuzzer target: reads arbitrary bytes as a kifu file and, where the
// reader accepts them, writes the SGF record. Any crash, sanitizer report,
// leak, broken invariant or conversion slower than SLOW_INPUT_MS of CPU
// (the fastest of three runs) aborts.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "reference_reader.h"
#include "text_charset.h"

namespace {

constexpr double SLOW_INPUT_MS = 50.0;

KeptLog* g_log = nullptr;

bool terminated(const char (&header)[KIFU_HEADER_SIZE])
{
    return memchr(header, '\0', sizeof header) != nullptr;
}

// What a successful reading promises the writer.
NO_COVERAGE void checkdiagram(const KifuDiagram& d)
{
    expect(d.size >= 1 && d.size <= KIFU_MAX_SIZE, "board size out of range");
    expect(d.cells.size() == static_cast<size_t>(d.size) * d.size, "cell count is not size * size");
    expect(d.movecount >= 0 && d.movecount <= KIFU_MAX_MOVE, "movecount out of range");
    int32_t highest = 0;
    std::vector<int> named(d.stacks.size(), 0);
    for (int32_t code : d.cells) {
        if (code > 0) {
            highest = std::max(highest, code);
        } else if (code < 0) {
            size_t stack = static_cast<size_t>(~code);
            expect(stack < d.stacks.size(), "cell names no stack");
            ++named[stack];
        }
    }
    for (size_t k = 0; k < d.stacks.size(); ++k) {
        expect(named[k] == 1, "stack not named by exactly one cell");
        expect(d.stacks[k].size() >= 2, "stack of fewer than two numbers");
        for (int32_t move : d.stacks[k]) {
            expect(move >= 1, "stack number below 1");
            highest = std::max(highest, move);
        }
    }
    // A game typed over figures ends with its last figure, whose last move
    // may be a pass; a move may take the point of a captured handicap stone.
    expect(d.extended ? highest <= d.movecount : highest == d.movecount, "movecount is not the highest number");
    for (size_t i = 0; i < d.handicaps.size(); ++i) {
        int32_t point = d.handicaps[i];
        expect(point >= 0 && static_cast<size_t>(point) < d.cells.size(), "handicap point off the board");
        expect(i == 0 || d.handicaps[i - 1] < point, "handicap points not ascending");
        expect(d.extended || d.cells[point] == 0, "handicap point holds a move");
    }
    expect(!d.extended || !d.figures.empty(), "a game over figures without its first figure");
    expect(d.extended || (d.figures.empty() && d.facts.empty() && d.placements.empty()),
           "a plain file with figures");
    int32_t next = 1;
    for (const KifuFigure& f : d.figures) {
        expect(f.cells.size() == d.cells.size() && f.stones.size() == d.cells.size() &&
                   f.locations.size() == d.cells.size(),
               "a figure's grid is not size * size");
        expect(f.firstmove == next && f.lastmove >= f.firstmove - 1, "figures' moves do not run on");
        next = std::max(next, f.lastmove + 1);
    }
    expect(!d.extended || next - 1 == d.movecount, "movecount is not the last figure's last move");
    for (size_t i = 0; i < d.placements.size(); ++i) {
        const KifuPlacement& placed = d.placements[i];
        expect(placed.move >= 1 && placed.move <= d.movecount, "a placement off the game's moves");
        expect(placed.point >= -1 && placed.point < static_cast<int32_t>(d.cells.size()), "a placement off the board");
        expect(i == 0 || d.placements[i - 1].move <= placed.move, "placements not by move");
    }
}

// Every entry's place holds the first byte of an entry, in point order.
NO_COVERAGE void checklocations(const uint8_t* data, size_t size, const KifuDiagram& d)
{
    const InputPlaces places(data, size);
    expect(d.locations.size() == d.cells.size(), "not one place per point");
    long previous = -1;
    auto isentry = [&](const KifuLocation& where, bool handicap) {
        long at = places.offset(where);
        expect(at >= 0 && static_cast<size_t>(at) < size, "an entry's place is off the input");
        uint8_t c = data[at];
        // Over figures a stack may start with a standing stone's letter: H/79, B/7.
        return (c == 'H' && (handicap || d.extended)) || (c >= '0' && c <= '9') ||
               (d.extended && (c == 'B' || c == 'W'));
    };
    for (size_t p = 0; p < d.locations.size(); ++p) {
        long at = places.offset(d.locations[p]);
        // Over figures a point's place is where its first move was typed.
        expect(d.extended || at > previous, "entries' places not in point order");
        expect(isentry(d.locations[p], d.cells[p] == 0), "an entry's place holds no entry");
        previous = std::max(previous, at);
    }
    for (const KifuPlacement& placed : d.placements)
        expect(isentry(placed.location, false), "a move's place holds no entry");
    expect(places.offset(d.end) > previous, "the end of the reading is off the input");
}

NO_COVERAGE bool isboardletter(char c, int32_t size)
{
    int32_t index = c >= 'a' && c <= 'z' ? c - 'a' : c >= 'A' && c <= 'Z' ? c - 'A' + 26 : -1;
    return index >= 0 && index < size;
}

// One game tree of nodes and properties; every value closed, point values
// on the board, one node per move after the root, the main line's and the
// variations'.
NO_COVERAGE void checkrecord(const std::string& record, const KifuDiagram& d)
{
    expect(record.compare(0, 15, "(;FF[4]GM[1]SZ[") == 0, "record does not open with the root");
    expect(record.back() == ')', "record does not end with )");
    const size_t n = record.size();
    const char* r = record.data();
    int depth = 0;
    int32_t nodes = 0;
    char name[2] = {};
    size_t nameLength = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = r[i];
        if (c == '(' || c == ')') {
            depth += c == '(' ? 1 : -1;
            expect(depth >= 0 && (depth > 0 || i + 1 == n), "unbalanced game tree");
        } else if (c == ';') {
            ++nodes;
            nameLength = 0;
        } else if (c >= 'A' && c <= 'Z') {
            if (i == 0 || r[i - 1] < 'A' || r[i - 1] > 'Z')
                nameLength = 0;
            if (nameLength < 2)
                name[nameLength] = c;
            ++nameLength;
        } else if (c == '[') {
            size_t start = i + 1;
            for (++i; i < n && r[i] != ']'; ++i)
                if (r[i] == '\\')
                    ++i;
            expect(i < n, "unclosed property value");
            size_t length = i - start;
            bool move = nameLength == 1 && (name[0] == 'B' || name[0] == 'W');
            bool stones = nameLength == 2 && name[0] == 'A' && name[1] == 'B';
            if (move || stones) {
                bool pass = length == 0 && move;
                expect(pass || (length == 2 && isboardletter(r[start], d.size) && isboardletter(r[start + 1], d.size)),
                       "point value off the board");
            }
        } else {
            expect(c == '\n', "stray byte between properties");
        }
    }
    expect(depth == 0, "unbalanced game tree");
    int32_t variationMoves = 0;
    for (const KifuVariation& variation : d.variations)
        variationMoves += std::max(0, variation.figure.lastmove - variation.figure.firstmove + 1);
    expect(nodes == d.movecount + 1 + variationMoves, "not one node per move");
}

// The same bytes read from memory must give the same reading as the stream
// over them: the same outcome, messages and places, the same diagram, and
// the same number of bytes taken.
NO_COVERAGE void comparememory(const uint8_t* data, size_t size, bool ok, const KifuDiagram& d, long at,
                               const std::string& logged)
{
    KifuDiagram m;
    size_t consumed = 0;
    bool memoryOk = readkifu(reinterpret_cast<const char*>(data), size, m, &consumed);
    // The bytes' reading, which every face uses, drops a byte-order mark,
    // reads UTF-16 as UTF-8 and the character set a CA line names as its
    // UTF-8; a stream is read as the plain format always was.
    if (m.byteorder != KifuByteOrder::NONE ||
        !declaredcharset(reinterpret_cast<const char*>(data), size).value.empty()) {
        g_log->take();
        g_log->takeerrorat();
        return;
    }
    expect(ok == memoryOk, "the stream and the memory disagree on success");
    expect(logged == g_log->take(), "the stream and the memory log differently");
    g_log->takeerrorat();
    expect(strcmp(d.player1, m.player1) == 0 && strcmp(d.player2, m.player2) == 0 &&
               strcmp(d.comment, m.comment) == 0,
           "the stream and the memory read different headers");
    expect(consumed == static_cast<size_t>(at), "the stream and the memory take different numbers of bytes");
    if (!ok)
        return;
    expect(d.size == m.size && d.cells == m.cells && d.stacks == m.stacks && d.handicaps == m.handicaps &&
               d.movecount == m.movecount && d.droppedhandicaps == m.droppedhandicaps && d.end == m.end &&
               d.locations.size() == m.locations.size() &&
               std::equal(d.locations.begin(), d.locations.end(), m.locations.begin()) && d.after == m.after &&
               d.extended == m.extended && d.figures.size() == m.figures.size() && d.facts.size() == m.facts.size() &&
               d.placements.size() == m.placements.size(),
           "the stream and the memory read different diagrams");
    for (size_t k = 0; k < d.figures.size(); ++k)
        expect(d.figures[k].cells == m.figures[k].cells && d.figures[k].stacks == m.figures[k].stacks &&
                   d.figures[k].caption == m.figures[k].caption && d.figures[k].lastmove == m.figures[k].lastmove,
               "the stream and the memory read different figures");
}

// The reader as first written must read a plain file the same way: the
// same outcome and message, the same headers, and on success the same
// diagram, the bytes after it kept as they stand after the place where it
// left the stream. Of a file with blocks it reads the first figure alone,
// which the blocks' reader must have read as it does.
NO_COVERAGE void comparereadings(const uint8_t* data, size_t size, bool ok, const KifuDiagram& d, long at)
{
    std::string logged = g_log->take();
    comparememory(data, size, ok, d, at, logged);
    FILE* in = openinput(data, size);
    KifuDiagram e;
    bool expectedOk = reference::readkifu(in, e);
    long expectedAt = ftell(in);
    fclose(in);
    std::string expectedLog = g_log->take();
    expect(strcmp(d.player1, e.player1) == 0 && strcmp(d.player2, e.player2) == 0 &&
               strcmp(d.comment, e.comment) == 0,
           "the readers read different headers");
    if (d.extended) {
        // Figure 1 of a game over figures reads as every figure: what the
        // plain format reads, less its leniencies, and where the first
        // reader stops, remark lines between the rows, full-width digits,
        // B and W standing before move 1, a stack on a standing stone
        // (H/79), and a @figure line above the grid.
        if (d.figures.empty())
            return;
        if (!expectedOk) {
            bool known = false;
            for (const char* stop : {"unknown char #", "unknown char B", "unknown char W", "unknown char /",
                                     "unknown char @", "unknown char \xef"})
                known = known || expectedLog.find(stop) != std::string::npos;
            expect(known, "blocks read after a first figure that the reference refuses where figure 1 reads on");
            return;
        }
        const KifuFigure& first = d.figures[0];
        expect(d.size == e.size && first.cells == e.cells && first.stacks == e.stacks && d.handicaps == e.handicaps,
               "the readers read different first figures");
        return;
    }
    expect(ok == expectedOk, "the readers disagree on success");
    expect(logged == expectedLog, "the readers log differently");
    if (!ok)
        return;
    expect(d.size == e.size && d.cells == e.cells && d.stacks == e.stacks && d.handicaps == e.handicaps &&
               d.movecount == e.movecount,
           "the readers read different diagrams");
    size_t rest = static_cast<size_t>(expectedAt);
    if (rest > 0 && rest < size && data[rest - 1] == '\r' && data[rest] == '\n')
        ++rest;
    const std::string after(reinterpret_cast<const char*>(data) + rest,
                            std::min<size_t>(size - rest, KIFU_AFTER_MAX));
    expect(d.after == after, "the bytes after the diagram are not kept as they stand");
}

// Reads the bytes and writes the record, checking every step; the CPU time
// of the conversion alone (not of the checks) goes to converting.
void fuzzone(const uint8_t* data, size_t size, double& converting)
{
    static FILE* sink = fopen("/dev/null", "wb");
    if (sink == nullptr)
        fail("can't open /dev/null");
    FILE* in = openinput(data, size);

    // The headers must be overwritten by every reading, whatever it meets.
    KifuDiagram diagram;
    memset(diagram.player1, 'x', sizeof diagram.player1);
    memset(diagram.player2, 'y', sizeof diagram.player2);
    memset(diagram.comment, 'z', sizeof diagram.comment);
    double start = cpums();
    bool ok = readkifu(in, diagram);
    converting += cpums() - start;
    long at = ftell(in);
    fclose(in);
    expect(terminated(diagram.player1) && terminated(diagram.player2) && terminated(diagram.comment),
           "header left unterminated");
    KifuLocation errorAt = g_log->takeerrorat();
    expect(errorAt.line == 0 || InputPlaces(data, size).offset(errorAt) >= 0, "an error's place is off the input");
    comparereadings(data, size, ok, diagram, at);
    if (!ok)
        return;
    checkdiagram(diagram);
    checklocations(data, size, diagram);
    start = cpums();
    writesgf(diagram, sink);
    converting += cpums() - start;
    checkrecord(sgfrecord(diagram), diagram);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setfuzzername("kifu_fuzzer");
    g_log = new KeptLog;
    setkifulogsink(g_log);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const double converting = fastestrun(
        [&] {
            double run = 0;
            fuzzone(data, size, run);
            return run;
        },
        SLOW_INPUT_MS);
    if (converting > SLOW_INPUT_MS)
        fail("converting the input took more than 50 ms of CPU, three times over");
    return 0;
}
