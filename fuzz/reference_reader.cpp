// The kifu reader as first written, byte by byte with getc and ungetc and
// nothing tuned. The fuzzer checks that the conversion's reader reads every
// input exactly as this one does: same diagram, same message, same place in
// the stream.

#include "reference_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "kifu_log.h"

namespace reference {

namespace {

bool islineend(int c) { return c == '\r' || c == '\n'; }

bool isseparator(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isdigitbyte(int c) { return c >= '0' && c <= '9'; }

// White space as "%d" skips it in the C locale.
bool isscanspace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

enum class NumberStatus { Ok, Missing, OutOfRange };

struct Number {
    NumberStatus status = NumberStatus::Missing;
    int32_t value = 0;
    std::string text; // as written, for messages
};

// Reads a decimal integer exactly as fscanf("%d") accepts one: white space
// skipped, an optional sign, then digits; the first byte after the digits is
// left in the stream. Unlike fscanf, a value beyond 32 bits is reported, not
// undefined.
Number readnumber(FILE* stream)
{
    Number number;
    int c = getc(stream);
    while (isscanspace(c))
        c = getc(stream);
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        number.text += static_cast<char>(c);
        c = getc(stream);
    }
    int64_t magnitude = 0;
    bool anydigit = false;
    bool overflow = false;
    while (isdigitbyte(c)) {
        anydigit = true;
        if (number.text.size() < 24)
            number.text += static_cast<char>(c);
        else if (number.text.size() == 24)
            number.text += "...";
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > int64_t{INT32_MAX} + 1)
                overflow = true;
        }
        c = getc(stream);
    }
    if (c != EOF)
        ungetc(c, stream);
    if (!anydigit)
        return number;
    int64_t value = negative ? -magnitude : magnitude;
    if (overflow || value > INT32_MAX || value < INT32_MIN) {
        number.status = NumberStatus::OutOfRange;
        return number;
    }
    number.status = NumberStatus::Ok;
    number.value = static_cast<int32_t>(value);
    return number;
}

bool readboardsize(FILE* stream, int32_t& size)
{
    Number number = readnumber(stream);
    if (number.status == NumberStatus::Missing) {
        kifulogerror("error in kifu file: missing board size");
        return false;
    }
    if (number.status == NumberStatus::OutOfRange || number.value < 1 || number.value > KIFU_MAX_SIZE) {
        kifulogerror("error in kifu file: bad board size %s, it must be 1 to %d", number.text.c_str(),
                     KIFU_MAX_SIZE);
        return false;
    }
    size = number.value;
    return true;
}

// Checks one number of an entry; minimum is 0 for a single number, 1 inside a stack.
bool checkmovenumber(const Number& number, int32_t minimum)
{
    if (number.status == NumberStatus::Missing) {
        kifulogerror("error in kifu file: missing number after /");
        return false;
    }
    if (number.status == NumberStatus::Ok && number.value < minimum) {
        kifulogerror("error in kifu file: bad move number %s in stack", number.text.c_str());
        return false;
    }
    if (number.status == NumberStatus::OutOfRange || number.value > KIFU_MAX_MOVE) {
        kifulogerror("error in kifu file: move number %s is above %d", number.text.c_str(), KIFU_MAX_MOVE);
        return false;
    }
    return true;
}

bool readentries(FILE* stream, KifuDiagram& diagram)
{
    const int32_t points = diagram.size * diagram.size;
    diagram.cells.assign(points, 0);
    for (int32_t p = 0; p < points; ++p) {
        int c = getc(stream);
        while (isseparator(c))
            c = getc(stream);
        if (c == 'H') {
            diagram.handicaps.push_back(p);
            continue;
        }
        if (!isdigitbyte(c)) {
            // The one change since: a NUL, which would end the message's
            // text, is shown as \0.
            if (c == '\0')
                kifulogerror("error in kifu file: unknown char \\0");
            else
                kifulogerror("error in kifu file: unknown char %c", c);
            return false;
        }
        ungetc(c, stream);
        Number first = readnumber(stream);
        if (!checkmovenumber(first, 0))
            return false;
        diagram.cells[p] = first.value;
        diagram.movecount = std::max(diagram.movecount, first.value);
        if (getc(stream) != '/')
            continue;
        // The first number of a stack is a move number too, so 0 is refused.
        if (!checkmovenumber(first, 1))
            return false;
        std::vector<int32_t> stack{first.value};
        do {
            Number next = readnumber(stream);
            if (!checkmovenumber(next, 1))
                return false;
            stack.push_back(next.value);
            diagram.movecount = std::max(diagram.movecount, next.value);
        } while (getc(stream) == '/');
        diagram.cells[p] = ~static_cast<int32_t>(diagram.stacks.size());
        diagram.stacks.push_back(std::move(stack));
    }
    return true;
}

} // namespace

int32_t readline(FILE* stream, char* buffer, int32_t capacity)
{
    int32_t stored = 0;
    while (stored < capacity - 1) {
        int c = getc(stream);
        if (c == EOF)
            break;
        if (islineend(c)) {
            do
                c = getc(stream);
            while (islineend(c));
            if (c != EOF)
                ungetc(c, stream);
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    return stored + 1;
}

bool readkifu(FILE* stream, KifuDiagram& diagram)
{
    readline(stream, diagram.player1, KIFU_HEADER_SIZE);
    readline(stream, diagram.player2, KIFU_HEADER_SIZE);
    readline(stream, diagram.comment, KIFU_HEADER_SIZE);
    diagram.cells.clear();
    diagram.stacks.clear();
    diagram.handicaps.clear();
    diagram.movecount = 0;
    if (!readboardsize(stream, diagram.size))
        return false;
    try {
        if (!readentries(stream, diagram))
            return false;
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory reading the kifu file");
        return false;
    }
    kifulogmessage("Found %d moves", diagram.movecount);
    return true;
}

} // namespace reference
