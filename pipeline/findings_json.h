#ifndef FINDINGS_JSON_H
#define FINDINGS_JSON_H

#include <string>
#include <vector>

#include "kifu_diagnostic.h"
#include "kifu_diagram.h"
#include "kifu_finding.h"

// The lines of a finding (its error or warning, then a note for each guess
// at the slip) as JSON objects: file, line, column (0 for none), kind
// (error, warning or note), finding (its kind, as "suicide"), moves, points
// and text. The one JSON form of the findings: kifu2sgf --check --format
// json prints them one a line, the page reads them as an array.
std::vector<std::string> findingjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding);

// One line as a JSON object: file, line, column (0 for none), kind (error,
// warning or note), finding (the finding's kind, as "suicide"), moves,
// points (index, SGF letters, and the Go name up to 25x25) and text.
std::string diagnosticjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding,
                           const KifuDiagnostic& diagnostic);

// The kind of a finding as the JSON names it ("suicide").
const char* findingkindname(KifuFindingKind kind);

#endif
