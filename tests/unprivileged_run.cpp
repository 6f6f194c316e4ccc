/*
 * Runs the kifu2sgf conversion as an unprivileged user for the tests. As root, it forks a child
 * that drops its supplementary groups, group and user to nobody's ids, converts, and sends the
 * outcome back through a pipe. Otherwise it converts in the tests' own process.
 */
#include "unprivileged_run.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Used as both the uid and the gid.
const unsigned NOBODY = 65534;

bool writeall(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from where it stopped.
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

TestUser unprivilegeduser()
{
    if (geteuid() == 0)
        return {NOBODY, NOBODY, true};
    return {geteuid(), getegid(), false};
}

Conversion convertunprivileged(const std::string& kifu, const std::string& sgf)
{
    TestUser user = unprivilegeduser();
    if (!user.dropped)
        return convert(kifu, sgf);
    int channel[2];
    if (pipe(channel) != 0)
        return {false, "no pipe to the child"};
    pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return {false, "no child"};
    }
    if (child == 0) {
        // The result goes back as one byte, '1' or '0', then the log.
        close(channel[0]);
        // setgroups and setgid need root, so they must come before setuid gives it up.
        bool dropped = setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0;
        std::string report = "could not become user " + std::to_string(user.uid);
        if (dropped) {
            Conversion c = convert(kifu, sgf);
            report = (c.ok ? "1" : "0") + c.log;
        }
        // A nonzero exit tells the parent that the report did not all arrive.
        _exit(writeall(channel[1], report) ? 0 : 1);
    }
    // The parent closes its write end so that read sees end of file once the child's end is gone.
    close(channel[1]);
    std::string report;
    char chunk[4096];
    ssize_t length;
    while ((length = read(channel[0], chunk, sizeof chunk)) > 0)
        report.append(chunk, static_cast<size_t>(length));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A report that doesn't start with '0' or '1' is the child's "could not become user" message,
    // and it is returned as a failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty() || (report[0] != '0' && report[0] != '1'))
        return {false, "the child failed: " + report};
    return {report[0] == '1', report.substr(1)};
}
