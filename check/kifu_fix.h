#ifndef KIFU_FIX_H
#define KIFU_FIX_H

#include <cstdint>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_edit.h"
#include "kifu_finding.h"

// The edits of the file's bytes that make a guess, in the order of the
// file: each entry that the guess changes typed again whole, a note's
// number in place. Empty when the guess can't be typed so (a move that a
// note places, sent to another point) or the diagram knows no entry's bytes.

// change made: a swap, a number moved, placed or taken off a point.
std::vector<KifuEdit> changefix(const KifuDiagram& diagram, const KifuChange& change);

// The number of move typed at point typed as meant instead.
std::vector<KifuEdit> retypefix(const KifuDiagram& diagram, int32_t move, int32_t point, int32_t meant);

#endif
