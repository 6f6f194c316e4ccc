#include "cli_log.h"

#include <cstdio>

namespace {

std::string tobytes(const wxString& text)
{
    wxCharBuffer bytes = text.mb_str(*wxConvCurrent);
    if (bytes.length() == 0 && !text.empty())
        bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

} // namespace

void CliLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    std::string prefix = m_file.empty() ? "" : m_file + ": ";
    if (level <= wxLOG_Error)
        clierror(prefix + tobytes(msg));
    else if (m_verbose)
        fprintf(stderr, "kifu2sgf: %s%s\n", prefix.c_str(), tobytes(msg).c_str());
}

void clierror(const std::string& text)
{
    fprintf(stderr, "kifu2sgf: error: %s\n", text.c_str());
}
