#include "platform.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "wide_path.h"

// msvcrt's splitting of the command line, which mingw's startup calls with
// its _dowildcard.
struct StartupInfo {
    int newMode;
};
extern "C" __declspec(dllimport) int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                                                    int expandWildcards, StartupInfo* startup);

namespace {

bool identifyhandle(HANDLE handle, FileIdentity& identity, bool& isFolder)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return false;
    // st_ino is always 0 here: the volume and the file index tell files apart.
    identity = FileIdentity{info.dwVolumeSerialNumber,
                            (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    isFolder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

} // namespace

bool identifyfile(FILE* file, FileIdentity& identity, bool& isFolder)
{
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // A pipe or a device has no file index; no record can be it.
    if (handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_DISK) {
        identity = FileIdentity{0, 0};
        isFolder = false;
        return true;
    }
    return identifyhandle(handle, identity, isFolder);
}

bool identifypath(const char* path, FileIdentity& identity)
{
    HANDLE handle = CreateFileW(widepath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool isFolder = false;
    bool identified = identifyhandle(handle, identity, isFolder);
    CloseHandle(handle);
    return identified;
}

FILE* openfile(const char* path, const char* mode)
{
    return _wfopen(widepath(path).c_str(), widepath(mode).c_str());
}

FILE* openregularfile(const char* path, NotOpened& why)
{
    why = NotOpened::CANT_OPEN;
    FILE* file = openfile(path, "rb");
    if (file == nullptr)
        return nullptr;
    // Opening a pipe or a device does not wait here; reading one would.
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    FileIdentity identity;
    bool isFolder = false;
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK)
        why = NotOpened::NOT_REGULAR;
    else if (!identifyhandle(handle, identity, isFolder) || isFolder)
        why = NotOpened::FOLDER;
    else
        return file;
    fclose(file);
    return nullptr;
}

void lockstream(FILE* stream) { _lock_file(stream); }

int getlocked(FILE* stream) { return _getc_nolock(stream); }

void unlockstream(FILE* stream) { _unlock_file(stream); }

void startprocess(int& argc, char**& argv)
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // Windows leaves wildcards to the program: the C runtime's own
    // splitting of the command line expands each unquoted argument with a
    // * or ? to the names that match it (a pattern that matches none stays
    // as it is), as mingw's _dowildcard would, but in UTF-16.
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    StartupInfo startup{0};
    if (__wgetmainargs(&count, &wide, &environment, 1, &startup) != 0 || wide == nullptr)
        return;
    // Kept until the process ends, as the system's own arguments are.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    for (int i = 0; i < count; ++i)
        arguments.push_back(utf8path(wide[i]));
    for (std::string& argument : arguments)
        pointers.push_back(&argument[0]);
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

namespace {

// The UTF-8 of bytes in codepage, or false when one of them isn't of it.
bool recodedwhole(unsigned codepage, const char* bytes, size_t size, std::string& utf8)
{
    if (size == 0)
        return true;
    const int wide = MultiByteToWideChar(codepage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size), nullptr, 0);
    if (wide <= 0)
        return false;
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(codepage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size), &text[0], wide);
    const int narrow = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    const size_t start = utf8.size();
    utf8.resize(start + static_cast<size_t>(narrow));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, &utf8[start], narrow, nullptr, nullptr);
    return true;
}

// A line longer than this that can't be converted is reported at its first byte.
constexpr size_t SEARCHED_LINE = 4096;

} // namespace

// Windows converts a line at a time and tells only that a line fails: the
// bad byte is where the longest prefix of that line that converts ends.
Recoded recodetoutf8(const char* const*, unsigned codepage, const char* bytes, size_t size, std::string& utf8,
                     size_t& bad)
{
    // A system without GB18030's code page (some installs, wine) still has
    // GBK's, which holds every character of GB2312 and most in books; a
    // byte past it is then an error at its place, as any other.
    if (codepage == 54936 && !IsValidCodePage(codepage))
        codepage = 936;
    if (!IsValidCodePage(codepage))
        return Recoded::UNKNOWN_CHARSET;
    size_t line = 0;
    while (line < size) {
        size_t end = line;
        while (end < size && bytes[end] != '\n')
            ++end;
        if (end < size)
            ++end;
        if (!recodedwhole(codepage, bytes + line, end - line, utf8)) {
            bad = line;
            if (end - line <= SEARCHED_LINE) {
                std::string prefix;
                for (size_t k = end - line; k-- > 0;) {
                    prefix.clear();
                    if (recodedwhole(codepage, bytes + line, k, prefix)) {
                        bad = line + k;
                        utf8 += prefix;
                        break;
                    }
                }
            }
            return Recoded::BAD_BYTE;
        }
        line = end;
    }
    return Recoded::DONE;
}
