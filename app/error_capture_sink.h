#ifndef ERROR_CAPTURE_SINK_H
#define ERROR_CAPTURE_SINK_H

#include <string>

#include "kifu_log.h"

// Keeps the first error of the conversion's messages and passes every
// message on to next (nullptr: drops them), so that a reading can say why
// it failed whether or not it is logged.
class ErrorCaptureSink : public KifuLogSink {
public:
    explicit ErrorCaptureSink(KifuLogSink* next) : m_next(next) {}

    bool wants(KifuLogLevel level) const override;
    void write(const KifuLogRecord& record) override;

    const std::string& firstError() const { return m_firstError; }

private:
    KifuLogSink* m_next;
    std::string m_firstError;
};

#endif
