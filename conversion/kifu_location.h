#ifndef KIFU_LOCATION_H
#define KIFU_LOCATION_H

#include <cstdint>

// A place in a kifu file: line and column from 1, the column counted in
// bytes (a tab is one). CR LF, LF and a lone CR each end a line. Line 0 is
// no place. Both count in 64 bits: a file of a few gigabytes of line ends
// is no kifu, but its error still has a true place.
struct KifuLocation {
    int64_t line = 0;
    int64_t column = 0;
};

inline bool operator==(KifuLocation a, KifuLocation b) { return a.line == b.line && a.column == b.column; }
inline bool operator!=(KifuLocation a, KifuLocation b) { return !(a == b); }

#endif
