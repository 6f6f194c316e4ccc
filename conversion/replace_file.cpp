#include "replace_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderof(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Writing through a link keeps the link: the file it names is replaced.
std::string resolvetarget(const char* path)
{
    struct stat info;
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        char* resolved = realpath(path, nullptr);
        if (resolved != nullptr) {
            std::string target(resolved);
            free(resolved);
            return target;
        }
    }
    return path;
}

int createtemporary(const std::string& folder, std::string& tempPath)
{
    static unsigned counter = 0;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned long seed = static_cast<unsigned long>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^ (static_cast<unsigned long>(getpid()) << 16);
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long bits = seed + 7919UL * ++counter;
        std::string name = "/.tovaline-";
        for (int i = 0; i < 8; ++i) {
            name += letters[bits % 36];
            bits /= 36;
        }
        tempPath = folder + name + ".tmp";
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

ReplaceFile::ReplaceFile(const char* path) : m_target(resolvetarget(path)) {}

ReplaceFile::~ReplaceFile() { discard(); }

bool ReplaceFile::open()
{
    // An empty path names no file, as fopen would have it; without this the
    // temporary file would go to the working folder.
    if (m_target.empty())
        return false;
    struct stat existing;
    bool exists = stat(m_target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return false;
    if (exists && !S_ISREG(existing.st_mode)) {
        m_stream = fopen(m_target.c_str(), "wb");
        return m_stream != nullptr;
    }
    int fd = createtemporary(folderof(m_target), m_tempPath);
    if (fd < 0) {
        m_tempPath.clear();
        return false;
    }
    if (exists) {
        // The replacement keeps the mode and, where allowed, the owner of the file it replaces.
        fchmod(fd, existing.st_mode & 07777);
        // Only root may give a file away; anyone else keeps the new file as their own.
        int ignored = fchown(fd, existing.st_uid, existing.st_gid);
        (void)ignored;
    }
    m_stream = fdopen(fd, "wb");
    if (m_stream == nullptr) {
        ::close(fd);
        discard();
        return false;
    }
    return true;
}

bool ReplaceFile::commit()
{
    if (m_stream == nullptr)
        return false;
    bool written = fflush(m_stream) == 0 && ferror(m_stream) == 0;
    bool closed = fclose(m_stream) == 0;
    m_stream = nullptr;
    if (!written || !closed) {
        discard();
        return false;
    }
    if (m_tempPath.empty())
        return true;
    if (rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void ReplaceFile::discard()
{
    if (m_stream != nullptr) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    if (!m_tempPath.empty()) {
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}
