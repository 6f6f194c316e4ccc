#ifndef KIFU_CONVERSION_H
#define KIFU_CONVERSION_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kifu_diagram.h"
#include "kifu_location.h"
#include "kifu_log.h"

// One message of the conversion, kept as data.
struct KifuLogLine {
    KifuLogLevel level = KifuLogLevel::LEVEL_ERROR;
    std::string text;
    KifuLocation location; // line 0: no place in the file
    bool hasNote = false;
    std::string note;
    KifuLocation noteLocation;
};

// Keeps every message of the conversion while it lives, in place of the
// sink installed before, which it puts back when it goes.
class KifuLogCapture : public KifuLogSink {
public:
    explicit KifuLogCapture(std::vector<KifuLogLine>& lines);
    ~KifuLogCapture() override;
    KifuLogCapture(const KifuLogCapture&) = delete;
    KifuLogCapture& operator=(const KifuLogCapture&) = delete;

    bool wants(KifuLogLevel) const override { return true; }
    void write(const KifuLogRecord& record) override;

private:
    std::vector<KifuLogLine>& m_lines;
    KifuLogSink* m_previous;
};

// What the conversion of one kifu file's bytes gives.
struct KifuConversion {
    // The record is complete: its bytes are exactly what kifu2sgf writes.
    bool converted = false;
    std::string record;
    // Every message, in order: "Found %d moves" or the reason of the failure.
    std::vector<KifuLogLine> log;
    // The diagram when it was read (of a plain file with the bytes after
    // it, diagram->after).
    std::unique_ptr<KifuDiagram> diagram;
};

// The text of the first error among lines; empty when there is none.
std::string firstlogerror(const std::vector<KifuLogLine>& lines);

// Hands lines, kept by a KifuLogCapture, to sink as they were logged.
void replaylog(const std::vector<KifuLogLine>& lines, KifuLogSink& sink);

#endif
