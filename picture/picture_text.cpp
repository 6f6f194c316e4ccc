#include "picture_text.h"

#include <cstdint>

namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at s[i] that XML allows as a
// character, or 0.
size_t xmlcharlength(const std::string& s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    size_t length;
    uint32_t code;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    const uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < lowest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
        code == 0xFFFF)
        return 0;
    return length;
}

bool isvalidutf8(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        size_t length = xmlcharlength(s, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

bool isforbiddencontrol(uint8_t c)
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

} // namespace

std::string displaytext(const std::string& bytes)
{
    const bool utf8 = isvalidutf8(bytes);
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const uint8_t byte = static_cast<uint8_t>(c);
        if (isforbiddencontrol(byte)) {
            text += REPLACEMENT;
        } else if (utf8 || byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | byte >> 6);
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::string xmlescaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}
