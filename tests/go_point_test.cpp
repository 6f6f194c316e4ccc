/*
 * Checks that gopointname and readgopoint convert both ways between a board index (row from the
 * top times size plus column, so 3 * 19 + 15 is Q16) and a player's name, and that readgopoint
 * reports how many characters it read.
 */
#include <string>

#include <gtest/gtest.h>

#include "go_point.h"

namespace {

TEST(GoPoint, NamesAsPlayersReadThem)
{
    struct Case {
        int32_t size, point;
        const char* name;
    } cases[] = {
        {19, 3 * 19 + 15, "Q16"}, // pd
        {19, 0, "A19"},
        {19, 18, "T19"}, // column 19 is T: I is left out
        {19, 18 * 19, "A1"},
        {19, 8, "J19"},
        {9, 4 * 9 + 4, "E5"},
        {25, 24, "Z25"},
        {1, 0, "A1"},
        {26, 0, ""}, // no letters for a 26th column
        {19, 361, ""},
        {19, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gopointname(c.point, c.size), c.name);
        // An empty name marks an index with no name, so there is nothing to read back.
        if (*c.name == '\0')
            continue;
        size_t length = 0;
        EXPECT_EQ(readgopoint(c.name, c.size, length), c.point);
        EXPECT_EQ(length, std::string(c.name).size());
    }
}

TEST(GoPoint, ReadsOnlyAPointOfTheBoard)
{
    size_t length = 0;
    EXPECT_EQ(readgopoint("q16 and more", 19, length), 3 * 19 + 15);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(readgopoint("c3)", 9, length), 6 * 9 + 2);
    EXPECT_EQ(length, 2u);
    for (const char* text : {"I5", "Q20", "Q0", "Q160", "K", "16", "", "Z1"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readgopoint(text, 19, length), -1);
    }
    // A size of 26 has no letters, so even A1 is rejected.
    EXPECT_EQ(readgopoint("A1", 26, length), -1);
}

} // namespace
