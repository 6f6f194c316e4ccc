#ifndef REPLACE_FILE_H
#define REPLACE_FILE_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform.h"

// An output file written as fopen(path, "wb") would write it, except that
// a failure costs nothing wherever that can be had: the bytes go to a
// temporary file in the target's folder, which commit() renames over the
// target (or, for a new target, an unnamed file that commit() names). Until
// then, and whenever anything fails, the target stays exactly as it was and
// the temporary file is removed.
//
// Links are followed to the end, as "wb" follows them; a dangling link gets
// its target created. The permission to write the target itself decides
// whether it may be written, not the folder's. A target with other hard
// links, one whose owner a replacement couldn't keep, or one in a folder
// where no temporary file can be made is written in place once the record
// is complete, so that it stays the same file, and only once the disk has
// room for all of it. A target that is a device or a FIFO (/dev/null) is
// written directly; one that names an open pipe, socket or terminal of the
// program's (/dev/stdout, /dev/fd/N) is written to it.
class FileReplacement {
public:
    explicit FileReplacement(const char* path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Whether the target, as it stood when this was made, is that file.
    bool isfile(const FileIdentity& other) const;
    // False when "wb" couldn't open the target either.
    bool open();
    FILE* stream() const { return m_stream; }
    // Flushes, closes and puts the record in place; false on any error.
    bool commit();
    // After a failed commit(), the error (an errno) that kept the record
    // from being written in place and left the target whole, such as a full
    // disk; 0 when the failure was another.
    int refusal() const { return m_refusal; }

private:
    enum class Kind { Missing, Unreachable, Folder, Device, Regular };
    enum class Route { None, Direct, Unnamed, UnnamedReplacement, Temporary, InPlace };

    bool opennew();
    bool opentemporary();
    bool openinplace();
    bool streamto(int fd);
    bool commitunnamed();
    bool commitinplace();
    bool reserveinplace();
    void discard();

    std::string m_target; // the path with every link followed
    Kind m_kind = Kind::Missing;
    FileIdentity m_identity = {};
    unsigned m_permissions = 0;
    unsigned long long m_owner = 0;
    unsigned long long m_group = 0;
    unsigned long long m_links = 0;
    int m_descriptor = -1; // the open pipe, socket or terminal the path names

    Route m_route = Route::None;
    FILE* m_stream = nullptr;
    std::string m_tempPath; // the temporary file's name while it has one
    int m_inPlaceFile = -1; // the target, opened for the in-place write
    // The stream's own buffer: given, it spares stdio the fstat that sizes one.
    char m_streamBuffer[8192];
    char* m_buffer = nullptr; // the record on its way to an in-place write
    size_t m_length = 0;
    int m_refusal = 0;
};

// Removes the temporary file that has a name while a record is on its way,
// if there is one. Safe to call from a signal handler.
void removependingtemporary();

// Has every signal that would end the program (SIGHUP, SIGINT, SIGQUIT,
// SIGPIPE, SIGTERM, SIGXCPU, SIGXFSZ) remove that file first, then end it as
// it would have, so that an interrupted program leaves the folder as it
// was. A signal that the program was started ignoring stays ignored.
void removetemporaryonsignals();

#endif
