#ifndef LOG_WORDS_H
#define LOG_WORDS_H

#include <string>
#include <vector>

#include "kifu_conversion.h"
#include "kifu_location.h"

// What a line of the conversion's log says.
enum class LogLineKind { ERROR_LINE, NOTE, MESSAGE };

// One line of the conversion's log about file (empty: none) as kifu2sgf
// prints it on standard error: "kifu2sgf: error: FILE:LINE:COLUMN: text",
// "kifu2sgf: note: FILE:LINE:COLUMN: text" or "kifu2sgf: FILE: text"; the
// place as far as it is known. Bytes stay as they are.
std::string formatlogtext(const std::string& file, LogLineKind kind, KifuLocation location, const std::string& text);

// A kept message so printed: an error and its note when it has one, or a
// message.
std::vector<std::string> formatlogline(const std::string& file, const KifuLogLine& line);

#endif
