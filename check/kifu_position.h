#ifndef KIFU_POSITION_H
#define KIFU_POSITION_H

#include <cstdint>
#include <vector>

#include "kifu_diagram.h"

// The board after some moves of the record's order of play.
struct KifuPosition {
    // By point: 0 empty, 1 black, 2 white.
    std::vector<int8_t> colour;
    // By point: the move of the stone there, 0 for a handicap stone.
    std::vector<int32_t> move;
    int32_t moves = 0;     // the moves played, passes included
    int32_t lastPoint = -1; // where the last of them was played; -1 a pass or none
};

// Replays the first moves of the diagram, in the order and with the colours
// of the record, by the rules of Go as the check replays them: captured
// stones are taken off; a move onto a stone still there takes that stone's
// group off first, a retaken ko is played, a suicide is not.
KifuPosition positionafter(const KifuDiagram& diagram, int32_t moves);

// The positions after each of counts (ascending) moves, from one replay.
std::vector<KifuPosition> positionsafter(const KifuDiagram& diagram, const std::vector<int32_t>& counts);

#endif
