#ifndef REPLAY_JUDGE_H
#define REPLAY_JUDGE_H

#include <cstddef>
#include <string>
#include <vector>

#include "draft_kifu.h"

namespace kifuread {

// The readings of one point of a figure, likeliest first, as entries.
struct EntryOption {
    std::string entry;
    double likelihood = 0;
};
struct PointOptions {
    size_t figure = 0;
    size_t point = 0;
    std::vector<EntryOption> options;
    size_t chosen = 0;
};

// The findings of the check on the draft as it stands; a draft that the
// reader refuses counts as more than any.
size_t draftfindings(const Draft& draft);

// Where the draft's replay breaks, tries the runner-up readings of its
// points, one change at a time, and keeps each change after which fewer
// findings are left, until none are or no change helps; the changes are
// kept only when the game then replays cleanly. Returns the points
// changed, in the order changed; findings: those left.
std::vector<size_t> judgedraft(Draft& draft, std::vector<PointOptions>& points, size_t& findings);

} // namespace kifuread

#endif
