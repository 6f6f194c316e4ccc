#include "platform.h"

#include <sys/stat.h>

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

void lockstream(FILE* stream) { flockfile(stream); }

int getlocked(FILE* stream) { return getc_unlocked(stream); }

void unlockstream(FILE* stream) { funlockfile(stream); }

void startprocess(int&, char**&) {}
