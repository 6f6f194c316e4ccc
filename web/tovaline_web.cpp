// The page's way into the core: one call converts, checks and draws the
// bytes of a kifu file, and the page reads the record, the picture and the
// rest (as JSON) out of the module's memory until the next call.

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include <emscripten/emscripten.h>

#include "go_point.h"
#include "kifu_check.h"
#include "kifu_result.h"
#include "picture_text.h"

namespace {

struct PageResult {
    KifuResult result;
    std::string json;
};

std::unique_ptr<PageResult> g_page;

// A JSON string of bytes that name no charset: read as the picture reads
// them (UTF-8, else Latin-1).
void appendtext(std::string& json, const std::string& bytes)
{
    static const char HEX[] = "0123456789abcdef";
    json += '"';
    for (char c : displaytext(bytes)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (u < 0x20) {
            json += "\\u00";
            json += HEX[u >> 4];
            json += HEX[u & 15];
        } else {
            json += c;
        }
    }
    json += '"';
}

void appendfield(std::string& json, const char* name, long long value)
{
    json += ",\"";
    json += name;
    json += "\":";
    json += std::to_string(value);
}

void appendplace(std::string& json, const char* line, const char* column, KifuLocation at)
{
    appendfield(json, line, at.line);
    appendfield(json, column, at.column);
}

std::string resultjson(const KifuResult& result)
{
    const KifuConversion& conversion = result.conversion;
    std::string json = "{\"converted\":";
    json += conversion.converted ? "true" : "false";
    json += ",\"log\":[";
    for (size_t i = 0; i < conversion.log.size(); ++i) {
        const KifuLogLine& line = conversion.log[i];
        json += i == 0 ? "{" : ",{";
        json += line.level == KifuLogLevel::ERROR ? "\"level\":\"error\"" : "\"level\":\"message\"";
        json += ",\"text\":";
        appendtext(json, line.text);
        appendplace(json, "line", "column", line.location);
        if (line.hasNote) {
            json += ",\"note\":";
            appendtext(json, line.note);
            appendplace(json, "noteLine", "noteColumn", line.noteLocation);
        }
        json += '}';
    }
    json += "],\"findings\":[";
    const int32_t size = conversion.diagram ? conversion.diagram->size : 0;
    for (size_t i = 0; i < result.findings.first.size(); ++i) {
        const DiagramFinding& finding = result.findings.first[i];
        json += i == 0 ? "{" : ",{";
        json += "\"kind\":\"";
        json += findingkindname(finding.kind);
        json += '"';
        appendfield(json, "number", finding.number);
        appendplace(json, "line", "column", finding.location);
        appendfield(json, "move", finding.move);
        appendfield(json, "point", finding.point);
        json += ",\"pointName\":";
        appendtext(json, finding.point >= 0 ? gopointname(finding.point, size) : std::string());
        json += ",\"words\":";
        appendtext(json, finding.text);
        json += '}';
    }
    json += ']';
    appendfield(json, "total", static_cast<long long>(result.findings.total));
    json += '}';
    return json;
}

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
        LayoutOptions options;
        options.listFindings = listFindings != 0;
        options.selectedFinding = selected;
        page->result = kifuresult(name, bytes, size < 0 ? 0 : static_cast<size_t>(size), options);
        page->json = resultjson(page->result);
        g_page = std::move(page);
    } catch (const std::bad_alloc&) {
        g_page.reset();
        return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* tovaline_json() { return g_page ? g_page->json.c_str() : "{}"; }
EMSCRIPTEN_KEEPALIVE const char* tovaline_record() { return g_page ? g_page->result.conversion.record.data() : ""; }
EMSCRIPTEN_KEEPALIVE int tovaline_record_size()
{
    return g_page ? static_cast<int>(g_page->result.conversion.record.size()) : 0;
}
EMSCRIPTEN_KEEPALIVE const char* tovaline_svg() { return g_page ? g_page->result.svg.data() : ""; }
EMSCRIPTEN_KEEPALIVE int tovaline_svg_size() { return g_page ? static_cast<int>(g_page->result.svg.size()) : 0; }

// Frees the last result.
EMSCRIPTEN_KEEPALIVE void tovaline_release() { g_page.reset(); }

} // extern "C"
