// The conversion of files by path, as every system has it; what needs
// POSIX (modes, owners, links, limits) is in kifu2sgf_posix_test.cpp.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion_run.h"
#include "golden.h"
#include "kifu2sgf.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

// Worked example: size 5, so the two H cells become the handicap stones AB[db][ed] and White moves
// first. 3/7 puts moves 3 and 7 on one point, W[bc] twice. Move 5 is on no point and becomes the
// pass W[]. That makes the seven moves the log counts.
const std::string GOOD = "Black\nWhite\nTeaching game\n5\n0 0 0 0 0\n0 1 0 H 0\n0 3/7 2 0 0\n0 0 4 0 H\n0 0 0 0 6\n";
const std::string GOOD_RECORD = "(;FF[4]GM[1]SZ[5]AP[Tovaline:v0.51]\nGC[Teaching game]PB[Black]PW[White]HA[2]\n"
                                "PL[W]AB[db][ed]\n\n;W[bb];B[cc];W[bc];B[cd];W[];B[ee];W[bc])";
// Stands in as the earlier output that every failing case must leave byte for byte as it was.
const std::string OLD_RECORD = "(;FF[4]GM[1]SZ[9]PB[the record that was here]\n)";


class Kifu2Sgf : public testing::Test {
protected:
    // Each test gets its own directory, so names() shows exactly the files that test made.
    TempDir m_dir;
};

TEST_F(Kifu2Sgf, SuccessWritesTheRecordAndLogsOnlyTheMoveCount)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    // convert collects the log text and the success flag of one run into Conversion.
    Conversion c = convert(kifu, m_dir.file("game.sgf"));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log, "Found 7 moves\n");
    EXPECT_TRUE(matchesgolden(readfile(m_dir.file("game.sgf")), GOOD_RECORD));
    // Only the two named files may be present: no scratch file is left beside the output.
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"game.kifu", "game.sgf"}));
    // The input is only read and never touched.
    EXPECT_EQ(readfile(kifu), GOOD);
}

TEST_F(Kifu2Sgf, ASecondConversionReplacesTheFirstWholly)
{
    std::string sgf = m_dir.file("out.sgf");
    ASSERT_TRUE(convert(m_dir.write("long.kifu", "B\nW\nC\n3\n1 2 3 4 5 6 7 8 9"), sgf).ok);
    // This record is shorter than the first one, so any bytes left over from the earlier write
    // would show after the closing parenthesis.
    ASSERT_TRUE(convert(m_dir.write("short.kifu", "B\nW\n\n1\n1\n0"), sgf).ok);
    EXPECT_EQ(readfile(sgf), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nGC[1]PB[B]PW[W]\n)");
}

// Every failure logs its reason, gives false and leaves the disk as it was.
TEST_F(Kifu2Sgf, FailuresLeaveTheOutputAsItWas)
{
    m_dir.write("good.kifu", GOOD);
    m_dir.write("bad.kifu", "B\nW\nC\n2\n1 x 0 0");
    // This input runs out before the 2x2 board is full, and the reader reports that as the
    // unknown-char message below.
    m_dir.write("short.kifu", "B\nW\nC\n2\n1 2 3");
    std::filesystem::create_directory(m_dir.file("folder.kifu"));
    std::filesystem::create_directory(m_dir.file("folder.sgf"));
    // A record with two names, which is written in place.
    m_dir.write("pair.sgf", OLD_RECORD);
    // pair.sgf and twin.sgf name one file, so a failed write through twin.sgf must not alter what
    // pair.sgf shows.
    std::filesystem::create_hard_link(m_dir.file("pair.sgf"), m_dir.file("twin.sgf"));
    struct Case {
        std::string kifu, sgf, error;
    } cases[] = {
        {"missing.kifu", "old.sgf", "can't open kifu file " + m_dir.file("missing.kifu")},
        {"folder.kifu", "old.sgf", "can't open kifu file " + m_dir.file("folder.kifu")},
        {"bad.kifu", "old.sgf", "error in kifu file: unknown char x"},
        {"short.kifu", "old.sgf", "error in kifu file: unknown char \xff"},
        {"bad.kifu", "twin.sgf", "error in kifu file: unknown char x"},
        {"good.kifu", "folder.sgf", "can't open sgf file " + m_dir.file("folder.sgf")},
        {"good.kifu", "no/such/folder/x.sgf", "can't open sgf file " + m_dir.file("no/such/folder/x.sgf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kifu + " -> " + c.sgf);
        // old.sgf is rewritten on every pass, so each case starts from the same record whatever
        // the last case did.
        m_dir.write("old.sgf", OLD_RECORD);
        // Comparing against this listing catches any file a failure creates or deletes.
        std::vector<std::string> before = m_dir.names();
        Conversion result = convert(m_dir.file(c.kifu), m_dir.file(c.sgf));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.log, "Error: " + c.error + "\n");
        EXPECT_EQ(readfile(m_dir.file("old.sgf")), OLD_RECORD);
        EXPECT_EQ(readfile(m_dir.file("pair.sgf")), OLD_RECORD);
        EXPECT_EQ(m_dir.names(), before);
    }
}

// A record with another name is written in place, on every system: longer
// than the old one (room reserved for the rest) and shorter (cut to length),
// both names show the new record whole.
TEST_F(Kifu2Sgf, ARecordWithAnotherNameIsRewrittenUnderBoth)
{
    m_dir.write("pair.sgf", OLD_RECORD);
    std::filesystem::create_hard_link(m_dir.file("pair.sgf"), m_dir.file("twin.sgf"));
    const std::string SHORT_RECORD = "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nGC[1]PB[B]PW[W]\n)";
    // These two checks make the cases grow the file first and then shrink it. Both the
    // reserve-room path and the cut-to-length path are then taken.
    ASSERT_GT(GOOD_RECORD.size(), OLD_RECORD.size());
    ASSERT_LT(SHORT_RECORD.size(), GOOD_RECORD.size());
    struct Case {
        std::string kifu, record;
    } cases[] = {{GOOD, GOOD_RECORD}, {"B\nW\n\n1\n1\n0", SHORT_RECORD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ASSERT_TRUE(convert(m_dir.write("game.kifu", c.kifu), m_dir.file("pair.sgf")).ok);
        EXPECT_EQ(readfile(m_dir.file("pair.sgf")), c.record);
        EXPECT_EQ(readfile(m_dir.file("twin.sgf")), c.record);
    }
    // An in-place write keeps the link, so no other name appears beside the two.
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"game.kifu", "pair.sgf", "twin.sgf"}));
}

TEST_F(Kifu2Sgf, AMissingOutputIsNotCreatedOnFailure)
{
    Conversion c = convert(m_dir.write("bad.kifu", "B\nW\nC\n1\nx"), m_dir.file("new.sgf"));
    EXPECT_FALSE(c.ok);
    // On failure the missing output stays missing.
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"bad.kifu"});
}

// Another name of the kifu file, or another path to it, is the kifu file.
TEST_F(Kifu2Sgf, TheKifuFileCantBeItsOwnOutput)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    std::filesystem::create_hard_link(kifu, m_dir.file("hard.sgf"));
    // The last part of the directory's path. A path through "./.." and back into it leads to the
    // same kifu file.
    const std::string folder = m_dir.path().substr(m_dir.path().rfind('/') + 1);
    // The kifu file named the same way, by a roundabout path, and by a hard link; each one must be
    // refused.
    for (const std::string& sgf : {kifu, m_dir.path() + "/./../" + folder + "/game.kifu", m_dir.file("hard.sgf")}) {
        SCOPED_TRACE(sgf);
        Conversion c = convert(kifu, sgf);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.log, "Error: sgf file " + sgf + " is the kifu file itself\n");
        EXPECT_EQ(readfile(kifu), GOOD);
    }
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"game.kifu", "hard.sgf"}));
}

TEST_F(Kifu2Sgf, WritesToAnOpenStream)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    std::string sgf = m_dir.file("out.sgf");
    FILE* stream = fopen(sgf.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    // kifu2sgf logs straight to the sink, so the capture keeps its messages out of the test's
    // output until it goes out of scope.
    LogCapture capture;
    EXPECT_TRUE(kifu2sgf(kifu.c_str(), stream, "the stream"));
    fclose(stream);
    EXPECT_EQ(readfile(sgf), GOOD_RECORD);
    // The kifu file is missing, so the call fails.
    EXPECT_FALSE(kifu2sgf(m_dir.file("none.kifu").c_str(), stdout, "standard output"));
}

} // namespace
