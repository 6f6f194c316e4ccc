#include "layout_check.h"

#include <algorithm>

namespace kifucheck {

namespace {

bool isseparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isdigitbyte(char c) { return c >= '0' && c <= '9'; }

// The places of the entries in after, which starts at start: a run of
// bytes other than white space that starts with a digit or an H, a stack
// going on over white space after a /. Counting stops at the first run
// that is no entry: text after the diagram is no slip of it.
std::vector<KifuLocation> trailingentries(const std::string& after, KifuLocation start)
{
    std::vector<KifuLocation> entries;
    KifuLocation at = start;
    bool stackGoesOn = false;
    size_t i = 0;
    while (i < after.size()) {
        const char c = after[i];
        if (isseparator(c)) {
            // CR LF, LF and a lone CR each end a line.
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < after.size() && after[i + 1] == '\n')
                    ++i;
                ++at.line;
                at.column = 1;
            } else {
                ++at.column;
            }
            ++i;
            continue;
        }
        size_t end = i;
        while (end < after.size() && !isseparator(after[end]))
            ++end;
        if (!stackGoesOn && after[i] != '/') {
            if (!isdigitbyte(c) && c != 'H')
                break;
            entries.push_back(at);
        }
        stackGoesOn = after[end - 1] == '/';
        at.column += static_cast<int64_t>(end - i);
        i = end;
    }
    return entries;
}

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

// The lines of one grid that hold more or fewer entries than a row, where
// most lines hold a row, and the entries after its last point.
void checkgrid(const std::vector<KifuLocation>& locations, int32_t size, const std::vector<KifuLocation>& trailing,
               std::vector<KifuFinding>& findings)
{
    std::vector<Line> lines;
    for (int32_t p = 0; p < static_cast<int32_t>(locations.size()); ++p)
        count(lines, locations[p], p);
    for (KifuLocation at : trailing)
        count(lines, at, -1);
    // A typist types one row a line: where most lines are rows, a line of
    // another length is a slip.
    const size_t rows = std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.entries == size; });
    if (2 * rows > lines.size())
        for (const Line& line : lines) {
            if (line.entries == size || line.trailing == line.entries)
                continue;
            KifuFinding finding;
            finding.kind = KifuFindingKind::LINE_LENGTH;
            finding.location = KifuLocation{line.line, line.column};
            finding.count = line.entries;
            finding.size = size;
            for (int32_t p = line.firstPoint; p >= 0 && p <= line.lastPoint; ++p)
                finding.points.push_back(p);
            findings.push_back(finding);
        }
    if (!trailing.empty()) {
        KifuFinding finding;
        finding.kind = KifuFindingKind::TRAILING;
        finding.location = trailing[0];
        finding.count = static_cast<int32_t>(trailing.size());
        findings.push_back(finding);
    }
}

} // namespace

std::vector<KifuFinding> checklayout(const KifuDiagram& diagram, const std::string& after)
{
    std::vector<KifuFinding> findings;
    const int32_t points = diagram.size * diagram.size;
    if (diagram.locations.size() != static_cast<size_t>(points))
        return findings;
    // Over figures the first grid is the first figure's; the diagram holds the whole game.
    const bool figures = diagram.extended && !diagram.figures.empty();
    const std::vector<int32_t>& cells = figures ? diagram.figures[0].cells : diagram.cells;
    const std::vector<std::vector<int32_t>>& stacks = figures ? diagram.figures[0].stacks : diagram.stacks;
    const std::vector<KifuLocation>& locations = figures ? diagram.figures[0].locations : diagram.locations;
    for (int32_t p : diagram.droppedhandicaps) {
        if (p < 0 || p >= points || static_cast<size_t>(p) >= cells.size() || locations.size() != cells.size())
            continue;
        KifuFinding finding;
        finding.kind = KifuFindingKind::DROPPED_HANDICAP;
        const int32_t code = cells[p];
        finding.move = finding.lastmove =
            code >= 0 ? code : static_cast<size_t>(~code) < stacks.size() ? stacks[~code][0] : 0;
        finding.point = p;
        finding.location = locations[p];
        findings.push_back(finding);
    }
    if (!figures)
        checkgrid(diagram.locations, diagram.size, trailingentries(after, diagram.end), findings);
    else
        for (const KifuFigure& figure : diagram.figures)
            if (figure.locations.size() == static_cast<size_t>(points))
                checkgrid(figure.locations, diagram.size, figure.trailing, findings);
    std::stable_sort(findings.begin(), findings.end(), [](const KifuFinding& a, const KifuFinding& b) {
        return a.location.line != b.location.line ? a.location.line < b.location.line
                                                  : a.location.column < b.location.column;
    });
    return findings;
}

} // namespace kifucheck
