#ifndef SGF_WRITER_H
#define SGF_WRITER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kifu_diagram.h"

// Move-table entry of a move number that stands on no point: a pass.
constexpr int32_t NO_POINT = 4096;

// FG's flags on the first node of every figure after the first: as a book
// prints a figure, without coordinates (1) and with captured stones kept,
// the later moves on their points listed under it (256); its name, the
// moves not shown listed and the hoshi dots on (0 each).
constexpr int32_t SGF_FIGURE_FLAGS = 257;

// Calls use(move, point) for every number of every entry, in point order
// and, within a stack, in the order written.
template <typename Use>
void foreachplacement(const KifuDiagram& diagram, Use&& use)
{
    const int32_t points = static_cast<int32_t>(diagram.cells.size());
    for (int32_t p = 0; p < points; ++p) {
        int32_t code = diagram.cells[p];
        if (code > 0) {
            use(code, p);
        } else if (code < 0 && static_cast<size_t>(~code) < diagram.stacks.size()) {
            for (int32_t move : diagram.stacks[~code])
                use(move, p);
        }
    }
}

// For every move number k from 1 to movecount, entry k - 1 holds the point
// on which move k was played, or NO_POINT. Where one number stands on
// several points, the last in point order wins.
std::vector<int32_t> buildmovetable(const KifuDiagram& diagram);

// 'B' or 'W': without handicap Black plays the odd moves; with handicap
// White moves first.
char colourofmove(int32_t move, bool handicap);

// SGF letter of a row or column index: a-z for 0-25, A-Z for 26-51.
char sgfcoordinate(int32_t index);

// The whole SGF record of the diagram, as writesgf writes it.
std::string sgfrecord(const KifuDiagram& diagram);

// Writes the SGF record to stream. Neither flushes nor closes it.
void writesgf(const KifuDiagram& diagram, FILE* stream);

#endif
