#include "wx_log_sink.h"

#include <cstring>

#include <wx/log.h>
#include <wx/string.h>

namespace {

// The bytes in the locale's encoding where they are valid there, byte by
// byte otherwise, so that no message ever shows up empty.
wxString towxstring(const char* bytes)
{
    size_t length = std::strlen(bytes);
    wxString text(bytes, *wxConvCurrent, length);
    if (text.empty() && length > 0)
        text = wxString(bytes, wxConvISO8859_1, length);
    return text;
}

} // namespace

bool WxLogSink::wants(KifuLogLevel level) const
{
    return level == KifuLogLevel::LEVEL_ERROR ? wxLOG_IS_ENABLED(Error) : wxLOG_IS_ENABLED(Message);
}

void WxLogSink::write(const KifuLogRecord& record)
{
    wxString text = towxstring(record.text);
    if (record.level == KifuLogLevel::LEVEL_ERROR)
        wxLogError("%s", text);
    else
        wxLogMessage("%s", text);
}

void installwxlogsink()
{
    static WxLogSink sink;
    setkifulogsink(&sink);
}
