#ifndef GRID_NUMBERS_H
#define GRID_NUMBERS_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Calls use(number, point) for every number of a grid, a figure's or the
// merged diagram's (cells: a number, 0, or ~i for stacks[i]), in point
// order and, within a stack, in the order written.
template <typename Use>
void foreachgridnumber(const std::vector<int32_t>& cells, const std::vector<std::vector<int32_t>>& stacks, Use&& use)
{
    const int32_t points = static_cast<int32_t>(cells.size());
    for (int32_t p = 0; p < points; ++p) {
        const int32_t code = cells[p];
        if (code > 0) {
            use(code, p);
        } else if (code < 0 && static_cast<size_t>(~code) < stacks.size()) {
            for (int32_t number : stacks[~code])
                use(number, p);
        }
    }
}

#endif
