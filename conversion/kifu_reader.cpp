#include "kifu_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "byte_order.h"
#include "byte_reader.h"
#include "diagram_game.h"
#include "kifu_blocks.h"
#include "kifu_grid.h"
#include "kifu_log.h"
#include "kifu_number.h"
#include "platform.h"
#include "shown_text.h"
#include "text_charset.h"

namespace {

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

// The rules of the first grid, figure 1 of a file over figures.
GridRules firstgridrules(const Reading& reading)
{
    GridRules rules;
    rules.letters = GridLetters::HANDICAP;
    rules.plain = true;
    rules.note = reading.note;
    rules.noteAt = reading.noteAt;
    return rules;
}

bool readentries(const GridRules& rules, Reading& reading, KifuDiagram& diagram, GridReading& grid)
{
    KifuFigure first;
    const bool ok = readgrid(reading.in, diagram.size, rules, first, grid);
    // A first grid read as a figure alone stands under its @figure line.
    diagram.extended = grid.overfigures || !rules.plain;
    diagram.cells = std::move(first.cells);
    diagram.stacks = std::move(first.stacks);
    diagram.locations = std::move(first.locations);
    diagram.lengths = std::move(first.lengths);
    for (int32_t p = 0; p < static_cast<int32_t>(first.stones.size()); ++p) {
        const char stone = first.stones[p];
        if (stone == KIFU_NO_STONE)
            continue;
        if (stone == KIFU_HANDICAP_STONE)
            diagram.handicaps.push_back(p);
        else if (stone == KIFU_BLACK_STONE)
            diagram.standingblack.push_back(p);
        else
            diagram.standingwhite.push_back(p);
    }
    diagram.movecount = grid.highest;
    diagram.droppedhandicaps = std::move(grid.droppedhandicaps);
    return ok;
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
        GridRules rules = firstgridrules(reading);
        bool captioned = false;
        if (!readfirstcaption(in, diagram, rules, captioned))
            return false;
        // Under its @figure line, figure 1 reads as a figure alone.
        rules.plain = !captioned;
        GridReading grid;
        if (!readentries(rules, reading, diagram, grid))
            return false;
        diagram.end = in.location();
        return readblocks(in, diagram, rules, grid);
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
    diagram.standingblack.clear();
    diagram.standingwhite.clear();
    diagram.locations.clear();
    diagram.lengths.clear();
    diagram.droppedhandicaps.clear();
    diagram.movecount = 0;
    diagram.end = KifuLocation{};
    diagram.after.clear();
    diagram.extended = false;
    diagram.figures.clear();
    diagram.facts.clear();
    diagram.placements.clear();
    diagram.byteorder = KifuByteOrder::NONE;
    diagram.charset.clear();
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

namespace {

// The text of a file that names its character set (CA: Shift_JIS) as its
// UTF-8 in recoded, and the character set's name in charset; nothing when
// it names none. False, with the error logged, for a character set that
// the reader or the system doesn't know, or a byte that isn't of it.
bool recodedtext(const char* bytes, size_t size, std::string& recoded, std::string& charset)
{
    const DeclaredCharset declared = declaredcharset(bytes, size);
    if (declared.value.empty())
        return true;
    const TextCharset* named = textcharset(declared.value);
    if (named == nullptr) {
        kifulogfileerror(declared.location, nullptr, KifuLocation{},
                         "error in kifu file: unknown character set %s: CA names one of %s",
                         shownascii(declared.value).c_str(), textcharsetnames());
        return false;
    }
    size_t bad = 0;
    try {
        recoded.reserve(size + size / 2);
        switch (recodetoutf8(named->systemnames, named->codepage, bytes, size, recoded, bad)) {
        case Recoded::DONE:
            charset = named->name;
            return true;
        case Recoded::UNKNOWN_CHARSET:
            kifulogfileerror(declared.location, nullptr, KifuLocation{},
                             "error in kifu file: this system can't read %s text; save the file as UTF-8 and drop "
                             "the CA line",
                             named->name);
            return false;
        case Recoded::BAD_BYTE:
            break;
        }
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory reading the kifu file");
        return false;
    }
    kifulogfileerror(locationat(bytes, bad), nullptr, KifuLocation{},
                     "error in kifu file: byte 0x%02X is no %s text, which line %lld says the file is typed in",
                     static_cast<unsigned>(static_cast<unsigned char>(bytes[bad < size ? bad : size - 1])),
                     named->name, static_cast<long long>(declared.location.line));
    return false;
}

} // namespace

bool readkifu(const char* bytes, size_t size, KifuDiagram& diagram, size_t* consumed)
{
    const KifuByteOrder order = byteorderof(bytes, size);
    size_t skipped = 0;
    std::string text;
    const bool utf16 = order == KifuByteOrder::UTF16_LE || order == KifuByteOrder::UTF16_BE;
    if (order == KifuByteOrder::UTF8) {
        skipped = 3;
    } else if (utf16) {
        try {
            text = utf16toutf8(bytes + 2, size - 2, order == KifuByteOrder::UTF16_BE);
        } catch (const std::bad_alloc&) {
            kifulogerror("out of memory reading the kifu file");
            return false;
        }
    }
    // A byte-order mark says the text is Unicode, whatever a CA line says.
    std::string charset;
    if (order == KifuByteOrder::NONE && !recodedtext(bytes, size, text, charset))
        return false;
    const bool recoded = utf16 || !charset.empty();
    const char* const from = recoded ? text.data() : bytes + skipped;
    ByteReader in(reinterpret_cast<const unsigned char*>(from), recoded ? text.size() : size - skipped);
    bool ok = readkifuwith(in, diagram);
    diagram.byteorder = order;
    diagram.charset = std::move(charset);
    if (consumed != nullptr)
        *consumed = recoded ? size : skipped + static_cast<size_t>(in.offset());
    if (ok)
        kifulogmessage("Found %d moves", diagram.movecount);
    return ok;
}
