#ifndef KIFU_SPLIT_H
#define KIFU_SPLIT_H

#include <cstdint>
#include <string>

#include "kifu_diagram.h"

// Most figures a game is split into: a book of a long game prints a few
// dozen, and each figure's picture is a board of its own.
constexpr int32_t KIFU_MAX_FIGURES = 1000;

// How a game typed in one piece is split into figures, as a book prints it.
struct KifuSplit {
    int32_t movesPerFigure = 0; // 0: not split
    KifuNumbering numbering = KifuNumbering::ABSOLUTE_NUMBERS;
};

// Splits the game of a diagram typed in one piece into figures of
// split.movesPerFigure moves, captioned "Figure K (A–B)" ("Figure K (A)"
// for a figure of one move) and numbered as
// split.numbering says: diagram.figures and diagram.placements then hold
// them as the reader holds a game typed over figures (their grids left
// empty), and the record gets FG at each figure's first move. A diagram
// typed over figures, or a split into more than KIFU_MAX_FIGURES, is
// refused with an error logged.
bool splitfigures(KifuDiagram& diagram, const KifuSplit& split);

// "Figure K (A–B)", or "Figure K (A)" for a figure of one move and
// "Figure K" for one of none (last < first): a figure named as a book
// names it.
std::string figurecaption(int32_t number, int32_t first, int32_t last);

// The offset of a figure's printed numbers (printed + offset is the game's
// move) when it starts at first and prints its numbers as numbering says.
int32_t numberingoffset(KifuNumbering numbering, int32_t first);

#endif
