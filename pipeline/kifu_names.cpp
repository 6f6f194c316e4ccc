/*
 * Tests whether a path ends in the kifu extension, folding only ASCII capitals, and swaps that
 * ending for another extension.
 */
#include "kifu_names.h"

namespace {

char asciilower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool iskifuname(const std::string& path)
{
    if (path.size() < KIFU_EXTENSION_LENGTH)
        return false;
    // A name that is exactly ".kifu" also matches, with tail 0.
    const size_t tail = path.size() - KIFU_EXTENSION_LENGTH;
    for (size_t i = 0; i < KIFU_EXTENSION_LENGTH; ++i)
        if (asciilower(path[tail + i]) != KIFU_EXTENSION[i])
            return false;
    return true;
}

std::string besidekifu(const std::string& path, const char* extension)
{
    return path.substr(0, path.size() - KIFU_EXTENSION_LENGTH) + extension;
}
