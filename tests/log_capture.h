#ifndef LOG_CAPTURE_H
#define LOG_CAPTURE_H

#include <string>
#include <vector>

#include <wx/log.h>

// Collects what is logged while it lives: errors as "Error: text", messages
// as "text". Restores the previous log target on destruction.
class LogCapture : public wxLog {
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    const std::vector<std::string>& lines() const { return m_lines; }
    std::string text() const
    {
        std::string all;
        for (const std::string& line : m_lines)
            all += line + "\n";
        return all;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        std::string text(msg.utf8_str());
        m_lines.push_back(level <= wxLOG_Error ? "Error: " + text : text);
    }

private:
    wxLog* m_previous;
    std::vector<std::string> m_lines;
};

#endif
