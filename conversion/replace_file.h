#ifndef REPLACE_FILE_H
#define REPLACE_FILE_H

#include <cstdio>
#include <string>

// An output file that replaces its target only once it is complete: the
// bytes go to a temporary file in the target's folder, which commit()
// renames over the target. Until then, and whenever anything fails, the
// target stays exactly as it was and the temporary file is removed.
// A target that is a device or a pipe (/dev/null, /dev/stdout) is written
// directly, since it can't be replaced.
class ReplaceFile {
public:
    explicit ReplaceFile(const char* path);
    ~ReplaceFile();
    ReplaceFile(const ReplaceFile&) = delete;
    ReplaceFile& operator=(const ReplaceFile&) = delete;

    // Creates the temporary file; false when the target can't be written.
    bool open();
    FILE* stream() const { return m_stream; }
    // Flushes, closes and renames; false on any write, close or rename error.
    bool commit();

private:
    void discard();

    std::string m_target;
    std::string m_tempPath;
    FILE* m_stream = nullptr;
};

#endif
