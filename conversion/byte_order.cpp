/*
 * Tells a text's encoding from its leading byte-order mark, and turns UTF-16 bytes of either byte
 * order into UTF-8. byteorderof only looks at the mark. utf16toutf8 takes the bytes after it,
 * joins surrogate pairs and hands each code point to appendutf8.
 */
#include "byte_order.h"

#include <cstdint>

KifuByteOrder byteorderof(const char* bytes, size_t size)
{
    // Each byte goes through unsigned char so that it compares with 0xEF and the like even where
    // char is signed.
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (size >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return KifuByteOrder::UTF8;
    if (size >= 2 && at(0) == 0xFF && at(1) == 0xFE)
        return KifuByteOrder::UTF16_LE;
    if (size >= 2 && at(0) == 0xFE && at(1) == 0xFF)
        return KifuByteOrder::UTF16_BE;
    return KifuByteOrder::NONE;
}

namespace {

void appendutf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two-byte form, e.g. U+00E9 (233): 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr uint32_t REPLACEMENT = 0xFFFD;

} // namespace

std::string utf16toutf8(const char* bytes, size_t size, bool bigEndian)
{
    std::string out;
    out.reserve(size);
    const auto unit = [&](size_t i) -> uint32_t {
        const uint32_t a = static_cast<unsigned char>(bytes[i]);
        const uint32_t b = static_cast<unsigned char>(bytes[i + 1]);
        // Little-endian bytes 3D D8 give unit 0xD83D.
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    size_t i = 0;
    // Runs while a whole unit remains, so an odd last byte is left for the check after the loop.
    while (i + 1 < size) {
        const uint32_t u = unit(i);
        i += 2;
        // A high half with another unit after it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < size) {
            const uint32_t low = unit(i);
            if (low >= 0xDC00 && low < 0xE000) {
                appendutf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // An unpaired half becomes U+FFFD. A unit after a high half that isn't a low half was not
        // consumed, so it is read again as its own unit.
        appendutf8(out, u >= 0xD800 && u < 0xE000 ? REPLACEMENT : u);
    }
    if (i < size)
        appendutf8(out, REPLACEMENT);
    return out;
}
