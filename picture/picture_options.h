#ifndef PICTURE_OPTIONS_H
#define PICTURE_OPTIONS_H

#include <cstdint>

// The labels around the board. GO: columns A to T without I, left to right,
// and rows numbered from the bottom (19 at the top of a 19x19 board); a
// board larger than 25 has no Go names and gets SGF letters instead. SGF:
// the letters of the record's coordinates, a at the top left. NONE: no
// labels, as most books print a game.
enum class CoordinateLabels { GO, SGF, NONE };

// DEFAULT: the board's wood and its colours, as on screen. BOOK: the page
// as a book prints it: black on white, thin lines, the move numbers in a
// condensed face, one size up to three digits; the notes drawn as small
// numbered stones; a stone replayed on after its capture marked; captions
// centred in a serif face, and the game's facts under figure 1.
enum class PictureStyle { DEFAULT, BOOK };

// What the user chooses of the picture's look. The one layout follows it
// for SVG, PNG, PDF and the window alike.
struct PictureOptions {
    CoordinateLabels coordinates = CoordinateLabels::GO;
    PictureStyle style = PictureStyle::DEFAULT;
    // The figures on each page of a PDF, one under the other.
    int32_t perPage = 1;
};

#endif
