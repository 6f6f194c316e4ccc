#include "reader_module.h"

#ifdef TOVALINE_READER_MODULE
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

const PageReader* g_module = nullptr;

#ifdef TOVALINE_READER_MODULE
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

const PageReader* loadreadermodule(std::string& error)
{
    if (g_module)
        return g_module;
#ifdef TOVALINE_READER_MODULE
    const std::string folder = programfolder();
    if (folder.empty()) {
        error = "can't find the folder of the running program";
        return nullptr;
    }
    const std::string path = folder + "/" + TOVALINE_READER_MODULE;
    // Tesseract's threads, spun up for each stone's few pixels, cost more
    // than they save; the OpenMP runtime reads this when it is loaded.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    // Never closed: OpenCV and tesseract keep state until exit.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = reason ? reason : "can't load " + path;
        return nullptr;
    }
    using Entry = const PageReader* (*)();
    const Entry entry = reinterpret_cast<Entry>(dlsym(handle, PAGE_READER_ENTRY));
    const PageReader* reader = entry ? entry() : nullptr;
    if (!reader || reader->version != PAGE_READER_VERSION) {
        error = path + " is no reader of this build of the program";
        dlclose(handle);
        return nullptr;
    }
    g_module = reader;
    return g_module;
#else
    error = "this build reads no images";
    return nullptr;
#endif
}
