/*
 * Runs conversion, check and drawing in turn, keeping each step's result if a later one runs out
 * of memory.
 */
#include "kifu_result.h"

#include <new>

#include "figure_layout.h"
#include "svg_writer.h"

KifuResult kifuresult(const char* name, const char* bytes, size_t size, const LayoutOptions& options)
{
    KifuResult result;
    result.conversion = convertkifu(name, bytes, size);
    const KifuDiagram* diagram = result.conversion.diagram.get();
    // With no diagram, only the conversion and its log are returned.
    if (diagram == nullptr)
        return result;
    // For the rest of the call, logged errors go into conversion.log.
    KifuLogCapture capture(result.conversion.log);
    try {
        result.findings = diagramfindings(*diagram, MAX_PICTURE_FINDINGS, result.conversion.after);
    } catch (const std::bad_alloc&) {
        result.findings = DiagramFindings();
        kifulogerror("out of memory checking the kifu file");
        return result;
    }
    try {
        std::vector<BoardLayout> layouts;
        std::string error;
        if (layoutfigures(*diagram, result.findings, options, 0, layouts, error))
            result.svg = svgfigures(layouts);
        else
            kifulogerror("%s", error.c_str());
    } catch (const std::bad_alloc&) {
        // shrink_to_fit also gives back the memory of a partly written SVG.
        result.svg.clear();
        result.svg.shrink_to_fit();
        kifulogerror("out of memory drawing the picture");
    }
    return result;
}
