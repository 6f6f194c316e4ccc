#ifndef KIFU_SAMPLES_H
#define KIFU_SAMPLES_H

#include <string>

// Kifu texts of known shape for the benchmarks.

// A 19 x 19 game of 300 moves: 290 stones on distinct points, then 10 moves
// played again on points already taken (stacks).
std::string gamekifu();

// A board of size x size with a move on every point, in scattered order.
std::string fullboardkifu(int size);

// A 19 x 19 board holding moves 1 to moves, move k on point (k - 1) mod 361,
// so that points hold stacks once moves passes 361.
std::string stackedkifu(int moves);

#endif
