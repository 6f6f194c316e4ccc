/*
 * Lists the customary handicap layouts as point indices (row times size plus column) and reads a
 * stated stone count out of free text. Every layout is built from four corner points, with side
 * and centre points added only on odd sizes.
 */
#include "star_points.h"

#include <cctype>
#include <cstddef>

namespace kifucheck {

std::vector<std::vector<int32_t>> handicapplacements(int32_t size)
{
    std::vector<std::vector<int32_t>> placements;
    if (size < 7)
        return placements;
    // Corners sit on the fourth line from 13 lines up, else on the third. On 19 lines, edge is 3,
    // far is 15 and mid is 9, so corners[0] is 3*19+15 = 72.
    const int32_t edge = size >= 13 ? 3 : 2, far = size - 1 - edge, mid = size / 2;
    auto at = [&](int32_t row, int32_t column) { return row * size + column; };
    // As Black sees the board, from the bottom: top right, bottom left, bottom right, top left.
    const int32_t corners[4] = {at(edge, far), at(far, edge), at(far, far), at(edge, edge)};
    placements.push_back({corners[0], corners[1]});
    placements.push_back({corners[3], corners[2]});
    // One three-stone layout for each corner left out: top left first, then bottom right, bottom
    // left and top right.
    for (int32_t out = 3; out >= 0; --out) {
        std::vector<int32_t> three;
        for (int32_t c = 0; c < 4; ++c)
            if (c != out)
                three.push_back(corners[c]);
        placements.push_back(three);
    }
    const std::vector<int32_t> four(corners, corners + 4);
    placements.push_back(four);
    // An even board has no middle line, so it stops at seven layouts; an odd one reaches fourteen.
    if (size % 2 == 0)
        return placements;
    const int32_t centre = at(mid, mid);
    const int32_t sides[2][2] = {{at(mid, edge), at(mid, far)}, {at(edge, mid), at(far, mid)}};
    std::vector<int32_t> five = four;
    five.push_back(centre);
    placements.push_back(five);
    for (const auto& pair : sides) {
        std::vector<int32_t> six = four;
        six.insert(six.end(), pair, pair + 2);
        placements.push_back(six);
    }
    for (const auto& pair : sides) {
        std::vector<int32_t> seven = four;
        seven.insert(seven.end(), pair, pair + 2);
        seven.push_back(centre);
        placements.push_back(seven);
    }
    std::vector<int32_t> eight = four;
    for (const auto& pair : sides)
        eight.insert(eight.end(), pair, pair + 2);
    placements.push_back(eight);
    eight.push_back(centre);
    placements.push_back(eight);
    return placements;
}

int32_t statedhandicap(const char* text)
{
    static const char word[] = "handicap";
    const size_t length = sizeof word - 1;
    for (const char* at = text; *at != '\0'; ++at) {
        size_t i = 0;
        // The word's letters alone: setting bit 5 lowers an ASCII capital and makes no other byte a letter.
        while (i < length && (at[i] | 0x20) == word[i])
            ++i;
        // A partial match moves on by one byte, so a later "handicap 4" is still found.
        if (i < length)
            continue;
        const char* n = at + length;
        while (*n == ' ' || *n == ':' || *n == '=')
            ++n;
        // One digit alone: "handicap 25" or "handicap 3.5" is no count of stones.
        if (*n >= '2' && *n <= '9' && !std::isdigit(static_cast<unsigned char>(n[1])) && n[1] != '.')
            return *n - '0';
    }
    return 0;
}

} // namespace kifucheck
