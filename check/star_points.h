#ifndef STAR_POINTS_H
#define STAR_POINTS_H

#include <cstdint>
#include <vector>

namespace kifucheck {

// The usual places of 2 to 9 handicap stones on a board of size, by point
// index, fewest stones first: the corner star points, then the sides' and
// the centre's. Both diagonals for 2 stones, each corner left out for 3.
// None below 7 lines.
std::vector<std::vector<int32_t>> handicapplacements(int32_t size);

// The stones that a text says the game was given, 2 to 9, as in "handicap 3"
// or "Handicap: 9" (any case); 0 where it says no such number.
int32_t statedhandicap(const char* text);

} // namespace kifucheck

#endif
