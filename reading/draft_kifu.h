#ifndef DRAFT_KIFU_H
#define DRAFT_KIFU_H

#include <string>
#include <vector>

#include "kifu_location.h"

namespace kifuread {

// A game read from images, as entries of the kifu format: one figure for
// each board read, each point's entry as typed ("0", "57", "H", "B", "W").
struct DraftFigure {
    std::string caption; // after the first figure: its @figure line's text
    int size = 0;
    std::vector<std::string> entries; // row by row from the top
};

struct Draft {
    std::string black = "Black";
    std::string white = "White";
    std::string comment;
    std::vector<DraftFigure> figures;
};

// The draft as a kifu file over figures, and where each point's entry
// stands in it (places[figure][point]).
std::string drafttext(const Draft& draft, std::vector<std::vector<KifuLocation>>* places = nullptr);

} // namespace kifuread

#endif
