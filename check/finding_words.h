#ifndef FINDING_WORDS_H
#define FINDING_WORDS_H

#include <string>
#include <vector>

#include "kifu_diagnostic.h"
#include "kifu_diagram.h"
#include "kifu_finding.h"
#include "point_names.h"

// The lines of a finding, as data: an error or a warning, then a note for
// each guess at the slip behind it. The one source of the check's words.
std::vector<KifuDiagnostic> diagnosefinding(const KifuDiagram& diagram, const KifuFinding& finding,
                                            PointNames names = PointNames::BOTH);

// Where a finding's first line stands: the place the check's report is
// ordered by.
KifuLocation findingplace(const KifuDiagram& diagram, const KifuFinding& finding);

// The words of all its lines, without places, joined by "; ".
std::string describefinding(const KifuDiagram& diagram, const KifuFinding& finding,
                            PointNames names = PointNames::BOTH);

// The words of lines, without places, joined by "; ".
std::string describelines(const std::vector<KifuDiagnostic>& lines);

// "error", "warning" or "note", as a line names its severity.
const char* severityname(KifuSeverity severity);

// "FILE:LINE:COLUMN: error: words", as compilers write their messages;
// "FILE: error: words" for a line about no single place.
std::string formatdiagnostic(const std::string& file, const KifuDiagnostic& diagnostic);

// Every line of the finding so formatted, joined by line feeds (none at
// the end).
std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding);

// Lines so formatted and joined.
std::string formatlines(const std::string& file, const std::vector<KifuDiagnostic>& lines);

#endif
