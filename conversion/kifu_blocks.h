#ifndef KIFU_BLOCKS_H
#define KIFU_BLOCKS_H

#include "byte_reader.h"
#include "kifu_diagram.h"
#include "kifu_grid.h"

// Reads what follows the first grid, which has just been read into the
// diagram. A plain file (no line after the grid starts with '@') keeps those
// bytes in diagram.after and is left as read. Otherwise the blocks are read,
// and the whole game merged into the diagram. The first grid was read with
// rules into first, which knows how either kind of file may still refuse
// it. Logs an error and returns false.
bool readblocks(ByteReader& in, KifuDiagram& diagram, const GridRules& rules, const GridReading& first);

// Reads a @figure line that stands between the size line and the first
// grid, which then is figure 1 of a file over figures with that caption
// (captioned). Any other block there is refused as the grid read with
// rules refuses one. Logs an error and returns false.
bool readfirstcaption(ByteReader& in, KifuDiagram& diagram, const GridRules& rules, bool& captioned);

// Works out each figure's numbering and range, then puts every move of the
// figures and their notes into the diagram's cells and stacks, as if the
// game had been typed on one diagram. Logs an error and returns false.
bool mergefigures(KifuDiagram& diagram);

#endif
