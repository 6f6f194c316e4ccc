#ifndef PLATFORM_H
#define PLATFORM_H

#include <cstddef>
#include <cstdio>
#include <string>

// What the conversion and the command line ask of the operating system
// beyond standard C++. platform_posix.cpp or platform_windows.cpp holds it,
// as the build chooses; paths are UTF-8 on Windows and bytes elsewhere.

// Which file a path names, as the file system tells files apart.
struct FileIdentity {
    unsigned long long device;
    unsigned long long inode;
};

// Tells which file an open stream reads, and whether it is a folder (which
// some systems let fopen open for reading); false when the system can't say.
bool identifyfile(FILE* file, FileIdentity& identity, bool& isFolder);
// The same for the file at path, which is opened for no reading or writing.
bool identifypath(const char* path, FileIdentity& identity);

// fopen(path, mode).
FILE* openfile(const char* path, const char* mode);

// Why openregularfile opened nothing.
enum class NotOpened { CANT_OPEN, FOLDER, NOT_REGULAR };

// Opens the file at path for reading only when it is a regular file, told
// before it is opened for reading and again once it is open, so that a pipe
// or a device named like a file never blocks the caller; nullptr otherwise,
// and why in why.
FILE* openregularfile(const char* path, NotOpened& why);

// Locks stream for the whole of a reading, reads a byte under that lock,
// and unlocks it.
void lockstream(FILE* stream);
int getlocked(FILE* stream);
void unlockstream(FILE* stream);

enum class Recoded { DONE, UNKNOWN_CHARSET, BAD_BYTE };

// Appends to utf8 the UTF-8 of the size bytes at bytes, typed in the
// character set that the system names by one of systemnames (nullptr-ended,
// the first it knows taken) or by its code page. UNKNOWN_CHARSET: the
// system converts none of them; BAD_BYTE: a byte that the character set
// can't convert (or a character cut short at the end), at offset bad.
Recoded recodetoutf8(const char* const* systemnames, unsigned codepage, const char* bytes, size_t size,
                     std::string& utf8, size_t& bad);

// Makes the arguments UTF-8 where the system hands them over in another
// form, and puts the standard streams in binary mode where there is
// another, so that a record's LF stays LF; a standard stream that is
// closed stays unusable, and no file opened later is taken for it. Called
// first in main.
void startprocess(int& argc, char**& argv);

#endif
