// The conversion where POSIX decides: modes, owners, links, devices, a
// file-size limit and an address-space limit in child processes.

#include <csignal>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "conversion_run.h"
#include "kifu2sgf.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "unprivileged_run.h"

namespace {

const std::string GOOD = "Black\nWhite\nTeaching game\n5\n0 0 0 0 0\n0 1 0 H 0\n0 3/7 2 0 0\n0 0 4 0 H\n0 0 0 0 6\n";
const std::string GOOD_RECORD = "(;FF[4]GM[1]SZ[5]AP[Tovaline:v0.51]\nGC[Teaching game]PB[Black]PW[White]HA[2]\n"
                                "PL[W]AB[db][ed]\n\n;W[bb];B[cc];W[bc];B[cd];W[];B[ee];W[bc])";
const std::string OLD_RECORD = "(;FF[4]GM[1]SZ[9]PB[the record that was here]\n)";

class Kifu2SgfPosix : public testing::Test {
protected:
    TempDir m_dir;
};

TEST_F(Kifu2SgfPosix, AnOutputThatCantBeCreatedEvenByRootIsRefused)
{
    std::string kifu = m_dir.write("good.kifu", GOOD);
    Conversion c = convert(kifu, "/proc/self/game.sgf");
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.log, "Error: can't open sgf file /proc/self/game.sgf\n");
}

// Through links, too.
TEST_F(Kifu2SgfPosix, TheKifuFileCantBeItsOwnOutputThroughALink)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    symlink(kifu.c_str(), m_dir.file("link.sgf").c_str());
    symlink("link.sgf", m_dir.file("chain.sgf").c_str());
    for (const std::string& sgf : {m_dir.file("link.sgf"), m_dir.file("chain.sgf")}) {
        SCOPED_TRACE(sgf);
        Conversion c = convert(kifu, sgf);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.log, "Error: sgf file " + sgf + " is the kifu file itself\n");
        EXPECT_EQ(readfile(kifu), GOOD);
    }
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"chain.sgf", "game.kifu", "link.sgf"}));
}

TEST_F(Kifu2SgfPosix, AReplacedRecordKeepsItsModeAndItsLink)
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

// The output as the user's own fopen(path, "wb") would see it, tried as a
// user without privileges: one folder per case, made of these entries.
struct Entry {
    std::string name;
    std::string what; // a file's bytes, "-> text" for a link, "=> name" for another name of a file, "/" for a folder
    unsigned mode = 0644;
    bool theirs = false; // owned by someone other than the user converting
};

struct OutputCase {
    const char* name;
    unsigned folderMode;
    bool folderTheirs;
    std::vector<Entry> entries;
};

// The owner, mode and inode of everything under dir: what shows whether a
// file was kept or replaced.
std::map<std::string, std::string> attributes(const TempDir& dir)
{
    std::map<std::string, std::string> result;
    for (const auto& entry : dir.contents()) {
        struct stat info;
        if (lstat(dir.file(entry.first).c_str(), &info) == 0)
            result[entry.first] = std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid) + " " +
                                  std::to_string(info.st_mode & 07777) + " #" + std::to_string(info.st_ino);
    }
    return result;
}

class Kifu2SgfOutput : public testing::Test {
protected:
    Kifu2SgfOutput()
    {
        chmod(m_kifuDir.path().c_str(), 0755);
        m_kifu = m_kifuDir.write("game.kifu", GOOD);
        chmod(m_kifu.c_str(), 0644);
    }

    // False when the case needs a user that these tests can't make files for.
    bool make(const OutputCase& c, const TempDir& dir) const
    {
        bool needsOther = c.folderTheirs;
        for (const Entry& entry : c.entries)
            needsOther = needsOther || entry.theirs;
        if (needsOther && !m_user.dropped)
            return false;
        for (const Entry& entry : c.entries) {
            std::string path = dir.file(entry.name);
            if (entry.what == "/")
                mkdir(path.c_str(), entry.mode);
            else if (entry.what.rfind("-> ", 0) == 0)
                symlink(entry.what.substr(3).c_str(), path.c_str());
            else if (entry.what.rfind("=> ", 0) == 0)
                link(dir.file(entry.what.substr(3)).c_str(), path.c_str());
            else
                dir.write(entry.name, entry.what);
            if (entry.what.rfind("=> ", 0) == 0)
                continue;
            if (!entry.theirs)
                lchown(path.c_str(), m_user.uid, m_user.gid);
            if (entry.what.rfind("-> ", 0) != 0)
                chmod(path.c_str(), entry.mode);
        }
        if (!c.folderTheirs)
            chown(dir.path().c_str(), m_user.uid, m_user.gid);
        chmod(dir.path().c_str(), c.folderMode);
        return true;
    }

    TestUser m_user = unprivilegeduser();
    TempDir m_kifuDir;
    std::string m_kifu;
};

// Where "wb" writes, the record is written, and every file that was there
// stays the same file: links stay links, other names see the new record,
// owners and modes are kept.
TEST_F(Kifu2SgfOutput, TheRecordGoesWhereWbWouldWriteIt)
{
    struct Case {
        OutputCase output;
        std::map<std::string, std::string> after;
    } cases[] = {
        {{"a dangling link gets its target created", 0755, false, {{"out.sgf", "-> made.sgf"}}},
         {{"out.sgf", "-> made.sgf"}, {"made.sgf", GOOD_RECORD}}},
        {{"a chain of links that ends in a missing name in another folder",
          0755,
          false,
          {{"out.sgf", "-> next.sgf"}, {"next.sgf", "-> sub/made.sgf"}, {"sub", "/", 0755}}},
         {{"out.sgf", "-> next.sgf"}, {"next.sgf", "-> sub/made.sgf"}, {"sub", "/"}, {"sub/made.sgf", GOOD_RECORD}}},
        {{"a record with another name", 0755, false, {{"out.sgf", OLD_RECORD}, {"other.sgf", "=> out.sgf"}}},
         {{"out.sgf", GOOD_RECORD}, {"other.sgf", GOOD_RECORD}}},
        {{"a writable record in a folder the user can't write", 0555, false, {{"out.sgf", OLD_RECORD}}},
         {{"out.sgf", GOOD_RECORD}}},
        {{"a link to a writable record in a folder the user can't write",
          0555,
          false,
          {{"out.sgf", "-> target.sgf"}, {"target.sgf", OLD_RECORD, 0600}}},
         {{"out.sgf", "-> target.sgf"}, {"target.sgf", GOOD_RECORD}}},
        {{"another user's writable record", 0777, true, {{"out.sgf", OLD_RECORD, 0666, true}}},
         {{"out.sgf", GOOD_RECORD}}},
        // A rename over another user's file is refused in a sticky folder.
        {{"another user's writable record in a sticky folder", 01777, true, {{"out.sgf", OLD_RECORD, 0666, true}}},
         {{"out.sgf", GOOD_RECORD}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.name);
        TempDir dir;
        if (!make(c.output, dir))
            continue;
        std::map<std::string, std::string> before = attributes(dir);
        Conversion result = convertunprivileged(m_kifu, dir.file("out.sgf"));
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.log, "Found 7 moves\n");
        EXPECT_EQ(dir.contents(), c.after);
        std::map<std::string, std::string> now = attributes(dir);
        for (const auto& kept : before)
            EXPECT_EQ(now[kept.first], kept.second) << kept.first;
    }
}

// Where "wb" can't open the output, nothing on disk changes at all.
TEST_F(Kifu2SgfOutput, WhatWbCouldntOpenIsLeftAsItWas)
{
    OutputCase cases[] = {
        {"a record the user may not write", 0755, false, {{"out.sgf", OLD_RECORD, 0444}}},
        {"another user's record in the user's folder", 0755, false, {{"out.sgf", OLD_RECORD, 0644, true}}},
        {"a record the user may not write in a folder the user can't write", 0555, false,
         {{"out.sgf", OLD_RECORD, 0444}}},
        {"a new record in a folder the user can't write", 0555, false, {}},
        {"a link to a record the user may not write", 0755, false,
         {{"out.sgf", "-> locked.sgf"}, {"locked.sgf", OLD_RECORD, 0444}}},
        {"a dangling link in a folder the user can't write", 0555, false, {{"out.sgf", "-> made.sgf"}}},
        {"a link into a missing folder", 0755, false, {{"out.sgf", "-> no/such/folder/made.sgf"}}},
        {"a link to itself", 0755, false, {{"out.sgf", "-> out.sgf"}}},
        {"a ring of links", 0755, false, {{"out.sgf", "-> ring.sgf"}, {"ring.sgf", "-> ./out.sgf"}}},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!make(c, dir))
            continue;
        std::map<std::string, std::string> contents = dir.contents();
        std::map<std::string, std::string> before = attributes(dir);
        Conversion result = convertunprivileged(m_kifu, dir.file("out.sgf"));
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.log, "Error: can't open sgf file " + dir.file("out.sgf") + "\n");
        EXPECT_EQ(dir.contents(), contents);
        EXPECT_EQ(attributes(dir), before);
    }
}

TEST_F(Kifu2SgfPosix, ADeviceIsWrittenNotReplaced)
{
    Conversion c = convert(m_dir.write("game.kifu", GOOD), "/dev/null");
    EXPECT_TRUE(c.ok) << c.log;
    struct stat info;
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Standard output named as a path is written as the open pipe or socket it
// is, however the path names it: such a file has no path to replace.
TEST_F(Kifu2SgfPosix, APathThatNamesStandardOutputWritesToThePipeOrSocketItIs)
{
    std::string kifu = m_dir.write("game.kifu", GOOD);
    symlink("/dev/stdout", m_dir.file("link.sgf").c_str());
    struct Channel {
        const char* name;
        bool socket;
    } channels[] = {{"a pipe", false}, {"a socket", true}};
    for (const Channel& channel : channels)
        for (const std::string& sgf : {std::string("/dev/stdout"), std::string("/dev/fd/1"),
                                       std::string("/proc/self/fd/1"), m_dir.file("link.sgf")}) {
            SCOPED_TRACE(std::string(channel.name) + ", " + sgf);
            int ends[2];
            ASSERT_EQ(channel.socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, ends) : pipe(ends), 0);
            fflush(stdout);
            const int savedOutput = dup(1);
            ASSERT_GE(savedOutput, 0);
            dup2(ends[1], 1);
            close(ends[1]);
            Conversion c = convert(kifu, sgf);
            dup2(savedOutput, 1);
            close(savedOutput);
            std::string written;
            char chunk[4096];
            for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;)
                written.append(chunk, static_cast<size_t>(got));
            close(ends[0]);
            EXPECT_TRUE(c.ok);
            EXPECT_EQ(c.log, "Found 7 moves\n");
            EXPECT_EQ(written, GOOD_RECORD);
        }
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"game.kifu", "link.sgf"}));
}

// A full disk, simulated by a file-size limit in a child process.
TEST_F(Kifu2SgfPosix, AFullDiskIsAFailureAndCostsNoFile)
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
TEST_F(Kifu2SgfPosix, RunningOutOfMemoryIsAFailureAndCostsNoFile)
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
            // Room for the reading, its order of play of KIFU_MAX_MOVE points
            // included, and not for the record of 700 KB.
            rlim_t now = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE);
            const rlim_t room = 256 * 1024 + KIFU_MAX_MOVE * sizeof(int32_t);
            struct rlimit limit = {now + room, now + room};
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

} // namespace
