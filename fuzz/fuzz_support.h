#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

// What the fuzz targets share: the conversion's messages kept, the failure
// that libFuzzer saves an input for, CPU time, and places in the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kifu_location.h"
#include "kifu_log.h"

// The target's own checks are not what is fuzzed: no coverage feedback from them.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

// Keeps the conversion's messages of one input, to compare them.
class KeptLog : public KifuLogSink {
public:
    std::string take()
    {
        std::string text;
        text.swap(m_text);
        return text;
    }

    bool wants(KifuLogLevel) const override { return true; }
    void write(const KifuLogRecord& record) override;

    // Where the last error placed itself, and forgets it.
    KifuLocation takeerrorat()
    {
        KifuLocation at = m_errorAt;
        m_errorAt = KifuLocation{};
        return at;
    }

private:
    std::string m_text;
    KifuLocation m_errorAt;
};

// Names the target in failures.
void setfuzzername(const char* name);
[[noreturn]] void fail(const char* what);
inline void expect(bool condition, const char* what)
{
    if (!condition)
        fail(what);
}

// CPU time of the process, in milliseconds.
double cpums();

// A stream that reads the input's bytes, an empty input's too.
FILE* openinput(const uint8_t* data, size_t size);

// The CPU time that run returns, taken again, up to twice, while it is over
// limitMs: on a loaded machine (or a virtual one) a run can be charged time
// that it didn't use, so a slow input must be slow three times over.
double fastestrun(const std::function<double()>& run, double limitMs);

// The lines of an input, counted as the reader counts them (CR LF, LF and
// a lone CR each end one), to turn places into offsets.
class InputPlaces {
public:
    InputPlaces(const uint8_t* data, size_t size);
    // The offset of a place, or -1 for a place that isn't there: a column
    // past its line's end (the end of the input itself is a place).
    long offset(KifuLocation at) const;

private:
    size_t m_size;
    std::vector<size_t> m_lineStart; // offset of each line's first byte
    std::vector<size_t> m_lineEnd;   // offset of each line's line end, or the input's end
};

#endif
