#ifndef DIAGRAM_GAME_H
#define DIAGRAM_GAME_H

#include <cstddef>
#include <cstdint>

#include "kifu_diagram.h"

// Calls use(move, point) for every number of every entry, in point order
// and, within a stack, in the order written.
template <typename Use>
void foreachplacement(const KifuDiagram& diagram, Use&& use)
{
    const int32_t points = static_cast<int32_t>(diagram.cells.size());
    for (int32_t p = 0; p < points; ++p) {
        int32_t code = diagram.cells[p];
        if (code > 0) {
            use(code, p);
        } else if (code < 0 && static_cast<size_t>(~code) < diagram.stacks.size()) {
            for (int32_t move : diagram.stacks[~code])
                use(move, p);
        }
    }
}

// Where the number that plays move on its point was typed, or the note
// that says it passes: a figure's entry or note of a game typed over
// figures, the entry of the point otherwise; line 0 where nothing was.
KifuLocation movetypedat(const KifuDiagram& diagram, int32_t move);

// Works out diagram.game from the diagram's numbers, handicap stones and
// the places they were typed. The reader calls it once a reading
// succeeds; whoever changes those fields afterwards calls it again.
void buildgame(KifuDiagram& diagram);

#endif
