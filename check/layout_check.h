#ifndef LAYOUT_CHECK_H
#define LAYOUT_CHECK_H

#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// The findings of the file's layout, in file order: lines that hold more
// or fewer entries than a row where most lines hold a row, entries in after
// (the bytes that follow the reading) past the last point, and an H typed
// right after a number.
std::vector<KifuFinding> checklayout(const KifuDiagram& diagram, const std::string& after);

} // namespace kifucheck

#endif
