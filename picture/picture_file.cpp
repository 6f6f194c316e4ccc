/*
 * Picks a format from a file's extension, lays out the asked figures and writes them as SVG, or as
 * PNG or PDF through a painter. The painter module is loaded only when PNG or PDF is needed.
 * savepicture writes into a replacement file and commits it only after a complete write.
 */
#include "picture_file.h"

#include <new>
#include <vector>
#include <strings.h>

#include "board_layout.h"
#include "figure_layout.h"
#include "kifu_log.h"
#include "painter_module.h"
#include "replace_file.h"
#include "svg_writer.h"

PictureFormat pictureformat(const std::string& path)
{
    const auto endswith = [&](const char* extension) {
        // Only the last four characters are compared, ignoring case: "game.PNG" is PNG, and any
        // name shorter than four characters is NONE.
        return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, extension) == 0;
    };
    return endswith(".svg") ? PictureFormat::SVG
           : endswith(".png") ? PictureFormat::PNG
           : endswith(".pdf") ? PictureFormat::PDF
                              : PictureFormat::NONE;
}

bool writepicture(const KifuDiagram& diagram, const DiagramFindings& findings, PictureFormat format, FILE* stream,
                  const char* name, const PicturePainter* painter, int32_t figure, const PictureOptions& look)
{
    if (format != PictureFormat::SVG && !painter) {
        std::string error;
        painter = loadpaintermodule(error);
        if (!painter) {
            kifulogerror("can't draw PNG or PDF pictures: %s", error.c_str());
            return false;
        }
    }
    bool written = false;
    try {
        LayoutOptions options;
        options.picture = look;
        std::vector<BoardLayout> layouts;
        std::string error;
        // A PNG holds one figure, so figure 0 asks for figure 1 alone, and only layouts.front() is
        // painted.
        if (!layoutfigures(diagram, findings, options, format == PictureFormat::PNG && figure == 0 ? 1 : figure,
                           layouts, error)) {
            kifulogerror("%s", error.c_str());
            return false;
        }
        if (format == PictureFormat::SVG) {
            const std::string svg = svgfigures(layouts);
            written = fwrite(svg.data(), 1, svg.size(), stream) == svg.size();
        } else if (format == PictureFormat::PNG) {
            written = painter->writepng(layouts.front(), stream);
        } else if (format == PictureFormat::PDF) {
            written = painter->writepdf(layouts, stream);
        }
    } catch (const std::bad_alloc&) {
        kifulogerror("out of memory drawing the picture");
        return false;
    }
    // Flushing before the check catches write errors still held in the stream's buffer.
    written = written && fflush(stream) == 0 && !ferror(stream);
    if (!written)
        kifulogerror("can't write picture file %s", name);
    return written;
}

bool savepicture(const KifuDiagram& diagram, const DiagramFindings& findings, const char* path,
                 const PicturePainter* painter, int32_t figure, const PictureOptions& look)
{
    const PictureFormat format = pictureformat(path);
    if (format == PictureFormat::NONE) {
        kifulogerror("picture file %s must end in .svg, .png or .pdf", path);
        return false;
    }
    FileReplacement file(path);
    if (!file.open()) {
        kifulogerror("can't open picture file %s", path);
        return false;
    }
    // On a failed write nothing is committed, so a file already at path is left as it was.
    if (!writepicture(diagram, findings, format, file.stream(), path, painter, figure, look))
        return false;
    if (!file.commit()) {
        kifulogerror("can't write picture file %s", path);
        return false;
    }
    return true;
}

void releasepicturecaches()
{
    // With no module loaded, nothing is released and nothing is loaded.
    if (const PicturePainter* module = loadedpaintermodule())
        module->releasecaches();
}
