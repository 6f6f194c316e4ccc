#ifndef DIAGRAM_GAME_H
#define DIAGRAM_GAME_H

#include <cstdint>

#include "kifu_diagram.h"

// Where the number that plays move on its point was typed, or the note
// that says it passes: a figure's entry or note of a game typed over
// figures, the entry of the point otherwise; line 0 where nothing was.
KifuLocation movetypedat(const KifuDiagram& diagram, int32_t move);

// Works out diagram.game from the diagram's numbers, handicap stones and
// the places they were typed. The reader calls it once a reading
// succeeds; whoever changes those fields afterwards calls it again.
void buildgame(KifuDiagram& diagram);

#endif
