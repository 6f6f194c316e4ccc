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
// Fills info and tells whether the target exists, with one lookup of a path
// that is no link.
std::string resolvetarget(const char* path, struct stat& info, bool& exists)
{
    exists = lstat(path, &info) == 0;
    if (!exists || !S_ISLNK(info.st_mode))
        return path;
    std::string target = path;
    char* resolved = realpath(path, nullptr);
    if (resolved != nullptr) {
        target = resolved;
        free(resolved);
    }
    exists = stat(target.c_str(), &info) == 0;
    return target;
}

// A fresh name beside the target, hidden, for the file on its way there.
std::string temporaryname(const std::string& folder)
{
    static unsigned counter = 0;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static const unsigned long seed = static_cast<unsigned long>(
        std::chrono::steady_clock::now().time_since_epoch().count()) ^ (static_cast<unsigned long>(getpid()) << 16);
    unsigned long bits = seed + 7919UL * ++counter;
    std::string name = folder + "/.tovaline-";
    for (int i = 0; i < 8; ++i) {
        name += letters[bits % 36];
        bits /= 36;
    }
    return name + ".tmp";
}

int createtemporary(const std::string& folder, std::string& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = temporaryname(folder);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A new record is written to a file with no name, which is given the target's
// name once complete: one change to the folder instead of a create and a
// rename, and nothing to clean up whatever happens before. -1 where the
// file system can't do it.
int createunnamed(const std::string& folder)
{
#ifdef O_TMPFILE
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    return -1;
#endif
}

// Gives the unnamed file fd the name path, which must not exist.
bool linkunnamed(int fd, const std::string& path)
{
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
#ifdef AT_EMPTY_PATH
    // Without /proc, where privileges allow it.
    if (errno == ENOENT && linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)
        return true;
#endif
    return false;
}

} // namespace

ReplaceFile::ReplaceFile(const char* path) : m_target(resolvetarget(path, m_existing, m_exists)) {}

ReplaceFile::~ReplaceFile() { discard(); }

bool ReplaceFile::open()
{
    // An empty path names no file, as fopen would have it; without this the
    // temporary file would go to the working folder.
    if (m_target.empty())
        return false;
    if (m_exists && S_ISDIR(m_existing.st_mode))
        return false;
    if (m_exists && !S_ISREG(m_existing.st_mode)) {
        m_stream = fopen(m_target.c_str(), "wb");
        return m_stream != nullptr;
    }
    int fd = m_exists ? -1 : createunnamed(folderof(m_target));
    m_unnamed = fd >= 0;
    if (!m_unnamed)
        fd = createtemporary(folderof(m_target), m_tempPath);
    if (fd < 0) {
        m_tempPath.clear();
        return false;
    }
    struct stat created;
    if (m_exists && fstat(fd, &created) == 0) {
        // The replacement keeps the mode and, where allowed, the owner of the file it replaces.
        if ((created.st_mode & 07777) != (m_existing.st_mode & 07777))
            fchmod(fd, m_existing.st_mode & 07777);
        // Only root may give a file away; anyone else keeps the new file as their own.
        if (created.st_uid != m_existing.st_uid || created.st_gid != m_existing.st_gid) {
            int ignored = fchown(fd, m_existing.st_uid, m_existing.st_gid);
            (void)ignored;
        }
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
    if (written && m_unnamed)
        return commitunnamed();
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

bool ReplaceFile::commitunnamed()
{
    int fd = fileno(m_stream);
    bool named = linkunnamed(fd, m_target);
    if (!named && errno == EEXIST) {
        // The target appeared meanwhile: name the file beside it, then replace the target.
        std::string temp;
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            temp = temporaryname(folderof(m_target));
            linked = linkunnamed(fd, temp);
            if (!linked && errno != EEXIST)
                break;
        }
        if (linked) {
            named = rename(temp.c_str(), m_target.c_str()) == 0;
            if (!named)
                unlink(temp.c_str());
        }
    }
    // Everything was flushed before the name was given; closing frees the
    // file, or drops it while it has none.
    fclose(m_stream);
    m_stream = nullptr;
    return named;
}

bool ReplaceFile::isfile(const struct stat& other) const
{
    return m_exists && m_existing.st_dev == other.st_dev && m_existing.st_ino == other.st_ino;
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
