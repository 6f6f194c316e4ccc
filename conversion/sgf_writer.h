#ifndef SGF_WRITER_H
#define SGF_WRITER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kifu_diagram.h"

// FG's flags on the first node of every figure after the first: as a book
// prints a figure, without coordinates (1) and with captured stones kept,
// the later moves on their points listed under it (256); its name, the
// moves not shown listed and the hoshi dots on (0 each).
constexpr int32_t SGF_FIGURE_FLAGS = 257;

// SGF letter of a row or column index: a-z for 0-25, A-Z for 26-51.
char sgfcoordinate(int32_t index);

// The whole SGF record of the diagram, as writesgf writes it: its headers
// and facts, and the moves of diagram.game.
std::string sgfrecord(const KifuDiagram& diagram);

// Writes the SGF record to stream. Neither flushes nor closes it.
void writesgf(const KifuDiagram& diagram, FILE* stream);

#endif
