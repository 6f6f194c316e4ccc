/*
 * Keeps the text of the first ERROR message and forwards each message to the next sink when that
 * sink wants its level.
 */
#include "error_capture_sink.h"

bool ErrorCaptureSink::wants(KifuLogLevel level) const
{
    return level == KifuLogLevel::ERROR || (m_next && m_next->wants(level));
}

void ErrorCaptureSink::write(const KifuLogRecord& record)
{
    if (record.level == KifuLogLevel::ERROR && m_firstError.empty())
        m_firstError = record.text;
    if (m_next && m_next->wants(record.level))
        m_next->write(record);
}
