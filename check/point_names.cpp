/*
 * Names a board point, given as row times size plus column, in the style the PointNames value
 * picks, falling back to SGF letters wherever the board is too large for Go names.
 */
#include "point_names.h"

#include "go_point.h"
#include "sgf_writer.h"

std::string pointname(int32_t point, int32_t size, PointNames names)
{
    const int32_t row = point / size, column = point % size;
    const std::string sgf = std::string(1, sgfcoordinate(column)) + sgfcoordinate(row);
    const bool goNamed = size <= GO_POINT_MAX_SIZE;
    switch (names) {
    case PointNames::GO: return goNamed ? gopointname(point, size) : sgf;
    case PointNames::SGF: return sgf;
    case PointNames::BOTH: break;
    }
    if (goNamed)
        return gopointname(point, size) + " (" + sgf + ")";
    // Rows and columns count from 1 here: on a board of 30, point 105 is row 3, column 15, printed
    // as row 4, column 16.
    return sgf + " (row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ")";
}
