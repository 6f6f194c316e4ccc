#ifndef FIGURE_CHECK_H
#define FIGURE_CHECK_H

#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// The findings of a game typed over figures that the whole game, as one
// diagram, can't show: earlier stones typed as B and W against the replay
// at the figure's start, numbers outside the figure's moves, notes that
// name no printed move, captions whose range is not the figure's.
std::vector<KifuFinding> checkfigures(const KifuDiagram& diagram);
// The same against another replay of the game: its handicap stones, its
// order of play (as the check mended it, say).
std::vector<KifuFinding> checkfigures(const KifuDiagram& diagram, const KifuGame& game);

// Places the other findings of such a game where their moves were typed:
// a figure's entry or a note. A move on no point is placed at the line of
// its figure, and one that a note says is a pass has no finding.
void placefindings(const KifuDiagram& diagram, std::vector<KifuFinding>& findings);

} // namespace kifucheck

#endif
