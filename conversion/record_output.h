#ifndef RECORD_OUTPUT_H
#define RECORD_OUTPUT_H

#include <string>

#include "platform.h"
#include "replace_file.h"

// A record on its way to the file at a path, through the safe replacement:
// a record there is replaced only once the new one is whole. Opened before
// the kifu is read, so that a path that can't be written costs no reading.
class RecordOutput {
public:
    explicit RecordOutput(const char* sgfPath) : m_path(sgfPath), m_file(sgfPath) {}

    // Opens the file for the record of the kifu file kifu; false, after
    // logging why, when that can't be done or the path is the kifu file.
    bool open(const FileIdentity& kifu);
    // Writes record and puts it in place; false after logging why, and why
    // the file was left as it was where that is known (a full disk).
    bool write(const std::string& record);

private:
    std::string m_path;
    FileReplacement m_file;
};

#endif
