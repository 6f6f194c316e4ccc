#include <string>

#include <gtest/gtest.h>

#include "utf8.h"

namespace {

// The edges of each sequence length, and each way a sequence can fail.
TEST(Utf8, TheShortestFormOfEachCodePointAndNothingElse)
{
    const struct Case {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"", true},
        {std::string("a\0b", 3), true},
        {"\x7f", true},
        {"Jos\xc3\xa9", true},
        {"\xc2\x80", true},             // U+0080, the first of two bytes
        {"\xdf\xbf", true},             // U+07FF
        {"\xe0\xa0\x80", true},         // U+0800, the first of three
        {"\xed\x9f\xbf", true},         // U+D7FF, below the surrogates
        {"\xee\x80\x80", true},         // U+E000, above them
        {"\xef\xbf\xbf", true},         // U+FFFF: a noncharacter, but UTF-8
        {"\xf0\x90\x80\x80", true},     // U+10000, the first of four
        {"\xf4\x8f\xbf\xbf", true},     // U+10FFFF, the last code point
        {"\xe7\xa7\x80\xe7\xad\x96", true},
        {"Jos\xe9", false},             // Latin-1
        {"\x80", false},                // a continuation byte alone
        {"\xc3", false},                // cut short at the end
        {"\xe7\xa7", false},
        {"\xe7\xa7x", false},           // cut short by an ASCII byte
        {"\xc0\x80", false},            // overlong NUL
        {"\xc1\xbf", false},            // overlong U+007F
        {"\xe0\x9f\xbf", false},        // overlong U+07FF
        {"\xf0\x8f\xbf\xbf", false},    // overlong U+FFFF
        {"\xed\xa0\x80", false},        // U+D800, a surrogate half
        {"\xed\xbf\xbf", false},        // U+DFFF
        {"\xf4\x90\x80\x80", false},    // U+110000
        {"\xf5\x80\x80\x80", false},    // no lead byte
        {"\xf8\x88\x80\x80\x80", false},
        {"\xff", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(isutf8(c.bytes), c.utf8);
    }
}

} // namespace
