#include "replace_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path before it gives up.
constexpr int MAX_LINKS = 40;

std::string folderof(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The path that the text of the link at linkPath names.
std::string linktarget(const std::string& linkPath, const std::string& text)
{
    if (text[0] == '/')
        return text;
    std::string folder = folderof(linkPath);
    return folder == "/" ? "/" + text : folder + "/" + text;
}

// The descriptor that path names in the system's folder of this process's
// open files (/dev/fd/N, /proc/self/fd/N, where /dev/stdout leads), or -1.
int descriptornamed(const std::string& path)
{
    for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t length = strlen(folder);
        if (path.compare(0, length, folder) != 0)
            continue;
        const std::string number = path.substr(length);
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return atoi(number.c_str());
    }
    return -1;
}

// Follows path, link by link, as open() would, to a file or to the missing
// name a dangling link ends in; a path that is no link takes one lookup.
// A path to one of the program's open pipes, sockets or terminals
// (/dev/stdout) leads to a link that names no path ("pipe:[N]"): the links
// end before it, with descriptor the open descriptor (-1 otherwise). False
// when the links never end or can't be read.
bool followlinks(std::string& path, struct stat& info, bool& exists, int& descriptor)
{
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        descriptor = descriptornamed(path);
        if (descriptor >= 0 && fstat(descriptor, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            exists = true;
            return true;
        }
        descriptor = -1;
        exists = lstat(path.c_str(), &info) == 0;
        // A name too long, or a path through a file, is no missing name that
        // "wb" could create.
        if (!exists && errno != ENOENT)
            return false;
        if (!exists || !S_ISLNK(info.st_mode))
            return true;
        char text[PATH_MAX];
        ssize_t length = readlink(path.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof text)
            return false;
        path = linktarget(path, std::string(text, static_cast<size_t>(length)));
    }
    return false;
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

// The temporary file that has a name, for a signal handler to remove: set
// just after the name is made, cleared just before it goes.
char g_pendingPath[PATH_MAX];
volatile sig_atomic_t g_pending = 0;

// The signals that end a program unless it catches them: a closed terminal,
// an interruption, a closed pipe, a kill, a limit of CPU time or file size.
const int ENDING_SIGNALS[] = {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGXCPU, SIGXFSZ};

void addendingsignals(sigset_t& signals)
{
    for (int signalNumber : ENDING_SIGNALS)
        sigaddset(&signals, signalNumber);
}

// Leaves the folder as it was, then ends the program as the signal would
// have ended it.
extern "C" void removetemporaryandend(int signalNumber)
{
    removependingtemporary();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void setpending(const std::string& path)
{
    g_pending = 0;
    if (path.size() >= sizeof g_pendingPath)
        return;
    memcpy(g_pendingPath, path.c_str(), path.size() + 1);
    g_pending = 1;
}

// Holds the ending signals back while a name is made and recorded as
// pending, so that a handler never runs between the two and misses it.
class TerminationHeld {
public:
    TerminationHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        addendingsignals(held);
        m_held = sigprocmask(SIG_BLOCK, &held, &m_before) == 0;
    }
    ~TerminationHeld()
    {
        if (m_held)
            sigprocmask(SIG_SETMASK, &m_before, nullptr);
    }
    TerminationHeld(const TerminationHeld&) = delete;
    TerminationHeld& operator=(const TerminationHeld&) = delete;

private:
    sigset_t m_before;
    bool m_held = false;
};

int createtemporary(const std::string& folder, std::string& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = temporaryname(folder);
        const TerminationHeld held;
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            setpending(tempPath);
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

bool writeall(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        ssize_t written = write(fd, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}

} // namespace

FileReplacement::FileReplacement(const char* path) : m_target(path)
{
    struct stat info;
    bool exists = false;
    if (!followlinks(m_target, info, exists, m_descriptor))
        m_kind = Kind::Unreachable;
    else if (!exists)
        m_kind = Kind::Missing;
    else if (S_ISDIR(info.st_mode))
        m_kind = Kind::Folder;
    else if (!S_ISREG(info.st_mode))
        m_kind = Kind::Device;
    else
        m_kind = Kind::Regular;
    if (exists) {
        m_identity = {info.st_dev, info.st_ino};
        m_permissions = info.st_mode & 07777;
        m_owner = info.st_uid;
        m_group = info.st_gid;
        m_links = info.st_nlink;
    }
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::open()
{
    // An empty path names no file, as fopen would have it; without this the
    // temporary file would go to the working folder.
    if (m_target.empty())
        return false;
    switch (m_kind) {
    case Kind::Unreachable:
    case Kind::Folder:
        return false;
    case Kind::Missing:
        return opennew();
    case Kind::Device:
        m_route = Route::Direct;
        if (m_descriptor < 0) {
            m_stream = fopen(m_target.c_str(), "wb");
            return m_stream != nullptr;
        }
        // Its own descriptor, so that closing the record leaves the other open.
        return streamto(fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0));
    case Kind::Regular:
        break;
    }
    // A rename asks only the folder; "wb" asks the file.
    if (faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    // A replacement would leave the other names with the old record.
    if (m_links > 1)
        return openinplace();
    return opentemporary() || openinplace();
}

bool FileReplacement::opennew()
{
    int fd = createunnamed(folderof(m_target));
    m_route = Route::Unnamed;
    if (fd < 0) {
        fd = createtemporary(folderof(m_target), m_tempPath);
        m_route = Route::Temporary;
    }
    if (fd < 0) {
        m_tempPath.clear();
        m_route = Route::None;
        return false;
    }
    return streamto(fd);
}

// False, with nothing left behind, where the replacement can't be made in the
// folder or couldn't keep the owner of the file it replaces. The replacement
// has no name until it is complete, where the file system allows, so that
// nothing is left in the folder however the program ends before.
bool FileReplacement::opentemporary()
{
    // Naming it takes /proc, which a replacement must not find missing at
    // the end.
    int fd = access("/proc/self/fd", X_OK) == 0 ? createunnamed(folderof(m_target)) : -1;
    m_route = Route::UnnamedReplacement;
    if (fd < 0) {
        fd = createtemporary(folderof(m_target), m_tempPath);
        m_route = Route::Temporary;
    }
    if (fd < 0) {
        m_tempPath.clear();
        m_route = Route::None;
        return false;
    }
    struct stat created;
    bool kept = fstat(fd, &created) == 0;
    // Only root may give a file away; changing the owner first, since that
    // clears set-user-ID bits that the mode then restores.
    if (kept && (created.st_uid != m_owner || created.st_gid != m_group))
        kept = fchown(fd, static_cast<uid_t>(m_owner), static_cast<gid_t>(m_group)) == 0;
    if (kept && (created.st_mode & 07777) != m_permissions)
        kept = fchmod(fd, static_cast<mode_t>(m_permissions)) == 0;
    if (!kept) {
        ::close(fd);
        discard();
        return false;
    }
    return streamto(fd);
}

// The record's stream over the file just made; false, with nothing left
// behind, where there is none.
bool FileReplacement::streamto(int fd)
{
    m_stream = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (m_stream == nullptr) {
        if (fd >= 0)
            ::close(fd);
        discard();
        return false;
    }
    setvbuf(m_stream, m_streamBuffer, _IOFBF, sizeof m_streamBuffer);
    return true;
}

// The record is gathered in memory and written over the target only once it
// is complete, so that a failed conversion still leaves the target as it was.
bool FileReplacement::openinplace()
{
    m_inPlaceFile = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
    if (m_inPlaceFile < 0)
        return false;
    m_stream = open_memstream(&m_buffer, &m_length);
    if (m_stream == nullptr) {
        discard();
        return false;
    }
    m_route = Route::InPlace;
    return true;
}

bool FileReplacement::commit()
{
    if (m_stream == nullptr)
        return false;
    if (m_route == Route::InPlace)
        return commitinplace();
    bool written = fflush(m_stream) == 0 && ferror(m_stream) == 0;
    if (written && (m_route == Route::Unnamed || m_route == Route::UnnamedReplacement))
        return commitunnamed();
    bool closed = fclose(m_stream) == 0;
    m_stream = nullptr;
    if (!written || !closed) {
        discard();
        return false;
    }
    if (m_route != Route::Temporary)
        return true;
    if (rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        discard();
        return false;
    }
    g_pending = 0;
    m_tempPath.clear();
    return true;
}

bool FileReplacement::commitunnamed()
{
    int fd = fileno(m_stream);
    // A new record takes the target's name at once; a replacement (or a
    // target that appeared meanwhile) is named beside it, then renamed over it.
    bool named = m_route == Route::Unnamed && linkunnamed(fd, m_target);
    if (!named && (m_route == Route::UnnamedReplacement || errno == EEXIST)) {
        std::string temp;
        bool linked = false;
        for (int attempt = 0; attempt < 100 && !linked; ++attempt) {
            temp = temporaryname(folderof(m_target));
            const TerminationHeld held;
            linked = linkunnamed(fd, temp);
            if (linked)
                setpending(temp);
            else if (errno != EEXIST)
                break;
        }
        if (linked) {
            named = rename(temp.c_str(), m_target.c_str()) == 0;
            g_pending = 0;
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

// Room for the whole record is reserved first, so that a disk too full for
// it leaves the old record whole; then it is written and cut to length, so
// that a longer old record can't outlive a shorter new one. Only where the
// file system can't reserve room may a write that fails half way spoil the
// target, as it would have with "wb".
bool FileReplacement::commitinplace()
{
    bool gathered = fflush(m_stream) == 0 && ferror(m_stream) == 0;
    gathered = fclose(m_stream) == 0 && gathered;
    m_stream = nullptr;
    bool written = gathered && reserveinplace() && writeall(m_inPlaceFile, m_buffer, m_length) &&
                   ftruncate(m_inPlaceFile, static_cast<off_t>(m_length)) == 0;
    written = ::close(m_inPlaceFile) == 0 && written;
    m_inPlaceFile = -1;
    discard();
    return written;
}

// False, with the target as it was and the reason in m_refusal, where the
// disk has no room for the record.
bool FileReplacement::reserveinplace()
{
    struct stat before;
    if (fstat(m_inPlaceFile, &before) != 0) {
        m_refusal = errno;
        return false;
    }
    int error = posix_fallocate(m_inPlaceFile, 0, static_cast<off_t>(m_length));
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL)
        return true;
    // A reservation that failed part way may have lengthened the file with
    // zeros; those go, and nothing of the old record. Should they stay, the
    // target is no longer as it was, and the failure is a write's.
    struct stat after;
    bool lengthened = fstat(m_inPlaceFile, &after) == 0 && after.st_size > before.st_size;
    m_refusal = lengthened && ftruncate(m_inPlaceFile, before.st_size) != 0 ? 0 : error;
    return false;
}

bool FileReplacement::isfile(const FileIdentity& other) const
{
    bool exists = m_kind == Kind::Folder || m_kind == Kind::Device || m_kind == Kind::Regular;
    return exists && m_identity.device == other.device && m_identity.inode == other.inode;
}

void FileReplacement::discard()
{
    if (m_stream != nullptr) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    free(m_buffer);
    m_buffer = nullptr;
    m_length = 0;
    if (m_inPlaceFile >= 0) {
        ::close(m_inPlaceFile);
        m_inPlaceFile = -1;
    }
    if (!m_tempPath.empty()) {
        g_pending = 0;
        unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    m_route = Route::None;
}

void removependingtemporary()
{
    if (g_pending)
        unlink(g_pendingPath);
    g_pending = 0;
}

void removetemporaryonsignals()
{
    struct sigaction removing = {};
    removing.sa_handler = removetemporaryandend;
    sigemptyset(&removing.sa_mask);
    addendingsignals(removing.sa_mask);
    for (int signalNumber : ENDING_SIGNALS) {
        struct sigaction current;
        // A signal ignored by whoever started the program (nohup's SIGHUP, a
        // background job's SIGINT) stays ignored.
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaction(signalNumber, &removing, nullptr);
    }
}
