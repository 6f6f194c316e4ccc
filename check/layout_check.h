#ifndef LAYOUT_CHECK_H
#define LAYOUT_CHECK_H

#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// The findings of the file's layout, in file order: lines that hold more
// or fewer entries than a row where most lines hold a row, entries past
// the last point (in diagram.after, the bytes that follow the reading),
// and an H typed right after a number.
std::vector<KifuFinding> checklayout(const KifuDiagram& diagram);

// The same findings of the layout for a file that the reader refused,
// read as leniently as can be from its bytes: every line, every run that
// stands where an entry should (a wrong byte counted as an entry).
std::vector<KifuFinding> checklayoutleniently(const std::string& bytes, int32_t& size);

} // namespace kifucheck

#endif
