#ifndef KIFU_LOG_H
#define KIFU_LOG_H

#include "kifu_location.h"

enum class KifuLogLevel { LEVEL_ERROR, MESSAGE };

// One message of the conversion, its text formatted and its bytes as they
// came (paths, a byte of the file): no character set is assumed.
struct KifuLogRecord {
    KifuLogLevel level = KifuLogLevel::LEVEL_ERROR;
    const char* text = "";
    // Where the reading of the kifu file stopped, for its errors.
    KifuLocation location;
    // Why the file may not say what its author meant, when the reader can
    // tell (an empty header line, say); nullptr when there is nothing to add.
    const char* note = nullptr;
    KifuLocation noteLocation;
};

// Where the conversion's messages go. A caller installs one; with none
// installed, messages are dropped without being formatted.
class KifuLogSink {
public:
    virtual ~KifuLogSink() = default;
    // Whether messages of this level are wanted at all; nothing is formatted
    // for a level that isn't.
    virtual bool wants(KifuLogLevel level) const = 0;
    virtual void write(const KifuLogRecord& record) = 0;
};

// Installs sink (nullptr: none) and returns the one it replaces.
KifuLogSink* setkifulogsink(KifuLogSink* sink);
KifuLogSink* kifulogsink();

// printf-style messages of the conversion.
void kifulogerror(const char* format, ...) __attribute__((format(printf, 1, 2)));
void kifulogmessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An error of the kifu file at a place in it, with an optional note.
void kifulogfileerror(KifuLocation location, const char* note, KifuLocation noteLocation, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

#endif
