#include "layout_check.h"

#include <algorithm>
#include <cstring>

#include "line_end.h"

namespace kifucheck {

namespace {

bool isseparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isdigitbyte(char c) { return c >= '0' && c <= '9'; }

bool isletter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The word "at" between a number and a number or a point, as books write
// their notes: "93 at 1", "45 at Q16".
bool isat(const std::string& bytes, size_t begin, size_t end)
{
    return end - begin == 2 && (bytes[begin] | 0x20) == 'a' && (bytes[begin + 1] | 0x20) == 't';
}

bool isnotetarget(const std::string& bytes, size_t i)
{
    return i < bytes.size() && (isdigitbyte(bytes[i]) || (isletter(bytes[i]) && i + 1 < bytes.size() &&
                                                          isdigitbyte(bytes[i + 1])));
}

// Walks bytes from an offset (at start) run by run: a run is bytes other
// than white space. Counts places as the reader does: CR LF, LF and a lone
// CR each end a line.
class Runs {
public:
    Runs(const std::string& bytes, size_t from, size_t limit, KifuLocation start)
        : m_bytes(bytes), m_limit(std::min(limit, bytes.size())), m_begin(from), m_end(from), m_at(start)
    {
    }

    // Moves to the next run; false at the end.
    bool next()
    {
        m_afterSlash = m_end > m_begin && m_bytes[m_end - 1] == '/';
        size_t i = m_end;
        while (i < m_limit && isseparator(m_bytes[i])) {
            const char c = m_bytes[i];
            if (islineend(c)) {
                if (endsline(i > 0 ? m_bytes[i - 1] : 0, c))
                    ++m_at.line;
                m_at.column = 1;
            } else {
                ++m_at.column;
            }
            ++i;
        }
        if (i >= m_limit)
            return false;
        m_begin = m_end = i;
        while (m_end < m_limit && !isseparator(m_bytes[m_end]))
            ++m_end;
        m_here = m_at;
        m_at.column += static_cast<int64_t>(m_end - m_begin);
        return true;
    }
    size_t begin() const { return m_begin; }
    size_t end() const { return m_end; }
    KifuLocation at() const { return m_here; }
    // A run that goes on with the stack of the run before it ("3/ 7", "3 /7").
    bool continues() const { return m_afterSlash || m_bytes[m_begin] == '/'; }
    // The offset of the next run, or the end.
    size_t peek() const
    {
        size_t j = m_end;
        while (j < m_limit && isseparator(m_bytes[j]))
            ++j;
        return j;
    }

private:
    const std::string& m_bytes;
    const size_t m_limit;
    size_t m_begin, m_end;
    KifuLocation m_at;
    KifuLocation m_here;
    bool m_afterSlash = false;
};

struct Line {
    int64_t line = 0;
    int64_t column = 0;   // of its first entry
    int32_t entries = 0;  // all that stand on it
    int32_t trailing = 0; // of them, those after the last point
    int32_t firstPoint = -1;
    int32_t lastPoint = -1;
};

void count(std::vector<Line>& lines, KifuLocation at, int32_t point)
{
    if (lines.empty() || lines.back().line != at.line)
        lines.push_back({at.line, at.column, 0, 0, point, point});
    Line& line = lines.back();
    ++line.entries;
    if (point < 0)
        ++line.trailing;
    else
        line.lastPoint = point;
    if (line.firstPoint < 0)
        line.firstPoint = point;
}

void byplace(std::vector<KifuFinding>& findings)
{
    std::stable_sort(findings.begin(), findings.end(), [](const KifuFinding& a, const KifuFinding& b) {
        return a.location.line != b.location.line ? a.location.line < b.location.line
                                                  : a.location.column < b.location.column;
    });
}

// The places of the entries of bytes from offset from (at start), as the
// reader would take them; entries stop where notes begin ("93 at 1") and
// where a run that is no entry stands after the last point. strict: a run
// that is no entry ends the entries (text after the diagram); otherwise it
// counts as an entry typed wrong.
struct Entries {
    std::vector<KifuLocation> places;
    std::vector<int32_t> numbers; // the first number of each, 0 for none
    KifuLocation notesAt;         // line 0: no notes
    int32_t notesNumber = 0;
};

Entries scanentries(const std::string& bytes, size_t from, size_t limit, KifuLocation start, bool strict,
                    KifuLocation lastNumberAt, int32_t lastNumber)
{
    Entries entries;
    Runs runs(bytes, from, limit, start);
    while (runs.next()) {
        const char c = bytes[runs.begin()];
        if (runs.continues() && !entries.places.empty())
            continue;
        if (isat(bytes, runs.begin(), runs.end()) && runs.peek() < limit && isnotetarget(bytes, runs.peek()) &&
            lastNumberAt.line > 0 && lastNumberAt.line == runs.at().line) {
            entries.notesAt = lastNumberAt;
            entries.notesNumber = lastNumber;
            // The number before "at" belongs to the notes.
            if (!entries.places.empty() && entries.places.back() == lastNumberAt) {
                entries.places.pop_back();
                entries.numbers.pop_back();
            }
            break;
        }
        const bool entry = isdigitbyte(c) || c == 'H';
        if (!entry && strict)
            break;
        int32_t number = 0;
        for (size_t i = runs.begin(); i < runs.end() && isdigitbyte(bytes[i]) && number < 10000000; ++i)
            number = number * 10 + (bytes[i] - '0');
        entries.places.push_back(runs.at());
        entries.numbers.push_back(number);
        if (isdigitbyte(c)) {
            lastNumberAt = runs.at();
            lastNumber = number;
        }
    }
    return entries;
}

// The findings of lines that hold another number of entries than a row,
// where most hold a row.
void linelengths(int32_t size, const std::vector<KifuLocation>& points, const std::vector<KifuLocation>& trailing,
                 std::vector<KifuFinding>& findings)
{
    std::vector<Line> lines;
    for (size_t p = 0; p < points.size(); ++p)
        count(lines, points[p], static_cast<int32_t>(p));
    for (KifuLocation at : trailing)
        count(lines, at, -1);
    // A typist types one row a line: where most lines are rows, a line of
    // another length is a slip.
    const size_t rows = std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.entries == size; });
    if (2 * rows <= lines.size())
        return;
    for (const Line& line : lines) {
        if (line.entries == size || line.trailing == line.entries)
            continue;
        KifuFinding finding(KifuFindingKind::LINE_LENGTH);
        finding.location = KifuLocation{line.line, line.column};
        finding.layoutfacts().lineentries = line.entries;
        finding.layoutfacts().rowentries = size;
        for (int32_t p = line.firstPoint; p >= 0 && p <= line.lastPoint; ++p)
            finding.layoutfacts().linepoints.push_back(p);
        findings.push_back(finding);
    }
}

void trailingfindings(const std::vector<KifuLocation>& trailing, std::vector<KifuFinding>& findings)
{
    if (trailing.empty())
        return;
    KifuFinding finding(KifuFindingKind::TRAILING);
    finding.location = trailing[0];
    finding.layoutfacts().trailingentries = static_cast<int32_t>(trailing.size());
    findings.push_back(finding);
}

void notesfinding(const Entries& entries, int32_t pointsFromNotes, std::vector<KifuFinding>& findings)
{
    if (entries.notesAt.line == 0)
        return;
    KifuFinding finding(KifuFindingKind::NOTES);
    finding.location = entries.notesAt;
    finding.move = finding.lastmove = entries.notesNumber;
    finding.layoutfacts().notesentries = pointsFromNotes;
    findings.push_back(finding);
}

// A grid's findings: the first points entries its points, the rest after the last point.
void gridfindings(int32_t size, const Entries& entries, std::vector<KifuFinding>& findings)
{
    const size_t points = static_cast<size_t>(size) * size;
    const size_t typed = std::min(entries.places.size(), points);
    const std::vector<KifuLocation> places(entries.places.begin(), entries.places.begin() + typed);
    const std::vector<KifuLocation> trailing(entries.places.begin() + typed, entries.places.end());
    linelengths(size, places, trailing, findings);
    trailingfindings(trailing, findings);
}

// The offset of the next line from offset from on whose first byte is an @,
// which opens a block; the end when there is none.
size_t nextblock(const std::string& bytes, size_t from)
{
    for (size_t i = std::max<size_t>(from, 1); i < bytes.size(); ++i)
        if (bytes[i] == '@' && islineend(bytes[i - 1]))
            return i;
    return bytes.size();
}

// Whether the block at offset at is an @figure, its keyword in any case.
bool isfigureblock(const std::string& bytes, size_t at)
{
    static const char keyword[] = "figure";
    size_t i = at + 1;
    for (const char* k = keyword; *k != '\0'; ++k, ++i)
        if (i >= bytes.size() || (bytes[i] | 0x20) != *k)
            return false;
    return i == bytes.size() || isseparator(bytes[i]);
}

// The bytes with each line from offset from whose first byte is a # (a
// remark) blanked to its line end.
std::string withoutremarks(const std::string& bytes, size_t from)
{
    std::string text = bytes;
    for (size_t i = std::max<size_t>(from, 1); i < text.size(); ++i)
        if (text[i] == '#' && islineend(text[i - 1]))
            for (; i < text.size() && !islineend(text[i]); ++i)
                text[i] = ' ';
    return text;
}

// The place of offset to, from that of offset from.
KifuLocation advance(const std::string& bytes, size_t from, size_t to, KifuLocation at)
{
    for (size_t i = from; i < to; ++i) {
        if (islineend(bytes[i])) {
            if (endsline(i > 0 ? bytes[i - 1] : 0, bytes[i]))
                ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    return at;
}

bool before(KifuLocation a, KifuLocation b) { return a.line != b.line ? a.line < b.line : a.column < b.column; }

// The headers' bytes as the reader takes them: at most 1023 bytes, the line
// end a run of CRs and LFs. Returns the offset after them.
size_t skipheader(const std::string& bytes, size_t i, KifuLocation& at)
{
    for (size_t stored = 0; i < bytes.size() && stored < 1023; ++stored, ++i, ++at.column) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        for (; i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n'); ++i) {
            // The LF of a CR LF ends no line of its own.
            if (bytes[i] == '\r' || i == 0 || bytes[i - 1] != '\r')
                ++at.line;
            at.column = 1;
        }
        return i;
    }
    return i;
}

} // namespace

std::vector<KifuFinding> checklayout(const KifuDiagram& diagram)
{
    std::vector<KifuFinding> findings;
    const int32_t points = diagram.size * diagram.size;
    if (diagram.locations.size() != static_cast<size_t>(points))
        return findings;
    for (int i = 0; i < 3; ++i) {
        const char* header = i == 0 ? diagram.player1 : i == 1 ? diagram.player2 : diagram.comment;
        const int32_t length = std::min(diagram.headerlengths[i], KIFU_HEADER_SIZE - 1);
        const KifuLocation start = diagram.headerlocations[i];
        if (start.line == 0)
            continue;
        if (const void* nul = memchr(header, '\0', static_cast<size_t>(length))) {
            KifuFinding finding(KifuFindingKind::HEADER_NUL);
            finding.location = KifuLocation{start.line, start.column + (static_cast<const char*>(nul) - header)};
            finding.layoutfacts().header = i + 1;
            findings.push_back(finding);
        }
        if (length == KIFU_HEADER_SIZE - 1) {
            KifuFinding finding(KifuFindingKind::LONG_HEADER);
            finding.location = KifuLocation{start.line, start.column + length};
            finding.layoutfacts().header = i + 1;
            findings.push_back(finding);
        }
    }
    // The handicap as the record gives it: a figure 1 without H has its B for it.
    const std::vector<int32_t>& handicap = diagram.game.setup;
    if (handicap.size() == 1 && handicap[0] >= 0 && handicap[0] < points) {
        KifuFinding finding(KifuFindingKind::SINGLE_HANDICAP);
        finding.point = handicap[0];
        finding.location = diagram.locations[finding.point];
        findings.push_back(finding);
    }
    // Over figures the first grid is the first figure's; the diagram holds the whole game.
    const bool figures = kifuform(diagram) == KifuForm::OVER_FIGURES;
    const std::vector<int32_t>& cells = figures ? diagram.figures[0].cells : diagram.cells;
    const std::vector<std::vector<int32_t>>& stacks = figures ? diagram.figures[0].stacks : diagram.stacks;
    const std::vector<KifuLocation>& locations = figures ? diagram.figures[0].locations : diagram.locations;
    for (int32_t p : diagram.droppedhandicaps) {
        if (p < 0 || p >= points || static_cast<size_t>(p) >= cells.size() || locations.size() != cells.size())
            continue;
        KifuFinding finding(KifuFindingKind::DROPPED_HANDICAP);
        const int32_t code = cells[p];
        finding.move = finding.lastmove =
            code >= 0 ? code : static_cast<size_t>(~code) < stacks.size() ? stacks[~code][0] : 0;
        finding.point = p;
        finding.location = locations[p];
        findings.push_back(finding);
    }
    if (figures) {
        for (const KifuFigure& figure : diagram.figures)
            if (figure.locations.size() == static_cast<size_t>(points)) {
                linelengths(diagram.size, figure.locations, figure.trailing, findings);
                trailingfindings(figure.trailing, findings);
            }
        byplace(findings);
        return findings;
    }
    // The last point's number may open notes typed under the grid.
    KifuLocation lastNumberAt;
    int32_t lastNumber = 0;
    if (points > 0 && diagram.cells[points - 1] != 0) {
        lastNumberAt = diagram.locations[points - 1];
        const int32_t code = diagram.cells[points - 1];
        lastNumber = code > 0 ? code : static_cast<size_t>(~code) < diagram.stacks.size() ? diagram.stacks[~code][0] : 0;
    }
    const Entries trailing =
        scanentries(diagram.after, 0, diagram.after.size(), diagram.end, true, lastNumberAt, lastNumber);
    int32_t fromNotes = 0;
    if (trailing.notesAt.line > 0)
        for (int32_t p = points - 1; p >= 0 && !before(diagram.locations[p], trailing.notesAt); --p)
            ++fromNotes;
    std::vector<KifuLocation> places(diagram.locations.begin(), diagram.locations.end() - fromNotes);
    linelengths(diagram.size, places, trailing.places, findings);
    trailingfindings(trailing.places, findings);
    notesfinding(trailing, fromNotes, findings);
    byplace(findings);
    return findings;
}

std::vector<KifuFinding> checklayoutleniently(const std::string& bytes, int32_t& boardSize)
{
    std::vector<KifuFinding> findings;
    boardSize = 0;
    KifuLocation at{1, 1};
    size_t i = 0;
    for (int header = 0; header < 3; ++header)
        i = skipheader(bytes, i, at);
    // The board size, as the reader takes it: white space, then digits.
    const size_t sizeFrom = i;
    while (i < bytes.size() && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r')))
        ++i;
    at = advance(bytes, sizeFrom, i, at);
    int32_t size = 0;
    while (i < bytes.size() && isdigitbyte(bytes[i]) && size <= KIFU_MAX_SIZE) {
        size = size * 10 + (bytes[i] - '0');
        ++i;
        ++at.column;
    }
    if (size < 1 || size > KIFU_MAX_SIZE || (i < bytes.size() && isdigitbyte(bytes[i])))
        return findings;
    boardSize = size;
    const size_t points = static_cast<size_t>(size) * size;
    // A game typed over figures: its first grid ends where its first block
    // begins, and the blocks are no entries.
    size_t end = nextblock(bytes, i);
    if (end == bytes.size()) {
        const Entries entries = scanentries(bytes, i, end, at, false, KifuLocation{}, 0);
        gridfindings(size, entries, findings);
        // Without the notes the grid may be short: then the reader took their
        // numbers for points.
        const size_t missing = points - std::min(entries.places.size(), points);
        notesfinding(entries, static_cast<int32_t>(std::min<size_t>(missing, 1000000)), findings);
        byplace(findings);
        return findings;
    }
    // Remarks between the rows are no entries; blanked, every place stays.
    const std::string text = withoutremarks(bytes, i);
    const Entries first = scanentries(text, i, end, at, false, KifuLocation{}, 0);
    gridfindings(size, first, findings);
    notesfinding(first, static_cast<int32_t>(points - std::min(first.places.size(), points)), findings);
    // Every figure's grid: from the line after its @figure to the next block.
    size_t from = i;
    while (end < text.size()) {
        at = advance(text, from, end, at);
        from = end;
        const bool figure = isfigureblock(text, end);
        size_t grid = end;
        while (grid < text.size() && !islineend(text[grid]))
            ++grid;
        end = nextblock(text, grid);
        if (figure) {
            at = advance(text, from, grid, at);
            from = grid;
            gridfindings(size, scanentries(text, grid, end, at, false, KifuLocation{}, 0), findings);
        }
    }
    byplace(findings);
    return findings;
}

} // namespace kifucheck
