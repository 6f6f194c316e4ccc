/*
 * Writes log records to standard error: errors always, each followed by its note line when it has
 * one, and other records only when verbose.
 */
#include "cli_log.h"

#include <cstdio>

#include "log_words.h"

namespace {

// One write a line: standard error is unbuffered.
void printline(std::string line)
{
    // Appending the newline first sends each line as a single write.
    line += '\n';
    fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

void CliLog::write(const KifuLogRecord& record)
{
    if (record.level == KifuLogLevel::LEVEL_ERROR) {
        printline(formatlogtext(m_file, LogLineKind::ERROR_LINE, record.location, record.text));
        if (record.note != nullptr)
            printline(formatlogtext(m_file, LogLineKind::NOTE, record.noteLocation, record.note));
    } else if (m_verbose) {
        printline(formatlogtext(m_file, LogLineKind::MESSAGE, KifuLocation{}, record.text));
    }
}

void clierror(const std::string& text)
{
    fprintf(stderr, "kifu2sgf: error: %s\n", text.c_str());
}
