#ifndef LOG_CAPTURE_H
#define LOG_CAPTURE_H

#include <string>
#include <vector>

#include "kifu_log.h"

// Collects what the conversion logs while it lives: errors as "Error: text",
// messages as "text". Restores the previous sink on destruction.
class LogCapture : public KifuLogSink {
public:
    LogCapture() : m_previous(setkifulogsink(this)) {}
    ~LogCapture() override { setkifulogsink(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    const std::vector<KifuLogRecord>& records() const { return m_records; }
    std::string text() const
    {
        std::string all;
        for (const std::string& line : m_lines)
            all += line + "\n";
        return all;
    }

    bool wants(KifuLogLevel) const override { return true; }
    void write(const KifuLogRecord& record) override
    {
        std::string text = record.text;
        m_lines.push_back(record.level == KifuLogLevel::LEVEL_ERROR ? "Error: " + text : text);
        m_records.push_back(record);
        // The texts live only as long as the call.
        m_records.back().text = "";
        m_records.back().note = nullptr;
        if (record.note != nullptr)
            m_notes.push_back(record.note);
    }
    const std::vector<std::string>& notes() const { return m_notes; }

private:
    KifuLogSink* m_previous;
    std::vector<std::string> m_lines;
    std::vector<KifuLogRecord> m_records;
    std::vector<std::string> m_notes;
};

#endif
