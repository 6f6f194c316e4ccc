// Files that are no kifu, or barely one, and outputs that can't be written:
// each must fail with one clear error and leave the disk as it was.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "conversion_run.h"
#include "kifu2sgf.h"
#include "kifu_reader.h"
#include "log_capture.h"
#include "replace_file.h"
#include "temp_dir.h"

namespace {

const std::string OLD_RECORD = "(;FF[4]GM[1]SZ[9]PB[the record that was here]\n)";
const std::string GOOD = "Black\nWhite\nC\n2\n1 2\n3 H\n";

// Deterministic noise, NULs and high bytes included.
std::string garbage(size_t length)
{
    std::string bytes(length, '\0');
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string separators(size_t length)
{
    static const char kinds[] = " \t\r\n";
    std::string bytes(length, ' ');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = kinds[(i * 7 + i / 3) % 4];
    return bytes;
}

// "first/first+1/.../first+count-1"
std::string stack(int32_t first, int32_t count)
{
    std::string text = std::to_string(first);
    for (int32_t n = first + 1; n < first + count; ++n)
        text += "/" + std::to_string(n);
    return text;
}


const std::string EOF_CHAR = "\xff"; // end of file, shown as the byte 0xFF

TEST(Hostile, KifuFilesThatAreNoKifuFailCleanly)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string error; // the whole message, or its start when it ends in "..."
    } cases[] = {
        {"zero-length file", "", "error in kifu file: missing board size"},
        {"only headers", "Black\nWhite\nComment\n", "error in kifu file: missing board size"},
        {"only headers, no line end", "Black\nWhite\nComment", "error in kifu file: missing board size"},
        {"a png picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 21),
         "error in kifu file: missing board size"},
        {"64 KiB of noise", garbage(65536), "error in kifu file: ..."},
        {"1 MB of separators", separators(1 << 20), "error in kifu file: missing board size"},
        {"1 MB of separators for the entries", "B\nW\nC\n19\n" + separators(1 << 20),
         "error in kifu file: unknown char " + EOF_CHAR},
        {"a 1 MB line", std::string(1 << 20, 'a'), "error in kifu file: missing board size"},
        {"size 2147483647", "B\nW\nC\n2147483647\n0", "error in kifu file: bad board size 2147483647, it must be 1 to 52"},
        {"size -2147483648", "B\nW\nC\n-2147483648\n0",
         "error in kifu file: bad board size -2147483648, it must be 1 to 52"},
        {"size of 12 digits", "B\nW\nC\n123456789012\n0",
         "error in kifu file: bad board size 123456789012, it must be 1 to 52"},
        {"12 digits after /", "B\nW\nC\n1\n5/123456789012",
         "error in kifu file: move number 123456789012 is above 100000"},
        {"a stack of 10000 numbers, the last too high", "B\nW\nC\n1\n" + stack(90002, 10000),
         "error in kifu file: move number 100001 is above 100000"},
        {"a stack of 10000 numbers, cut short", "B\nW\nC\n1\n" + stack(1, 10000) + "/",
         "error in kifu file: missing number after /"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kifu = dir.write("hostile.kifu", c.bytes);
        std::string sgf = dir.write("old.sgf", OLD_RECORD);
        std::vector<std::string> before = dir.names();
        Conversion result = convert(kifu, sgf);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(std::count(result.log.begin(), result.log.end(), '\n'), 1) << result.log;
        std::string error = c.error;
        if (error.size() > 3 && error.compare(error.size() - 3, 3, "...") == 0)
            EXPECT_EQ(result.log.rfind("Error: " + error.substr(0, error.size() - 3), 0), 0u) << result.log;
        else
            EXPECT_EQ(result.log, "Error: " + error + "\n");
        EXPECT_EQ(readfile(sgf), OLD_RECORD);
        EXPECT_EQ(dir.names(), before);
    }
}

// Odd but within the format: these convert.
TEST(Hostile, ExtremeButValidKifuFilesConvert)
{
    std::string tenThousand;
    for (int32_t move = 1; move <= 10000; ++move) {
        if ((move - 1) % 10 == 0)
            tenThousand += '\n';
        tenThousand += move % 2 == 1 ? ";B[aa]" : ";W[aa]";
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::string moves; // the record after its root node
    } cases[] = {
        // A stack lists the moves played on one point, however many: here all of them.
        {"a stack of 10000 numbers", "B\nW\nC\n1\n" + stack(1, 10000), tenThousand},
        {"1 MB of separators before the size", "B\nW\nC\n" + separators(1 << 20) + "1\n1", "\n;B[aa]"},
        {"12 digits with leading zeros", "B\nW\nC\n000000000001\n000000000002", "\n;B[];W[aa]"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string sgf = dir.file("out.sgf");
        Conversion result = convert(dir.write("game.kifu", c.bytes), sgf);
        ASSERT_TRUE(result.ok) << result.log;
        EXPECT_EQ(readfile(sgf), "(;FF[4]GM[1]SZ[1]AP[Tovaline:v0.51]\nGC[C]PB[B]PW[W]\n" + c.moves + ")");
    }
}

// A stream of a header, then lineEnds LFs, then one stray byte, made on the
// fly: gigabytes that never stand in memory or on disk.
struct LineEndStream {
    std::string head;
    uint64_t lineEnds = 0;
    std::string tail;
    uint64_t offset = 0;

    static ssize_t read(void* cookie, char* buffer, size_t size)
    {
        LineEndStream& s = *static_cast<LineEndStream*>(cookie);
        size_t done = 0;
        while (done < size) {
            uint64_t at = s.offset;
            if (at < s.head.size()) {
                buffer[done++] = s.head[at];
            } else if ((at -= s.head.size()) < s.lineEnds) {
                size_t run = static_cast<size_t>(std::min<uint64_t>(s.lineEnds - at, size - done));
                memset(buffer + done, '\n', run);
                done += run;
                s.offset += run;
                continue;
            } else if ((at -= s.lineEnds) < s.tail.size()) {
                buffer[done++] = s.tail[at];
            } else {
                break;
            }
            ++s.offset;
        }
        return static_cast<ssize_t>(done);
    }
};

// Line ends are counted in 64 bits: past 2^31 of them, the place of an
// error is still its true line.
TEST(Hostile, AnErrorAfterMoreThan2To31LineEndsIsPlacedOnItsLine)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "2 GB through the instrumented reader take minutes";
#endif
    LineEndStream source{"B\nW\nC\n1", (uint64_t{1} << 31) + 5, " x", 0};
    cookie_io_functions_t io = {&LineEndStream::read, nullptr, nullptr, nullptr};
    FILE* stream = fopencookie(&source, "rb", io);
    ASSERT_NE(stream, nullptr);
    setvbuf(stream, nullptr, _IOFBF, 1 << 20);
    LogCapture capture;
    KifuDiagram diagram;
    EXPECT_FALSE(readkifu(stream, diagram));
    fclose(stream);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Error: error in kifu file: unknown char x");
    EXPECT_EQ(capture.records()[0].location.line, int64_t{4} + (int64_t{1} << 31) + 5);
    EXPECT_EQ(capture.records()[0].location.column, 2);
}

TEST(Hostile, OutputsThatCantBeWrittenCostNothing)
{
    TempDir dir;
    std::string kifu = dir.write("good.kifu", GOOD);
    dir.write("plain", "a regular file");
    struct Case {
        std::string sgf, log;
    } cases[] = {
        {dir.file("plain/game.sgf"), "Error: can't open sgf file " + dir.file("plain/game.sgf") + "\n"},
        {"/", "Error: can't open sgf file /\n"},
        {"", "Error: can't open sgf file \n"},
        // A name longer than the file system takes can't be opened either.
        {dir.file(std::string(300, 'n') + ".sgf"),
         "Error: can't open sgf file " + dir.file(std::string(300, 'n') + ".sgf") + "\n"},
        // A device is written in place, and this one is always full.
        {"/dev/full", "Found 3 moves\nError: can't write sgf file /dev/full\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sgf);
        std::vector<std::string> before = dir.names();
        Conversion result = convert(kifu, c.sgf);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.log, c.log);
        EXPECT_EQ(dir.names(), before);
        EXPECT_EQ(readfile(dir.file("plain")), "a regular file");
    }
    Conversion missing = convert(dir.file("plain/good.kifu"), dir.file("x.sgf"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.log, "Error: can't open kifu file " + dir.file("plain/good.kifu") + "\n");
}

// A disk that fills up before, or in the middle of, a record larger than the
// stream's buffer; simulated by a file-size limit in a child process.
// Converts the 10000-move kifu to sgf in a child whose files may grow to
// bytes at most: whether the conversion failed with the write error alone,
// its message ending in reason.
bool failsonafulldisk(const std::string& kifu, const std::string& sgf, rlim_t bytes, const std::string& reason = "")
{
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        Conversion c = convert(kifu, sgf);
        bool expected = !c.ok && c.log == "Found 10000 moves\nError: can't write sgf file " + sgf + reason + "\n";
        _exit(expected ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Hostile, ADiskFullInTheMiddleOfALargeRecordCostsNoFile)
{
    TempDir dir;
    std::string kifu = dir.write("game.kifu", "B\nW\nC\n1\n" + stack(1, 10000));
    std::string sgf = dir.write("old.sgf", OLD_RECORD);
    for (rlim_t bytes : {rlim_t{0}, rlim_t{4096}, rlim_t{40000}}) {
        SCOPED_TRACE(bytes);
        EXPECT_TRUE(failsonafulldisk(kifu, sgf, bytes));
        EXPECT_EQ(readfile(sgf), OLD_RECORD);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game.kifu", "old.sgf"}));
    }
}

// A record with another name is written in place, once room for all of it
// is reserved: a disk that would fill up before the first byte or in the
// middle of the record leaves it whole under both names, and says why.
TEST(Hostile, ADiskFullWritingARecordInPlaceLeavesItWhole)
{
    TempDir dir;
    std::string kifu = dir.write("game.kifu", "B\nW\nC\n1\n" + stack(1, 10000));
    std::string fresh = dir.file("fresh.sgf");
    ASSERT_TRUE(convert(kifu, fresh).ok);
    ASSERT_GT(readfile(fresh).size(), 40000u);
    unlink(fresh.c_str());
    for (rlim_t bytes : {rlim_t{0}, rlim_t{4096}, rlim_t{40000}}) {
        SCOPED_TRACE(bytes);
        std::string sgf = dir.write("old.sgf", OLD_RECORD);
        unlink(dir.file("other.sgf").c_str());
        ASSERT_EQ(link(sgf.c_str(), dir.file("other.sgf").c_str()), 0);
        EXPECT_TRUE(failsonafulldisk(kifu, sgf, bytes, std::string(": ") + strerror(EFBIG) + "; it is left as it was"));
        EXPECT_EQ(readfile(sgf), OLD_RECORD);
        EXPECT_EQ(readfile(dir.file("other.sgf")), OLD_RECORD);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game.kifu", "old.sgf", "other.sgf"}));
    }
}

// Runs inside in a child process that has folder on a disk of its own: a
// tmpfs of bytes, mounted in a mount namespace of the child's, so that none
// of it outlives the child. inside's result is the child's exit status; -1
// where the system lets the test mount nothing (no CAP_SYS_ADMIN).
template <typename Inside>
int onasmalldisk(const std::string& folder, size_t bytes, Inside inside)
{
    constexpr int NO_MOUNT = 77;
    pid_t child = fork();
    if (child < 0)
        return -2;
    if (child == 0) {
        const std::string options = "size=" + std::to_string(bytes);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tovaline-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            _exit(NO_MOUNT);
        _exit(inside());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -2;
    return WEXITSTATUS(status) == NO_MOUNT ? -1 : WEXITSTATUS(status);
}

// Writes to path until the disk takes no more.
void filldisk(const std::string& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    static const char block[4096] = {};
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    close(fd);
}

// The names in folder, sorted, each followed by a blank.
std::string namesin(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

// A disk truly full (where the test may mount one), with no room for a
// record of 10000 moves: the old record stays whole, whether it is replaced
// or, having another name, written in place.
TEST(Hostile, ARecordOnAFullDiskIsLeftWhole)
{
    TempDir dir;
    std::string kifu = dir.write("game.kifu", "B\nW\nC\n1\n" + stack(1, 10000));
    std::string disk = dir.file("disk");
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    std::string sgf = disk + "/old.sgf", other = disk + "/other.sgf";
    struct Case {
        const char* name;
        bool linked;
        std::string error, names;
    } cases[] = {
        {"a record alone, replaced", false, "can't write sgf file " + sgf, "filler old.sgf "},
        {"a record with another name, written in place", true,
         "can't write sgf file " + sgf + ": " + strerror(ENOSPC) + "; it is left as it was",
         "filler old.sgf other.sgf "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The child tells what it saw on its disk in files beside it.
        int status = onasmalldisk(disk, 64 * 4096, [&] {
            dir.write("disk/old.sgf", OLD_RECORD);
            if (c.linked && link(sgf.c_str(), other.c_str()) != 0)
                return 3;
            filldisk(disk + "/filler");
            Conversion result = convert(kifu, sgf);
            dir.write("seen.log", result.log);
            dir.write("seen.sgf", readfile(sgf));
            dir.write("seen.other", readfile(other));
            dir.write("seen.names", namesin(disk));
            return result.ok ? 1 : 0;
        });
        if (status == -1)
            GTEST_SKIP() << "the system lets this test mount no disk of its own";
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readfile(dir.file("seen.log")), "Found 10000 moves\nError: " + c.error + "\n");
        EXPECT_EQ(readfile(dir.file("seen.sgf")), OLD_RECORD);
        EXPECT_EQ(readfile(dir.file("seen.other")), c.linked ? OLD_RECORD : "");
        EXPECT_EQ(readfile(dir.file("seen.names")), c.names);
    }
}

// A new record is made without a name; should another file take the name
// meanwhile, the record still replaces it whole and leaves nothing behind.
TEST(Hostile, AnOutputThatAppearsDuringTheConversionIsReplacedWhole)
{
    TempDir dir;
    std::string sgf = dir.file("new.sgf");
    FileReplacement file(sgf.c_str());
    ASSERT_TRUE(file.open());
    fputs("the new record", file.stream());
    dir.write("new.sgf", "written meanwhile");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readfile(sgf), "the new record");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"new.sgf"});
}

// The replacement of a file that someone else owns keeps its owner, where
// the conversion may give files away at all (as root).
TEST(Hostile, AReplacedRecordKeepsItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    TempDir dir;
    std::string sgf = dir.write("old.sgf", OLD_RECORD);
    ASSERT_EQ(chown(sgf.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(convert(dir.write("good.kifu", GOOD), sgf).ok);
    struct stat info;
    ASSERT_EQ(stat(sgf.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_NE(readfile(sgf), OLD_RECORD);
}

} // namespace
