#ifndef UTF8_H
#define UTF8_H

#include <string_view>

// Whether bytes are UTF-8 as the Unicode standard defines it: each code
// point in its shortest form, no surrogate halves, nothing above U+10FFFF.
// Headers, captions and file names name no charset; what passes is taken
// as UTF-8, and the rest is read as Latin-1.
bool isutf8(std::string_view bytes);

#endif
