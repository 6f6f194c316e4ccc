#ifndef REPLACE_FILE_H
#define REPLACE_FILE_H

#include <cstdio>
#include <string>

#include <sys/stat.h>

// An output file that replaces its target only once it is complete: the
// bytes go to a temporary file in the target's folder, which commit()
// renames over the target (or, for a new target, an unnamed file that
// commit() names). Until then, and whenever anything fails, the
// target stays exactly as it was and the temporary file is removed.
// A target that is a device or a pipe (/dev/null, /dev/stdout) is written
// directly, since it can't be replaced.
class ReplaceFile {
public:
    explicit ReplaceFile(const char* path);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // Whether the target, as it stood when this was made, is that file.
    bool isfile(const struct stat& other) const;
    // Creates the temporary file; false when the target can't be written.
    bool open();
    FILE* stream() const { return m_stream; }
    // Flushes, closes and renames; false on any write, close or rename error.
    bool commit();

private:
    bool commitunnamed();
    void discard();

    struct stat m_existing = {};
    bool m_exists = false;
    std::string m_target;
    std::string m_tempPath;
    FILE* m_stream = nullptr;
    bool m_unnamed = false; // the file has no name until commit()
};

#endif
