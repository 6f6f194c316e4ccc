#ifndef DROPPED_DIAGRAM_H
#define DROPPED_DIAGRAM_H

#include <memory>
#include <string>

#include <wx/string.h>

#include "diagram_findings.h"
#include "kifu_diagram.h"

// A converted kifu file's diagram and the findings of the rules check on
// it, as the board window shows them; or why the file could not be read.
struct DroppedDiagram {
    wxString path;
    KifuDiagram diagram;
    DiagramFindings findings;
    std::string readError; // the reading's first error; empty when it was read
};

using DroppedDiagramPtr = std::shared_ptr<const DroppedDiagram>;

#endif
