// libFuzzer target: reads arbitrary bytes as a kifu file and, where the
// reader accepts them, writes the SGF record. Any crash, sanitizer report,
// leak, broken invariant or conversion slower than SLOW_INPUT_MS of CPU
// (the fastest of three runs) aborts.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>


#include "kifu2sgf.h"
#include "kifu_log.h"
#include "reference_reader.h"

// The rules check joins the fuzzed steps wherever it is built in.
#if __has_include("kifu_check.h")
#include "kifu_check.h"
#define FUZZ_WITH_CHECK 1
#endif

namespace {

constexpr double SLOW_INPUT_MS = 50.0;
// The rules check may search for the slip behind its findings, replaying
// the game up to a fixed budget of moves and board set-ups: at most some
// 75 ms in a release build, and this instrumented build runs it some 25
// times slower. Past this limit the budget no longer bounds the search.
constexpr double SLOW_CHECK_MS = 5000.0;

// The checks are not what is fuzzed: no coverage feedback from them.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

// Keeps the conversion's messages of one input, to compare them.
class KeptLog : public KifuLogSink {
public:
    std::string take()
    {
        std::string text;
        text.swap(m_text);
        return text;
    }

    bool wants(KifuLogLevel) const override { return true; }
    void write(const KifuLogRecord& record) override
    {
        if (record.level == KifuLogLevel::ERROR)
            m_errorAt = record.location;
        m_text += record.level == KifuLogLevel::ERROR ? "Error: " : "";
        m_text += record.text;
        m_text += '\n';
    }

    // Where the last error placed itself, and forgets it.
    KifuLocation takeerrorat()
    {
        KifuLocation at = m_errorAt;
        m_errorAt = KifuLocation{};
        return at;
    }

private:
    std::string m_text;
    KifuLocation m_errorAt;
};

KeptLog* g_log = nullptr;

[[noreturn]] void fail(const char* what)
{
    fprintf(stderr, "kifu_fuzzer: %s\n", what);
    abort();
}

void expect(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}

double cpums()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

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
    expect(highest == d.movecount, "movecount is not the highest number");
    for (size_t i = 0; i < d.handicaps.size(); ++i) {
        int32_t point = d.handicaps[i];
        expect(point >= 0 && static_cast<size_t>(point) < d.cells.size(), "handicap point off the board");
        expect(i == 0 || d.handicaps[i - 1] < point, "handicap points not ascending");
        expect(d.cells[point] == 0, "handicap point holds a move");
    }
}

// The offset of a place in the input, counting lines as the reader does (CR
// LF, LF and a lone CR each end one); -1 for a place that isn't there.
NO_COVERAGE long placeoffset(const uint8_t* data, size_t size, KifuLocation at)
{
    int32_t line = 1;
    size_t i = 0;
    while (line < at.line && i < size) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        if (data[i] == '\r' || data[i] == '\n')
            ++line;
        ++i;
    }
    if (line != at.line || at.column < 1)
        return -1;
    size_t offset = i + static_cast<size_t>(at.column) - 1;
    for (size_t j = i; j < offset; ++j)
        if (j >= size || data[j] == '\r' || data[j] == '\n')
            return -1;
    return offset <= size ? static_cast<long>(offset) : -1;
}

// Every entry's place holds the first byte of an entry, in point order.
NO_COVERAGE void checklocations(const uint8_t* data, size_t size, const KifuDiagram& d)
{
    expect(d.locations.size() == d.cells.size(), "not one place per point");
    long previous = -1;
    for (size_t p = 0; p < d.locations.size(); ++p) {
        long at = placeoffset(data, size, d.locations[p]);
        expect(at > previous && static_cast<size_t>(at) < size, "an entry's place is off the input");
        uint8_t c = data[at];
        expect(c == 'H' ? d.cells[p] == 0 : c >= '0' && c <= '9', "an entry's place holds no entry");
        previous = at;
    }
    expect(placeoffset(data, size, d.end) > previous, "the end of the reading is off the input");
}

NO_COVERAGE bool isboardletter(char c, int32_t size)
{
    int32_t index = c >= 'a' && c <= 'z' ? c - 'a' : c >= 'A' && c <= 'Z' ? c - 'A' + 26 : -1;
    return index >= 0 && index < size;
}

// One game tree of nodes and properties; every value closed, point values
// on the board, one node per move after the root.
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
    expect(nodes == d.movecount + 1, "not one node per move");
}

// The reader as first written must read the bytes the same way: the same
// outcome and message, the same headers, and on success the same diagram
// and the stream left at the same place.
NO_COVERAGE void comparereadings(void* bytes, size_t size, bool ok, const KifuDiagram& d, long at)
{
    std::string logged = g_log->take();
    FILE* in = fmemopen(bytes, size, "rb");
    if (in == nullptr)
        fail("fmemopen failed");
    KifuDiagram e;
    bool expectedOk = reference::readkifu(in, e);
    long expectedAt = ftell(in);
    fclose(in);
    expect(ok == expectedOk, "the readers disagree on success");
    expect(logged == g_log->take(), "the readers log differently");
    expect(strcmp(d.player1, e.player1) == 0 && strcmp(d.player2, e.player2) == 0 &&
               strcmp(d.comment, e.comment) == 0,
           "the readers read different headers");
    if (!ok)
        return;
    expect(d.size == e.size && d.cells == e.cells && d.stacks == e.stacks && d.handicaps == e.handicaps &&
               d.movecount == e.movecount,
           "the readers read different diagrams");
    expect(at == expectedAt, "the readers leave the stream at different places");
}

// Reads the bytes and writes the record, checking every step; the CPU time
// of the conversion alone (not of the checks) goes to converting, that of
// the rules check to checking.
void fuzzone(const uint8_t* data, size_t size, double& converting, double& checking)
{
    static char empty[1];
    static FILE* sink = fopen("/dev/null", "wb");
    if (sink == nullptr)
        fail("can't open /dev/null");
    void* bytes = size > 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(empty);
    FILE* in = fmemopen(bytes, size, "rb");
    if (in == nullptr)
        fail("fmemopen failed");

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
    expect(errorAt.line == 0 || placeoffset(data, size, errorAt) >= 0, "an error's place is off the input");
    comparereadings(bytes, size, ok, diagram, at);
    if (!ok)
        return;
    checkdiagram(diagram);
    checklocations(data, size, diagram);
#ifdef FUZZ_WITH_CHECK
    start = cpums();
    (void)checkkifu(diagram);
    checking += cpums() - start;
#else
    (void)checking;
#endif

    start = cpums();
    writesgf(diagram, sink);
    converting += cpums() - start;
    checkrecord(sgfrecord(diagram), diagram);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_log = new KeptLog;
    setkifulogsink(g_log);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    double converting = 0, checking = 0;
    fuzzone(data, size, converting, checking);
    // On a loaded machine (or a virtual one) a run can be charged time that
    // it didn't use: a slow input must be slow three times over.
    for (int again = 0; again < 2 && (converting > SLOW_INPUT_MS || checking > SLOW_CHECK_MS); ++again) {
        double rerunConverting = 0, rerunChecking = 0;
        fuzzone(data, size, rerunConverting, rerunChecking);
        converting = std::min(converting, rerunConverting);
        checking = std::min(checking, rerunChecking);
    }
    if (converting > SLOW_INPUT_MS)
        fail("converting the input took more than 50 ms of CPU, three times over");
    if (checking > SLOW_CHECK_MS)
        fail("checking the input took more than 5000 ms of CPU, three times over");
    return 0;
}
