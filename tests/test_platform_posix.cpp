/*
 * The POSIX side of the test platform: bytestream reads the caller's string in place through
 * fmemopen, and runprogram forks a child that changes folder, redirects its output and error to
 * files, optionally sets LC_ALL and execs the program while the parent waits for its status.
 */
#include "test_platform.h"

#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

FILE* bytestream(const std::string& bytes)
{
    // fmemopen takes a non-const buffer, but the "rb" mode only reads, so the cast never lets the
    // stream change the string.
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

int runprogram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               const std::string& outPath, const std::string& errPath, const char* locale)
{
    pid_t child = fork();
    // Every failure in the child ends with _exit(127), so it doesn't run the parent's atexit
    // handlers or flush stdio buffers it copied at fork.
    if (child == 0) {
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        if (locale != nullptr)
            setenv("LC_ALL", locale, 1);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // A child killed by a signal reports -1, like a failed fork or wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
const bool NAMES_ARE_BYTES = true;
