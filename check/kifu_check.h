#ifndef KIFU_CHECK_H
#define KIFU_CHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

// Replays the diagram by the rules of Go, in the order and with the colours
// that the SGF record gets, and returns its findings in the order of the
// file, by the place of their first line (those about no single place
// first; where the layout shifts every point after a line, its findings
// before all); entries past the last point are found in the bytes after it
// (diagram.after).
std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram);

// The findings of the layout of a file that the reader refused, from its
// bytes: lines longer or shorter than a row, entries past the last point,
// notes under the grid; in file order. Reads as far as it can; size is
// the board size read, 0 when there is none.
std::vector<KifuFinding> checkunreadablekifu(const std::string& bytes, int32_t& size);

#endif
