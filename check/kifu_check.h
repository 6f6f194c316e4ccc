#ifndef KIFU_CHECK_H
#define KIFU_CHECK_H

#include <cstdint>
#include <string>
#include <vector>

#include "kifu_diagnostic.h"
#include "kifu_diagram.h"
#include "kifu_finding.h"

// Replays the diagram by the rules of Go, in the order and with the colours
// that the SGF record gets, and returns its findings: those of the file's
// layout first, by line, then the others by move; entries past the last
// point are found in the bytes after it (diagram.after).
std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram);

// The findings of the layout of a file that the reader refused, from its
// bytes: lines longer or shorter than a row, entries past the last point,
// notes under the grid; in file order. Reads as far as it can; size is
// the board size read, 0 when there is none.
std::vector<KifuFinding> checkunreadablekifu(const std::string& bytes, int32_t& size);

// How the words of a finding name a point. BOTH is the check's own: "Q16
// (pd)", the point as Go players name it, then its SGF letters; on a board
// larger than 25 the SGF letters, then row and column from 1 at the top
// left, as in the file: "pd (row 4, column 16)". GO and SGF name it as a
// picture labelled in that system does: "Q16" or "pd", and "pd" for GO on
// a board larger than 25, which has no Go names.
enum class PointNames { BOTH, GO, SGF };

std::string pointname(int32_t point, int32_t size, PointNames names = PointNames::BOTH);

// The lines of a finding, as data: an error or a warning, then a note for
// each guess at the slip behind it. The one source of the check's words.
std::vector<KifuDiagnostic> diagnosefinding(const KifuDiagram& diagram, const KifuFinding& finding,
                                            PointNames names = PointNames::BOTH);

// The words of all its lines, without places, joined by "; ".
std::string describefinding(const KifuDiagram& diagram, const KifuFinding& finding,
                            PointNames names = PointNames::BOTH);

// "FILE:LINE:COLUMN: error: words", as compilers write their messages;
// "FILE: error: words" for a line about no single place.
std::string formatdiagnostic(const std::string& file, const KifuDiagnostic& diagnostic);

// Every line of the finding so formatted, joined by line feeds (none at
// the end).
std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding);

// The kind of a finding as the JSON output names it ("suicide").
const char* findingkindname(KifuFindingKind kind);

// One line as a JSON object: file, line, column (0 for none), kind (error,
// warning or note), finding (the finding's kind, as "suicide"), moves,
// points (index, SGF letters, and the Go name up to 25x25) and text.
std::string diagnosticjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding,
                           const KifuDiagnostic& diagnostic);

#endif
