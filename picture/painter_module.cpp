/*
 * Loads the PNG and PDF painter at most once and keeps it for the rest of the process. A build
 * without the module only reports why it can't paint.
 */
#include "painter_module.h"

#ifdef TOVALINE_PAINTER_MODULE
#include "program_module.h"
#endif

namespace {

const PicturePainter* g_module = nullptr;

} // namespace

const PicturePainter* loadpaintermodule(std::string& error)
{
    // Later calls reuse the loaded painter without opening the module again.
    if (g_module)
        return g_module;
#ifdef TOVALINE_PAINTER_MODULE
    // Never closed: cairo and fontconfig may keep state until exit.
    ProgramModule module;
    if (!openprogrammodule(TOVALINE_PAINTER_MODULE, PICTURE_PAINTER_ENTRY, module, error))
        return nullptr;
    using Entry = const PicturePainter* (*)();
    const Entry entry = reinterpret_cast<Entry>(module.entry);
    const PicturePainter* painter = entry ? entry() : nullptr;
    // A missing entry, or a painter of another version, is refused and its module closed; only a
    // matching one is kept open.
    if (!painter || painter->version != PICTURE_PAINTER_VERSION) {
        error = module.path + " is no painter of this build of the program";
        closeprogrammodule(module);
        return nullptr;
    }
    g_module = painter;
    return g_module;
#else
    error = "this build draws SVG pictures only";
    return nullptr;
#endif
}

const PicturePainter* loadedpaintermodule()
{
    return g_module;
}
