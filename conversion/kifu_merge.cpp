// A game typed over figures, merged into one diagram.

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

#include "grid_numbers.h"
#include "kifu_blocks.h"
#include "kifu_log.h"

namespace {

// Calls use(printed, point, location) for every number of a figure's grid,
// in point order and, within a stack, in the order written.
template <typename Use>
void foreachprinted(const KifuFigure& f, Use&& use)
{
    foreachgridnumber(f.cells, f.stacks, [&](int32_t printed, int32_t p) { use(printed, p, f.locations[p]); });
}

struct Candidate {
    KifuNumbering numbering;
    int32_t offset;
};

// The numbering that fits the figure's numbers best, given that its first
// move is first: the most numbers within the moves first to first + n - 1
// (n the distinct numbers printed), then the most within the caption's
// range, then absolute before modulo 100 before restarted.
Candidate choosenumbering(const KifuFigure& f, const std::vector<int32_t>& printed, int32_t first,
                          KifuNumbering previous)
{
    const int32_t modulo = 100 * ((first - 1) / 100);
    const Candidate candidates[3] = {{KifuNumbering::ABSOLUTE_NUMBERS, 0},
                                     {KifuNumbering::MODULO_100, modulo},
                                     {KifuNumbering::RESTARTED, first - 1}};
    const int32_t n = static_cast<int32_t>(printed.size());
    Candidate best = candidates[0];
    std::tuple<int32_t, int32_t> bestScore{-1, -1};
    for (const Candidate& c : candidates) {
        int32_t inRange = 0, inCaption = 0;
        for (int32_t p : printed) {
            const int32_t move = p + c.offset;
            inRange += move >= first && move < first + n;
            inCaption += f.captionfirst > 0 && move >= f.captionfirst && move <= f.captionlast;
        }
        const std::tuple<int32_t, int32_t> score{inRange, inCaption};
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // The same numbers can be read in two ways; the name follows the figures before.
    if (best.offset == 0)
        best.numbering = KifuNumbering::ABSOLUTE_NUMBERS;
    else if (best.offset == modulo)
        best.numbering = previous == KifuNumbering::RESTARTED && best.offset == first - 1 ? KifuNumbering::RESTARTED
                                                                                         : KifuNumbering::MODULO_100;
    return best;
}

// The last move of a figure whose moves, as the game numbers them, are
// moves (sorted, distinct): the highest one up to which at least half of
// the moves from first on are there. A stray high number (177 typed in a
// figure of 51 to 100) stays out of the figure.
int32_t lastmoveof(const std::vector<int32_t>& moves, int32_t first)
{
    int32_t last = first - 1;
    int32_t count = 0;
    for (int32_t move : moves) {
        if (move < first)
            continue;
        ++count;
        if (2 * int64_t{count} >= int64_t{move} - first + 1)
            last = move;
    }
    return last;
}

// Whether the caption's range says where the figure starts: it starts no
// earlier than the figure would, it is about as long as the figure prints
// numbers, and in the numbering that fits it nearly all of them fall in it.
// Then a number missing at the end of the figure before can't shift this
// figure and those after it. Gives that numbering.
// "About as long": a range may be longer than the n numbers typed by a fifth
// of n, since a book leaves out of the grid the moves that it lists under
// the figure ("82 at 74") and a typist may leave the notes out; at least 3,
// since in a short figure one or two such moves are already a fifth. "Nearly
// all": one number in ten may fall outside, a number mistyped (a 177 in a
// figure of 51 to 100) or a move of the figure before typed again; more
// than that and the range is another figure's, or a caption's other numbers.
bool captionfits(const KifuFigure& f, const std::vector<int32_t>& printed, int32_t first, KifuNumbering previous,
                 Candidate& numbering)
{
    const int32_t n = static_cast<int32_t>(printed.size());
    if (f.captionfirst < first || f.captionlast < f.captionfirst || n == 0 ||
        int64_t{f.captionlast} - f.captionfirst + 1 > n + std::max(3, n / 5))
        return false;
    const Candidate fitting = choosenumbering(f, printed, f.captionfirst, previous);
    int32_t outside = 0;
    for (int32_t p : printed) {
        const int32_t move = p + fitting.offset;
        outside += move < f.captionfirst || move > f.captionlast;
    }
    if (outside > n / 10)
        return false;
    numbering = fitting;
    return true;
}

// The greatest number printed in any figure, its notes' included.
int32_t highestprinted(const KifuDiagram& d)
{
    int32_t highest = 0;
    for (const KifuFigure& f : d.figures) {
        foreachprinted(f, [&](int32_t p, int32_t, KifuLocation) { highest = std::max(highest, p); });
        for (const KifuNote& note : f.notes)
            for (int32_t p : note.moves)
                highest = std::max(highest, p);
    }
    return highest;
}

// Whether some figure after figure 1 prints a number, on its grid or in a note.
bool laterfiguresprint(const KifuDiagram& d)
{
    for (size_t k = 1; k < d.figures.size(); ++k) {
        const KifuFigure& f = d.figures[k];
        // A cell other than 0 holds a number or a stack of them.
        if (!f.notes.empty() || std::any_of(f.cells.begin(), f.cells.end(), [](int32_t c) { return c != 0; }))
            return true;
    }
    return false;
}

// By printed number: the figure that last printed it, and its point there.
struct PrintedIndex {
    explicit PrintedIndex(int32_t top) : highest(top), figureof(top + 1, -1), pointof(top + 1, -1) {}
    int32_t highest;
    std::vector<int32_t> figureof, pointof;
};

// The distinct numbers that the figure prints, on its grid and in its
// notes, in the order met, each marked as the figure's and on no point yet.
void collectprinted(const KifuFigure& f, int32_t figure, PrintedIndex& index, std::vector<int32_t>& printed)
{
    printed.clear();
    auto see = [&](int32_t p) {
        if (index.figureof[p] != figure) {
            index.figureof[p] = figure;
            index.pointof[p] = -1;
            printed.push_back(p);
        }
    };
    foreachprinted(f, [&](int32_t p, int32_t, KifuLocation) { see(p); });
    for (const KifuNote& note : f.notes)
        for (int32_t p : note.moves)
            see(p);
}

// Most moves that a caption may have the figure before hold past its own
// numbers, as passes, when this figure's numbers read as well from first.
// A typist leaves a move or two out at a figure's end (its last number
// typed 0, a ko's last takes listed in a note left untyped: "99, 100 at
// 93"); 3, as the caption's own allowance for notes left out. A caption's
// own typo moves its range by 10 or more (41 for 31, a digit too many: 301
// for 31), and 3 stays clear of that: more passes than the numbers need
// would rewrite the game on the caption's word.
constexpr int32_t CAPTION_GAP_MAX = 3;

// Whether trusting the caption would add passes that the numbers don't
// need: it starts the figure more than CAPTION_GAP_MAX moves after first,
// and nearly all its numbers fit the moves from first on in some numbering
// (absolute numbers far past first need the gap themselves).
bool captionaddspasses(const KifuFigure& f, const std::vector<int32_t>& printed, int32_t first,
                       KifuNumbering previous)
{
    if (int64_t{f.captionfirst} - first <= CAPTION_GAP_MAX)
        return false;
    const int32_t n = static_cast<int32_t>(printed.size());
    const Candidate fromfirst = choosenumbering(f, printed, first, previous);
    int32_t inRange = 0;
    for (int32_t p : printed) {
        const int32_t move = p + fromfirst.offset;
        inRange += move >= first && move < first + n;
    }
    return inRange >= n - n / 10;
}

// Works out the game's move of each number the figure's notes list, its
// numbering chosen: as printed, unless the figure prints from 1 or modulo
// 100 and the number read so falls past every move the figure can hold,
// while read as the game's own move it falls in the figure (a typesetter
// prints "198 at 45" under moves 101-200 printed 1-100). Where both fit,
// as printed. Gives the numbers read as the game's.
std::vector<int32_t> readnotes(KifuFigure& f, const std::vector<int32_t>& printed)
{
    if (f.offset == 0) {
        for (KifuNote& note : f.notes)
            note.gamemoves = note.moves;
        return {};
    }
    int32_t highestOnGrid = 0;
    foreachprinted(f, [&](int32_t p, int32_t, KifuLocation) { highestOnGrid = std::max(highestOnGrid, p); });
    // The figure's last move, at the most: its grid's highest, then one move
    // for each number the notes list, or the end of the caption's range.
    int32_t listed = 0;
    for (const KifuNote& note : f.notes)
        listed += static_cast<int32_t>(note.moves.size());
    const int64_t last = std::max<int64_t>(int64_t{highestOnGrid} + f.offset + listed,
                                           f.captionlast >= f.firstmove ? f.captionlast : 0);
    std::vector<int32_t> asGame;
    for (KifuNote& note : f.notes) {
        note.gamemoves.clear();
        for (int32_t p : note.moves) {
            const bool fitsPrinted = int64_t{p} + f.offset <= last;
            const bool fitsGame = f.offset > 0 && p >= f.firstmove && p <= last;
            if (!fitsPrinted && fitsGame) {
                note.gamemoves.push_back(p);
                if (std::find(printed.begin(), printed.end(), p) != printed.end() &&
                    std::find(asGame.begin(), asGame.end(), p) == asGame.end())
                    asGame.push_back(p);
            } else {
                note.gamemoves.push_back(p + f.offset);
            }
        }
    }
    return asGame;
}

// Chooses the numbering and the moves of figures[k], which starts at move
// first unless its caption says otherwise; the figure before then ends
// where the caption has this one start. With alone, the figure is figure 1
// and no figure after it prints a number: the file is one diagram with
// notes or facts under it, and holds every number as the plain reading
// does. The half rule of lastmoveof finds where the next figure starts;
// with none to start, it would only drop moves because a fact was added.
void numberfigure(std::vector<KifuFigure>& figures, size_t k, const std::vector<int32_t>& printed, int32_t first,
                  KifuNumbering previous, bool alone)
{
    KifuFigure& f = figures[k];
    Candidate numbering{KifuNumbering::ABSOLUTE_NUMBERS, 0};
    if (k > 0 && captionfits(f, printed, first, previous, numbering) &&
        !captionaddspasses(f, printed, first, previous)) {
        // The moves between the figure before and this one are the
        // figure before's, their numbers missing there.
        if (f.captionfirst > first)
            figures[k - 1].lastmove = f.captionfirst - 1;
        first = f.captionfirst;
    } else if (k > 0) {
        numbering = choosenumbering(f, printed, first, previous);
    }
    f.numbering = numbering.numbering;
    f.offset = numbering.offset;
    f.firstmove = first;
    const std::vector<int32_t> gamePrinted = readnotes(f, printed);
    std::vector<int32_t> moves;
    moves.reserve(printed.size());
    for (int32_t p : printed)
        if (std::find(gamePrinted.begin(), gamePrinted.end(), p) == gamePrinted.end())
            moves.push_back(p + f.offset);
    moves.insert(moves.end(), gamePrinted.begin(), gamePrinted.end());
    std::sort(moves.begin(), moves.end());
    moves.erase(std::unique(moves.begin(), moves.end()), moves.end());
    f.lastmove = alone ? std::max(first - 1, moves.empty() ? 0 : moves.back()) : lastmoveof(moves, first);
}

// Adds the placements of the figure's moves within its range, its grid's
// in point order, then its notes': a note at a point plays there, one at a
// move where the figure's grid has that move's number; else it passes.
// runs gets, beside each placement, the entry or the note that typed it,
// a number of its own for each.
void placefigure(KifuDiagram& d, int32_t figure, PrintedIndex& index, std::vector<int32_t>& runs)
{
    const KifuFigure& f = d.figures[figure];
    int32_t run = runs.empty() ? 0 : runs.back() + 1;
    auto place = [&](int32_t p, int32_t point, KifuLocation at) {
        const int32_t move = p + f.offset;
        if (move < f.firstmove || move > f.lastmove)
            return;
        if (point >= 0 && index.pointof[p] < 0)
            index.pointof[p] = point;
        d.placements.push_back(KifuPlacement{move, point, figure, at});
        runs.push_back(run);
    };
    int32_t entry = -1;
    foreachprinted(f, [&](int32_t p, int32_t point, KifuLocation at) {
        if (point != entry && entry >= 0)
            ++run;
        entry = point;
        place(p, point, at);
    });
    for (const KifuNote& note : f.notes) {
        ++run;
        int32_t point = -1;
        if (note.kind == KifuNoteKind::AT_POINT)
            point = note.target;
        else if (note.kind == KifuNoteKind::AT_MOVE && note.target <= index.highest &&
                 index.figureof[note.target] == figure)
            point = index.pointof[note.target];
        for (size_t i = 0; i < note.moves.size(); ++i)
            place(note.gamemoves[i] - f.offset, point, note.movelocations[i]);
    }
}

// The moves of one point, its placements order[begin, end) in the order
// typed, merged by number: a stack of the grid and the notes that play on
// its point later ("203/215", then "209, 221, 228 at 203") are one rising
// stack. Each entry's and note's own numbers keep their order, so that a
// stack typed out of order (215/203) still reads as typed.
std::vector<int32_t> pointmoves(const KifuDiagram& d, const std::vector<int32_t>& runs,
                                const std::vector<size_t>& order, size_t begin, size_t end)
{
    auto moveat = [&](size_t j) { return d.placements[order[j]].move; };
    std::vector<int32_t> moves;
    moves.reserve(end - begin);
    // Most points' moves come in number order as typed: nothing to merge.
    bool rising = true;
    for (size_t j = begin + 1; j < end && rising; ++j)
        rising = moveat(j - 1) < moveat(j);
    if (rising) {
        for (size_t j = begin; j < end; ++j)
            moves.push_back(moveat(j));
        return moves;
    }
    // Each run's next placement and its end, as indices of order.
    std::vector<std::pair<size_t, size_t>> pieces;
    for (size_t j = begin; j < end; ++j) {
        if (j == begin || runs[order[j]] != runs[order[j - 1]])
            pieces.emplace_back(j, j);
        pieces.back().second = j + 1;
    }
    while (moves.size() < end - begin) {
        std::pair<size_t, size_t>* next = nullptr;
        for (auto& piece : pieces)
            if (piece.first < piece.second && (next == nullptr || moveat(piece.first) < moveat(next->first)))
                next = &piece;
        moves.push_back(moveat(next->first++));
    }
    return moves;
}

// The whole game on one diagram: every point's moves merged by number
// (pointmoves), the stacks in point order as the plain reader makes them.
void laydiagram(KifuDiagram& d, const std::vector<int32_t>& runs)
{
    // The placements by point, passes (-1) first, each point's in the order
    // typed: a counting sort, as the points are few.
    const size_t points = static_cast<size_t>(d.size) * d.size;
    std::vector<size_t> starts(points + 2, 0);
    for (const KifuPlacement& p : d.placements)
        ++starts[static_cast<size_t>(p.point + 1) + 1];
    for (size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
    std::vector<size_t> order(d.placements.size());
    for (size_t i = 0; i < d.placements.size(); ++i)
        order[starts[static_cast<size_t>(d.placements[i].point + 1)]++] = i;
    d.cells.assign(d.size * d.size, 0);
    d.stacks.clear();
    d.locations = d.figures[0].locations;
    for (size_t i = 0; i < order.size();) {
        const int32_t point = d.placements[order[i]].point;
        size_t end = i;
        while (end < order.size() && d.placements[order[end]].point == point)
            ++end;
        if (point >= 0) {
            d.locations[point] = d.placements[order[i]].location;
            if (end - i == 1) {
                d.cells[point] = d.placements[order[i]].move;
            } else {
                d.cells[point] = ~static_cast<int32_t>(d.stacks.size());
                d.stacks.push_back(pointmoves(d, runs, order, i, end));
            }
        }
        i = end;
    }
}

} // namespace

bool mergefigures(KifuDiagram& d)
{
    PrintedIndex index(highestprinted(d));
    const bool laterprint = laterfiguresprint(d);
    std::vector<int32_t> printed;
    std::vector<int32_t> runs;
    KifuNumbering previous = KifuNumbering::ABSOLUTE_NUMBERS;
    int32_t first = 1;
    d.placements.clear();
    for (size_t k = 0; k < d.figures.size(); ++k) {
        const KifuFigure& f = d.figures[k];
        const int32_t figure = static_cast<int32_t>(k);
        collectprinted(f, figure, index, printed);
        numberfigure(d.figures, k, printed, first, previous, k == 0 && !laterprint);
        if (f.lastmove > KIFU_MAX_MOVE) {
            const KifuLocation at = f.location;
            kifulogfileerror(at, nullptr, KifuLocation{}, "error in kifu file: figure %d goes past move %d",
                             static_cast<int>(k + 1), KIFU_MAX_MOVE);
            return false;
        }
        placefigure(d, figure, index, runs);
        // The next figure starts after this one's moves, or where this one
        // would have started when it has none.
        first = f.firstmove;
        if (f.lastmove >= f.firstmove) {
            first = f.lastmove + 1;
            previous = f.numbering;
        }
    }
    laydiagram(d, runs);
    d.movecount = first - 1;
    std::stable_sort(d.placements.begin(), d.placements.end(),
                     [](const KifuPlacement& a, const KifuPlacement& b) { return a.move < b.move; });
    return true;
}
