#ifndef PICTURE_FILE_H
#define PICTURE_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "diagram_findings.h"
#include "kifu_diagram.h"
#include "picture_options.h"
#include "picture_painter.h"

enum class PictureFormat { NONE, SVG, PNG, PDF };

// The format that a file name's extension (in any case) asks for.
PictureFormat pictureformat(const std::string& path);

// Writes the picture of the diagram's figures (figure_layout.h), their
// findings marked and listed, in the coordinates and style of look, to
// stream: SVG every figure one under the other, PDF look.perPage of them
// on each page, PNG one; figure names the one to draw, 0 for all (PNG: figure 1).
// PNG and PDF are painted by painter, or when it is nullptr by the painter
// module, loaded then (SVG needs neither). Logs a failure through the
// conversion's log and returns false.
bool writepicture(const KifuDiagram& diagram, const DiagramFindings& findings, PictureFormat format, FILE* stream,
                  const char* name, const PicturePainter* painter = nullptr, int32_t figure = 0,
                  const PictureOptions& look = PictureOptions());

// Writes the picture to path in the format its extension names, replacing
// a file there only once the picture is complete. Logs every failure.
bool savepicture(const KifuDiagram& diagram, const DiagramFindings& findings, const char* path,
                 const PicturePainter* painter = nullptr, int32_t figure = 0,
                 const PictureOptions& look = PictureOptions());

// Frees what the painter module's text libraries keep until the process
// ends, so that a command line that drew pictures exits with nothing held.
// Only once nothing will be drawn again; nothing to do when no PNG or PDF
// was drawn.
void releasepicturecaches();

#endif
