/*
 * Turns a finding about a kifu diagram into byte edits of the file. changefix and retypefix each
 * build one FixMaker, call retype, remove or add on it, then read edits(). FixMaker copies each
 * entry it touches (keyed by figure and point) from the diagram on first use, changes that entry's
 * number list, and later reprints the entry whole. A move typed in a note is retyped where it
 * stands instead. Any step that cannot find its entry sets a failure flag, after which edits()
 * returns nothing.
 */
#include "kifu_fix.h"

#include <algorithm>
#include <string>

namespace {

// What one entry holds, to be typed again: its letter (H, B, W or none)
// and its numbers as printed.
struct Entry {
    KifuLocation location;
    int32_t length = 0;
    char letter = 0;
    std::vector<int32_t> numbers;
};

class FixMaker {
public:
    explicit FixMaker(const KifuDiagram& d) : m_d(d) {}

    // The number of move at point becomes meant (another move).
    void retype(int32_t move, int32_t point, int32_t meant)
    {
        // A move typed in a note is retyped in the note alone, and its grid entry is left
        // untouched.
        if (note(move, point, meant))
            return;
        Entry* e = entryof(move, point);
        if (e == nullptr)
            return;
        // entryof has found the printed number here, so every equal number in the stack becomes
        // meant as printed in the same figure. For example, with offset 100, move 105 and meant
        // 106, the 5 becomes 6.
        std::replace(e->numbers.begin(), e->numbers.end(), printed(move, point), printedin(meant, move, point));
    }
    void remove(int32_t move, int32_t point)
    {
        Entry* e = entryof(move, point);
        if (e == nullptr)
            return;
        // entryof has already checked that this printed number is present, so find never returns
        // end here.
        e->numbers.erase(std::find(e->numbers.begin(), e->numbers.end(), printed(move, point)));
    }
    // Move typed at point, which may hold other numbers or none.
    void add(int32_t move, int32_t point)
    {
        // Without figures every entry belongs to figure 0. A negative figure leaves e null and
        // makes the add fail.
        const int32_t figure = m_d.extended ? figureplaying(m_d.figures, move) : 0;
        Entry* e = figure < 0 ? nullptr : entryat(figure, point);
        // A handicap stone carries no move number, so adding one there fails the whole fix.
        if (e == nullptr || e->letter == KIFU_HANDICAP_STONE) {
            m_failed = true;
            return;
        }
        const int32_t number = move - offset(figure);
        // upper_bound keeps an ascending stack ascending: adding 5 to {3,7} gives {3,5,7}.
        e->numbers.insert(std::upper_bound(e->numbers.begin(), e->numbers.end(), number), number);
    }

    std::vector<KifuEdit> edits() const
    {
        if (m_failed)
            return {};
        // Notes go in first, but the sort below puts all edits in file order, by line and then by
        // column.
        std::vector<KifuEdit> out = m_notes;
        for (const std::pair<Key, Entry>& kept : m_entries)
            out.push_back(KifuEdit{kept.second.location, kept.second.length, text(kept.second)});
        std::sort(out.begin(), out.end(), [](const KifuEdit& a, const KifuEdit& b) {
            return a.location.line != b.location.line ? a.location.line < b.location.line
                                                      : a.location.column < b.location.column;
        });
        return out;
    }

private:
    using Key = std::pair<int32_t, int32_t>; // figure, point

    static std::string text(const Entry& e)
    {
        // The letter leads and each number follows a slash. B with {3,7} prints B/3/7, no letter
        // with {3,7} prints 3/7, and an entry with neither prints 0.
        std::string t = e.letter == KIFU_BLACK_STONE || e.letter == KIFU_WHITE_STONE || e.letter == KIFU_HANDICAP_STONE
                            ? std::string(1, e.letter)
                            : std::string();
        for (int32_t n : e.numbers)
            t += (t.empty() ? "" : "/") + std::to_string(n);
        return t.empty() ? "0" : t;
    }

    int32_t offset(int32_t figure) const { return m_d.extended ? m_d.figures[figure].offset : 0; }

    // The figure where move was typed at point, or -1.
    int32_t figureof(int32_t move, int32_t point, KifuLocation& at) const
    {
        if (!m_d.extended) {
            // Without figures, a point past the locations gets a default location, which no entry
            // will match.
            at = static_cast<size_t>(point) < m_d.locations.size() ? m_d.locations[point] : KifuLocation{};
            return 0;
        }
        for (const KifuPlacement& p : m_d.placements)
            if (p.move == move && p.point == point) {
                at = p.location;
                return p.figure;
            }
        return -1;
    }
    int32_t printed(int32_t move, int32_t point) const
    {
        KifuLocation at;
        const int32_t figure = figureof(move, point, at);
        // Printed numbers count from the figure's offset: move 105 in a figure of offset 100
        // prints as 5.
        return move - (figure < 0 ? 0 : offset(figure));
    }
    // meant as printed in the figure where move was typed.
    int32_t printedin(int32_t meant, int32_t move, int32_t point) const
    {
        KifuLocation at;
        const int32_t figure = figureof(move, point, at);
        return meant - (figure < 0 ? 0 : offset(figure));
    }

    // A note's number retyped, when move was typed in a note.
    bool note(int32_t move, int32_t point, int32_t meant)
    {
        if (!m_d.extended)
            return false;
        KifuLocation at;
        const int32_t figure = figureof(move, point, at);
        if (figure < 0)
            return false;
        const KifuFigure& f = m_d.figures[figure];
        for (const KifuNote& n : f.notes)
            for (size_t i = 0; i < n.moves.size(); ++i)
                if (n.movelocations[i] == at && i < n.movelengths.size()) {
                    m_notes.push_back(KifuEdit{at, n.movelengths[i], std::to_string(meant - f.offset)});
                    return true;
                }
        return false;
    }

    // The entry where move was typed at point, holding its number.
    Entry* entryof(int32_t move, int32_t point)
    {
        KifuLocation at;
        const int32_t figure = figureof(move, point, at);
        Entry* e = figure < 0 ? nullptr : entryat(figure, point);
        // The entry must start where the move was typed and must hold its printed number.
        // Otherwise the edit would land elsewhere, so the whole fix fails.
        if (e == nullptr || e->location != at ||
            std::find(e->numbers.begin(), e->numbers.end(), move - offset(figure)) == e->numbers.end()) {
            m_failed = true;
            return nullptr;
        }
        return e;
    }

    Entry* entryat(int32_t figure, int32_t point)
    {
        // The returned pointer points into m_entries, so it is valid only until the next new entry
        // is appended.
        const Key key{figure, point};
        for (std::pair<Key, Entry>& kept : m_entries)
            if (kept.first == key)
                return &kept.second;
        const std::vector<int32_t>& cells = m_d.extended ? m_d.figures[figure].cells : m_d.cells;
        const std::vector<std::vector<int32_t>>& stacks = m_d.extended ? m_d.figures[figure].stacks : m_d.stacks;
        const std::vector<KifuLocation>& locations = m_d.extended ? m_d.figures[figure].locations : m_d.locations;
        const std::vector<int32_t>& lengths = m_d.extended ? m_d.figures[figure].lengths : m_d.lengths;
        // A point with no known byte length gets no entry, since there would be no bytes to
        // replace.
        if (point < 0 || static_cast<size_t>(point) >= cells.size() || static_cast<size_t>(point) >= lengths.size() ||
            static_cast<size_t>(point) >= locations.size() || lengths[point] <= 0)
            return nullptr;
        Entry e;
        e.location = locations[point];
        e.length = lengths[point];
        // A positive cell holds one number, and a negative cell indexes a stack by its complement
        // (-1 is stacks[0]). A 0 cell is an empty point.
        const int32_t code = cells[point];
        if (code > 0)
            e.numbers.push_back(code);
        else if (code < 0 && static_cast<size_t>(~code) < stacks.size())
            e.numbers = stacks[~code];
        if (m_d.extended)
            e.letter = m_d.figures[figure].stones[point];
        else if (std::find(m_d.handicaps.begin(), m_d.handicaps.end(), point) != m_d.handicaps.end())
            e.letter = KIFU_HANDICAP_STONE;
        m_entries.emplace_back(key, std::move(e));
        return &m_entries.back().second;
    }

    const KifuDiagram& m_d;
    std::vector<std::pair<Key, Entry>> m_entries;
    std::vector<KifuEdit> m_notes;
    bool m_failed = false;
};

} // namespace

std::vector<KifuEdit> changefix(const KifuDiagram& d, const KifuChange& change)
{
    FixMaker fix(d);
    const int32_t from = d.game.pointof(change.move);
    switch (change.kind) {
    case KifuFindingKind::SWAPPED: {
        // Both points are looked up before either retype, and the two moves then trade numbers in
        // their own entries.
        const int32_t to = d.game.pointof(change.move + 1);
        fix.retype(change.move, from, change.move + 1);
        fix.retype(change.move + 1, to, change.move);
        break;
    }
    case KifuFindingKind::PLACED:
        fix.add(change.move, change.point);
        break;
    case KifuFindingKind::OTHER_POINT:
        // Only the number is taken off, and nothing is added at another point.
        fix.remove(change.move, from);
        break;
    default: // SHIFTED, MISPLACED: the number moved
        fix.remove(change.move, from);
        fix.add(change.move, change.point);
        break;
    }
    return fix.edits();
}

std::vector<KifuEdit> retypefix(const KifuDiagram& d, int32_t move, int32_t point, int32_t meant)
{
    FixMaker fix(d);
    fix.retype(move, point, meant);
    return fix.edits();
}
