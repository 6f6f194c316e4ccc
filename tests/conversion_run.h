#ifndef CONVERSION_RUN_H
#define CONVERSION_RUN_H

#include <string>

#include "kifu2sgf.h"
#include "log_capture.h"

// One call of kifu2sgf with what it logged.
struct Conversion {
    bool ok;
    std::string log;
};

inline Conversion convert(const std::string& kifu, const std::string& sgf)
{
    LogCapture capture;
    bool ok = kifu2sgf(kifu.c_str(), sgf.c_str());
    return {ok, capture.text()};
}

#endif
