#ifndef WIDE_PATH_H
#define WIDE_PATH_H

#include <string>

// Windows names files in UTF-16; the conversion's paths are UTF-8. Bytes
// that are no UTF-8 become U+FFFD, and so name no existing file.
std::wstring widepath(const std::string& utf8);
std::string utf8path(const std::wstring& wide);

#endif
