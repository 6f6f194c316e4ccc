#ifndef DIAGRAM_FINDINGS_H
#define DIAGRAM_FINDINGS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kifu_diagnostic.h"
#include "kifu_diagram.h"
#include "kifu_finding.h"

// One finding of the rules check, as the log, the board window and the
// picture show it: the finding itself, which a picture words anew with its
// points named as its labels name them, and what showing it adds.
struct DiagramFinding : KifuFinding {
    int32_t number = 0; // 1 for the first finding: the label of its mark
    // Other points that may be the one to fix, as the finding names them
    // ("one of the two is probably 116"); marked as its point is.
    std::vector<int32_t> candidates;
    // Its lines in the check's words, as data: its error or warning, then
    // its notes. Their words joined are what the window lists
    // (describelines); formatted with a file name, what kifu2sgf --check
    // prints (formatlines).
    std::vector<KifuDiagnostic> lines;
};

// The first findings of a diagram and how many there are in all. A hostile
// diagram can have tens of thousands; nobody reads past the first few.
struct DiagramFindings {
    std::vector<DiagramFinding> first;
    size_t total = 0;
};

// At most this many findings are marked and listed in a picture, the board
// window or the page.
constexpr size_t MAX_PICTURE_FINDINGS = 99;

// Runs the rules check on diagram and keeps at most limit findings, in the
// check's order (the first is the one to fix first).
DiagramFindings diagramfindings(const KifuDiagram& diagram, size_t limit);

// The same of findings already made, worded as findings of diagram.
DiagramFindings diagramfindings(const KifuDiagram& diagram, const std::vector<KifuFinding>& findings, size_t limit);

#endif
