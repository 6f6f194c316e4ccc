#ifndef FIGURE_LAYOUT_H
#define FIGURE_LAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "board_layout.h"
#include "diagram_findings.h"
#include "kifu_diagram.h"

// The layouts of a game's figures in order (figureviews), or of figure
// only alone when it is not 0. Each finding is marked and listed in the
// figure that plays its move, one on no move of a figure in the first;
// every page is as high as the highest, so that the figures line up.
// Returns false with error set when there is no figure only, or when the
// game has more figures than KIFU_MAX_FIGURES and all are asked for.
bool layoutfigures(const KifuDiagram& diagram, const DiagramFindings& findings, const LayoutOptions& options,
                   int32_t only, std::vector<BoardLayout>& layouts, std::string& error);

// The pages of a document that prints perPage of the figures on each, one
// under the other: every page as high as perPage of the highest figure, so
// that the last one, if not full, lines up with the others. One figure a
// page gives the figures themselves.
std::vector<BoardLayout> pdfpages(std::vector<BoardLayout> figures, int32_t perPage);

// The layout of page (from 1) of the game's figurepages, the board window's
// page: a figure with the findings of its moves, or a reference diagram
// with its own. Returns false with error set when there is no such page.
bool layoutpage(const KifuDiagram& diagram, const DiagramFindings& findings, const LayoutOptions& options,
                int32_t page, BoardLayout& layout, std::string& error);

#endif
