#include "painter_module.h"

#ifdef TOVALINE_PAINTER_MODULE
#include <climits>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

const PicturePainter* g_module = nullptr;

#ifdef TOVALINE_PAINTER_MODULE
std::string programfolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}
#endif

} // namespace

const PicturePainter* loadpaintermodule(std::string& error)
{
    if (g_module)
        return g_module;
#ifdef TOVALINE_PAINTER_MODULE
    const std::string folder = programfolder();
    if (folder.empty()) {
        error = "can't find the folder of the running program";
        return nullptr;
    }
    const std::string path = folder + "/" + TOVALINE_PAINTER_MODULE;
    // Never closed: cairo and fontconfig may keep state until exit.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "can't load " + path;
        return nullptr;
    }
    using Entry = const PicturePainter* (*)();
    const Entry entry = reinterpret_cast<Entry>(dlsym(handle, PICTURE_PAINTER_ENTRY));
    const PicturePainter* painter = entry ? entry() : nullptr;
    if (!painter || painter->version != PICTURE_PAINTER_VERSION) {
        error = path + " is no painter of this build of the program";
        dlclose(handle);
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
