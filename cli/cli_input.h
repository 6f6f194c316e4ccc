#ifndef CLI_INPUT_H
#define CLI_INPUT_H

#include <string>

// Reads the kifu on standard input whole into bytes, alike in every mode: a
// closed stream or a folder is logged as unreadable rather than read as an
// empty file.
bool readstandardinput(std::string& bytes);

// Reads the kifu that a command-line argument names whole into bytes: the
// file, or standard input for "-".
bool readkifuargument(const std::string& file, std::string& bytes);

#endif
