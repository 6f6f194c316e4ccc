#include "kifu_grid.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "go_point.h"
#include "kifu_diagram.h"
#include "kifu_log.h"
#include "kifu_number.h"

namespace {

bool isblankbyte(int c) { return c == ' ' || c == '\t'; }
bool isseparatorbyte(int c) { return isblankbyte(c) || islineend(c); }
bool endsentry(int c) { return c == EOF || isseparatorbyte(c); }

GridFault fault(KifuLocation at, const char* format, ...) __attribute__((format(printf, 2, 3)));

GridFault fault(KifuLocation at, const char* format, ...)
{
    char text[400];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return GridFault{at, text};
}

// A byte of the file as a message shows it: printable ASCII as it stands,
// any other byte (a control byte, one byte of a UTF-8 character) escaped.
struct ShownByte {
    explicit ShownByte(int c)
    {
        if (c > ' ' && c < 0x7f)
            snprintf(text, sizeof text, "%c", c);
        else if (c == '\0')
            snprintf(text, sizeof text, "\\0");
        else
            snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(c) & 0xffu);
    }
    char text[8];
};

// The plain format's one message for an entry it can't read: the byte
// itself, end of file as the byte 0xFF.
GridFault unknownchar(KifuLocation at, int c)
{
    // A NUL would end the message's text: it is shown as \0.
    if (c == '\0')
        return fault(at, "error in kifu file: unknown char \\0");
    return fault(at, "error in kifu file: unknown char %c", c);
}

GridFault unknownentry(KifuLocation at, int c, const GridRules& rules)
{
    return fault(at,
                 "error in kifu file: unknown entry %s in %s %d: an entry is 0, a number, numbers joined by /, "
                 "%s",
                 ShownByte(c).text, rules.name, static_cast<int>(rules.figure),
                 rules.letters == GridLetters::HANDICAP
                     ? "H for a handicap stone, or B or W for a stone standing before move 1 (H/79 when it was "
                       "taken and 79 played there)"
                     : "or B or W for a stone standing from an earlier figure (B/7 when it was taken and 7 played "
                       "there)");
}

GridFault unexpected(KifuLocation at, int c, const GridRules& rules)
{
    return fault(at,
                 "error in kifu file: unexpected %s in an entry of %s %d: entries stand apart, and a stack's "
                 "numbers are joined by /",
                 ShownByte(c).text, rules.name, static_cast<int>(rules.figure));
}

// H/79 on the last point of a first grid without its @figure line: the
// plain format reads the H and leaves "/79" after the grid, so the two
// readings part where neither refuses.
GridFault lasthandicapstack(KifuLocation at, int32_t size)
{
    const std::string point = gopointname(size * size - 1, size);
    return fault(at,
                 "error in kifu file: a handicap stone on figure 1's last point stands alone in its entry, "
                 "unless a @figure line stands above the grid: a move on its point after it was taken is a note "
                 "under figure 1 (\"35 at %s\")",
                 point.empty() ? "Q16" : point.c_str());
}

GridFault missingnumber(KifuLocation at) { return fault(at, "error in kifu file: missing number after /"); }

// Whether a number of an entry is a move number; minimum is 0 for a single
// number, 1 inside a stack.
inline bool ismovenumber(const Number& number, int32_t minimum)
{
    return number.status == NumberStatus::Ok && number.value >= minimum && number.value <= KIFU_MAX_MOVE;
}

// Why a number that is no move number is refused.
__attribute__((noinline)) GridFault numberfault(const Number& number, int32_t minimum)
{
    if (number.status == NumberStatus::Missing)
        return missingnumber(number.at);
    if (number.status == NumberStatus::Ok && number.value < minimum)
        return fault(number.at, "error in kifu file: bad move number %s in stack", NumberText(number).text);
    return fault(number.at, "error in kifu file: move number %s is above %d", NumberText(number).text,
                 KIFU_MAX_MOVE);
}

// Whether a line from the byte c, just read at at, on starts with '@': then
// the file is typed over figures.
bool blockfollows(ByteReader& in, int c, KifuLocation at)
{
    for (;;) {
        if (c == EOF)
            return false;
        if (c == '@' && at.column == 1)
            return true;
        c = in.get();
        at = in.locationof(c);
    }
}

class GridReader {
public:
    GridReader(ByteReader& in, int32_t size, const GridRules& rules, KifuFigure& f, GridReading& reading)
        : m_in(in), m_size(size), m_rules(rules), m_f(f), m_reading(reading), m_plain(rules.plain)
    {
    }

    bool read()
    {
        const int32_t points = m_size * m_size;
        m_f.cells.assign(points, 0);
        m_f.stacks.clear();
        m_f.stones.assign(points, KIFU_NO_STONE);
        m_f.locations.resize(points);
        m_f.lengths.resize(points);
        // Most stacks hold two or three numbers.
        std::vector<int32_t> numbers;
        numbers.reserve(4);
        // The grid's arrays and the highest number stay in registers.
        m_cells = m_f.cells.data();
        m_stones = m_f.stones.data();
        m_locations = m_f.locations.data();
        m_lengths = m_f.lengths.data();
        int32_t highest = 0;
        for (int32_t p = 0; p < points; ++p) {
            const int c = m_in.skipseparators();
            if (readcommonentry(c, p, highest))
                continue;
            numbers.clear();
            if (!readentry(c, p, points, numbers, highest)) {
                m_reading.highest = highest;
                return false;
            }
            if (numbers.size() == 1) {
                m_f.cells[p] = numbers[0];
            } else if (numbers.size() > 1) {
                m_f.cells[p] = ~static_cast<int32_t>(m_f.stacks.size());
                m_f.stacks.push_back(numbers);
            }
        }
        m_reading.highest = highest;
        return true;
    }

private:
    // A figure's reading refuses what the plain one reads on: kept for a
    // file over figures while the plain reading goes on, else final.
    __attribute__((noinline)) bool figurerefuses(const GridFault& asfigure, int c, KifuLocation at)
    {
        if (!m_plain)
            return refuse(GridFault{}, asfigure, c, at);
        if (m_figure && !m_reading.asfigure.found())
            m_reading.asfigure = asfigure;
        m_figure = false;
        return true;
    }

    // Both readings, or the one still going, refuse the grid at the byte c
    // (read at at): the rest of the file says which message stands.
    __attribute__((noinline)) bool refuse(const GridFault& asplain, const GridFault& asfigure, int c, KifuLocation at)
    {
        if (!m_rules.plain)
            return reportgridfault(m_rules, asfigure);
        const bool over = blockfollows(m_in, c, at);
        m_reading.overfigures = over;
        if (over)
            return reportgridfault(m_rules, m_reading.asfigure.found() ? m_reading.asfigure : asfigure);
        return reportgridfault(m_rules, m_reading.asplain.found() ? m_reading.asplain : asplain);
    }

    enum class Letter { REFUSED, DONE, STACK, NUMBER };

    // An entry that starts with a byte c other than a digit, at at: remark
    // lines before it, the end of the grid, a letter, or after remark lines
    // a number (NUMBER, c and at its first digit). A letter's stack goes on
    // (STACK) with c the '/'.
    __attribute__((noinline)) Letter readletter(int32_t p, int32_t points, int& c, KifuLocation& at,
                                                std::vector<int32_t>& numbers, int32_t& highest)
    {
        ByteReader& in = m_in;
        while (c == '#' && at.column == 1 && m_figure) {
            // A remark line, which the plain format doesn't know.
            if (m_plain) {
                m_reading.asplain = unknownchar(at, c);
                m_plain = false;
            }
            do
                c = in.get();
            while (c != EOF && !islineend(c));
            c = in.skipseparators();
            at = in.locationof(c);
        }
        if (isdigitbyte(c))
            return Letter::NUMBER;
        if (c == FULL_WIDTH_LEAD && m_figure) {
            // The plain format knows ASCII digits alone.
            if (m_plain) {
                m_reading.asplain = unknownchar(at, c);
                m_plain = false;
            }
            return readfullwidth(p, c, at, numbers, highest) ? Letter::DONE : Letter::REFUSED;
        }
        if (c == EOF || (c == '@' && at.column == 1)) {
            refuse(unknownchar(at, c), shortgrid(m_rules, at, c != EOF, p, points), c, at);
            return Letter::REFUSED;
        }
        m_locations[p] = at;
        m_lengths[p] = 1;
        if (c == 'H' && m_rules.letters == GridLetters::HANDICAP) {
            m_f.stones[p] = KIFU_HANDICAP_STONE;
            const int next = in.get();
            const KifuLocation nextAt = in.locationof(next);
            if (next == '/' && m_figure) {
                // The plain format reads the next entry from the byte after
                // the H, and no entry starts with '/'; after the last point
                // it reads no entry, and the readings would part.
                if (!m_plain) {
                    c = next;
                    return Letter::STACK;
                }
                if (p + 1 < points) {
                    m_reading.asplain = unknownchar(nextAt, next);
                    m_plain = false;
                    c = next;
                    return Letter::STACK;
                }
                in.unget(next);
                return figurerefuses(lasthandicapstack(nextAt, m_size), next, nextAt) ? Letter::DONE
                                                                                      : Letter::REFUSED;
            }
            if (m_plain)
                in.unget(next);
            if (endsentry(next))
                return Letter::DONE;
            return figurerefuses(unexpected(nextAt, next, m_rules), next, nextAt) ? Letter::DONE : Letter::REFUSED;
        }
        const bool standing =
            m_rules.letters == GridLetters::STANDING || (m_rules.letters == GridLetters::HANDICAP && m_figure);
        if ((c == 'B' || c == 'W') && standing) {
            // Figure 1's stones standing before move 1, which the plain format doesn't know.
            if (m_plain) {
                m_reading.asplain = unknownchar(at, c);
                m_plain = false;
            }
            m_f.stones[p] = static_cast<char>(c);
            c = in.get();
            if (endsentry(c))
                return Letter::DONE;
            if (c == '/')
                return Letter::STACK;
            refuse(GridFault{}, unexpected(in.locationof(c), c, m_rules), c, in.locationof(c));
            return Letter::REFUSED;
        }
        refuse(unknownchar(at, c), unknownentry(at, c, m_rules), c, at);
        return Letter::REFUSED;
    }

    // The first byte of the UTF-8 of U+FF0F to U+FF19, full-width "／" and
    // "０" to "９" (EF BC 8F to EF BC 99).
    static constexpr int FULL_WIDTH_LEAD = 0xEF;

    // One character of an entry in full-width digits at c, which is consumed:
    // 0 to 9 a digit (ASCII ones too), 10 a slash; -1 for anything else, c
    // then its first byte.
    int fullwidthunit(int& c)
    {
        if (isdigitbyte(c))
            return c - '0';
        if (c == '/')
            return 10;
        if (c != FULL_WIDTH_LEAD)
            return -1;
        const int second = m_in.get();
        if (second != 0xBC)
            return -1;
        const int third = m_in.get();
        return third == 0x8F ? 10 : third >= 0x90 && third <= 0x99 ? third - 0x90 : -1;
    }

    // An entry typed in full-width digits and slashes, as editors set for
    // Japanese or Chinese type them ("６２", "１２／５７"), from its first
    // byte c at at; ASCII digits may mix in.
    __attribute__((noinline)) bool readfullwidth(int32_t p, int c, KifuLocation at, std::vector<int32_t>& numbers,
                                                 int32_t& highest)
    {
        ByteReader& in = m_in;
        m_locations[p] = at;
        KifuLocation numberAt = at;
        std::string typed; // the digits of the number being read, in ASCII
        int64_t value = 0;
        for (;;) {
            const KifuLocation unitAt = in.locationof(c);
            const bool ends = endsentry(c);
            const int unit = ends ? 10 : fullwidthunit(c);
            if (unit < 0)
                return refuse(GridFault{}, unexpected(unitAt, c, m_rules), c, unitAt);
            if (unit < 10) {
                if (typed.size() < 24)
                    typed += static_cast<char>('0' + unit);
                value = value < KIFU_MAX_MOVE + 1 ? value * 10 + unit : value;
            } else {
                const bool stack = !ends || !numbers.empty();
                if (typed.empty())
                    return refuse(GridFault{}, missingnumber(numberAt), c, unitAt);
                if (value > KIFU_MAX_MOVE)
                    return refuse(GridFault{},
                                  fault(numberAt, "error in kifu file: move number %s is above %d", typed.c_str(),
                                        KIFU_MAX_MOVE),
                                  c, unitAt);
                if (stack && value < 1)
                    return refuse(GridFault{},
                                  fault(numberAt, "error in kifu file: bad move number %s in stack", typed.c_str()),
                                  c, unitAt);
                numbers.push_back(static_cast<int32_t>(value));
                highest = std::max(highest, static_cast<int32_t>(value));
                if (ends)
                    return true;
                typed.clear();
                value = 0;
                numberAt = in.location();
            }
            c = in.get();
        }
    }

    // Most entries are a number or a lone letter, and the blank or line end
    // after it: read in place from c, the entry's first byte, and stored, as
    // readentry would read and store them. Any other entry, and one that the
    // span at hand doesn't hold whole, is left to readentry.
    __attribute__((always_inline)) bool readcommonentry(int c, int32_t p, int32_t& highest)
    {
        const unsigned char* next = m_in.ahead();
        const unsigned char* const end = m_in.aheadend();
        uint32_t value = static_cast<uint32_t>(c - '0');
        if (value <= 9) {
            // Six digits hold every move number; more are readentry's to refuse.
            static_assert(KIFU_MAX_MOVE < 1000000, "a move number has at most six digits");
            const unsigned char* const digitsEnd = end - next > 5 ? next + 5 : end;
            uint32_t digit;
            while (next < digitsEnd && (digit = static_cast<uint32_t>(*next - '0')) <= 9) {
                value = value * 10 + digit;
                ++next;
            }
            if (next == end || !isseparatorbyte(*next) || value > static_cast<uint32_t>(KIFU_MAX_MOVE))
                return false;
            m_locations[p] = m_in.locationof(c);
            m_lengths[p] = static_cast<int32_t>(next - m_in.ahead()) + 1;
            m_cells[p] = static_cast<int32_t>(value);
            highest = std::max(highest, static_cast<int32_t>(value));
        } else {
            // Figure 1's B and W are the plain reading's to refuse.
            const bool letter = c == 'H' ? m_rules.letters == GridLetters::HANDICAP
                                         : (c == 'B' || c == 'W') &&
                                               (m_rules.letters == GridLetters::STANDING || !m_plain);
            if (!letter || next == end || !isseparatorbyte(*next))
                return false;
            m_locations[p] = m_in.locationof(c);
            m_lengths[p] = 1;
            m_stones[p] = static_cast<char>(c);
            // The plain format reads the next entry from the byte after an H.
            if (c == 'H' && m_plain)
                return true;
        }
        // The byte after the entry is consumed, a line end counted.
        m_in.skipto(next);
        m_in.get();
        return true;
    }

    __attribute__((noinline)) bool readentry(int c, int32_t p, int32_t points, std::vector<int32_t>& numbers,
                                             int32_t& highest)
    {
        ByteReader& in = m_in;
        KifuLocation at = in.locationof(c);
        Letter letter = Letter::NUMBER;
        if (!isdigitbyte(c)) {
            letter = readletter(p, points, c, at, numbers, highest);
            if (letter == Letter::REFUSED)
                return false;
            if (letter == Letter::DONE)
                return true;
        }
        if (letter == Letter::NUMBER) {
            m_locations[p] = at;
            Number first;
            c = readdigits(in, c, first);
            const int32_t minimum = c == '/' ? 1 : 0;
            if (!ismovenumber(first, minimum)) {
                const GridFault problem = numberfault(first, minimum);
                return refuse(problem, problem, c, in.locationof(c));
            }
            highest = std::max(highest, first.value);
            // Most entries are one number, its digits all the entry.
            m_lengths[p] = first.digits.zeros + first.digits.significant;
            if (c != '/' && endsentry(c)) {
                m_cells[p] = first.value;
                return true;
            }
            if (first.value > 0)
                numbers.push_back(first.value);
        }
        if (c == '/') {
            // The stack's first byte: before the '/' just read, its first
            // number's digits or its letter.
            const int64_t begin = in.offset() - 1 - (letter == Letter::NUMBER ? m_lengths[p] : 1);
            while (c == '/') {
                KifuLocation numberAt;
                do {
                    numberAt = in.location();
                    c = in.get();
                } while (isblankbyte(c));
                if (!isdigitbyte(c)) {
                    if (!m_plain)
                        return refuse(GridFault{}, missingnumber(numberAt), c, numberAt);
                    // The plain format reads the number as "%d": white space
                    // (line ends too) skipped, a sign taken.
                    figurerefuses(missingnumber(numberAt), c, numberAt);
                    while (isscanspace(c))
                        c = in.get();
                }
                Number next;
                c = readdigits(in, c, next);
                if (!ismovenumber(next, 1)) {
                    const GridFault problem = numberfault(next, 1);
                    return refuse(problem, m_figure ? problem : GridFault{}, c, in.locationof(c));
                }
                numbers.push_back(next.value);
                highest = std::max(highest, next.value);
            }
            // The byte that ends it is consumed, but for the end of the file.
            m_lengths[p] = static_cast<int32_t>(in.offset() - (c != EOF) - begin);
        }
        if (endsentry(c))
            return true;
        // The plain format drops the one byte after a number, whatever it is.
        const KifuLocation byteAt = in.locationof(c);
        if (m_plain && c == 'H')
            m_reading.droppedhandicaps.push_back(p);
        return figurerefuses(unexpected(byteAt, c, m_rules), c, byteAt);
    }

    ByteReader& m_in;
    const int32_t m_size;
    const GridRules& m_rules;
    KifuFigure& m_f;
    GridReading& m_reading;
    // Which readings go on: the plain format's (of a first grid only) and a figure's.
    bool m_plain;
    bool m_figure = true;
    int32_t* m_cells = nullptr;
    char* m_stones = nullptr;
    KifuLocation* m_locations = nullptr;
    int32_t* m_lengths = nullptr;
};

} // namespace

bool reportgridfault(const GridRules& rules, const GridFault& fault)
{
    kifulogfileerror(fault.at, rules.note, rules.noteAt, "%s", fault.text.c_str());
    return false;
}

GridFault shortgrid(const GridRules& rules, KifuLocation at, bool block, int32_t entries, int32_t points)
{
    return fault(at, "error in kifu file: %s after %d of the %d entries of %s %d",
                 block ? "a block begins" : "the file ends", static_cast<int>(entries), static_cast<int>(points),
                 rules.name, static_cast<int>(rules.figure));
}

bool readgrid(ByteReader& in, int32_t size, const GridRules& rules, KifuFigure& figure, GridReading& reading)
{
    GridReader reader(in, size, rules, figure, reading);
    return reader.read();
}
