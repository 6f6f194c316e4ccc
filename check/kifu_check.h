#ifndef KIFU_CHECK_H
#define KIFU_CHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

// Replays the diagram by the rules of Go, in the order and with the colours
// that the SGF record gets, and returns its findings: those of the file's
// layout first, by line, then the others by move. after holds the bytes
// that follow the reading in the file (see readkifufile), for entries past
// the last point.
std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram, const std::string& after = std::string());

// "dc (row 3, column 4)": SGF letters, then row and column from 1 as in the file.
std::string pointname(int32_t point, int32_t size);

// The finding in words, without its place: "move 3 at dc (row 3, column 4): ...".
std::string describefinding(const KifuDiagram& diagram, const KifuFinding& finding);

// "FILE:LINE:COLUMN: " and the words, as compilers write their messages;
// "FILE: " and the words for a finding that has no place in the file.
std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding);

#endif
