#ifndef KIFU_FIGURE_H
#define KIFU_FIGURE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kifu_location.h"

// A game typed as a book prints it: figure after figure, each with its own
// numbers, the moves that fall on occupied points listed in notes under it,
// and the game's facts. The reader keeps what was typed here, figure by
// figure, and the whole game merged in KifuDiagram's cells and stacks.

// How a figure prints its move numbers; the game's move is printed + offset.
enum class KifuNumbering {
    ABSOLUTE_NUMBERS, // the game's own numbers (51, 52, ...)
    RESTARTED,        // from 1 in each figure
    MODULO_100,       // the hundreds dropped: moves 102-177 printed 2-77
};

enum class KifuNoteKind {
    AT_MOVE,  // "82 at 74", "25 = 22": on the point of the printed move target
    AT_POINT, // "82 at Q16": on the point target
    PASS,     // "99 pass"
};

// One line under a figure.
struct KifuNote {
    KifuNoteKind kind = KifuNoteKind::AT_MOVE;
    // The moves it lists, as printed, and where each was typed.
    std::vector<int32_t> moves;
    std::vector<KifuLocation> movelocations;
    // The same as the game numbers them, worked out by the merge: a figure
    // printed from 1 or modulo 100 may list a later move in the game's
    // numbering ("198 at 45" under moves 101-200 printed 1-100).
    std::vector<int32_t> gamemoves;
    std::vector<int32_t> movelengths; // the bytes of each
    // AT_MOVE: the printed number named; AT_POINT: a point index; PASS: 0.
    int32_t target = 0;
    KifuLocation targetlocation;
    int32_t targetlength = 0;
    KifuLocation location; // the first byte of the note
};

// A line of the commentary under a figure, as typed: "57: the losing move"
// is about the move printed 57; a line without a number goes on with the
// one before it, or is about the figure as a whole (printed 0).
struct KifuComment {
    int32_t printed = 0;
    std::string text;
    KifuLocation location; // its first byte
    // Where each typed line of text stands: its offset in text, and the
    // place of that byte in the file.
    std::vector<std::pair<size_t, KifuLocation>> lines;
};

// What a figure's grid holds on one point besides numbers.
enum KifuStone : char {
    KIFU_NO_STONE = 0,
    KIFU_BLACK_STONE = 'B', // a black stone from an earlier figure ("B", or "B/7" when it was taken)
    KIFU_WHITE_STONE = 'W',
    KIFU_HANDICAP_STONE = 'H', // the first figure's handicap stones
};

// One figure, as typed. Figure 1 is the file's first grid.
struct KifuFigure {
    std::string caption;             // after "@figure", as typed; empty for figure 1
    KifuLocation location;           // the '@' of its line; figure 1: its first entry
    KifuLocation captionlocation;    // the caption's first byte
    // The range of moves that the caption names ("Figure 3 (101-150)"), 0 and
    // 0 when it names none, and where its first number stands.
    int32_t captionfirst = 0;
    int32_t captionlast = 0;
    KifuLocation rangelocation;

    // Worked out from the numbers and the caption: the game's move of a
    // printed number p is p + offset; the figure plays firstmove to
    // lastmove (lastmove < firstmove for a figure without moves).
    KifuNumbering numbering = KifuNumbering::ABSOLUTE_NUMBERS;
    int32_t offset = 0;
    int32_t firstmove = 1;
    int32_t lastmove = 0;

    // The grid by point index, as in KifuDiagram: 0 nothing new, n > 0 the
    // printed number n, c < 0 the stack ~c of printed numbers.
    std::vector<int32_t> cells;
    std::vector<std::vector<int32_t>> stacks;
    std::vector<char> stones;             // by point: a KifuStone
    std::vector<KifuLocation> locations;  // by point: the first byte of its entry
    std::vector<int32_t> lengths;         // by point: the bytes of its entry
    std::vector<KifuLocation> trailing;   // entries typed after the last point
    std::vector<KifuNote> notes;
    std::vector<KifuComment> comments;
};

// A game fact of an @info line, checked, as the SGF root property id and value.
struct KifuFact {
    char id[3] = {};
    std::string key;   // as typed ("Date", "dt"), blanks around it dropped
    std::string value; // as typed, blanks around it dropped
    // As FF[4] writes it: the value, or what it means as books print it
    // ("1957-04-14,15" for "April 14-15, 1957"); empty when it can't be
    // written so, and the record keeps the typed line in its game comment.
    std::string written;
    KifuLocation location;
};

// Where a move of the merged game was typed: a figure's entry or a note.
// point is -1 for a pass.
struct KifuPlacement {
    int32_t move = 0;
    int32_t point = -1;
    int32_t figure = 0;
    KifuLocation location;
};

#endif
