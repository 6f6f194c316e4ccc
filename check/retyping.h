#ifndef RETYPING_H
#define RETYPING_H

#include <cstdint>
#include <string>

#include "kifu_diagram.h"
#include "kifu_edit.h"

namespace kifucheck {

// Keys to press to turn the number typed into the one meant: a digit
// changed, added or left out, or two next to each other swapped, each one.
int32_t keystrokes(int32_t typed, int32_t meant);

// The note under a figure that lists move, and that figure's index; none
// for a move typed on a grid or not at all.
struct NoteTyping {
    const KifuNote* note = nullptr;
    int32_t figure = -1;
};
NoteTyping notetyping(const KifuDiagram& diagram, int32_t move);

// Whether move's number on point was typed alone, where a finding's place
// is its first byte: an entry of its own, or a note's; not within a stack.
bool typedalone(const KifuDiagram& diagram, int32_t move, int32_t point);

// The edit that types text over the number typed at location.
KifuEdit retype(KifuLocation location, int32_t typed, const std::string& text);

} // namespace kifucheck

#endif
