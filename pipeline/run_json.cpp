#include "run_json.h"

#include "finding_words.h"
#include "findings_json.h"
#include "log_words.h"
#include "picture_text.h"

namespace {

// A JSON string of bytes that name no charset: read as the picture reads
// them (UTF-8, else Latin-1).
// text as a JSON string, as it is: its line ends escaped, not shown.
void appendescaped(std::string& json, const std::string& text)
{
    static const char HEX[] = "0123456789abcdef";
    json += '"';
    for (char c : text) {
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

// bytes as the page shows them: what isn't UTF-8 text made visible.
void appendtext(std::string& json, const std::string& bytes) { appendescaped(json, displaytext(bytes)); }

void appendnumber(std::string& json, const char* name, long long value)
{
    json += ",\"";
    json += name;
    json += "\":";
    json += std::to_string(value);
}

void appendplace(std::string& json, const char* line, const char* column, KifuLocation at)
{
    appendnumber(json, line, at.line);
    appendnumber(json, column, at.column);
}

} // namespace

// The conversion's messages, and the lines of the findings shown as
// kifu2sgf --check --format json prints them (findings_json.h); each also
// as kifu2sgf prints it, so that the page words nothing itself.
std::string runjson(const std::string& name, const KifuRun& run)
{
    const KifuConversion& conversion = run.conversion;
    std::string json = "{\"converted\":";
    json += conversion.converted ? "true" : "false";
    json += ",\"log\":[";
    for (size_t i = 0; i < conversion.log.size(); ++i) {
        const KifuLogLine& line = conversion.log[i];
        json += i == 0 ? "{" : ",{";
        json += line.level == KifuLogLevel::LEVEL_ERROR ? "\"level\":\"error\"" : "\"level\":\"message\"";
        json += ",\"text\":";
        appendtext(json, line.text);
        appendplace(json, "line", "column", line.location);
        if (line.hasNote) {
            json += ",\"note\":";
            appendtext(json, line.note);
            appendplace(json, "noteLine", "noteColumn", line.noteLocation);
        }
        json += ",\"lines\":[";
        // The name is the page's UTF-8: only the file's bytes are read as text.
        KifuLogLine shown = line;
        shown.text = displaytext(line.text);
        shown.note = displaytext(line.note);
        const std::vector<std::string> printed = formatlogline(name, shown);
        for (size_t k = 0; k < printed.size(); ++k) {
            json += k == 0 ? "" : ",";
            appendtext(json, printed[k]);
        }
        json += "]}";
    }
    json += "],\"findings\":[";
    bool first = true;
    for (size_t i = 0; i < run.shown.first.size() && i < run.findings.size(); ++i)
        for (const std::string& line : findingjson(name, run.worded(), run.findings[i])) {
            json += first ? "" : ",";
            json += line;
            first = false;
        }
    json += ']';
    appendnumber(json, "total", static_cast<long long>(run.findings.size()));
    json += ",\"findingTexts\":[";
    for (size_t i = 0; i < run.shown.first.size(); ++i) {
        std::vector<KifuDiagnostic> lines = run.shown.first[i].lines;
        for (KifuDiagnostic& line : lines)
            line.text = displaytext(line.text);
        json += i == 0 ? "" : ",";
        // Each line made visible above; the line ends between them stay.
        appendescaped(json, formatlines(name, lines));
    }
    json += "]}";
    return json;
}

