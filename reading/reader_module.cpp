#include "reader_module.h"

#ifdef TOVALINE_READER_MODULE
#include <cstdlib>

#include "program_module.h"
#endif

namespace {

const PageReader* g_module = nullptr;

} // namespace

const PageReader* loadreadermodule(std::string& error)
{
    if (g_module)
        return g_module;
#ifdef TOVALINE_READER_MODULE
    // Tesseract's threads, spun up for each stone's few pixels, cost more
    // than they save; the OpenMP runtime reads this when it is loaded.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    // Never closed: OpenCV and tesseract keep state until exit.
    ProgramModule module;
    if (!openprogrammodule(TOVALINE_READER_MODULE, PAGE_READER_ENTRY, module, error))
        return nullptr;
    using Entry = const PageReader* (*)();
    const Entry entry = reinterpret_cast<Entry>(module.entry);
    const PageReader* reader = entry ? entry() : nullptr;
    if (!reader || reader->version != PAGE_READER_VERSION) {
        error = module.path + " is no reader of this build of the program";
        closeprogrammodule(module);
        return nullptr;
    }
    g_module = reader;
    return g_module;
#else
    error = "this build reads no images";
    return nullptr;
#endif
}
