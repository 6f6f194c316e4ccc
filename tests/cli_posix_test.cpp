// The command line where POSIX decides: a kifu file that is a pipe.

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cli_run.h"
#include "temp_dir.h"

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
    EXPECT_EQ(piped.out.substr(0, 15), "pipe.kifu:9:3: ");
}
