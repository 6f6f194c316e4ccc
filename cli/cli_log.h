#ifndef CLI_LOG_H
#define CLI_LOG_H

#include <string>

#include "kifu_log.h"

// The command line's sink: errors go to standard error as
// "kifu2sgf: error: FILE: message" (FILE:LINE:COLUMN for a place in the kifu
// file, followed by a "kifu2sgf: note: FILE:LINE: ..." line when the reader
// has one), messages only when verbose. Bytes are printed as they are.
class CliLog : public KifuLogSink {
public:
    explicit CliLog(bool verbose) : m_verbose(verbose) {}
    // The file that the messages that follow are about.
    void SetFile(const std::string& file) { m_file = file; }
    const std::string& file() const { return m_file; }
    bool verbose() const { return m_verbose; }

    bool wants(KifuLogLevel level) const override { return level == KifuLogLevel::LEVEL_ERROR || m_verbose; }
    void write(const KifuLogRecord& record) override;

private:
    bool m_verbose;
    std::string m_file;
};

// Prints "kifu2sgf: error: text" on standard error.
void clierror(const std::string& text);

#endif
