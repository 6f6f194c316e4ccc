#ifndef FINDINGS_JSON_H
#define FINDINGS_JSON_H

#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

// The lines of a finding (its error or warning, then a note for each guess
// at the slip) as JSON objects: file, line, column (0 for none), kind
// (error, warning or note), finding (its kind, as "suicide"), moves, points
// and text. The one JSON form of the findings: kifu2sgf --check --format
// json prints them one a line, the page reads them as an array.
std::vector<std::string> findingjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding);

#endif
