#ifndef CLI_LOG_H
#define CLI_LOG_H

#include <string>

#include <wx/log.h>

// Log target of the command line: errors go to standard error as
// "kifu2sgf: error: FILE: message", messages only when verbose.
class CliLog : public wxLog {
public:
    explicit CliLog(bool verbose) : m_verbose(verbose) {}
    // The file that the messages that follow are about.
    void SetFile(const std::string& file) { m_file = file; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    bool m_verbose;
    std::string m_file;
};

// Prints "kifu2sgf: error: text" on standard error.
void clierror(const std::string& text);

#endif
