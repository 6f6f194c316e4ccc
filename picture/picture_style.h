#ifndef PICTURE_STYLE_H
#define PICTURE_STYLE_H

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

const ShapeStyle& shapestyle(ShapeRole role);

// The font family the painters use and the SVG names first.
extern const char PICTURE_FONT[];

#endif
