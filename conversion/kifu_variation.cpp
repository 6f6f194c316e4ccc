// Reference diagrams: where each branches from the game, and its moves.

#include "kifu_variation.h"

#include <algorithm>

#include "grid_numbers.h"
#include "kifu_log.h"

namespace {

// The first move of the figure's moves to come: the one after its last,
// or its first when it plays none.
int32_t movesafter(const KifuFigure& f) { return f.lastmove >= f.firstmove ? f.lastmove + 1 : f.firstmove; }

// The offset that prints the variation's lowest number as its first move:
// the game's numbers, modulo 100, or from 1. None fitting (a number missing
// at the start), the game's numbers where the lowest is past the first
// move, else from 1: the check then reports the numbers missing.
int32_t offsetfrom(int32_t first, int32_t lowest)
{
    const int32_t candidates[3] = {0, 100 * ((first - 1) / 100), first - 1};
    for (int32_t offset : candidates)
        if (lowest + offset == first)
            return offset;
    return lowest > first ? 0 : first - 1;
}

KifuNumbering numberingof(int32_t offset, int32_t first)
{
    return offset == 0 ? KifuNumbering::ABSOLUTE_NUMBERS
           : offset == first - 1 ? KifuNumbering::RESTARTED
                                 : KifuNumbering::MODULO_100;
}

// The point of the printed number on the variation's grid, -1 for none.
int32_t pointofprinted(const KifuFigure& f, int32_t printed)
{
    int32_t found = -1;
    foreachgridnumber(f.cells, f.stacks, [&](int32_t p, int32_t point) {
        if (p == printed && found < 0)
            found = point;
    });
    return found;
}

bool placevariation(const KifuDiagram& d, int32_t number, KifuVariation& v)
{
    KifuFigure& f = v.figure;
    int32_t lowest = INT32_MAX, highest = 0;
    const auto see = [&](int32_t p) {
        lowest = std::min(lowest, p);
        highest = std::max(highest, p);
    };
    foreachgridnumber(f.cells, f.stacks, [&](int32_t p, int32_t) { see(p); });
    for (const KifuNote& note : f.notes)
        for (int32_t p : note.moves)
            see(p);
    const KifuFigure& under = d.figures[static_cast<size_t>(v.after)];
    int32_t first = 0, offset = 0;
    if (v.captionbranch > 0) {
        first = v.captionbranch;
        offset = lowest == INT32_MAX ? first - 1 : offsetfrom(first, lowest);
    } else if (lowest == INT32_MAX || lowest == 1) {
        first = movesafter(under);
        offset = first - 1;
    } else {
        offset = under.offset;
        first = lowest + offset;
    }
    // One without numbers (the stones alone) plays no move: it may stand after the game's last.
    const bool plays = lowest != INT32_MAX;
    if (first < 1 || first > d.movecount + (plays ? 0 : 1)) {
        kifulogfileerror(v.captionbranch > 0 ? v.branchlocation : f.location, nullptr, KifuLocation{},
                         "error in kifu file: variation %d plays move %d first, but the game has %d moves: a "
                         "variation plays instead of one of the game's moves (say where in its caption: \"after "
                         "100\")",
                         static_cast<int>(number), static_cast<int>(first), static_cast<int>(d.movecount));
        return false;
    }
    if (int64_t{highest} + offset > KIFU_MAX_MOVE) {
        kifulogfileerror(f.location, nullptr, KifuLocation{}, "error in kifu file: variation %d goes past move %d",
                         static_cast<int>(number), KIFU_MAX_MOVE);
        return false;
    }
    f.offset = offset;
    f.numbering = numberingof(offset, first);
    f.firstmove = first;
    f.lastmove = std::max(first - 1, highest == 0 ? 0 : highest + offset);
    v.points.assign(static_cast<size_t>(f.lastmove - first + 1), PASS_POINT);
    // A number on two points stands on the later, as in a plain file; the
    // check says so.
    foreachgridnumber(f.cells, f.stacks, [&](int32_t p, int32_t point) {
        if (p + offset >= first)
            v.points[static_cast<size_t>(p + offset - first)] = point;
    });
    for (KifuNote& note : f.notes) {
        const int32_t point = note.kind == KifuNoteKind::AT_POINT ? note.target
                              : note.kind == KifuNoteKind::AT_MOVE ? pointofprinted(f, note.target)
                                                                   : -1;
        note.gamemoves.clear();
        for (int32_t p : note.moves) {
            note.gamemoves.push_back(p + offset);
            if (p + offset >= first && point >= 0)
                v.points[static_cast<size_t>(p + offset - first)] = point;
        }
    }
    return true;
}

} // namespace

bool placevariations(KifuDiagram& diagram)
{
    for (size_t k = 0; k < diagram.variations.size(); ++k)
        if (!placevariation(diagram, static_cast<int32_t>(k + 1), diagram.variations[k]))
            return false;
    return true;
}
