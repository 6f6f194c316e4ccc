#ifndef KIFU_CHECK_H
#define KIFU_CHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "kifu_diagram.h"

enum class KifuFindingKind {
    DUPLICATE,   // a number on two or more points
    NO_POINT,    // a run of numbers on no point
    MISTYPED,    // a number on two points and another on none: one is the other
    STACK_ORDER, // a stack whose numbers don't rise
    OCCUPIED,    // a move onto a stone that is still there
    SUICIDE,
    KO,          // the immediate retaking of a ko
    SWAPPED,     // two consecutive numbers that replay cleanly swapped
    SHIFTED,     // a number that replays cleanly on a neighbouring point
    MISPLACED,   // a stack's number that replays cleanly on an empty point
};

// One mistake found in a diagram.
struct KifuFinding {
    KifuFindingKind kind;
    int32_t move = 0;     // the move the finding is about; the first of a run
    int32_t lastmove = 0; // the last move of a run; otherwise move
    int32_t point = -1;   // where it stands, or -1
    std::string text;     // what is wrong, in words
};

// Replays the diagram by the rules of Go, in the order and with the colours
// that the SGF record gets, and returns its findings ordered by move.
std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram);

// "dc (row 3, column 4)": SGF letters, then row and column from 1 as in the file.
std::string pointname(int32_t point, int32_t size);

// "FILE: move N at dc (row 3, column 4): text", or "FILE: text" without a point.
std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding);

#endif
