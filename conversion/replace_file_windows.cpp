// The record's replacement where Windows names files: UTF-8 paths made wide,
// a rename that may replace its target, and attributes kept by the system's
// own replacement.

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "replace_file.h"
#include "wide_path.h"

namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path up to and with its last separator: what a name beside it starts with.
std::string folderprefix(const std::string& path)
{
    size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos)
        return path.substr(0, separator + 1);
    if (path.size() >= 2 && path[1] == ':')
        return path.substr(0, 2);
    return "";
}

std::string temporaryname(const std::string& prefix)
{
    static unsigned counter = 0;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static const unsigned long long seed = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 16);
    unsigned long long bits = seed + 7919ULL * ++counter;
    std::string name = prefix + ".tovaline-";
    for (int i = 0; i < 8; ++i) {
        name += letters[bits % 36];
        bits /= 36;
    }
    return name + ".tmp";
}

// A new file that no other has the name of; a C descriptor over it, or -1.
int createfile(const std::string& prefix, std::string& path, DWORD access, DWORD flags)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = temporaryname(prefix);
        HANDLE handle = CreateFileW(widepath(path).c_str(), access, 0, nullptr, CREATE_NEW, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
            if (fd < 0)
                CloseHandle(handle);
            return fd;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    path.clear();
    return -1;
}

bool writeall(int fd, const char* bytes, size_t length)
{
    while (length > 0) {
        unsigned chunk = length > (1u << 30) ? (1u << 30) : static_cast<unsigned>(length);
        int written = _write(fd, bytes, chunk);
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
    if (m_target.empty())
        return;
    const std::wstring wide = widepath(m_target);
    HANDLE handle = CreateFileW(wide.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        m_kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::Missing : Kind::Unreachable;
        return;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        m_kind = Kind::Device;
    } else if (!GetFileInformationByHandle(handle, &info)) {
        m_kind = Kind::Unreachable;
    } else {
        m_kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder : Kind::Regular;
        m_identity = {info.dwVolumeSerialNumber,
                      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        m_links = info.nNumberOfLinks;
        // A link is followed to its end, so that the link stays a link.
        DWORD attributes = GetFileAttributesW(wide.c_str());
        wchar_t final[MAX_PATH * 4];
        if (m_kind == Kind::Regular && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            DWORD length = GetFinalPathNameByHandleW(handle, final, MAX_PATH * 4, FILE_NAME_NORMALIZED);
            if (length == 0 || length >= MAX_PATH * 4)
                m_kind = Kind::Unreachable;
            else
                m_target = utf8path(std::wstring(final, length));
        }
    }
    CloseHandle(handle);
}

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::open()
{
    if (m_target.empty())
        return false;
    switch (m_kind) {
    case Kind::Unreachable:
    case Kind::Folder:
        return false;
    case Kind::Missing:
        return opennew();
    case Kind::Device:
        m_stream = _wfopen(widepath(m_target).c_str(), L"wb");
        m_route = Route::Direct;
        return m_stream != nullptr;
    case Kind::Regular:
        break;
    }
    // A rename asks only the folder; "wb" asks the file: its read-only
    // attribute (asked outright, since wine lets root write such a file)
    // and its access list.
    DWORD attributes = GetFileAttributesW(widepath(m_target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return false;
    HANDLE writable = CreateFileW(widepath(m_target).c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writable == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(writable);
    // A replacement would leave the other names with the old record.
    if (m_links > 1)
        return openinplace();
    return opentemporary() || openinplace();
}

// Windows has no unnamed files: a new record too is made beside its target.
bool FileReplacement::opennew() { return opentemporary(); }

bool FileReplacement::opentemporary()
{
    int fd = createfile(folderprefix(m_target), m_tempPath, GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL);
    if (fd < 0)
        return false;
    m_route = Route::Temporary;
    return streamto(fd);
}

bool FileReplacement::streamto(int fd)
{
    m_stream = _fdopen(fd, m_route == Route::InPlace ? "w+b" : "wb");
    if (m_stream == nullptr) {
        _close(fd);
        discard();
        return false;
    }
    setvbuf(m_stream, m_streamBuffer, _IOFBF, sizeof m_streamBuffer);
    return true;
}

// The record is gathered in a temporary file of the system's, which goes
// when it is closed, and written over the target once it is complete.
bool FileReplacement::openinplace()
{
    m_inPlaceFile = _wopen(widepath(m_target).c_str(), _O_WRONLY | _O_BINARY);
    if (m_inPlaceFile < 0)
        return false;
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    std::string gathered;
    int fd = length == 0 || length > MAX_PATH
                 ? -1
                 : createfile(utf8path(std::wstring(folder, length)), gathered, GENERIC_READ | GENERIC_WRITE,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (fd < 0) {
        discard();
        return false;
    }
    m_route = Route::InPlace;
    return streamto(fd);
}

bool FileReplacement::commit()
{
    if (m_stream == nullptr)
        return false;
    if (m_route == Route::InPlace)
        return commitinplace();
    bool written = fflush(m_stream) == 0 && ferror(m_stream) == 0;
    bool closed = fclose(m_stream) == 0;
    m_stream = nullptr;
    if (!written || !closed) {
        discard();
        return false;
    }
    if (m_route != Route::Temporary)
        return true;
    const std::wstring target = widepath(m_target), temp = widepath(m_tempPath);
    // ReplaceFileW keeps what the system keeps of a file: its attributes,
    // its access list, its creation time. Where it can't (the target went
    // meanwhile, or its file system has no such replacement) a plain rename
    // puts the record in place; one that may replace a file, unlike rename().
    bool replaced = m_kind == Kind::Regular &&
                    ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                 nullptr);
    if (!replaced && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

bool FileReplacement::commitunnamed() { return false; }

// Room for the whole record is reserved first, so that a disk too full for
// it leaves the old record whole; then it is written and cut to length, so
// that a longer old record can't outlive a shorter new one.
bool FileReplacement::commitinplace()
{
    bool written = fflush(m_stream) == 0 && ferror(m_stream) == 0 && fseek(m_stream, 0, SEEK_END) == 0;
    const long long gathered = written ? _ftelli64(m_stream) : -1;
    m_length = gathered > 0 ? static_cast<size_t>(gathered) : 0;
    written = written && gathered >= 0 && reserveinplace() && fseek(m_stream, 0, SEEK_SET) == 0;
    long long length = 0;
    char chunk[8192];
    while (written) {
        size_t got = fread(chunk, 1, sizeof chunk, m_stream);
        if (got == 0)
            break;
        written = writeall(m_inPlaceFile, chunk, got);
        length += static_cast<long long>(got);
    }
    written = written && ferror(m_stream) == 0 && _chsize_s(m_inPlaceFile, length) == 0;
    written = _close(m_inPlaceFile) == 0 && written;
    m_inPlaceFile = -1;
    discard();
    return written;
}

// False, with the target as it was, where the disk has no room for the
// record; a file system that can't reserve room is written as "wb" would.
bool FileReplacement::reserveinplace()
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(m_inPlaceFile));
    LARGE_INTEGER size;
    // An allocation below the file's size would cut it short.
    if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size) ||
        size.QuadPart >= static_cast<LONGLONG>(m_length))
        return true;
    FILE_ALLOCATION_INFO room;
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(m_length);
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &room, sizeof room))
        return true;
    const DWORD error = GetLastError();
    if (error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL)
        return true;
    m_refusal = ENOSPC;
    return false;
}

bool FileReplacement::isfile(const FileIdentity& other) const
{
    bool exists = m_kind == Kind::Folder || m_kind == Kind::Regular;
    return exists && m_identity.device == other.device && m_identity.inode == other.inode;
}

void FileReplacement::discard()
{
    if (m_stream != nullptr) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    if (m_inPlaceFile >= 0) {
        _close(m_inPlaceFile);
        m_inPlaceFile = -1;
    }
    if (!m_tempPath.empty()) {
        DeleteFileW(widepath(m_tempPath).c_str());
        m_tempPath.clear();
    }
    m_route = Route::None;
}

// The replacement's temporary file is not yet tracked here for a signal
// handler to remove.
void removependingtemporary() {}

// Nothing for a signal to remove, so the signals keep their own ends.
void removetemporaryonsignals() {}
