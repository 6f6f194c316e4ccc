#ifndef KIFU_PIPELINE_H
#define KIFU_PIPELINE_H

#include <cstddef>
#include <string>
#include <vector>

#include "board_layout.h"
#include "diagram_findings.h"
#include "kifu_conversion.h"
#include "kifu_finding.h"
#include "kifu_split.h"

// What a face asks of one kifu file besides its record and its findings.
struct KifuRequest {
    // The rules check (of a refused file, its layout); a conversion alone
    // does without it.
    bool check = true;
    // The record; a check or a picture alone does without it.
    bool record = true;
    // A game typed in one piece split into figures, after the check (which
    // reads the game as it was typed) and before the record.
    KifuSplit split;
    // At most this many findings are shown (DiagramFindings::first).
    size_t shownFindings = MAX_PICTURE_FINDINGS;
    // The picture as SVG, every figure one under the other.
    bool svg = false;
    LayoutOptions layout;
};

// Everything that one kifu file's bytes give, in memory: what every face
// shows of a file, read once.
struct KifuRun {
    // The record (converted: the game was read and, as the request asks,
    // split and written), the reading's messages in order (kept, not logged) and
    // the diagram when it was read. Of a game split by the request, the
    // diagram holds its figures.
    KifuConversion conversion;
    // Every finding of the check, when the request asks for it; of a file
    // the reader refused, those of its layout as far as it can be read.
    std::vector<KifuFinding> findings;
    // The first of them as the window, the picture and the page show them.
    DiagramFindings shown;
    // The picture with the findings marked, when the request asks for it;
    // empty when the diagram could not be read or drawn.
    std::string svg;

    // The diagram that the findings' words are about: the one read, or of
    // a refused file one that knows only the board size its layout gave.
    const KifuDiagram& worded() const { return conversion.diagram ? *conversion.diagram : layout; }
    // The reading's first error, empty when there is none.
    std::string firsterror() const { return firstlogerror(conversion.log); }

    // Of a refused file: the board size that its layout gave, all the
    // words of its findings need.
    KifuDiagram layout;
};

// Converts, checks and (as request asks) splits and draws the size bytes
// of a kifu file named name (for messages). Nothing is opened and nothing
// is logged: the messages are in conversion.log. Running out of memory is
// logged there too, and what was done before it is kept.
KifuRun runkifu(const char* name, const char* bytes, size_t size, const KifuRequest& request = KifuRequest());

#endif
