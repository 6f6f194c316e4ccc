#ifndef KIFU_DIAGNOSTIC_H
#define KIFU_DIAGNOSTIC_H

#include <cstdint>
#include <string>
#include <vector>

#include "kifu_edit.h"
#include "kifu_finding.h"
#include "kifu_location.h"

// One line of the check's report, as a compiler's diagnostic: a finding
// gives an error (a rule broken, at the entry of the move that breaks it)
// or a warning (the layout), then a note for each guess at the slip behind
// it, placed at the entry that the guess would change.
struct KifuDiagnostic {
    KifuSeverity severity = KifuSeverity::SEVERITY_ERROR;
    KifuLocation location; // line 0: about no single place
    std::string text;
    std::vector<int32_t> moves;  // the moves it names
    std::vector<int32_t> points; // the points it names, by point index
    // A note whose guess is one change of the file: the edits that make it.
    std::vector<KifuEdit> fix;
    // How many more findings the change this line tells of mends, which are
    // not printed ("(and 5 more that this change mends)").
    int32_t mends = 0;
};

#endif
