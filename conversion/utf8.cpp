/*
 * Walks the bytes once, decoding each sequence from its lead byte and refusing any that is
 * truncated, overlong, a surrogate or past U+10FFFF.
 */
#include "utf8.h"

#include <cstdint>

bool isutf8(std::string_view bytes)
{
    const auto* c = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = c + bytes.size();
    while (c < end) {
        if (*c < 0x80) {
            ++c;
            continue;
        }
        int more;
        uint32_t code, least;
        if ((*c & 0xE0) == 0xC0)
            more = 1, code = *c & 0x1Fu, least = 0x80;
        else if ((*c & 0xF0) == 0xE0)
            more = 2, code = *c & 0x0Fu, least = 0x800;
        else if ((*c & 0xF8) == 0xF0)
            more = 3, code = *c & 0x07u, least = 0x10000;
        else
            return false;
        // The lead and its continuation bytes must all fit: a lead with more 2 and two bytes left
        // fails.
        if (end - c <= more)
            return false;
        for (++c; more > 0; --more, ++c) {
            if ((*c & 0xC0) != 0x80)
                return false;
            code = code << 6 | (*c & 0x3Fu);
        }
        // C0 80 decodes to 0, under least 0x80, so it is overlong.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
    }
    return true;
}
