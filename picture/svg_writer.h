#ifndef SVG_WRITER_H
#define SVG_WRITER_H

#include <string>

#include "board_layout.h"

// The picture as a standalone SVG document: a viewBox in the layout's
// units, real <text> for every number and word, a CSS class on every
// element and the default look as an embedded style sheet.
std::string svgdocument(const BoardLayout& layout);

#endif
