#ifndef WX_LOG_SINK_H
#define WX_LOG_SINK_H

#include "kifu_log.h"

// Hands the conversion's messages to wxWidgets' log, errors to wxLogError
// and the rest to wxLogMessage, so that they reach the window's log.
class WxLogSink : public KifuLogSink {
public:
    bool wants(KifuLogLevel level) const override;
    void write(const KifuLogRecord& record) override;
};

// Makes one WxLogSink the conversion's sink for the rest of the program.
void installwxlogsink();

#endif
