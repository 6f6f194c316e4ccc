#ifndef KIFU_VARIATION_H
#define KIFU_VARIATION_H

#include <cstdint>

#include "kifu_diagram.h"

// Works out where each reference diagram of the diagram branches and its
// order of play, the game's moves merged: the first move the caption
// names; else, when its numbers start at 1, the move after the figure it
// stands under, numbered from there; else its numbers are printed as that
// figure prints its own. A variation replaces one of the game's moves, so
// one that starts past the game's last is refused (one without numbers may
// stand after it). Logs an error and returns false.
bool placevariations(KifuDiagram& diagram);

// The point of move m of the variation, PASS_POINT for one it doesn't play.
inline int32_t variationpoint(const KifuVariation& v, int32_t move)
{
    const int32_t i = move - v.figure.firstmove;
    return i >= 0 && i < static_cast<int32_t>(v.points.size()) ? v.points[static_cast<size_t>(i)] : PASS_POINT;
}

#endif
