/*
 * Loads a shared library at a path relative to the running executable's folder, found through
 * /proc/self/exe, and looks up one symbol in it; closeprogrammodule releases it and clears both
 * pointers.
 */
#include "program_module.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::string programfolder()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so the returned length bounds the string.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

} // namespace

bool openprogrammodule(const char* relative, const char* entry, ProgramModule& module, std::string& error)
{
    const std::string folder = programfolder();
    if (folder.empty()) {
        error = "can't find the folder of the running program";
        return false;
    }
    module.path = folder + "/" + relative;
    module.handle = dlopen(module.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
        const char* reason = dlerror();
        error = reason ? reason : "can't load " + module.path;
        return false;
    }
    // A missing symbol leaves entry null, yet the module still counts as opened.
    module.entry = dlsym(module.handle, entry);
    return true;
}

void closeprogrammodule(ProgramModule& module)
{
    if (module.handle)
        dlclose(module.handle);
    module.handle = module.entry = nullptr;
}
