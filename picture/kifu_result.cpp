#include "kifu_result.h"

#include <new>

#include "svg_writer.h"

KifuResult kifuresult(const char* name, const char* bytes, size_t size, const LayoutOptions& options)
{
    KifuResult result;
    result.conversion = convertkifu(name, bytes, size);
    const KifuDiagram* diagram = result.conversion.diagram.get();
    if (diagram == nullptr)
        return result;
    KifuLogCapture capture(result.conversion.log);
    try {
        result.findings = diagramfindings(*diagram, MAX_PICTURE_FINDINGS, result.conversion.after);
    } catch (const std::bad_alloc&) {
        result.findings = DiagramFindings();
        kifulogerror("out of memory checking the kifu file");
        return result;
    }
    try {
        result.svg = svgdocument(layoutboard(*diagram, result.findings, options));
    } catch (const std::bad_alloc&) {
        result.svg.clear();
        result.svg.shrink_to_fit();
        kifulogerror("out of memory drawing the picture");
    }
    return result;
}
