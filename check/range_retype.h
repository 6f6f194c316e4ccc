#ifndef RANGE_RETYPE_H
#define RANGE_RETYPE_H

#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// A number typed past its figure's range ("78" in a figure of 51 to 68)
// stretches the figure or drops out of it, and the moves around it lose
// their points. Each such number of a game over figures is tried retyped
// (a digit changed, added, left out, or two swapped) into the range, the
// figures merged again each time; the one that leaves the game with
// fewest findings, fewer than as typed, names the slip: true, with its
// RETYPED finding, and the game as so mended in mended.
bool retypepastrange(const KifuDiagram& diagram, KifuDiagram& mended, KifuFinding& finding);

} // namespace kifucheck

#endif
