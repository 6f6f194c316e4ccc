#ifndef LINE_FIX_H
#define LINE_FIX_H

#include <cstddef>
#include <vector>

#include "kifu_finding.h"

// The most lines of one entry too few or too many tried for a fix, and
// the most changes tried on each: a row's entries and one.
constexpr size_t MAX_LINES_TRIED = 3;

// Tries the first lines of findings (the check's of the file's size bytes,
// or checkunreadablekifu's when refused) that hold one entry too few or too
// many with a 0 added at each place, or each entry taken out, and keeps as
// the finding's line change the one after which the file reads and checks
// cleanest, when the file was refused, or the change leaves nothing to
// find, or it mends more than its own line. When it leaves nothing, the
// other findings are its knock-ons: they are dropped and counted in it.
void fixlinelengths(const char* bytes, size_t size, bool refused, std::vector<KifuFinding>& findings);

#endif
