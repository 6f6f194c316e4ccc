#ifndef PICTURE_OPTIONS_H
#define PICTURE_OPTIONS_H

// The labels around the board. GO: columns A to T without I, left to right,
// and rows numbered from the bottom (19 at the top of a 19x19 board); a
// board larger than 25 has no Go names and gets SGF letters instead. SGF:
// the letters of the record's coordinates, a at the top left. NONE: no
// labels, as most books print a game.
enum class CoordinateLabels { GO, SGF, NONE };

// DEFAULT: the board's wood and its colours, as on screen. BOOK: black on
// white, no board colour, thin lines, and every move number of up to three
// digits in one size.
enum class PictureStyle { DEFAULT, BOOK };

// What the user chooses of the picture's look. The one layout follows it
// for SVG, PNG, PDF and the window alike.
struct PictureOptions {
    CoordinateLabels coordinates = CoordinateLabels::GO;
    PictureStyle style = PictureStyle::DEFAULT;
};

#endif
