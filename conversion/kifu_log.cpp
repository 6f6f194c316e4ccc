/*
 * Formats the conversion's printf-style messages and hands each to the one sink held in a
 * file-level pointer. Nothing is formatted when no sink is installed or the sink does not want the
 * level. Each public entry checks the level first, then fills a record and passes its arguments to
 * logtext, which formats the text and writes the record.
 */
#include "kifu_log.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

namespace {

KifuLogSink* g_sink = nullptr;

// Tries a 512-byte buffer first; only a longer text gets a second pass, into a string sized from
// the first pass's length. Formatting from a copy keeps args usable for that pass.
bool formatbytes(std::string& text, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return false;
    if (static_cast<size_t>(length) < sizeof small) {
        text.assign(small, length);
        return true;
    }
    // The extra byte takes the null that vsnprintf writes; the resize then drops it.
    text.assign(length + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(length);
    return true;
}

void logtext(KifuLogRecord record, const char* format, va_list args)
{
    // Formatting consumes args, so this copy is kept for the standard error fallback.
    va_list copy;
    va_copy(copy, args);
    try {
        std::string text;
        // On a format error the unformatted format string is logged instead.
        if (!formatbytes(text, format, args))
            text = format;
        // The record points into text, so its text is valid only during write.
        record.text = text.c_str();
        g_sink->write(record);
    } catch (const std::bad_alloc&) {
        // Out of memory, the message still goes out, if only to standard error.
        std::vfprintf(stderr, format, copy);
        std::fputc('\n', stderr);
    }
    va_end(copy);
}

bool wanted(KifuLogLevel level) { return g_sink != nullptr && g_sink->wants(level); }

} // namespace

KifuLogSink* setkifulogsink(KifuLogSink* sink)
{
    KifuLogSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

KifuLogSink* kifulogsink() { return g_sink; }

void kifulogerror(const char* format, ...)
{
    if (!wanted(KifuLogLevel::LEVEL_ERROR))
        return;
    va_list args;
    va_start(args, format);
    logtext(KifuLogRecord{}, format, args);
    va_end(args);
}

void kifulogmessage(const char* format, ...)
{
    // Formatting a message costs more than reading a small kifu: none of it
    // when nobody wants it (the command line without -v).
    if (!wanted(KifuLogLevel::MESSAGE))
        return;
    KifuLogRecord record;
    record.level = KifuLogLevel::MESSAGE;
    va_list args;
    va_start(args, format);
    logtext(record, format, args);
    va_end(args);
}

void kifulogfileerror(KifuLocation location, const char* note, KifuLocation noteLocation, const char* format, ...)
{
    if (!wanted(KifuLogLevel::LEVEL_ERROR))
        return;
    KifuLogRecord record;
    record.location = location;
    record.note = note;
    record.noteLocation = noteLocation;
    va_list args;
    va_start(args, format);
    logtext(record, format, args);
    va_end(args);
}
