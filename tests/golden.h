/*
 * Checks a test's output against its golden text and, on a mismatch, reports the 1-based number of
 * the first line that differs, that line from both texts, and both lengths.
 */
#ifndef GOLDEN_H
#define GOLDEN_H

#include <string>

#include <gtest/gtest.h>

// Compares a record with its golden text and names the first line that differs.
inline testing::AssertionResult matchesgolden(const std::string& actual, const std::string& golden)
{
    if (actual == golden)
        return testing::AssertionSuccess();
    size_t line = 1, start = 0;
    for (size_t i = 0; i < actual.size() && i < golden.size() && actual[i] == golden[i]; ++i) {
        if (actual[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    auto lineof = [start](const std::string& text) {
        // Cuts from start to the next newline, or to the end where none follows.
        size_t end = text.find('\n', start);
        return start > text.size() ? std::string("<end>") : text.substr(start, end == std::string::npos ? end : end - start);
    };
    return testing::AssertionFailure() << "first difference on line " << line << "\n  expected: " << lineof(golden)
                                       << "\n    actual: " << lineof(actual) << "\n  (lengths " << golden.size()
                                       << " and " << actual.size() << ")";
}

#endif
