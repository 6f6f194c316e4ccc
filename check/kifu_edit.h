#ifndef KIFU_EDIT_H
#define KIFU_EDIT_H

#include <cstdint>
#include <string>

#include "kifu_location.h"

// One change of the file's bytes that a fix makes: length bytes from
// location (the column counted in bytes, as a finding's) replaced by text.
// An insertion has length 0. The edits of one fix never overlap and come in
// the order of the file, so an editor can apply them from the last.
struct KifuEdit {
    KifuLocation location;
    int64_t length = 0;
    std::string text;
};

inline bool operator==(const KifuEdit& a, const KifuEdit& b)
{
    return a.location == b.location && a.length == b.length && a.text == b.text;
}

#endif
