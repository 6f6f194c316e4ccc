#include "kifu_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "byte_reader.h"
#include "diagram_game.h"
#include "kifu_blocks.h"
#include "kifu_log.h"

namespace {

bool islineend(int c) { return c == '\r' || c == '\n'; }


bool isdigitbyte(int c) { return c >= '0' && c <= '9'; }

// White space as "%d" skips it in the C locale.
bool isscanspace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

enum class NumberStatus { Ok, Missing, OutOfRange };

struct Number {
    NumberStatus status = NumberStatus::Missing;
    int32_t value = 0;
    KifuLocation at; // of its first byte, sign included
    char sign = '\0';
    DigitRun digits; // as written, for messages
};

// The number as written, cut after 24 bytes.
struct NumberText {
    explicit NumberText(const Number& number)
    {
        std::string written;
        if (number.sign != '\0')
            written += number.sign;
        const DigitRun& run = number.digits;
        written.append(static_cast<size_t>(std::min(run.zeros, 25)), '0');
        if (run.significant > 0)
            written += std::to_string(run.magnitude);
        for (int32_t i = 18; i < run.significant && i < 24; ++i)
            written += run.spill[i - 18];
        size_t length = std::min<size_t>(written.size(), 24);
        memcpy(text, written.data(), length);
        bool cut = (number.sign != '\0') + static_cast<int64_t>(run.zeros) + run.significant > 24;
        if (cut) {
            memcpy(text + length, "...", 3);
            length += 3;
        }
        text[length] = '\0';
    }
    char text[32];
};

// What a reading knows beyond the diagram, for its messages.
struct Reading {
    ByteReader& in;
    // Why the file may not say what its author meant (an empty header
    // line), told with any error; nullptr when there is nothing to tell.
    const char* note = nullptr;
    KifuLocation noteAt;
    char noteText[200];
};

#define REPORT(reading, at, ...) kifulogfileerror((at), (reading).note, (reading).noteAt, __VA_ARGS__)

// Reads the digits of a number whose first byte c has been read: c may be a
// sign, and then the digits follow. Returns the first byte after them,
// which the caller has consumed. Unlike fscanf("%d"), a value beyond 32 bits
// is reported, not undefined.
__attribute__((always_inline)) inline int readdigits(ByteReader& in, int c, Number& number)
{
    number.at = in.locationof(c);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        number.sign = static_cast<char>(c);
        c = in.get();
    }
    if (!isdigitbyte(c)) {
        number.status = NumberStatus::Missing;
        return c;
    }
    number.digits.add(static_cast<unsigned>(c - '0'));
    c = in.digits(number.digits);
    // Up to 18 significant digits the magnitude is exact; past 10 it is
    // beyond 32 bits.
    const DigitRun& run = number.digits;
    int64_t value = negative ? -static_cast<int64_t>(run.magnitude) : static_cast<int64_t>(run.magnitude);
    if (run.significant > 18 || value > INT32_MAX || value < INT32_MIN) {
        number.status = NumberStatus::OutOfRange;
        return c;
    }
    number.status = NumberStatus::Ok;
    number.value = static_cast<int32_t>(value);
    return c;
}

// Reads a decimal integer as fscanf("%d") accepts one: white space skipped,
// an optional sign, then digits. Returns the first byte after the digits,
// which the caller has consumed.
int readnumber(ByteReader& in, Number& number)
{
    int c = in.get();
    while (isscanspace(c))
        c = in.get();
    return readdigits(in, c, number);
}

bool readboardsize(Reading& reading, int32_t& size)
{
    ByteReader& in = reading.in;
    Number number;
    // As with fscanf, the byte after the number stays in the stream.
    in.unget(readnumber(in, number));
    if (number.status == NumberStatus::Missing) {
        REPORT(reading, number.at, "error in kifu file: missing board size");
        return false;
    }
    if (number.status == NumberStatus::OutOfRange || number.value < 1 || number.value > KIFU_MAX_SIZE) {
        REPORT(reading, number.at, "error in kifu file: bad board size %s, it must be 1 to %d", NumberText(number).text,
               KIFU_MAX_SIZE);
        return false;
    }
    size = number.value;
    return true;
}

// Logs why a number of an entry is refused; returns false.
bool reportmovenumber(const Reading& reading, const Number& number, int32_t minimum)
{
    if (number.status == NumberStatus::Missing) {
        REPORT(reading, number.at, "error in kifu file: missing number after /");
        return false;
    }
    if (number.status == NumberStatus::Ok && number.value < minimum) {
        REPORT(reading, number.at, "error in kifu file: bad move number %s in stack", NumberText(number).text);
        return false;
    }
    if (number.status == NumberStatus::OutOfRange || number.value > KIFU_MAX_MOVE) {
        REPORT(reading, number.at, "error in kifu file: move number %s is above %d", NumberText(number).text,
               KIFU_MAX_MOVE);
        return false;
    }
    return true;
}

// Checks one number of an entry; minimum is 0 for a single number, 1 inside a stack.
inline bool checkmovenumber(const Reading& reading, const Number& number, int32_t minimum)
{
    if (number.status == NumberStatus::Ok && number.value >= minimum && number.value <= KIFU_MAX_MOVE)
        return true;
    return reportmovenumber(reading, number, minimum);
}

bool readentries(Reading& reading, KifuDiagram& diagram)
{
    ByteReader& in = reading.in;
    const int32_t points = diagram.size * diagram.size;
    diagram.cells.assign(points, 0);
    diagram.locations.resize(points);
    for (int32_t p = 0; p < points; ++p) {
        int c = in.skipseparators();
        diagram.locations[p] = in.locationof(c);
        if (c == 'H') {
            diagram.handicaps.push_back(p);
            continue;
        }
        if (!isdigitbyte(c)) {
            // A NUL would end the message's text: it is shown as \0.
            if (c == '\0')
                REPORT(reading, diagram.locations[p], "error in kifu file: unknown char \\0");
            else
                REPORT(reading, diagram.locations[p], "error in kifu file: unknown char %c", c);
            return false;
        }
        // The one byte after the first number is consumed, whatever it is.
        Number first;
        c = readdigits(in, c, first);
        if (!checkmovenumber(reading, first, 0))
            return false;
        diagram.cells[p] = first.value;
        diagram.movecount = std::max(diagram.movecount, first.value);
        if (c != '/') {
            if (c == 'H')
                diagram.droppedhandicaps.push_back(p);
            continue;
        }
        // The first number of a stack is a move number too, so 0 is refused.
        if (!checkmovenumber(reading, first, 1))
            return false;
        // Most stacks hold two or three numbers: one allocation for them.
        std::vector<int32_t> stack;
        stack.reserve(4);
        stack.push_back(first.value);
        do {
            Number next;
            c = readnumber(in, next);
            if (!checkmovenumber(reading, next, 1))
                return false;
            stack.push_back(next.value);
            diagram.movecount = std::max(diagram.movecount, next.value);
        } while (c == '/');
        if (c == 'H')
            diagram.droppedhandicaps.push_back(p);
        diagram.cells[p] = ~static_cast<int32_t>(diagram.stacks.size());
        diagram.stacks.push_back(std::move(stack));
    }
    return true;
}

// Reads one header line as readline does. The first empty line that the run
// of line ends swallows goes to emptyLine, when that is still 0.
int32_t readheader(ByteReader& in, char* buffer, int32_t capacity, int64_t& emptyLine)
{
    int32_t stored = 0;
    while (stored < capacity - 1) {
        int c = in.get();
        if (c == EOF)
            break;
        if (islineend(c)) {
            int64_t nextLine = in.location().line;
            do
                c = in.get();
            while (islineend(c));
            in.unget(c);
            if (emptyLine == 0 && in.location().line > nextLine)
                emptyLine = nextLine;
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    return stored + 1;
}

bool readdiagram(Reading& reading, KifuDiagram& diagram)
{
    ByteReader& in = reading.in;
    int64_t emptyLine = 0;
    char* const headers[3] = {diagram.player1, diagram.player2, diagram.comment};
    for (int i = 0; i < 3; ++i) {
        diagram.headerlocations[i] = in.location();
        diagram.headerlengths[i] = readheader(in, headers[i], KIFU_HEADER_SIZE, emptyLine) - 1;
    }
    const int64_t commentLine = diagram.headerlocations[2].line;
    // A header as long as the buffer leaves the rest of its line, its line
    // end at least, for the next: each header after it comes a line late.
    int longHeader = 0;
    while (longHeader < 3 && diagram.headerlengths[longHeader] < KIFU_HEADER_SIZE - 1)
        ++longHeader;
    if (longHeader < 3) {
        snprintf(reading.noteText, sizeof reading.noteText,
                 "line %lld holds 1023 bytes or more, the most a header holds, so the rest of it was read as the next "
                 "header and the board size came a line late; shorten the line",
                 static_cast<long long>(diagram.headerlocations[longHeader].line));
        reading.note = reading.noteText;
        reading.noteAt = KifuLocation{diagram.headerlocations[longHeader].line, 0};
    } else if (emptyLine > 0) {
        // An empty line is no header of its own: the headers after it, and the
        // board size, come from the lines that follow.
        snprintf(reading.noteText, sizeof reading.noteText,
                 "line %lld is empty and was skipped, so the comment was read from line %lld and the board size after "
                 "it; to leave a header empty, type one space on its line",
                 static_cast<long long>(emptyLine), static_cast<long long>(commentLine));
        reading.note = reading.noteText;
        reading.noteAt = KifuLocation{emptyLine, 0};
    }
    if (!readboardsize(reading, diagram.size))
        return false;
    try {
        if (!readentries(reading, diagram))
            return false;
        diagram.end = in.location();
        return readblocks(in, diagram);
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory reading the kifu file");
        return false;
    }
}

} // namespace

int32_t readline(FILE* stream, char* buffer, int32_t capacity)
{
    ByteReader in(stream);
    int64_t emptyLine = 0;
    return readheader(in, buffer, capacity, emptyLine);
}

namespace {

bool readkifuwith(ByteReader& in, KifuDiagram& diagram)
{
    diagram.cells.clear();
    diagram.stacks.clear();
    diagram.handicaps.clear();
    diagram.locations.clear();
    diagram.droppedhandicaps.clear();
    diagram.movecount = 0;
    diagram.end = KifuLocation{};
    diagram.after.clear();
    diagram.extended = false;
    diagram.figures.clear();
    diagram.facts.clear();
    diagram.placements.clear();
    for (int i = 0; i < 3; ++i) {
        diagram.headerlocations[i] = KifuLocation{};
        diagram.headerlengths[i] = 0;
    }
    Reading reading{in, nullptr, KifuLocation{}, {}};
    const bool ok = readdiagram(reading, diagram);
    buildgame(diagram);
    return ok;
}

} // namespace

bool readkifu(FILE* stream, KifuDiagram& diagram)
{
    bool ok;
    {
        ByteReader in(stream);
        ok = readkifuwith(in, diagram);
    }
    if (ok)
        kifulogmessage("Found %d moves", diagram.movecount);
    return ok;
}

bool readkifu(const char* bytes, size_t size, KifuDiagram& diagram, size_t* consumed)
{
    ByteReader in(reinterpret_cast<const unsigned char*>(bytes), size);
    bool ok = readkifuwith(in, diagram);
    if (consumed != nullptr)
        *consumed = static_cast<size_t>(in.offset());
    if (ok)
        kifulogmessage("Found %d moves", diagram.movecount);
    return ok;
}
