#ifndef LINE_CHANGE_H
#define LINE_CHANGE_H

#include <cstdint>

#include "kifu_edit.h"
#include "kifu_location.h"

// A line one entry short or one too long, mended by trying: a 0 added, or
// one of its entries taken out, after which the file reads and checks
// cleanest. No change was found when edit.location.line is 0.
struct KifuLineChange {
    KifuEdit edit;
    // The entry the change is about (for a 0 added at the end of the line,
    // the place after its last entry), and, when the same change anywhere
    // among equal entries reads the same, the last of them (line 0: none).
    KifuLocation place;
    KifuLocation runlast;
    int32_t runlength = 1; // the equal entries (the 0s, for a 0 added) there
    bool atlineend = false;
    // The file was refused as typed.
    bool refused = false;
    // The check's findings after the change (0: clean) and before it.
    int32_t left = 0;
    int32_t before = 0;
    // The findings that the change mends, left out of those shown.
    int32_t mended = 0;
    // The lines mended together, this one among them, that left is counted after.
    int32_t together = 1;
};

#endif
