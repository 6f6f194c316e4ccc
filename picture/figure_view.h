#ifndef FIGURE_VIEW_H
#define FIGURE_VIEW_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

// What one figure of a game prints: the stones standing at its start
// without numbers, the first move of the figure on each point numbered as
// the figure prints it, the later moves on those points and the passes in
// notes under it.
struct FigureView {
    int32_t number = 1;      // K, from 1, in the game's order
    int32_t variation = 0;   // of a reference diagram: its K, from 1, and number the figure it stands under
    std::string caption;     // the bytes as typed or made
    int32_t firstmove = 1;   // the game's moves it plays, lastmove < firstmove
    int32_t lastmove = 0;    // for a figure without moves
    int32_t offset = 0;      // the game's move m prints as m - offset
    // By point: the game's move numbered there, 0 for none.
    std::vector<int32_t> numbered;
    // By point: the KifuStone standing there at the figure's start, drawn
    // without a number. Where the figure numbers a move too, the stone was
    // taken and the point played again within the figure.
    std::vector<char> standing;
    // The later moves of the figure on a point it numbers: the game's move
    // and its point, by move (a diagram's stacks: in the order written).
    struct Later {
        int32_t move;
        int32_t point;
    };
    std::vector<Later> later;
    // The game's moves of the figure that stand on no point, ascending.
    std::vector<int32_t> passes;
};

// The whole game as one figure, "Moves 1–N": each point's first move
// numbered as the diagram has it, its handicap stones standing.
FigureView wholegameview(const KifuDiagram& diagram);

// The figures of a game: those it was typed over or split into
// (diagram.figures and diagram.placements), the stones at each start from
// one replay by the rules; a game typed in one piece is one figure, its
// whole game.
std::vector<FigureView> figureviews(const KifuDiagram& diagram);

// The reference diagrams of a game, in the order typed: each one a figure
// of its own, the game's stones standing where it branches, its moves
// numbered as it prints them.
std::vector<FigureView> variationviews(const KifuDiagram& diagram);

// The game's figures, each followed by the reference diagrams under it: the
// pages of the board window, one at a time.
std::vector<FigureView> figurepages(const KifuDiagram& diagram);

// The index (from 0) of the figure of views that plays move, reference
// diagrams left out; 0, the first, for a move that none plays.
size_t figureofmove(const std::vector<FigureView>& views, int32_t move);

// The index (from 0) of the view of views that shows finding: its
// reference diagram's, or the figure's that plays its move.
size_t viewoffinding(const std::vector<FigureView>& views, const KifuFinding& finding);

#endif
