// The entry point of the reading module, the only symbol it exports.
#include <dlfcn.h>

#include <memory>

#include "page_reader.h"
#include "page_reading.h"
#include "printed_numbers.h"

namespace {

// The trained model of the stones' numbers lies beside the module.
std::string modelpath()
{
    Dl_info info;
    // dladdr on this module's exported function finds the module's own file; failing that, the
    // empty path makes choosenumberreader use tesseract.
    if (dladdr(reinterpret_cast<void*>(&tovalinepagereader), &info) == 0 || info.dli_fname == nullptr)
        return std::string();
    const std::string module = info.dli_fname;
    const size_t slash = module.rfind('/');
    // A bare file name means the module lies in the current folder.
    return (slash == std::string::npos ? std::string(".") : module.substr(0, slash)) + "/stone-numbers.yml.gz";
}

void readentry(const ReadRequest& request, ReadOutcome& outcome)
{
    // Reset so that nothing from an earlier read remains.
    outcome = ReadOutcome();
    try {
        std::string error;
        const std::unique_ptr<kifuread::StoneNumberReader> numbers = kifuread::choosenumberreader(modelpath(), error);
        if (!numbers) {
            outcome.errors.push_back("can't read the numbers on stones: " + error);
            return;
        }
        kifuread::readpages(request, *numbers, outcome);
    } catch (const std::exception& exception) {
        // Partial results are discarded, leaving only the error.
        outcome = ReadOutcome();
        outcome.errors.push_back(std::string("the images can't be read: ") + exception.what());
    }
}

// The loader refuses this table when its version differs from its own.
const PageReader READER = {PAGE_READER_VERSION, readentry};

} // namespace

extern "C" __attribute__((visibility("default"))) const PageReader* tovalinepagereader()
{
    return &READER;
}
