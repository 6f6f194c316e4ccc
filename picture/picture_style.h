#ifndef PICTURE_STYLE_H
#define PICTURE_STYLE_H

#include <cstddef>
#include <string>

#include "board_layout.h"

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
};

const ShapeStyle& shapestyle(ShapeRole role, PictureStyle style = PictureStyle::DEFAULT);

// The font family the painters use and the SVG names first.
extern const char PICTURE_FONT[];

// The families named after it, for the Chinese, Japanese and Korean
// characters of names, captions and notes that it lacks: those of Debian's
// packages, then of macOS and Windows. A painter falls back on any other
// installed font that has a character.
extern const char* const PICTURE_CJK_FONTS[];
extern const size_t PICTURE_CJK_FONT_COUNT;

#endif
