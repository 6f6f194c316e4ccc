#ifndef VARIATION_CHECK_H
#define VARIATION_CHECK_H

#include <vector>

#include "kifu_diagram.h"
#include "kifu_finding.h"

namespace kifucheck {

// The findings of the game's reference diagrams, each replayed by the rules
// from the game's position before its first move, and placed where it was
// typed: its B and W against that position, its numbers missing or typed
// twice, its moves that break a rule.
std::vector<KifuFinding> checkvariations(const KifuDiagram& diagram);

} // namespace kifucheck

#endif
