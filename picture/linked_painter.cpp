#include "linked_painter.h"

#include <new>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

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

// Pango reads fontconfig's configuration on a thread of its own, then
// matches and sorts fonts on worker threads that each hold the font map
// until they are done. The caches are freed only once the font map is ours
// alone: freed under a worker, cairo would abort on fonts still in use.
void releasecaches()
{
    PangoFontMap* fonts = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(fonts))
        pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(fonts)); // waits for the first thread
    constexpr int WAIT_MS = 5000;
    bool alone = false;
    for (int waited = 0; waited < WAIT_MS; ++waited) {
        alone = g_atomic_int_get(&G_OBJECT(fonts)->ref_count) == 1;
        if (alone)
            break;
        g_usleep(1000);
    }
    if (!alone)
        return; // still in use: the process's end frees it all
    // Shut down, the font map drops its caches and marks its fonts as dead;
    // then it holds cairo's fonts and fontconfig's no more.
    if (PANGO_IS_FC_FONT_MAP(fonts))
        pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fonts));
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
