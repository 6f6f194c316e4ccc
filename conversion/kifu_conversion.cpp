/*
 * Keeps the conversion's log messages as data and hands them on later. While a KifuLogCapture
 * lives it is the log sink, and each record is copied into a KifuLogLine that owns its strings.
 * firstlogerror reads those lines back, and replaylog gives them, as fresh records, to another
 * sink.
 */
#include "kifu_conversion.h"

// The sink that setkifulogsink hands back is kept so the destructor can put it back; captures must
// therefore end in the reverse order they began.
KifuLogCapture::KifuLogCapture(std::vector<KifuLogLine>& lines) : m_lines(lines), m_previous(setkifulogsink(this)) {}

KifuLogCapture::~KifuLogCapture() { setkifulogsink(m_previous); }

void KifuLogCapture::write(const KifuLogRecord& record)
{
    // The record's texts are copied into owned strings, so the line outlives the record that
    // carried them.
    KifuLogLine line;
    line.level = record.level;
    line.text = record.text;
    line.location = record.location;
    if (record.note != nullptr) {
        line.hasNote = true;
        line.note = record.note;
        line.noteLocation = record.noteLocation;
    }
    m_lines.push_back(std::move(line));
}

std::string firstlogerror(const std::vector<KifuLogLine>& lines)
{
    for (const KifuLogLine& line : lines)
        if (line.level == KifuLogLevel::LEVEL_ERROR)
            return line.text;
    return std::string();
}

void replaylog(const std::vector<KifuLogLine>& lines, KifuLogSink& sink)
{
    for (const KifuLogLine& line : lines) {
        if (!sink.wants(line.level))
            continue;
        KifuLogRecord record;
        record.level = line.level;
        // The record's pointers point into lines, so lines must not change while sink.write runs.
        record.text = line.text.c_str();
        record.location = line.location;
        record.note = line.hasNote ? line.note.c_str() : nullptr;
        record.noteLocation = line.noteLocation;
        sink.write(record);
    }
}
