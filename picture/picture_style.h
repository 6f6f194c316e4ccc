#ifndef PICTURE_STYLE_H
#define PICTURE_STYLE_H

#include <cstddef>
#include <string>

#include "board_layout.h"

// The face of a role's text: the picture's sans serif, its serif (the book
// style's captions and notes), or its sans serif condensed (the book
// style's move numbers, which then fill more of the stone).
enum class PictureFace { SANS, SERIF, CONDENSED };

// The default look of a role: colours as "#rrggbb" or nullptr for none,
// widths in the picture's units. The SVG carries it as CSS, which a user
// may override; the painters apply it directly.
struct ShapeStyle {
    const char* fill = nullptr;
    const char* stroke = nullptr;
    double strokeWidth = 0;
    bool bold = false;
    // The stroke is painted under the fill: a halo that keeps text legible.
    bool strokeUnder = false;
    PictureFace face = PictureFace::SANS;
};

const ShapeStyle& shapestyle(ShapeRole role, PictureStyle style = PictureStyle::DEFAULT);

// The font family the painters use and the SVG names first, and those of
// the other faces (Debian's fonts-dejavu-core and fonts-dejavu-extra).
extern const char PICTURE_FONT[];
extern const char PICTURE_SERIF_FONT[];
extern const char PICTURE_CONDENSED_FONT[];

// The families named after it, for the Chinese, Japanese and Korean
// characters of names, captions and notes that it lacks: those of Debian's
// packages, then of macOS and Windows. A painter falls back on any other
// installed font that has a character.
extern const char* const PICTURE_CJK_FONTS[];
extern const size_t PICTURE_CJK_FONT_COUNT;
// The same for the serif face, tried before those above.
extern const char* const PICTURE_CJK_SERIF_FONTS[];
extern const size_t PICTURE_CJK_SERIF_FONT_COUNT;

#endif
