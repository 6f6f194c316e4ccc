#include "picture_text.h"

#include <cstdint>

#include "utf8.h"

namespace {

const char REPLACEMENT[] = "\xEF\xBF\xBD";

// UTF-8 that XML takes as characters: U+FFFE and U+FFFF are UTF-8 but no
// XML characters, so text that holds them is read as Latin-1 like any
// other text that isn't UTF-8. In UTF-8 their bytes can only be them.
bool isxmlutf8(const std::string& s)
{
    return isutf8(s) && s.find("\xEF\xBF\xBE") == std::string::npos && s.find("\xEF\xBF\xBF") == std::string::npos;
}

bool isforbiddencontrol(uint8_t c)
{
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

} // namespace

std::string displaytext(const std::string& bytes)
{
    const bool utf8 = isxmlutf8(bytes);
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
