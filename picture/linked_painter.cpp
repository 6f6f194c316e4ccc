#include "linked_painter.h"

#include <new>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include "cairo_painter.h"

namespace {

bool writepngsafely(const BoardLayout& layout, FILE* stream)
{
    try {
        return writepng(layout, stream);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool writepdfsafely(const std::vector<BoardLayout>& pages, FILE* stream)
{
    try {
        return writepdf(pages, stream);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void releasecaches()
{
    // Pango's font map first: it holds cairo's fonts and fontconfig's.
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace

const PicturePainter* linkedpainter()
{
    static const PicturePainter painter = [] {
        PicturePainter p;
        p.version = PICTURE_PAINTER_VERSION;
        p.writepng = writepngsafely;
        p.writepdf = writepdfsafely;
        p.releasecaches = releasecaches;
        return p;
    }();
    return &painter;
}
