/*
 * Reads a kifu file's bytes into a diagram, then, as the request asks, checks it, splits it into
 * figures, writes the SGF record and draws an SVG, gathering all of it in one KifuRun. Each stage
 * catches std::bad_alloc on its own, logs it, and clears only its own output, so what earlier
 * stages made is kept. Findings must exist before showfindings picks the shown ones, and the shown
 * ones before draw, which marks them in the picture. A file the reader refuses gets only a check
 * of its layout, worded against run.layout.
 */
#include "kifu_pipeline.h"

#include <new>

#include "figure_layout.h"
#include "kifu_check.h"
#include "kifu_reader.h"
#include "line_fix.h"
#include "sgf_writer.h"
#include "svg_writer.h"

namespace {

// The layout of a file the reader refused, as far as it can be read.
void checkrefused(KifuRun& run, const char* bytes, size_t size)
{
    try {
        // The refused file's findings come from its raw text; worded() returns run.layout here,
        // because the diagram was reset before this call.
        run.findings = checkunreadablekifu(std::string(bytes, size), run.layout.size);
        fixlinelengths(bytes, size, true, run.findings);
    } catch (const std::bad_alloc&) {
        // Unlike check, running out of memory here logs nothing and leaves the findings empty, so
        // showfindings then shows none.
        run.findings.clear();
    }
}

bool check(KifuRun& run, const char* bytes, size_t size)
{
    try {
        run.findings = checkkifu(*run.conversion.diagram);
        fixlinelengths(bytes, size, false, run.findings);
    } catch (const std::bad_alloc&) {
        // A fresh vector drops whatever checkkifu gave before the failure; returning false keeps
        // the run from drawing, though the record is still written.
        run.findings = std::vector<KifuFinding>();
        kifulogerror("out of memory checking the kifu file");
        return false;
    }
    return true;
}

void draw(KifuRun& run, const KifuRequest& request)
{
    try {
        std::vector<BoardLayout> layouts;
        std::string error;
        // On failure run.svg stays empty and layoutfigures's error goes to the log.
        if (layoutfigures(*run.conversion.diagram, run.shown, request.layout, 0, layouts, error))
            run.svg = svgfigures(layouts);
        else
            kifulogerror("%s", error.c_str());
    } catch (const std::bad_alloc&) {
        // Releases the memory of a partial picture, not only its contents.
        run.svg.clear();
        run.svg.shrink_to_fit();
        kifulogerror("out of memory drawing the picture");
    }
}

bool showfindings(KifuRun& run, const KifuRequest& request)
{
    try {
        // worded() gives the read diagram, or run.layout for a refused file, so the shown findings
        // are worded against whichever exists.
        run.shown = diagramfindings(run.worded(), run.findings, request.shownFindings);
    } catch (const std::bad_alloc&) {
        run.shown = DiagramFindings();
        kifulogerror("out of memory checking the kifu file");
        return false;
    }
    return true;
}

} // namespace

KifuRun runkifu(const char* name, const char* bytes, size_t size, const KifuRequest& request)
{
    KifuRun run;
    KifuConversion& conversion = run.conversion;
    // The capture lasts the whole run, so every kifulogerror below, out-of-memory messages
    // included, lands in conversion.log.
    KifuLogCapture capture(conversion.log);
    try {
        conversion.diagram = std::make_unique<KifuDiagram>();
        if (!readkifu(bytes, size, *conversion.diagram)) {
            // The half-read diagram is dropped, so worded() falls back on run.layout.
            conversion.diagram.reset();
            if (request.check) {
                checkrefused(run, bytes, size);
                showfindings(run, request);
            }
            return run;
        }
    } catch (const std::bad_alloc&) {
        conversion.diagram.reset();
        kifulogerror("out of memory converting %s", name);
        return run;
    }
    // A check short of memory leaves the record to be written, not drawn.
    const bool checked = !request.check || (check(run, bytes, size) && showfindings(run, request));
    try {
        // A failed split ends the run before the record is written or the picture drawn; findings
        // already made are kept.
        if (!splitfigures(*conversion.diagram, request.split))
            return run;
        if (request.record)
            conversion.record = sgfrecord(*conversion.diagram);
        conversion.converted = true;
    } catch (const std::bad_alloc&) {
        // Resets converted and the record together, so a record half-written by sgfrecord is never
        // reported as converted.
        conversion.converted = false;
        conversion.record.clear();
        conversion.record.shrink_to_fit();
        kifulogerror("out of memory converting %s", name);
        return run;
    }
    // Drawing comes after the split, so the picture shows the figures the record was written from.
    if (checked && request.svg)
        draw(run, request);
    return run;
}
