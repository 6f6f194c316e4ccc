// The page's way into the core: one call converts, checks and draws the
// bytes of a kifu file, and the page reads the record, the picture and the
// rest (as JSON) out of the module's memory until the next call.

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <emscripten/emscripten.h>

#include "kifu_pipeline.h"
#include "run_json.h"

namespace {

struct PageResult {
    KifuRun run;
    std::string json;
};

std::unique_ptr<PageResult> g_page;

} // namespace

extern "C" {

// Converts, checks and draws size bytes named name (a NUL-terminated UTF-8
// file name, for messages), the finding numbered selected ringed on the
// board (0: none), the findings listed under it when listFindings. Returns
// 0 when there is a result to read, whatever the conversion's outcome, and
// 1 when memory ran out before there was one.
EMSCRIPTEN_KEEPALIVE int tovaline_convert(const char* name, const char* bytes, int size, int selected,
                                          int listFindings)
{
    g_page.reset();
    try {
        auto page = std::make_unique<PageResult>();
        KifuRequest request;
        request.svg = true;
        request.layout.listFindings = listFindings != 0;
        request.layout.selectedFinding = selected;
        page->run = runkifu(name, bytes, size < 0 ? 0 : static_cast<size_t>(size), request);
        page->json = runjson(name, page->run);
        g_page = std::move(page);
    } catch (const std::bad_alloc&) {
        g_page.reset();
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* tovaline_json() { return g_page ? g_page->json.c_str() : "{}"; }
EMSCRIPTEN_KEEPALIVE const char* tovaline_record() { return g_page ? g_page->run.conversion.record.data() : ""; }
EMSCRIPTEN_KEEPALIVE int tovaline_record_size()
{
    return g_page ? static_cast<int>(g_page->run.conversion.record.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* tovaline_svg() { return g_page ? g_page->run.svg.data() : ""; }
EMSCRIPTEN_KEEPALIVE int tovaline_svg_size() { return g_page ? static_cast<int>(g_page->run.svg.size()) : 0; }

// Frees the last result.
EMSCRIPTEN_KEEPALIVE void tovaline_release() { g_page.reset(); }

} // extern "C"
