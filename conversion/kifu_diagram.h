#ifndef KIFU_DIAGRAM_H
#define KIFU_DIAGRAM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_order.h"
#include "kifu_figure.h"
#include "kifu_game.h"
#include "kifu_location.h"

// Capacity of a header buffer: 1023 bytes of text and the terminating NUL.
constexpr int32_t KIFU_HEADER_SIZE = 1024;
// Largest board the reader accepts; SGF FF[4] names points up to 52 a side.
constexpr int32_t KIFU_MAX_SIZE = 52;
// Highest move number accepted; no real game comes near it, and it keeps a
// mistyped number from making the move table or the record huge.
constexpr int32_t KIFU_MAX_MOVE = 100000;
// Most bytes kept from after the diagram of a plain file.
constexpr size_t KIFU_AFTER_MAX = 64 * 1024;

// What the reader makes of one kifu file.
struct KifuDiagram {
    char player1[KIFU_HEADER_SIZE] = {};
    char player2[KIFU_HEADER_SIZE] = {};
    char comment[KIFU_HEADER_SIZE] = {};
    int32_t size = 0;
    // One code per point, by point index row * size + column: 0 no move,
    // n > 0 move n, c < 0 the stack at index ~c.
    std::vector<int32_t> cells;
    std::vector<std::vector<int32_t>> stacks;
    std::vector<int32_t> handicaps;
    // Of a game over figures, the stones that figure 1 types B and W, which
    // stand before move 1, by point; where it types no H, its B are the
    // handicap stones.
    std::vector<int32_t> standingblack, standingwhite;
    int32_t movecount = 0;

    // Where the file says it, for messages that name the place to type a fix.
    // The first byte of each point's entry, by point index.
    std::vector<KifuLocation> locations;
    // The bytes of each point's entry, by point index, of a plain file; over
    // figures, of figure 1 (each figure has its own).
    std::vector<int32_t> lengths;
    // Points whose number was ended by an H, which the format drops ("12H").
    std::vector<int32_t> droppedhandicaps;
    // Just after the last byte that the reading consumed: of a plain file,
    // its last entry.
    KifuLocation end;
    // Of a plain file: the bytes after its last entry, up to KIFU_AFTER_MAX,
    // which the record ignores (the LF of a CR LF whose CR ended the last
    // entry left out, so that they start at end).
    std::string after;

    // How the file's text was stored: a byte-order mark at its start is
    // dropped, and UTF-16 is read as its UTF-8, the places then counted in that.
    KifuByteOrder byteorder = KifuByteOrder::NONE;
    // The character set that an @info line "CA: ..." named, as the reader
    // names it ("Shift_JIS"), from which every text was read as its UTF-8,
    // the places then counted in that; empty: the bytes as typed.
    std::string charset;

    // A file with blocks after its first grid. The fields above then hold
    // the whole game as if typed on one diagram; these, what was typed.
    bool extended = false;
    std::vector<KifuFigure> figures; // figure 1 first
    std::vector<KifuFact> facts;     // in the order typed
    // The reference diagrams, in the order typed: the record's variations.
    std::vector<KifuVariation> variations;
    // Where every move of the game was typed, by move, then in the order typed.
    std::vector<KifuPlacement> placements;
    // Where each header's text began (Black's name, White's, the comment),
    // and the bytes read into it, NULs included.
    KifuLocation headerlocations[3];
    int32_t headerlengths[3] = {};

    // The game all the above records, worked out once by the reader
    // (buildgame, diagram_game.h).
    KifuGame game;
};

// How a diagram's game stands, told from the diagram alone: typed on one
// board; typed over figures, as a book prints it; or typed on one board and
// split into figures afterwards (splitfigures).
enum class KifuForm { PLAIN, OVER_FIGURES, SPLIT };

inline KifuForm kifuform(const KifuDiagram& diagram)
{
    return diagram.figures.empty() ? KifuForm::PLAIN : diagram.extended ? KifuForm::OVER_FIGURES : KifuForm::SPLIT;
}

#endif
