#ifndef KIFU_NAMES_H
#define KIFU_NAMES_H

#include <cstddef>
#include <string>

constexpr char KIFU_EXTENSION[] = ".kifu";
constexpr size_t KIFU_EXTENSION_LENGTH = sizeof KIFU_EXTENSION - 1;

// Whether a file's name ends in ".kifu", in any case of its ASCII letters
// (bytes beyond ASCII never match, whatever a wide case folding makes of
// them).
bool iskifuname(const std::string& path);

// The name of a file beside a kifu file: path less ".kifu", plus extension
// (".sgf"); path must be a kifu file's name.
std::string besidekifu(const std::string& path, const char* extension);

#endif
