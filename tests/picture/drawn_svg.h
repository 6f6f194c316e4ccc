#ifndef DRAWN_SVG_H
#define DRAWN_SVG_H

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagram_findings.h"
#include "figure_layout.h"
#include "kifu_diagram.h"
#include "svg_writer.h"

// The SVG of every figure of a diagram (or of figure alone, from 1), its
// findings marked, as kifu2sgf --picture draws it.
inline std::string svgof(const KifuDiagram& diagram, int32_t figure = 0)
{
    std::vector<BoardLayout> layouts;
    std::string error;
    EXPECT_TRUE(layoutfigures(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS), LayoutOptions(), figure, layouts,
                              error))
        << error;
    return svgfigures(layouts);
}

#endif
