#ifndef POINT_NAMES_H
#define POINT_NAMES_H

#include <cstdint>
#include <string>

// How the words of a finding name a point. BOTH is the check's own: "Q16
// (pd)", the point as Go players name it, then its SGF letters; on a board
// larger than 25 the SGF letters, then row and column from 1 at the top
// left, as in the file: "pd (row 4, column 16)". GO and SGF name it as a
// picture labelled in that system does: "Q16" or "pd", and "pd" for GO on
// a board larger than 25, which has no Go names.
enum class PointNames { BOTH, GO, SGF };

std::string pointname(int32_t point, int32_t size, PointNames names = PointNames::BOTH);

#endif
