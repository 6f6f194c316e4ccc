#ifndef GO_POINT_H
#define GO_POINT_H

#include <cstddef>
#include <cstdint>
#include <string>

// Points as Go players name them: a column letter from A, I left out so
// that it can't be read as J or 1, and a row number counted from the
// bottom; on 19x19 the top right point is T19 and the one SGF calls pd is
// Q16. The letters name 25 columns, so larger boards have no such names.
constexpr int32_t GO_POINT_MAX_SIZE = 25;

// "Q16" for a point index (row * size + column, row 0 at the top); "" on
// a board larger than GO_POINT_MAX_SIZE or for a point off the board.
std::string gopointname(int32_t point, int32_t size);

// The letter of a column from 0 at the left, as gopointname writes it; 0
// for a column past GO_POINT_MAX_SIZE.
char gocolumnletter(int32_t column);

// Reads a point name such as "Q16" or "q16" at the start of text: returns
// its point index and sets length to the bytes it takes, or returns -1
// when text doesn't start with a point of the board.
int32_t readgopoint(const char* text, int32_t size, size_t& length);

#endif
