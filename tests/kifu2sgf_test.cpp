#include <csignal>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "conversion_run.h"
#include "golden.h"
#include "kifu2sgf.h"
#include "log_capture.h"
#include "temp_dir.h"

namespace {

const std::string GOOD = "Black\nWhite\nTeaching game\n5\n0 0 0 0 0\n0 1 0 H 0\n0 3/7 2 0 0\n0 0 4 0 H\n0 0 0 0 6\n";
const std::string GOOD_RECORD = "(;FF[4]GM[1]SZ[5]AP[Tovaline:v0.51]\nGC[Teaching game]PB[Black]PW[White]HA[2]\n"
                                "PL[W]AB[db][ed]\n\n;W[bb];B[cc];W[bc];B[cd];W[];B[ee];W[bc])";
const std::string OLD_RECORD = "(;FF[4]GM[1]SZ[9]PB[the record that was here]\n)";


class Kifu2Sgf : public testing::Test {
protected:
    TempDir m_dir;
};

TEST_F(Kifu2Sgf, SuccessWritesTheRecordAndLogsOnlyTheMoveCount)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    Conversion c = convert(kifu, m_dir.file("game.sgf"));
    EXPECT_TRUE(c.ok);
    EXPECT_EQ(c.log, "Found 7 moves\n");
    EXPECT_TRUE(matchesgolden(readfile(m_dir.file("game.sgf")), GOOD_RECORD));
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"game.kifu", "game.sgf"}));
    EXPECT_EQ(readfile(kifu), GOOD);
}

TEST_F(Kifu2Sgf, ASecondConversionReplacesTheFirstWholly)
{
    std::string sgf = m_dir.file("out.sgf");
    ASSERT_TRUE(convert(m_dir.write("long.kifu", "B\nW\nC\n3\n1 2 3 4 5 6 7 8 9"), sgf).ok);
    ASSERT_TRUE(convert(m_dir.write("short.kifu", "B\nW\n\n1\n1\n0"), sgf).ok);
    EXPECT_EQ(readfile(sgf), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nGC[1]PB[B]PW[W]\n)");
}

// Every failure logs its reason, gives false and leaves the disk as it was.
TEST_F(Kifu2Sgf, FailuresLeaveTheOutputAsItWas)
{
    m_dir.write("good.kifu", GOOD);
    m_dir.write("bad.kifu", "B\nW\nC\n2\n1 x 0 0");
    m_dir.write("short.kifu", "B\nW\nC\n2\n1 2 3");
    mkdir(m_dir.file("folder.kifu").c_str(), 0755);
    mkdir(m_dir.file("folder.sgf").c_str(), 0755);
    struct Case {
        std::string kifu, sgf, error;
    } cases[] = {
        {"missing.kifu", "old.sgf", "can't open kifu file " + m_dir.file("missing.kifu")},
        {"folder.kifu", "old.sgf", "can't open kifu file " + m_dir.file("folder.kifu")},
        {"bad.kifu", "old.sgf", "error in kifu file: unknown char x"},
        {"short.kifu", "old.sgf", "error in kifu file: unknown char \xff"},
        {"good.kifu", "folder.sgf", "can't open sgf file " + m_dir.file("folder.sgf")},
        {"good.kifu", "no/such/folder/x.sgf", "can't open sgf file " + m_dir.file("no/such/folder/x.sgf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kifu + " -> " + c.sgf);
        m_dir.write("old.sgf", OLD_RECORD);
        std::vector<std::string> before = m_dir.names();
        Conversion result = convert(m_dir.file(c.kifu), m_dir.file(c.sgf));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.log, "Error: " + c.error + "\n");
        EXPECT_EQ(readfile(m_dir.file("old.sgf")), OLD_RECORD);
        EXPECT_EQ(m_dir.names(), before);
    }
}

TEST_F(Kifu2Sgf, AMissingOutputIsNotCreatedOnFailure)
{
    Conversion c = convert(m_dir.write("bad.kifu", "B\nW\nC\n1\nx"), m_dir.file("new.sgf"));
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"bad.kifu"});
}

TEST_F(Kifu2Sgf, AnOutputThatCantBeCreatedEvenByRootIsRefused)
{
    std::string kifu = m_dir.write("good.kifu", GOOD);
    Conversion c = convert(kifu, "/proc/self/game.sgf");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log, "Error: can't open sgf file /proc/self/game.sgf\n");
}

TEST_F(Kifu2Sgf, TheKifuFileCantBeItsOwnOutput)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    symlink(kifu.c_str(), m_dir.file("link.sgf").c_str());
    link(kifu.c_str(), m_dir.file("hard.sgf").c_str());
    for (const std::string& sgf : {kifu, m_dir.path() + "/./../" + m_dir.path().substr(m_dir.path().rfind('/') + 1) +
                                              "/game.kifu",
                                   m_dir.file("link.sgf"), m_dir.file("hard.sgf")}) {
        SCOPED_TRACE(sgf);
        Conversion c = convert(kifu, sgf);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.log, "Error: sgf file " + sgf + " is the kifu file itself\n");
        EXPECT_EQ(readfile(kifu), GOOD);
    }
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"game.kifu", "hard.sgf", "link.sgf"}));
}

TEST_F(Kifu2Sgf, AReplacedRecordKeepsItsModeAndItsLink)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    std::string target = m_dir.write("target.sgf", OLD_RECORD);
    chmod(target.c_str(), 0640);
    symlink("target.sgf", m_dir.file("link.sgf").c_str());
    ASSERT_TRUE(convert(kifu, m_dir.file("link.sgf")).ok);
    struct stat info;
    ASSERT_EQ(lstat(m_dir.file("link.sgf").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readfile(target), GOOD_RECORD);
}

TEST_F(Kifu2Sgf, ADeviceIsWrittenNotReplaced)
{
    Conversion c = convert(m_dir.write("game.kifu", GOOD), "/dev/null");
    EXPECT_TRUE(c.ok) << c.log;
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A full disk, simulated by a file-size limit in a child process.
TEST_F(Kifu2Sgf, AFullDiskIsAFailureAndCostsNoFile)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    std::string sgf = m_dir.write("old.sgf", OLD_RECORD);
    std::string log = m_dir.file("child.log");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        Conversion c = convert(kifu, sgf);
        FILE* out = fopen(log.c_str(), "wb");
        fputs(c.log.c_str(), out);
        fclose(out);
        _exit(c.ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readfile(log), "Found 7 moves\nError: can't write sgf file " + sgf + "\n");
    EXPECT_EQ(readfile(sgf), OLD_RECORD);
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"child.log", "game.kifu", "old.sgf"}));
}

// Memory running out, simulated by an address-space limit in a child process
// (not under AddressSanitizer, whose shadow memory needs the address space).
TEST_F(Kifu2Sgf, RunningOutOfMemoryIsAFailureAndCostsNoFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit can't work under AddressSanitizer";
#endif
    // The largest record there can be: a 52 x 52 board and move 100000.
    std::string kifu = m_dir.write("huge.kifu", "B\nW\nC\n52\n100000 " + std::string(52 * 52 - 1, 'H'));
    std::string sgf = m_dir.write("old.sgf", OLD_RECORD);
    std::string log = m_dir.file("child.log");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string capture;
        bool ok;
        {
            LogCapture logged;
            capture.reserve(4096);
            long pages = 0;
            FILE* statm = fopen("/proc/self/statm", "r");
            if (statm == nullptr || fscanf(statm, "%ld", &pages) != 1)
                _exit(3);
            fclose(statm);
            rlim_t now = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE);
            struct rlimit limit = {now + 256 * 1024, now + 256 * 1024};
            setrlimit(RLIMIT_AS, &limit);
            ok = kifu2sgf(kifu.c_str(), sgf.c_str());
            capture = logged.text();
        }
        FILE* out = fopen(log.c_str(), "wb");
        fputs(capture.c_str(), out);
        fclose(out);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readfile(log), "Found 100000 moves\nError: out of memory writing the sgf file\n");
    EXPECT_EQ(readfile(sgf), OLD_RECORD);
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"child.log", "huge.kifu", "old.sgf"}));
}

TEST_F(Kifu2Sgf, WritesToAnOpenStream)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    char* buffer = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&buffer, &length);
    LogCapture capture;
    EXPECT_TRUE(kifu2sgf(kifu.c_str(), stream, "memory"));
    fclose(stream);
    EXPECT_EQ(std::string(buffer, length), GOOD_RECORD);
    free(buffer);
    EXPECT_FALSE(kifu2sgf(m_dir.file("none.kifu").c_str(), stdout, "standard output"));
}

} // namespace
