/*
 * The Windows side of the test platform. bytestream copies the bytes into a temporary file that is
 * deleted when closed, and returns it rewound to the start. runprogram quotes each argument so the
 * C runtime parses it back unchanged, and starts the program in the folder with its output and
 * error going to inheritable file handles. It then waits for the program's exit code. The locale
 * argument is ignored.
 */
#include "test_platform.h"

#include <fcntl.h>
#include <io.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "wide_path.h"

namespace {

// A file of the system's temporary folder that goes when its last handle
// is closed; INVALID_HANDLE_VALUE when none can be made.
HANDLE temporaryfile(DWORD access, bool inheritable)
{
    // Both buffers hold MAX_PATH + 1 characters, the size GetTempPathW is told it may fill.
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"tvt", 0, name) == 0)
        return INVALID_HANDLE_VALUE;
    // The third field decides whether a child process inherits the handle.
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, inheritable};
    // Delete-on-close needs FILE_SHARE_DELETE for the file to be opened and later removed.
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &security,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// One argument as the C runtime's parsing of a command line gives it back.
std::wstring quoted(const std::wstring& argument)
{
    // An empty argument still gets quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring text = L"\"";
    size_t backslashes = 0;
    // Backslashes only matter before a quote, so they are counted and written out when the next
    // character shows whether they are. For a, backslash, quote the text becomes "a\\\"": three
    // backslashes read back as one backslash and a literal quote.
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

HANDLE createoutput(const std::string& path)
{
    // Inheritable, so CreateProcessW with bInheritHandles TRUE passes it to the child as its
    // output.
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    return CreateFileW(widepath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

FILE* bytestream(const std::string& bytes)
{
    HANDLE handle = temporaryfile(GENERIC_READ | GENERIC_WRITE, false);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    // Each wrapper takes over the one below: the descriptor owns the handle, and the stream owns
    // the descriptor.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    FILE* stream = fd < 0 ? nullptr : _fdopen(fd, "w+b");
    if (stream == nullptr || fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        fseek(stream, 0, SEEK_SET) != 0) {
        // Only the outermost owner that exists is closed, since closing it closes what it owns.
        if (stream != nullptr)
            fclose(stream);
        else if (fd >= 0)
            _close(fd);
        else
            CloseHandle(handle);
        return nullptr;
    }
    return stream;
}

// The locale is the process's own on Windows: the program's bytes don't
// depend on it.
int runprogram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               const std::string& outPath, const std::string& errPath, const char*)
{
    std::wstring commandLine = quoted(widepath(program));
    for (const std::string& argument : arguments)
        commandLine += L" " + quoted(widepath(argument));
    HANDLE out = createoutput(outPath), err = createoutput(errPath);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    // The child gets no standard input.
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process = {};
    bool started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                   CreateProcessW(widepath(program).c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                  widepath(folder).c_str(), &startup, &process);
    // The child holds its own inherited copies, so the parent's are closed whether or not it
    // started.
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE)
        CloseHandle(err);
    if (!started)
        return -1;
    DWORD status = 0;
    WaitForSingleObject(process.hProcess, INFINITE);
    bool exited = GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return exited ? static_cast<int>(status) : -1;
}
// File names are UTF-16 text here.
const bool NAMES_ARE_BYTES = false;
