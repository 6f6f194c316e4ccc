#include "cli_log.h"

#include <cstdio>

namespace {

// "FILE: ", "FILE:LINE: " or "FILE:LINE:COLUMN: ", as compilers name places.
std::string placeprefix(const std::string& file, KifuLocation location)
{
    if (file.empty())
        return "";
    std::string prefix = file;
    if (location.line > 0) {
        prefix += ":" + std::to_string(location.line);
        if (location.column > 0)
            prefix += ":" + std::to_string(location.column);
    }
    return prefix + ": ";
}

} // namespace

void CliLog::write(const KifuLogRecord& record)
{
    if (record.level == KifuLogLevel::ERROR) {
        fprintf(stderr, "kifu2sgf: error: %s%s\n", placeprefix(m_file, record.location).c_str(), record.text);
        if (record.note != nullptr)
            fprintf(stderr, "kifu2sgf: note: %s%s\n", placeprefix(m_file, record.noteLocation).c_str(),
                    record.note);
    } else if (m_verbose) {
        fprintf(stderr, "kifu2sgf: %s%s\n", placeprefix(m_file, KifuLocation{}).c_str(), record.text);
    }
}

void clierror(const std::string& text)
{
    fprintf(stderr, "kifu2sgf: error: %s\n", text.c_str());
}
