/*
 * Turns a finding's diagnostics into JSON objects, one for each line that diagnosefinding gives,
 * in the order it gives them. Each object holds the location, the severity, the finding's kind
 * name from findingkindname, the moves and the points. A fix and a count of mends are added only
 * when present. Every string goes through jsonstring, so any input bytes still give valid JSON.
 */
#include "findings_json.h"

#include <cstdio>

#include "finding_words.h"
#include "go_point.h"
#include "sgf_writer.h"
#include "utf8.h"

namespace {

// A JSON string of bytes: valid UTF-8 as it stands, anything else read as
// Latin-1, so that the output is always valid JSON.
std::string jsonstring(const std::string& bytes)
{
    const bool utf8 = isutf8(bytes);
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || (!utf8 && c >= 0x80)) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

} // namespace

const char* findingkindname(KifuFindingKind kind)
{
    // Indexed by the kind's value, so the names must keep the enumerators' order; the
    // static_assert below checks only their number.
    static const char* const names[] = {
        "line-length", "trailing", "dropped-handicap", "notes",        "long-header",    "header-nul",
        "single-handicap", "duplicate", "no-point",    "mistyped",     "highest-alone",  "stack-order",
        "occupied",    "suicide",  "ko",               "no-stone",     "stone-colour",   "stone-left-out",
        "out-of-range", "note-target", "caption-range", "retyped", "variation-stone", "variation-missing",
        "variation-twice", "variation-rule", "swapped",     "shifted",        "placed",
        "other-point", "misplaced", "stack-number", "retargeted", "handicap-left-out",
        "byte-order-mark", "not-utf8", "fact-in-comment"};
    static_assert(sizeof names / sizeof names[0] == static_cast<size_t>(KifuFindingKind::FACT_IN_COMMENT) + 1,
                  "a name for every kind");
    return names[static_cast<size_t>(kind)];
}

std::string diagnosticjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding,
                           const KifuDiagnostic& diagnostic)
{
    std::string json = "{\"file\":" + jsonstring(file) + ",\"line\":" + std::to_string(diagnostic.location.line) +
                       ",\"column\":" + std::to_string(diagnostic.location.column) + ",\"kind\":\"" +
                       severityname(diagnostic.severity) + "\",\"finding\":\"" + findingkindname(finding.kind) +
                       "\",\"moves\":[";
    for (size_t i = 0; i < diagnostic.moves.size(); ++i)
        json += (i > 0 ? "," : "") + std::to_string(diagnostic.moves[i]);
    json += "],\"points\":[";
    for (size_t i = 0; i < diagnostic.points.size(); ++i) {
        const int32_t p = diagnostic.points[i];
        json += i > 0 ? "," : "";
        // Points are row-major: the column is p % size and the row is p / size, so on 19x19 point
        // 60 is column 3, row 3.
        json += "{\"index\":" + std::to_string(p) + ",\"sgf\":\"" + sgfcoordinate(p % diagram.size) +
                sgfcoordinate(p / diagram.size) + "\"";
        // The Go name is left out for boards larger than GO_POINT_MAX_SIZE.
        if (diagram.size <= GO_POINT_MAX_SIZE)
            json += ",\"name\":\"" + gopointname(p, diagram.size) + "\"";
        json += "}";
    }
    json += "]";
    // The fix and mends keys appear only when there is something to say, so readers must treat
    // both as optional.
    if (!diagnostic.fix.empty()) {
        json += ",\"fix\":[";
        for (size_t i = 0; i < diagnostic.fix.size(); ++i) {
            const KifuEdit& edit = diagnostic.fix[i];
            json += (i > 0 ? ",{\"line\":" : "{\"line\":") + std::to_string(edit.location.line) +
                    ",\"column\":" + std::to_string(edit.location.column) +
                    ",\"length\":" + std::to_string(edit.length) + ",\"text\":" + jsonstring(edit.text) + "}";
        }
        json += "]";
    }
    if (diagnostic.mends > 0)
        json += ",\"mends\":" + std::to_string(diagnostic.mends);
    return json + ",\"text\":" + jsonstring(diagnostic.text) + "}";
}

std::vector<std::string> findingjson(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    std::vector<std::string> lines;
    for (const KifuDiagnostic& line : diagnosefinding(diagram, finding))
        lines.push_back(diagnosticjson(file, diagram, finding, line));
    return lines;
}
