#ifndef KIFU_INPUT_H
#define KIFU_INPUT_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "platform.h"

// Most bytes of one kifu file read: far more than any diagram, little
// enough to hold in memory.
constexpr size_t KIFU_INPUT_MAX = 64 * 1024 * 1024;

// Reads stream whole into bytes, once, from where it stands; name names it
// in messages. Logs why not and returns false when it can't be read or
// holds more than KIFU_INPUT_MAX bytes.
bool readkifuinput(FILE* stream, const char* name, std::string& bytes);

// Which files loadkifufile reads: any that opens (a pipe of the shell's
// too), or regular files alone, so that a pipe or a device never blocks
// the caller.
enum class KifuFiles { ANY, REGULAR };

struct KifuFileCloser {
    void operator()(FILE* file) const { fclose(file); }
};
using KifuFile = std::unique_ptr<FILE, KifuFileCloser>;

// Opens the kifu file at path, with its identity (to keep a record from
// replacing it). Logs why not and returns nullptr; a folder is refused
// rather than read as empty.
KifuFile openkifufile(const char* path, KifuFiles files, FileIdentity& identity);

// Opens the kifu file at path and reads it whole into bytes.
bool loadkifufile(const char* path, KifuFiles files, std::string& bytes, FileIdentity& identity);

#endif
