// The command line where POSIX decides: a kifu file that is a pipe, a full
// standard output, signals.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

#include "cli_run.h"
#include "temp_dir.h"

// Runs a shell script in folder, kifu2sgf being the built one.
CliRun runshell(const TempDir& dir, const std::string& command)
{
    const std::string out = dir.file(".stdout"), err = dir.file(".stderr"), script = dir.file(".script");
    FILE* file = fopen(script.c_str(), "wb");
    if (file == nullptr)
        return CliRun{-1, "", ""};
    fprintf(file, "cd '%s' && kifu2sgf() { '%s' \"$@\"; }; %s\n", dir.path().c_str(), KIFU2SGF_PATH, command.c_str());
    fclose(file);
    const int status = std::system(("/bin/sh '" + script + "' >'" + out + "' 2>'" + err + "'").c_str());
    CliRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readfile(out), readfile(err)};
    unlink(out.c_str());
    unlink(err.c_str());
    unlink(script.c_str());
    return run;
}

// The place of an entry past the last point, in a file that can't be
// sought back in.
TEST(CliPosix, CheckPlacesWhatFollowsTheDiagramInAPipe)
{
    TempDir dir;
    const std::string bytes = "b\r\nw\r\nc\r\n3\r\n0 0 0\r\n0 1 0\r\n0 0 2\r\n\r\n  5\r\n";
    ASSERT_EQ(mkfifo(dir.file("pipe.kifu").c_str(), 0600), 0);
    pid_t writer = fork();
    if (writer == 0) {
        FILE* pipe = fopen(dir.file("pipe.kifu").c_str(), "wb");
        _exit(pipe != nullptr && fwrite(bytes.data(), 1, bytes.size(), pipe) == bytes.size() && fclose(pipe) == 0 ? 0
                                                                                                               : 1);
    }
    CliRun piped = runcli(dir, {"--check", "pipe.kifu"});
    int written = 0;
    waitpid(writer, &written, 0);
    EXPECT_EQ(piped.out.substr(0, 24), "pipe.kifu:9:3: warning: ");
}

// The findings as data, one JSON object a line; standard input for "-";
// findings that can't be written are a failure, not a clean check.
TEST(CliPosix, CheckAsJsonFromStandardInputAndToAFullDisk)
{
    TempDir dir;
    dir.write("slip.kifu", "b\nw\nc\n3\n0 0 0\n0 1/3 0\n0 0 2\n");
    CliRun json = runcli(dir, {"--check", "--format", "json", "slip.kifu"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out,
              "{\"file\":\"slip.kifu\",\"line\":6,\"column\":3,\"kind\":\"error\",\"finding\":\"occupied\",\"moves\":[3,1],"
              "\"points\":[{\"index\":4,\"sgf\":\"bb\",\"name\":\"B2\"}],\"text\":\"move 3 at B2 (bb): the point holds the "
              "black stone of move 1, which was never captured; the stack 1/3 plays 3 on it again\"}\n"
              "{\"file\":\"slip.kifu\",\"line\":6,\"column\":3,\"kind\":\"note\",\"finding\":\"occupied\",\"moves\":[3],"
              "\"points\":[{\"index\":4,\"sgf\":\"bb\",\"name\":\"B2\"}],\"text\":\"no earlier slip would have captured "
              "it, so 3 is likely wrong in the stack\"}\n");
    EXPECT_EQ(runcli(dir, {"--format", "json", "slip.kifu"}).status, 2);
    EXPECT_EQ(runcli(dir, {"--check", "--format", "xml", "slip.kifu"}).status, 2);

    CliRun piped = runshell(dir, "kifu2sgf --check - < slip.kifu");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.out.substr(0, 22), "<stdin>:6:3: error: mo");
    CliRun converted = runshell(dir, "cat slip.kifu | kifu2sgf -o - -");
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(converted.out, "(;FF[4]GM[1]SZ[3]AP[Tovaline:v0.51]\nGC[c]PB[b]PW[w]\n\n;B[bb];W[cc];B[bb])");
    CliRun unnamed = runshell(dir, "kifu2sgf - < slip.kifu");
    EXPECT_EQ(unnamed.status, 1);
    EXPECT_NE(unnamed.err.find("name the output with -o"), std::string::npos);

    CliRun full = runshell(dir, "kifu2sgf --check slip.kifu > /dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "kifu2sgf: error: can't write the findings to standard output\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"slip.kifu"}));
}

// The help and the version are output like any other: lost, they are a
// failure.
TEST(CliPosix, HelpAndVersionThatCantBeWrittenAreAFailure)
{
    TempDir dir;
    for (const char* what : {"help", "version"}) {
        SCOPED_TRACE(what);
        CliRun full = runshell(dir, std::string("kifu2sgf --") + what + " > /dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, std::string("kifu2sgf: error: can't write the ") + what + " to standard output\n");
    }
}

// A record that doesn't fit under a file-size limit: replaced alone, the
// old one is left and the write said to fail; written in place (it has
// another name), room for it is reserved first, so the message says why the
// old one is left whole, as the conversion's library says it.
TEST(CliPosix, ARecordBeyondTheFileSizeLimitLeavesTheOldOneAndSaysWhy)
{
    const std::string OLD_RECORD = "(;FF[4]GM[1]SZ[9]PB[the record that was here]\n)";
    std::string stack = "1";
    for (int move = 2; move <= 2000; ++move)
        stack += "/" + std::to_string(move);
    struct Case {
        const char* name;
        bool linked;
        std::string error;
    } cases[] = {
        {"a record alone, replaced", false, "kifu2sgf: error: long.kifu: can't write sgf file old.sgf\n"},
        {"a record with another name, written in place", true,
         "kifu2sgf: error: long.kifu: can't write sgf file old.sgf: " + std::string(strerror(EFBIG)) +
             "; it is left as it was\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("long.kifu", "B\nW\nC\n1\n" + stack + "\n");
        dir.write("old.sgf", OLD_RECORD);
        if (c.linked) {
            ASSERT_EQ(link(dir.file("old.sgf").c_str(), dir.file("other.sgf").c_str()), 0);
        }
        // Writes past the limit fail with EFBIG instead of a signal.
        CliRun run = runshell(dir, "trap '' XFSZ; ulimit -f 4; kifu2sgf -o old.sgf long.kifu");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(readfile(dir.file("old.sgf")), OLD_RECORD);
        EXPECT_EQ(dir.names(), c.linked ? (std::vector<std::string>{"long.kifu", "old.sgf", "other.sgf"})
                                        : (std::vector<std::string>{"long.kifu", "old.sgf"}));
    }
}

// A replacement whose file must have a name from the start (where /proc is
// hidden, so that an unnamed one can't be named at the end): kifu2sgf is
// ended by each signal that ends a program while the record waits for the
// rest of the kifu file from a pipe. The folder keeps the old record and
// nothing else, and the program ends as the signal ends it.
TEST(CliPosix, ASignalThatEndsAConversionLeavesNoTemporaryFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs the /proc that this test hides";
#endif
    const std::string OLD_RECORD = "(;FF[4]GM[1]SZ[9]PB[the record that was here]\n)";
    for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXCPU, SIGXFSZ}) {
        SCOPED_TRACE(strsignal(signalNumber));
        TempDir dir;
        const std::string kifu = dir.file("game.kifu");
        ASSERT_EQ(mkfifo(kifu.c_str(), 0600), 0);
        dir.write("game.sgf", OLD_RECORD);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr int NO_MOUNT = 77;
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tovaline-test", "/proc", "tmpfs", 0, "size=4k") != 0)
                _exit(NO_MOUNT);
            struct rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            // As a shell starts it: with the signals the test runner may ignore taken by default.
            for (int taken : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXCPU, SIGXFSZ})
                signal(taken, SIG_DFL);
            execl(KIFU2SGF_PATH, "kifu2sgf", kifu.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The pipe opens once kifu2sgf reads it; the first lines, then
        // nothing more, hold it between its output's opening and its end.
        int pipe = -1;
        int status = 0;
        bool ended = false;
        for (int tries = 0; tries < 1000 && pipe < 0 && !ended; ++tries) {
            pipe = open(kifu.c_str(), O_WRONLY | O_NONBLOCK);
            if (pipe < 0) {
                ended = waitpid(child, &status, WNOHANG) == child;
                usleep(10000);
            }
        }
        if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "the system lets this test hide no /proc";
        if (pipe < 0) {
            if (!ended) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
            }
            FAIL() << "kifu2sgf never read its kifu file";
        }
        ASSERT_EQ(write(pipe, "B\nW\nC\n", 6), 6);
        bool pending = false;
        for (int tries = 0; tries < 1000 && !pending; ++tries) {
            for (const std::string& name : dir.names())
                pending = pending || name.rfind(".tovaline-", 0) == 0;
            if (!pending)
                usleep(10000);
        }
        EXPECT_TRUE(pending) << "the record on its way has no name";
        kill(child, signalNumber);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipe);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game.kifu", "game.sgf"}));
        EXPECT_EQ(readfile(dir.file("game.sgf")), OLD_RECORD);
    }
}

// Standard input is read alike in every mode: a kifu piped in is converted,
// checked and drawn; one that can't be read (closed, a folder) is said to
// be so, in every mode, and never taken for an empty file.
TEST(CliPosix, EveryModeReadsStandardInputAlike)
{
    TempDir dir;
    dir.write("slip.kifu", "b\nw\nc\n3\n0 0 0\n0 1/3 0\n0 0 2\n");
    CliRun picture = runshell(dir, "kifu2sgf --picture -o - - < slip.kifu");
    EXPECT_EQ(picture.status, 0) << picture.err;
    EXPECT_EQ(picture.out, runcli(dir, {"--picture", "-o", "-", "slip.kifu"}).out);
    CliRun unnamed = runshell(dir, "kifu2sgf --picture - < slip.kifu");
    EXPECT_EQ(unnamed.status, 1);
    EXPECT_EQ(unnamed.err, "kifu2sgf: error: <stdin>: standard input has no name to put the picture beside (name "
                           "the picture with -o)\n");
    dir.write("kifu.svg", readfile(dir.file("slip.kifu")));
    CliRun itself = runshell(dir, "kifu2sgf --picture -o kifu.svg - < kifu.svg");
    EXPECT_EQ(itself.status, 1);
    EXPECT_EQ(itself.err, "kifu2sgf: error: <stdin>: picture file kifu.svg is the kifu file itself\n");
    EXPECT_EQ(readfile(dir.file("kifu.svg")), readfile(dir.file("slip.kifu")));

    struct Case {
        const char* mode;
        int status;
    } modes[] = {{"-o -", 1}, {"-o out.sgf", 1}, {"--check", 2}, {"--picture -o -", 1}, {"--picture -o out.svg", 1}};
    for (const Case& c : modes)
        for (const char* input : {"<&-", "< /"}) {
            const std::string command = std::string("kifu2sgf ") + c.mode + " - " + input;
            SCOPED_TRACE(command);
            CliRun unreadable = runshell(dir, command);
            EXPECT_EQ(unreadable.status, c.status);
            EXPECT_EQ(unreadable.out, "");
            EXPECT_EQ(unreadable.err, "kifu2sgf: error: <stdin>: can't read the kifu file from standard input\n");
        }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"kifu.svg", "slip.kifu"}));
}
