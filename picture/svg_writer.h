#ifndef SVG_WRITER_H
#define SVG_WRITER_H

#include <string>
#include <vector>

#include "board_layout.h"

// The picture as a standalone SVG document: a viewBox in the layout's
// units, real <text> for every number and word, a CSS class on every
// element and the look of the layout's style as an embedded style sheet.
std::string svgdocument(const BoardLayout& layout);

// The figures of a game as one such document, one under the other in
// order, each in its own <g class="figure" id="figure-K">; the title and
// the style sheet are the first figure's.
std::string svgfigures(const std::vector<BoardLayout>& figures);

#endif
