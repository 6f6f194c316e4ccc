/*
 * Escapes text for messages: each control byte, DEL and each byte at or above a bound becomes "\x"
 * and two hex digits; the two public calls differ only in that bound.
 */
#include "shown_text.h"

#include <cstdio>

namespace {

std::string escaped(const std::string& text, unsigned firstEscaped)
{
    std::string out;
    for (char c : text) {
        const unsigned byte = static_cast<unsigned char>(c);
        // An unsigned char never reaches 0x100, so showntext keeps UTF-8 bytes as they are, while
        // 0x80 escapes every non-ASCII byte.
        if (byte < 0x20 || byte == 0x7f || byte >= firstEscaped) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string showntext(const std::string& text) { return escaped(text, 0x100); }

std::string shownascii(const std::string& text) { return escaped(text, 0x80); }
