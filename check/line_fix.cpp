#include "line_fix.h"

#include <algorithm>
#include <memory>
#include <string>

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

// One change tried on the line.
struct Trial {
    size_t offset = 0;
    KifuLineChange change;
    int32_t left = -1; // the check's findings after it; -1: the file is refused
};

// How many findings the check has of the bytes with the trial's change made;
// -1 when the reader refuses them.
int32_t findingsafter(const char* bytes, size_t size, const Trial& trial)
{
    const KifuEdit& edit = trial.change.edit;
    std::string changed(bytes, trial.offset);
    changed += edit.text;
    changed.append(bytes + trial.offset + edit.length, size - trial.offset - edit.length);
    const std::unique_ptr<KifuDiagram> diagram = std::make_unique<KifuDiagram>();
    if (!readkifu(changed.data(), changed.size(), *diagram))
        return -1;
    return static_cast<int32_t>(checkkifu(*diagram).size());
}

class LineTrials {
public:
    LineTrials(const char* bytes, size_t size, int64_t line, size_t start, std::vector<EntryBytes> entries)
        : m_bytes(bytes), m_size(size), m_line(line), m_start(start), m_entries(std::move(entries))
    {
    }

    // A 0 added at each place, among 0s once: "0 0" with a 0 added anywhere reads the same.
    Trial adding()
    {
        const size_t n = m_entries.size();
        for (size_t first = 0; first <= n && !clean();) {
            size_t last = first;
            while (last < n && iszero(m_entries[last]))
                ++last;
            Trial trial;
            trial.offset = first < n ? m_entries[first].begin : m_entries[n - 1].end;
            trial.change.edit = KifuEdit{at(trial.offset), 0, first < n ? "0 " : " 0"};
            trial.change.place = trial.change.edit.location;
            trial.change.atlineend = first == n;
            if (last > first) {
                trial.change.runlast = at(m_entries[last - 1].begin);
                trial.change.runlength = static_cast<int32_t>(last - first);
            }
            keepifbetter(trial);
            first = last + 1;
        }
        return m_best;
    }

    // Each entry taken out, one of equal neighbours once.
    Trial removing()
    {
        const size_t n = m_entries.size();
        for (size_t first = 0; n > 1 && first < n && !clean();) {
            size_t last = first;
            while (last + 1 < n && same(m_entries[last + 1], m_entries[first]))
                ++last;
            // With the blanks after it, or before it at the line's end.
            const size_t begin = first + 1 < n ? m_entries[first].begin : m_entries[first - 1].end;
            const size_t end = first + 1 < n ? m_entries[first + 1].begin : m_entries[first].end;
            Trial trial;
            trial.offset = begin;
            trial.change.edit = KifuEdit{at(begin), static_cast<int64_t>(end - begin), ""};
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

private:
    bool clean() const { return m_best.left == 0; }
    KifuLocation at(size_t offset) const { return KifuLocation{m_line, static_cast<int64_t>(offset - m_start) + 1}; }
    bool iszero(const EntryBytes& e) const { return e.end - e.begin == 1 && m_bytes[e.begin] == '0'; }
    bool same(const EntryBytes& a, const EntryBytes& b) const
    {
        return a.end - a.begin == b.end - b.begin && std::equal(m_bytes + a.begin, m_bytes + a.end, m_bytes + b.begin);
    }
    // The first of the cleanest is kept.
    void keepifbetter(Trial& trial)
    {
        trial.left = findingsafter(m_bytes, m_size, trial);
        if (trial.left >= 0 && (m_best.left < 0 || trial.left < m_best.left))
            m_best = trial;
    }

    const char* m_bytes;
    size_t m_size;
    int64_t m_line;
    size_t m_start;
    std::vector<EntryBytes> m_entries;
    Trial m_best;
};

} // namespace

void fixlinelengths(const char* bytes, size_t size, bool refused, std::vector<KifuFinding>& findings)
{
    const int32_t before = static_cast<int32_t>(findings.size());
    SilentLog silent;
    size_t tried = 0;
    for (KifuFinding& finding : findings) {
        if (tried == MAX_LINES_TRIED)
            break;
        if (finding.kind != KifuFindingKind::LINE_LENGTH)
            continue;
        KifuLayoutFacts& line = finding.layoutfacts();
        if (line.lineentries != line.rowentries - 1 && line.lineentries != line.rowentries + 1)
            continue;
        ++tried;
        const size_t start = linestart(bytes, size, finding.location.line);
        const size_t first = start + static_cast<size_t>(finding.location.column - 1);
        if (finding.location.column < 1 || first >= size)
            continue;
        std::vector<EntryBytes> entries = lineentries(bytes, size, first);
        if (entries.size() != static_cast<size_t>(line.lineentries))
            continue;
        LineTrials trials(bytes, size, finding.location.line, start, std::move(entries));
        const Trial best = line.lineentries < line.rowentries ? trials.adding() : trials.removing();
        // Of a file that reads, a change that only mends its own line tells nothing.
        if (best.left < 0 || (!refused && best.left > 0 && best.left >= before - 1))
            continue;
        line.linechange = best.change;
        line.linechange.refused = refused;
        line.linechange.left = best.left;
        line.linechange.before = before;
        if (best.left == 0) {
            // Nothing left to find: every other finding came of this slip.
            KifuFinding mending = std::move(finding);
            mending.layoutfacts().linechange.mended = before - 1;
            findings.assign(1, std::move(mending));
            return;
        }
    }
}
