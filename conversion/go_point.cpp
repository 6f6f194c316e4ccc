/*
 * Converts between point indices and Go coordinate names, using a column alphabet of 25 letters
 * without I.
 */
#include "go_point.h"

namespace {

const char COLUMN_LETTERS[] = "ABCDEFGHJKLMNOPQRSTUVWXYZ";

} // namespace

std::string gopointname(int32_t point, int32_t size)
{
    if (size < 1 || size > GO_POINT_MAX_SIZE || point < 0 || point >= size * size)
        return "";
    // Point 60 on 19x19: column 60 % 19 = 3, 'D'; row 19 - 60 / 19 = 16; "D16".
    return COLUMN_LETTERS[point % size] + std::to_string(size - point / size);
}

char gocolumnletter(int32_t column)
{
    return column >= 0 && column < GO_POINT_MAX_SIZE ? COLUMN_LETTERS[column] : '\0';
}

int32_t readgopoint(const char* text, int32_t size, size_t& length)
{
    if (size < 1 || size > GO_POINT_MAX_SIZE)
        return -1;
    const char letter = text[0] >= 'a' && text[0] <= 'z' ? static_cast<char>(text[0] - 'a' + 'A') : text[0];
    int32_t column = -1;
    // Only the first size letters are searched, so a letter past the board's edge is refused.
    for (int32_t i = 0; i < size; ++i)
        if (COLUMN_LETTERS[i] == letter)
            column = i;
    // Each byte is read only after the one before it matched, so a string that ends early stops at
    // its NUL.
    if (column < 0 || text[1] < '1' || text[1] > '9')
        return -1;
    int32_t row = text[1] - '0';
    size_t used = 2;
    if (text[2] >= '0' && text[2] <= '9') {
        row = row * 10 + (text[2] - '0');
        ++used;
    }
    // "Q160" is no point: a name ends where its digits do.
    if ((text[used] >= '0' && text[used] <= '9') || row > size)
        return -1;
    length = used;
    // "Q16" on 19x19: Q is column 15, row 16 gives (19 - 16) * 19 + 15 = 72.
    return (size - row) * size + column;
}
