#include "kifu_log.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include <wx/log.h>
#include <wx/string.h>

namespace {

std::string formatbytes(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    char small[512];
    int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return format;
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, length);
    std::string text(length + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(length);
    return text;
}

wxString towxstring(const std::string& bytes)
{
    wxString text(bytes.data(), *wxConvCurrent, bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

// Out of memory, the message still goes out, if only to standard error.
void logtext(bool error, const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    try {
        wxString text = towxstring(formatbytes(format, args));
        if (error)
            wxLogError("%s", text);
        else
            wxLogMessage("%s", text);
    } catch (const std::bad_alloc&) {
        std::vfprintf(stderr, format, copy);
        std::fputc('\n', stderr);
    }
    va_end(copy);
}

} // namespace

void kifulogerror(const char* format, ...)
{
    if (!wxLOG_IS_ENABLED(Error))
        return;
    va_list args;
    va_start(args, format);
    logtext(true, format, args);
    va_end(args);
}

void kifulogmessage(const char* format, ...)
{
    // Formatting a message costs more than reading a small kifu: none of it
    // when the level is off (the command line without -v).
    if (!wxLOG_IS_ENABLED(Message))
        return;
    va_list args;
    va_start(args, format);
    logtext(false, format, args);
    va_end(args);
}
