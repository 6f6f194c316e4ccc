#include "line_fix.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "kifu_check.h"
#include "kifu_log.h"
#include "kifu_reader.h"
#include "line_end.h"

namespace {

bool isseparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The bytes of one entry: [begin, end).
struct EntryBytes {
    size_t begin = 0;
    size_t end = 0;
};

// The offset of the first byte of line, as the reader counts lines; size
// when the bytes hold fewer lines.
size_t linestart(const char* bytes, size_t size, int64_t line)
{
    size_t i = 0;
    for (int64_t at = 1; at < line && i < size; ++i)
        if (islineend(bytes[i]) && (bytes[i] == '\n' || i + 1 == size || bytes[i + 1] != '\n'))
            ++at;
    return i;
}

// The entries from offset from to the line's end: runs of bytes other than
// white space, a stack typed across a blank ("3/ 7", "3 /7") one entry.
std::vector<EntryBytes> lineentries(const char* bytes, size_t size, size_t from)
{
    std::vector<EntryBytes> entries;
    size_t i = from;
    while (i < size && !islineend(bytes[i])) {
        if (isseparator(bytes[i])) {
            ++i;
            continue;
        }
        const size_t begin = i;
        while (i < size && !isseparator(bytes[i]))
            ++i;
        if (!entries.empty() && (bytes[begin] == '/' || bytes[entries.back().end - 1] == '/'))
            entries.back().end = i;
        else
            entries.push_back({begin, i});
    }
    return entries;
}

// No one reads the messages of the trial readings.
class SilentLog {
public:
    SilentLog() : m_previous(setkifulogsink(nullptr)) {}
    ~SilentLog() { setkifulogsink(m_previous); }
    SilentLog(const SilentLog&) = delete;
    SilentLog& operator=(const SilentLog&) = delete;

private:
    KifuLogSink* m_previous;
};

// One change of the file's bytes: length bytes from offset replaced by text.
struct ByteEdit {
    size_t offset = 0;
    size_t length = 0;
    std::string text;
};

// The bytes with edits made, the edits in the order of the file, none overlapping.
std::string edited(const char* bytes, size_t size, std::vector<ByteEdit> edits)
{
    std::sort(edits.begin(), edits.end(), [](const ByteEdit& a, const ByteEdit& b) { return a.offset < b.offset; });
    std::string out;
    out.reserve(size + 16 * edits.size());
    size_t at = 0;
    for (const ByteEdit& e : edits) {
        out.append(bytes + at, e.offset - at);
        out += e.text;
        at = e.offset + e.length;
    }
    out.append(bytes + at, size - at);
    return out;
}

// How a game's moves stand, as real games play them: few on the edge,
// most near stones played before them, each near the move before it. A
// stretch of a row shifted by a point, or a stone typed a point off, plays
// its moves away from the stones they answer.
struct Likeness {
    int32_t onedge = 0;  // moves on the first line
    int64_t near = 0;    // earlier stones within two points of each move, in all
    int64_t spread = 0;  // the distances from each move to the one before it, in all
};

bool likelier(const Likeness& a, const Likeness& b)
{
    return std::make_tuple(a.onedge, -a.near, a.spread) < std::make_tuple(b.onedge, -b.near, b.spread);
}

Likeness likeness(const KifuDiagram& d)
{
    Likeness like;
    const int32_t size = d.size;
    if (size < 1)
        return like;
    // By point, the first move played there.
    std::vector<int32_t> first(static_cast<size_t>(size) * size, 0);
    const std::vector<int32_t>& points = d.game.points;
    for (size_t m = points.size(); m-- > 0;)
        if (points[m] != PASS_POINT)
            first[points[m]] = static_cast<int32_t>(m) + 1;
    int32_t previous = PASS_POINT;
    for (size_t m = 0; m < points.size(); ++m) {
        const int32_t point = points[m];
        if (point == PASS_POINT)
            continue;
        const int32_t row = point / size, column = point % size;
        like.onedge += row == 0 || column == 0 || row == size - 1 || column == size - 1;
        for (int32_t r = std::max(row - 2, 0); r <= std::min(row + 2, size - 1); ++r)
            for (int32_t c = std::max(column - 2, 0); c <= std::min(column + 2, size - 1); ++c) {
                const int32_t at = first[r * size + c];
                like.near += std::abs(r - row) + std::abs(c - column) <= 2 && at > 0 && at <= static_cast<int32_t>(m);
            }
        if (previous != PASS_POINT)
            like.spread += std::abs(row - previous / size) + std::abs(column - previous % size);
        previous = point;
    }
    return like;
}

// One change tried on the line: the findings after it (-1: the file is
// refused), then how many of the line's entries end in the column of the
// entry above or below them, then how like a real game the game then is.
struct Trial {
    ByteEdit bytes;
    KifuLineChange change;
    int32_t left = -1;
    int32_t aligned = 0;
    Likeness like;
    bool liked = false; // like worked out
};

bool better(const Trial& a, const Trial& b)
{
    if (b.left < 0)
        return a.left >= 0;
    if (a.left < 0 || a.left != b.left)
        return a.left >= 0 && a.left < b.left;
    return a.aligned != b.aligned ? a.aligned > b.aligned : likelier(a.like, b.like);
}

// The entries that a figure's grid may hold besides 0 where the line
// ran short: its moves that stand nowhere, as it prints them, and the
// letters of the stones it types.
std::vector<std::string> lackedentries(const KifuDiagram& d, int64_t line)
{
    constexpr size_t MOST_LACKED = 4;
    constexpr int32_t MOST_LACKED_PAST = 4; // moves past the game's last
    std::vector<std::string> texts;
    if (kifuform(d) != KifuForm::OVER_FIGURES) {
        // The game's last move may be the one left out.
        for (int32_t m = 1; m <= d.movecount + 1 && texts.size() < MOST_LACKED; ++m)
            if (d.game.pointof(m) == PASS_POINT)
                texts.push_back(std::to_string(m));
        if (!d.handicaps.empty())
            texts.push_back("H");
        return texts;
    }
    size_t k = 0;
    while (k < d.figures.size() && std::none_of(d.figures[k].locations.begin(), d.figures[k].locations.end(),
                                                [&](const KifuLocation& at) { return at.line == line; }))
        ++k;
    if (k == d.figures.size())
        return texts;
    const KifuFigure& f = d.figures[k];
    std::vector<char> placed(static_cast<size_t>(std::max(d.movecount, 0)) + 2, 0);
    for (const KifuPlacement& p : d.placements)
        if (p.move >= 1 && p.move <= d.movecount)
            placed[p.move] = 1;
    // The figure's moves, the one after its last, and those its caption names.
    const int32_t caption = f.captionlast > 0 ? f.captionlast + (f.captionlast < f.firstmove ? f.offset : 0) : 0;
    const int32_t last = std::min(std::max(f.lastmove + 1, caption), d.movecount + MOST_LACKED_PAST);
    for (int32_t m = std::max(f.firstmove, 1); m <= last && texts.size() < MOST_LACKED; ++m)
        if ((m > d.movecount || !placed[m]) && m - f.offset > 0)
            texts.push_back(std::to_string(m - f.offset));
    if (std::any_of(f.stones.begin(), f.stones.end(), [](char c) { return c == KIFU_BLACK_STONE || c == KIFU_WHITE_STONE; })) {
        texts.push_back(std::string(1, KIFU_BLACK_STONE));
        texts.push_back(std::string(1, KIFU_WHITE_STONE));
    } else if (k == 0 && !d.handicaps.empty()) {
        texts.push_back(std::string(1, KIFU_HANDICAP_STONE));
    }
    return texts;
}

// The columns where the entries of a line's text end, counted from its start.
std::vector<size_t> entryends(const std::string& text)
{
    std::vector<size_t> ends;
    for (const EntryBytes& e : lineentries(text.data(), text.size(), 0))
        ends.push_back(e.end);
    return ends;
}

// One line of one entry too few or too many, and the changes tried on it.
class LineTrials {
public:
    // others: the changes of the file's other lines, made in every trial.
    LineTrials(const char* bytes, size_t size, int64_t line, size_t start, std::vector<EntryBytes> entries,
               int32_t rowentries, const std::vector<ByteEdit>& others)
        : m_bytes(bytes), m_size(size), m_line(line), m_start(start), m_entries(std::move(entries)), m_others(others)
    {
        m_end = m_entries.back().end;
        while (m_end < size && !islineend(bytes[m_end]))
            ++m_end;
        // The rows typed above and below it, to line its entries up with.
        for (int64_t near : {line - 1, line + 1}) {
            if (near < 1)
                continue;
            const size_t from = linestart(bytes, size, near);
            size_t to = from;
            while (to < size && !islineend(bytes[to]))
                ++to;
            std::vector<size_t> ends = entryends(std::string(bytes + from, to - from));
            if (ends.size() == static_cast<size_t>(rowentries))
                m_rows.push_back(std::move(ends));
        }
        // Only rows typed in columns tell where an entry was: the rows around
        // it end their entries alike, or the one row at even steps.
        const bool columns =
            m_rows.size() == 2 ? m_rows[0] == m_rows[1]
            : m_rows.size() == 1 ? std::adjacent_find(m_rows[0].begin(), m_rows[0].end(),
                                                      [&](const size_t& a, const size_t& b) {
                                                          const size_t step = m_rows[0].size() > 1 ? m_rows[0][1] - m_rows[0][0] : 0;
                                                          return b - a != step;
                                                      }) == m_rows[0].end()
                                 : false;
        if (!columns)
            m_rows.clear();
    }

    // A 0 added at each place, among 0s once: "0 0" with a 0 added anywhere
    // reads the same; then, where the cleanest leave findings, the entries
    // that the figure lacks added where those stood.
    Trial adding()
    {
        restart();
        const size_t n = m_entries.size();
        // Each place tried: the first and last entry before which the 0 goes, and what it left.
        std::vector<std::pair<std::pair<size_t, size_t>, int32_t>> zeros;
        for (size_t first = 0; first <= n;) {
            size_t last = first;
            while (last < n && iszero(m_entries[last]))
                ++last;
            // The same 0s read the same wherever the 0 goes among them: it goes
            // where the line then lines up best with the rows around it.
            Trial trial = insertion(first, "0");
            for (size_t i = first + 1; i <= last; ++i) {
                Trial there = insertion(i, "0");
                if (aligned(there.bytes) > aligned(trial.bytes))
                    trial.bytes = there.bytes;
            }
            trial.change.edit = KifuEdit{at(trial.bytes.offset), 0, trial.bytes.text};
            if (last > first) {
                trial.change.runlast = at(m_entries[last - 1].begin);
                trial.change.runlength = static_cast<int32_t>(last - first);
            }
            keepifbetter(trial);
            zeros.push_back({{first, last}, trial.left});
            first = last + 1;
        }
        if (clean() || m_best.left < 0 || !m_bestDiagram)
            return m_best;
        // Every place that a 0 left as clean as any, each place of a run of 0s.
        std::vector<size_t> places;
        for (const auto& z : zeros)
            if (z.second == m_best.left)
                for (size_t i = z.first.first; i <= z.first.second; ++i)
                    places.push_back(i);
        const std::vector<std::string> lacked = lackedentries(*m_bestDiagram, m_line);
        for (size_t i = 0; i < places.size() && i < MOST_PLACES; ++i)
            for (size_t v = 0; v < lacked.size(); ++v) {
                Trial trial = insertion(places[i], lacked[v]);
                keepifbetter(trial);
            }
        return m_best;
    }

    // Each entry taken out, one of equal neighbours once.
    Trial removing()
    {
        restart();
        const size_t n = m_entries.size();
        for (size_t first = 0; n > 1 && first < n;) {
            size_t last = first;
            while (last + 1 < n && same(m_entries[last + 1], m_entries[first]))
                ++last;
            // With the blanks after it, or before it at the line's end; of
            // equal entries, the one without which the line lines up best.
            Trial trial;
            for (size_t j = first; j <= last; ++j) {
                const size_t begin = j + 1 < n ? m_entries[j].begin : m_entries[j - 1].end;
                const size_t end = j + 1 < n ? m_entries[j + 1].begin : m_entries[j].end;
                const ByteEdit there{begin, end - begin, ""};
                if (j == first || aligned(there) > aligned(trial.bytes))
                    trial.bytes = there;
            }
            trial.change.edit = KifuEdit{at(trial.bytes.offset), static_cast<int64_t>(trial.bytes.length), ""};
            trial.change.place = at(m_entries[first].begin);
            if (last > first) {
                trial.change.runlast = at(m_entries[last].begin);
                trial.change.runlength = static_cast<int32_t>(last - first + 1);
            }
            keepifbetter(trial);
            first = last + 1;
        }
        return m_best;
    }

    // The change that lets a file read while this line is not yet tried:
    // a 0 added at its end, or its last entry taken out.
    ByteEdit standin(bool adding) const
    {
        if (adding)
            return ByteEdit{m_entries.back().end, 0, " 0"};
        const size_t n = m_entries.size();
        return n > 1 ? ByteEdit{m_entries[n - 2].end, m_entries[n - 1].end - m_entries[n - 2].end, ""} : ByteEdit{};
    }

    // How many findings the check has of the bytes with the trial's change
    // and the other lines' made, counted fully or, where only which change is
    // cleanest matters, before the search for slips (none exactly when the
    // check has none); -1 when the reader refuses them.
    int32_t findingsafter(const Trial& trial, bool fully, std::unique_ptr<KifuDiagram>* kept = nullptr) const
    {
        std::vector<ByteEdit> edits = m_others;
        edits.push_back(trial.bytes);
        const std::string changed = edited(m_bytes, m_size, std::move(edits));
        std::unique_ptr<KifuDiagram> diagram = std::make_unique<KifuDiagram>();
        if (!readkifu(changed.data(), changed.size(), *diagram))
            return -1;
        const int32_t left = static_cast<int32_t>(fully ? checkkifu(*diagram).size() : countfindings(*diagram));
        if (kept != nullptr)
            *kept = std::move(diagram);
        return left;
    }

private:
    // Most places tried for an entry other than 0.
    static constexpr size_t MOST_PLACES = 24;

    bool clean() const { return m_best.left == 0; }
    void restart()
    {
        m_best = Trial();
        m_bestDiagram.reset();
    }
    KifuLocation at(size_t offset) const { return KifuLocation{m_line, static_cast<int64_t>(offset - m_start) + 1}; }
    bool iszero(const EntryBytes& e) const { return e.end - e.begin == 1 && m_bytes[e.begin] == '0'; }
    bool same(const EntryBytes& a, const EntryBytes& b) const
    {
        return a.end - a.begin == b.end - b.begin && std::equal(m_bytes + a.begin, m_bytes + a.end, m_bytes + b.begin);
    }
    // entry added before the i-th entry, or after the last.
    Trial insertion(size_t i, const std::string& entry) const
    {
        const size_t n = m_entries.size();
        Trial trial;
        const size_t offset = i < n ? m_entries[i].begin : m_entries[n - 1].end;
        const std::string text = i < n ? entry + " " : " " + entry;
        trial.bytes = ByteEdit{offset, 0, text};
        trial.change.edit = KifuEdit{at(offset), 0, text};
        trial.change.place = trial.change.edit.location;
        trial.change.atlineend = i == n;
        return trial;
    }
    // How many of the line's entries, so changed, end where those of a row above or below do.
    int32_t aligned(const ByteEdit& edit) const
    {
        if (m_rows.empty())
            return 0;
        std::string text(m_bytes + m_start, m_end - m_start);
        text.replace(edit.offset - m_start, edit.length, edit.text);
        const std::vector<size_t> ends = entryends(text);
        int32_t most = 0;
        for (const std::vector<size_t>& row : m_rows) {
            int32_t n = 0;
            for (size_t i = 0; i < ends.size() && i < row.size(); ++i)
                n += ends[i] == row[i];
            most = std::max(most, n);
        }
        return most;
    }
    // The cleanest is kept; of those as clean, the one lined up best with
    // the rows around it, then the one whose moves stand nearest each other.
    void keepifbetter(Trial& trial)
    {
        std::unique_ptr<KifuDiagram> diagram;
        trial.left = findingsafter(trial, false, &diagram);
        if (trial.left < 0)
            return;
        // An entry added with one blank lines up nowhere, where one taken out
        // with its blanks may give the line back as typed.
        trial.aligned = trial.bytes.length > 0 ? aligned(trial.bytes) : 0;
        // Of entries taken out, the first as clean: a stretch of the line
        // shifted back by a point looks as like a real game as often as not.
        // Worked out only where it decides.
        if (trial.bytes.length == 0 && trial.left == m_best.left && trial.aligned == m_best.aligned && m_bestDiagram) {
            if (!m_best.liked)
                m_best.like = likeness(*m_bestDiagram);
            m_best.liked = true;
            trial.like = likeness(*diagram);
            trial.liked = true;
        }
        if (better(trial, m_best)) {
            m_best = trial;
            m_bestDiagram = std::move(diagram);
        }
    }

    const char* m_bytes;
    size_t m_size;
    int64_t m_line;
    size_t m_start;
    size_t m_end;
    std::vector<EntryBytes> m_entries;
    const std::vector<ByteEdit>& m_others;
    std::vector<std::vector<size_t>> m_rows;
    Trial m_best;
    std::unique_ptr<KifuDiagram> m_bestDiagram;
};

} // namespace

void fixlinelengths(const char* bytes, size_t size, bool refused, std::vector<KifuFinding>& findings)
{
    const int32_t before = static_cast<int32_t>(findings.size());
    SilentLog silent;
    // The lines to try, with the change that lets the file read meanwhile.
    struct Slip {
        KifuFinding* finding;
        std::unique_ptr<LineTrials> trials;
        bool adding;
        ByteEdit edit;
        bool kept = false;
    };
    std::vector<Slip> slips;
    std::vector<ByteEdit> others;
    for (KifuFinding& finding : findings) {
        if (slips.size() == MAX_LINES_TRIED)
            break;
        if (finding.kind != KifuFindingKind::LINE_LENGTH)
            continue;
        KifuLayoutFacts& line = finding.layoutfacts();
        if (line.lineentries != line.rowentries - 1 && line.lineentries != line.rowentries + 1)
            continue;
        const size_t start = linestart(bytes, size, finding.location.line);
        const size_t first = start + static_cast<size_t>(finding.location.column - 1);
        if (finding.location.column < 1 || first >= size)
            continue;
        std::vector<EntryBytes> entries = lineentries(bytes, size, first);
        if (entries.size() != static_cast<size_t>(line.lineentries))
            continue;
        Slip slip{&finding, std::make_unique<LineTrials>(bytes, size, finding.location.line, start, std::move(entries),
                                                         line.rowentries, others),
                  line.lineentries < line.rowentries, ByteEdit{}};
        slips.push_back(std::move(slip));
    }
    // A refused file reads only once every line is mended: the lines not
    // yet tried stand mended by their stand-ins.
    for (Slip& slip : slips) {
        slip.edit = refused ? slip.trials->standin(slip.adding) : ByteEdit{};
        others.push_back(slip.edit);
    }
    int32_t stepbefore = before;
    Trial last;
    for (size_t i = 0; i < slips.size(); ++i) {
        Slip& slip = slips[i];
        others[i] = ByteEdit{};
        Trial best = slip.adding ? slip.trials->adding() : slip.trials->removing();
        // The trials counted before the search; the one kept, as the check tells it.
        if (best.left > 0)
            best.left = slip.trials->findingsafter(best, true);
        // Of a file that reads, a change that only mends its own line tells nothing.
        if (best.left < 0 || (!refused && best.left > 0 && best.left >= stepbefore - 1)) {
            others[i] = slip.edit;
            continue;
        }
        others[i] = best.bytes;
        slip.kept = true;
        KifuLayoutFacts& line = slip.finding->layoutfacts();
        line.linechange = best.change;
        line.linechange.refused = refused;
        line.linechange.before = before;
        stepbefore = best.left;
        last = best;
    }
    const size_t kept = static_cast<size_t>(std::count_if(slips.begin(), slips.end(), [](const Slip& s) { return s.kept; }));
    if (kept == 0)
        return;
    // Each line was tried with the lines after it as typed: tried again with
    // all the others mended, it may find its own change better.
    for (size_t i = 0; kept > 1 && last.left > 0 && i < slips.size(); ++i) {
        if (!slips[i].kept)
            continue;
        const ByteEdit was = others[i];
        others[i] = ByteEdit{};
        Trial best = slips[i].adding ? slips[i].trials->adding() : slips[i].trials->removing();
        if (best.left > 0)
            best.left = slips[i].trials->findingsafter(best, true);
        if (best.left < 0 || best.left >= last.left) {
            others[i] = was;
            continue;
        }
        others[i] = best.bytes;
        KifuLineChange& change = slips[i].finding->layoutfacts().linechange;
        change = best.change;
        change.refused = refused;
        change.before = before;
        last = best;
    }
    // Each change is told with what all of them leave.
    for (Slip& slip : slips)
        if (slip.kept) {
            slip.finding->layoutfacts().linechange.left = last.left;
            slip.finding->layoutfacts().linechange.together = static_cast<int32_t>(kept);
        }
    if (last.left != 0)
        return;
    // Nothing left to find: every other finding came of these slips.
    std::vector<KifuFinding> mending;
    for (Slip& slip : slips)
        if (slip.kept)
            mending.push_back(std::move(*slip.finding));
    mending[0].layoutfacts().linechange.mended = before - static_cast<int32_t>(kept);
    findings = std::move(mending);
}
