#ifndef KIFU_RESULT_H
#define KIFU_RESULT_H

#include <cstddef>
#include <string>

#include "board_layout.h"
#include "diagram_findings.h"
#include "kifu_conversion.h"

// Everything that one kifu file's bytes give: the conversion (the record,
// the log), the rules check's findings and the picture as SVG.
struct KifuResult {
    KifuConversion conversion;
    // Empty when the diagram could not be read or checked.
    DiagramFindings findings;
    // The picture with the findings marked; empty when the diagram could
    // not be read or drawn.
    std::string svg;
};

// Converts, checks and draws the size bytes of a kifu file named name. At
// most MAX_PICTURE_FINDINGS findings are kept (findings.total counts all).
// Running out of memory in the check or the drawing is logged in
// conversion.log, and what was done before it is kept.
KifuResult kifuresult(const char* name, const char* bytes, size_t size, const LayoutOptions& options = LayoutOptions());

#endif
