#include "platform.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

bool identifyfile(FILE* file, FileIdentity& identity, bool& isFolder)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0)
        return false;
    identity = FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    isFolder = S_ISDIR(info.st_mode);
    return true;
}

bool identifypath(const char* path, FileIdentity& identity)
{
    struct stat info;
    if (stat(path, &info) != 0)
        return false;
    identity = FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
    return true;
}

FILE* openfile(const char* path, const char* mode) { return fopen(path, mode); }

namespace {

bool isregular(const struct stat& info, NotOpened& why)
{
    why = S_ISDIR(info.st_mode) ? NotOpened::FOLDER : NotOpened::NOT_REGULAR;
    return S_ISREG(info.st_mode);
}

} // namespace

FILE* openregularfile(const char* path, NotOpened& why)
{
    struct stat info;
    if (stat(path, &info) == 0 && !isregular(info, why))
        return nullptr;
    why = NotOpened::CANT_OPEN;
    // Non-blocking, so that a FIFO put there since the stat can't hold the
    // open; no regular file reads differently for it.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && isregular(info, why)) {
        why = NotOpened::CANT_OPEN;
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            file = fdopen(fd, "rb");
    }
    if (file == nullptr)
        close(fd);
    return file;
}

void lockstream(FILE* stream) { flockfile(stream); }

int getlocked(FILE* stream) { return getc_unlocked(stream); }

void unlockstream(FILE* stream) { funlockfile(stream); }

// A standard stream that the program was started without is held open on
// /dev/null, the wrong way round: no file opened later can take its place
// (a record read as standard input, findings written into a temporary
// file), and reading or writing it fails as it would closed.
void startprocess(int&, char**&)
{
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = open("/dev/null", stream == 0 ? O_WRONLY : O_RDONLY);
        if (held != stream && held != -1)
            close(held);
    }
}

Recoded recodetoutf8(const char* const* systemnames, unsigned, const char* bytes, size_t size, std::string& utf8,
                     size_t& bad)
{
    iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
    for (const char* const* name = systemnames; *name != nullptr && descriptor == reinterpret_cast<iconv_t>(-1);
         ++name)
        descriptor = iconv_open("UTF-8", *name);
    if (descriptor == reinterpret_cast<iconv_t>(-1))
        return Recoded::UNKNOWN_CHARSET;
    Recoded result = Recoded::DONE;
    char* in = const_cast<char*>(bytes);
    size_t left = size;
    char buffer[4096];
    while (left > 0) {
        char* out = buffer;
        size_t room = sizeof buffer;
        const size_t done = iconv(descriptor, &in, &left, &out, &room);
        const int why = errno;
        utf8.append(buffer, static_cast<size_t>(out - buffer));
        if (done != static_cast<size_t>(-1) || why == E2BIG)
            continue;
        result = Recoded::BAD_BYTE;
        bad = static_cast<size_t>(in - bytes);
        break;
    }
    iconv_close(descriptor);
    return result;
}
