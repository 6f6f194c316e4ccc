#ifndef BYTE_ORDER_H
#define BYTE_ORDER_H

#include <cstddef>
#include <string>

// How a file's text was stored, told by its first bytes: a byte-order
// mark, which editors on Windows write and which is never part of a name.
enum class KifuByteOrder {
    NONE,     // bytes as they stand
    UTF8,     // EF BB BF, dropped
    UTF16_LE, // FF FE, then UTF-16: read as its UTF-8
    UTF16_BE, // FE FF
};

KifuByteOrder byteorderof(const char* bytes, size_t size);

// The UTF-8 of UTF-16 text (after its mark); a lone surrogate half or an
// odd last byte becomes U+FFFD, so that nothing typed vanishes unseen.
std::string utf16toutf8(const char* bytes, size_t size, bool bigEndian);

#endif
