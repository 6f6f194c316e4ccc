/*
 * Helpers shared by the fuzz targets: failing under the target's name, process CPU timing, reading
 * bytes as a FILE, and mapping a line-and-column place back to a byte offset. InputPlaces indexes
 * line starts and ends once, counting CR, LF and CR LF each as one line end, so offset answers by
 * lookup.
 */
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char* g_name = "fuzzer";

} // namespace

void KeptLog::write(const KifuLogRecord& record)
{
    // Only an error moves m_errorAt, while the text keeps every record, errors prefixed.
    if (record.level == KifuLogLevel::LEVEL_ERROR)
        m_errorAt = record.location;
    m_text += record.level == KifuLogLevel::LEVEL_ERROR ? "Error: " : "";
    m_text += record.text;
    m_text += '\n';
}

void setfuzzername(const char* name) { g_name = name; }

void fail(const char* what)
{
    fprintf(stderr, "%s: %s\n", g_name, what);
    abort();
}

double cpums()
{
    timespec now;
    // Process CPU time rather than wall time, so waiting does not count toward a limit.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

NO_COVERAGE InputPlaces::InputPlaces(const uint8_t* data, size_t size) : m_size(size)
{
    m_lineStart.push_back(0);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        m_lineEnd.push_back(i);
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        m_lineStart.push_back(i + 1);
    }
    // The last line ends at the input's end, so m_lineEnd has one entry for each m_lineStart.
    m_lineEnd.push_back(size);
}

NO_COVERAGE long InputPlaces::offset(KifuLocation at) const
{
    if (at.line < 1 || static_cast<size_t>(at.line) > m_lineStart.size() || at.column < 1)
        return -1;
    const size_t offset = m_lineStart[at.line - 1] + static_cast<size_t>(at.column) - 1;
    // A place may be just after a line's last byte (its line end, or the
    // end of the input), never past it.
    return offset <= m_lineEnd[at.line - 1] && offset <= m_size ? static_cast<long>(offset) : -1;
}

FILE* openinput(const uint8_t* data, size_t size)
{
    static char empty[1];
    // An empty input still gets a non-null buffer: the static byte, opened with size 0.
    void* bytes = size > 0 ? const_cast<uint8_t*>(data) : static_cast<void*>(empty);
    FILE* in = fmemopen(bytes, size, "rb");
    if (in == nullptr)
        fail("fmemopen failed");
    return in;
}

double fastestrun(const std::function<double()>& run, double limitMs)
{
    double fastest = run();
    // Runs again at most twice, and only while the fastest run is over the limit: a first run of
    // 4000 ms against 5000 returns at once.
    for (int again = 0; again < 2 && fastest > limitMs; ++again)
        fastest = std::min(fastest, run());
    return fastest;
}
