#include "range_retype.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "diagram_game.h"
#include "figure_check.h"
#include "game_replay.h"
#include "grid_numbers.h"
#include "kifu_blocks.h"
#include "kifu_checker.h"
#include "retyping.h"

namespace kifucheck {

namespace {

// Numbers of one figure tried, at most: more past its range, and the slip
// is its caption, not its numbers.
constexpr size_t MOST_PAST_RANGE = 3;
// Moves on no point tried for each, at most.
constexpr size_t MOST_MISSING = 4;

// A number as typed on a figure: on a point (a grid's entry, the first
// number of a stack), or the i-th move of a note.
struct TypedNumber {
    int32_t figure = 0;
    int32_t printed = 0;
    int32_t point = -1;
    const KifuNote* note = nullptr;
    size_t index = 0;
    KifuLocation location;
};

// The numbers one keystroke from typed: a digit changed, added or left
// out, or two next to each other swapped.
std::vector<int32_t> onekeyfrom(int32_t typed)
{
    const std::string digits = std::to_string(typed);
    std::vector<std::string> texts;
    for (size_t i = 0; i < digits.size(); ++i) {
        for (char c = '0'; c <= '9'; ++c)
            if (c != digits[i])
                texts.push_back(digits.substr(0, i) + c + digits.substr(i + 1));
        texts.push_back(digits.substr(0, i) + digits.substr(i + 1));
        if (i + 1 < digits.size())
            texts.push_back(digits.substr(0, i) + digits[i + 1] + digits[i] + digits.substr(i + 2));
    }
    for (size_t i = 0; i <= digits.size(); ++i)
        for (char c = '0'; c <= '9'; ++c)
            texts.push_back(digits.substr(0, i) + c + digits.substr(i));
    std::vector<int32_t> numbers;
    for (const std::string& t : texts)
        if (!t.empty() && t[0] != '0' && t.size() <= 6)
            numbers.push_back(std::stoi(t));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    numbers.erase(std::remove(numbers.begin(), numbers.end(), typed), numbers.end());
    return numbers;
}

// Whether the figure's caption gives its range as printed rather than as
// the game's moves: the reading that more of its numbers fall in.
bool captionprinted(const KifuFigure& f)
{
    int32_t asPrinted = 0, asMoves = 0;
    foreachgridnumber(f.cells, f.stacks, [&](int32_t printed, int32_t) {
        asPrinted += printed >= f.captionfirst && printed <= f.captionlast;
        asMoves += printed + f.offset >= f.captionfirst && printed + f.offset <= f.captionlast;
    });
    return asPrinted > asMoves;
}

// Whether printed falls in the figure's caption.
bool incaption(const KifuFigure& f, int32_t printed)
{
    const int32_t n = captionprinted(f) ? printed : printed + f.offset;
    return n >= f.captionfirst && n <= f.captionlast;
}

// The last move that figure k may play: the one before the next figure's
// caption, when that caption has a range and this figure has none.
int32_t lastbycaption(const std::vector<KifuFigure>& figures, size_t k)
{
    if (figures[k].captionfirst > 0 || k + 1 >= figures.size() || figures[k + 1].captionfirst <= 0)
        return INT32_MAX;
    return figures[k + 1].captionfirst - 1;
}

// The numbers of figure k past its range: outside its moves, or, where its
// numbers stretch it past its caption (or the next figure's), outside it.
std::vector<TypedNumber> pastrange(const std::vector<KifuFigure>& figures, size_t k)
{
    const KifuFigure& f = figures[k];
    const int32_t bound = lastbycaption(figures, k);
    const bool stretched = f.captionfirst > 0 && (f.captionfirst != f.firstmove || f.captionlast != f.lastmove) &&
                           (f.captionfirst + f.offset != f.firstmove || f.captionlast + f.offset != f.lastmove);
    auto past = [&](int32_t printed) {
        const int32_t move = printed + f.offset;
        return move < f.firstmove || move > f.lastmove || move > bound || (stretched && !incaption(f, printed));
    };
    std::vector<TypedNumber> numbers;
    const int32_t figure = static_cast<int32_t>(k);
    for (int32_t p = 0; p < static_cast<int32_t>(f.cells.size()); ++p) {
        const int32_t code = f.cells[p];
        const int32_t printed = code > 0 ? code : code < 0 ? f.stacks[~code][0] : 0;
        if (printed > 0 && past(printed))
            numbers.push_back({figure, printed, p, nullptr, 0, f.locations[p]});
    }
    for (const KifuNote& note : f.notes)
        for (size_t i = 0; i < note.moves.size(); ++i)
            if (past(note.moves[i]))
                numbers.push_back({figure, note.moves[i], -1, &note, i, note.movelocations[i]});
    return numbers;
}

// What is left to find in a game: its figures' findings, its moves on no
// point or on several, and the replay's rule breaks, at most limit.
size_t findingsleft(const KifuDiagram& d, size_t limit, int64_t& work)
{
    size_t left = checkfigures(d).size();
    std::vector<int32_t> seen(static_cast<size_t>(std::max(d.movecount, 0)) + 1, 0);
    for (const KifuPlacement& p : d.placements)
        if (p.move >= 1 && p.move <= d.movecount && p.point >= 0)
            ++seen[p.move];
    for (int32_t m = 1; m <= d.movecount; ++m)
        left += seen[m] == 0 ? 1 : seen[m] - 1;
    struct Counter : ReplayListener {
        size_t found = 0, limit = 0;
        bool occupied(const GoBoard&, int32_t, int32_t) { return ++found < limit; }
        bool suicide(const GoBoard&, int32_t, int32_t) { return ++found < limit; }
        bool ko(const GoBoard&, int32_t, int32_t) { return ++found < limit; }
    } counter;
    counter.limit = limit > left ? limit - left : 0;
    if (counter.limit > 0) {
        GameReplay replay(d.game);
        replay.runto(d.game.points, d.movecount, counter);
    }
    work += int64_t{d.size} * d.size * (static_cast<int64_t>(d.figures.size()) + 2) + 2 * int64_t{d.movecount};
    return left + counter.found;
}

// The diagram with one number typed otherwise, merged again.
bool retyped(const KifuDiagram& d, const TypedNumber& typed, int32_t meant, KifuDiagram& out)
{
    out = d;
    KifuFigure& f = out.figures[typed.figure];
    if (typed.note != nullptr) {
        f.notes[typed.note - &d.figures[typed.figure].notes[0]].moves[typed.index] = meant;
    } else {
        int32_t& code = f.cells[typed.point];
        (code > 0 ? code : f.stacks[~code][0]) = meant;
    }
    if (!mergefigures(out))
        return false;
    buildgame(out);
    return true;
}

} // namespace

bool retypepastrange(const KifuDiagram& d, KifuDiagram& mended, KifuFinding& finding)
{
    if (!d.extended || d.figures.empty())
        return false;
    std::vector<TypedNumber> numbers;
    for (size_t k = 0; k < d.figures.size(); ++k) {
        std::vector<TypedNumber> past = pastrange(d.figures, k);
        if (past.size() <= MOST_PAST_RANGE)
            numbers.insert(numbers.end(), past.begin(), past.end());
    }
    if (numbers.empty())
        return false;
    int64_t work = 0;
    const size_t asTyped = findingsleft(d, SIZE_MAX, work);
    size_t fewest = asTyped;
    int32_t ties = 0;
    KifuDiagram trial;
    TypedNumber best;
    int32_t bestMeant = 0;
    for (const TypedNumber& typed : numbers) {
        const KifuFigure& f = d.figures[typed.figure];
        // A keystroke away, then the few moves of the range on no point,
        // which a number typed from another line of the book takes.
        std::vector<int32_t> meants = onekeyfrom(typed.printed);
        const size_t near = meants.size();
        for (int32_t m = std::max(f.firstmove, 1); m <= d.movecount && meants.size() < near + MOST_MISSING; ++m)
            if (d.game.pointof(m) == PASS_POINT &&
                std::find(meants.begin(), meants.begin() + near, m - f.offset) == meants.begin() + near)
                meants.push_back(m - f.offset);
        for (int32_t meant : meants) {
            if (work > SEARCH_BUDGET)
                break;
            // Into the figure's range: its caption's, or its moves' up to the next caption's.
            if (f.captionfirst > 0 ? !incaption(f, meant)
                                   : meant + f.offset < f.firstmove || meant + f.offset > f.lastmove ||
                                         meant + f.offset > lastbycaption(d.figures, typed.figure))
                continue;
            if (!retyped(d, typed, meant, trial))
                continue;
            const size_t left = findingsleft(trial, fewest + 1, work);
            if (left > fewest || left >= asTyped)
                continue;
            if (left == fewest) {
                ++ties;
                continue;
            }
            fewest = left;
            ties = 0;
            best = typed;
            bestMeant = meant;
            mended = trial;
        }
    }
    if (bestMeant == 0 || ties > 0)
        return false;
    const KifuFigure& f = mended.figures[best.figure];
    finding = KifuFinding();
    finding.kind = KifuFindingKind::RETYPED;
    finding.figure = best.figure + 1;
    finding.figurefacts().printed = best.printed;
    finding.move = finding.lastmove = bestMeant + f.offset;
    finding.point = best.point;
    finding.location = best.location;
    finding.figurefacts().meant = bestMeant;
    finding.figurefacts().firstmove = f.firstmove;
    finding.figurefacts().lastmove = f.lastmove;
    return true;
}

} // namespace kifucheck
