/*
 * Builds kifu2sgf-style log lines by joining a kind prefix, a place prefix and the text; a kept
 * log line becomes one message, or an error followed by its note when it has one.
 */
#include "log_words.h"

namespace {

// "FILE: ", "FILE:LINE: " or "FILE:LINE:COLUMN: ", as compilers name places.
std::string placeprefix(const std::string& file, KifuLocation location)
{
    // An empty file name drops the place entirely, its location included.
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

const char* kindprefix(LogLineKind kind)
{
    switch (kind) {
    case LogLineKind::ERROR_LINE:
        return "kifu2sgf: error: ";
    case LogLineKind::NOTE:
        return "kifu2sgf: note: ";
    case LogLineKind::MESSAGE:
        break;
    }
    return "kifu2sgf: ";
}

} // namespace

std::string formatlogtext(const std::string& file, LogLineKind kind, KifuLocation location, const std::string& text)
{
    return kindprefix(kind) + placeprefix(file, location) + text;
}

std::vector<std::string> formatlogline(const std::string& file, const KifuLogLine& line)
{
    // Lines other than errors print without a place, even when line.location is set.
    if (line.level != KifuLogLevel::LEVEL_ERROR)
        return {formatlogtext(file, LogLineKind::MESSAGE, KifuLocation{}, line.text)};
    std::vector<std::string> lines{formatlogtext(file, LogLineKind::ERROR_LINE, line.location, line.text)};
    if (line.hasNote)
        lines.push_back(formatlogtext(file, LogLineKind::NOTE, line.noteLocation, line.note));
    return lines;
}
