#include "picture_text.h"

#include <cstdint>
#include <cstring>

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

// The bytes of the digit at text[at], ASCII or full-width, or 0.
size_t digitat(const std::string& text, size_t at)
{
    if (at < text.size() && text[at] >= '0' && text[at] <= '9')
        return 1;
    if (text.compare(at, 2, "\xEF\xBC") == 0 && at + 2 < text.size() && static_cast<uint8_t>(text[at + 2]) >= 0x90 &&
        static_cast<uint8_t>(text[at + 2]) <= 0x99)
        return 3;
    return 0;
}

size_t blanksat(const std::string& text, size_t at)
{
    size_t end = at;
    while (end < text.size() && text[end] == ' ')
        ++end;
    return end - at;
}

// The bytes of the range's separator at text[at] ("-", "–", "—", "～",
// "〜", "to "), or 0.
size_t rangeseparatorat(const std::string& text, size_t at)
{
    for (const char* separator : {"-", "\xE2\x80\x93", "\xE2\x80\x94", "\xEF\xBD\x9E", "\xE3\x80\x9C", "to "}) {
        const std::string s = separator;
        if (text.compare(at, s.size(), s) == 0)
            return s.size();
    }
    return 0;
}

// Whether a range ("51-100", "51 to 100") starts at text[at].
bool rangeat(const std::string& text, size_t at)
{
    size_t end = at;
    while (size_t digit = digitat(text, end))
        end += digit;
    if (end == at)
        return false;
    end += blanksat(text, end);
    const size_t separator = rangeseparatorat(text, end);
    if (separator == 0)
        return false;
    end += separator;
    return digitat(text, end + blanksat(text, end)) > 0;
}

// Whether the name of a caption ends at caption[at]: a colon or an opening
// parenthesis, ASCII or full-width, a spaced dash, or a range.
bool nameendsat(const std::string& caption, size_t at)
{
    for (const char* end : {":", "(", "\xEF\xBC\x88", "\xEF\xBC\x9A", " \xE2\x80\x94 ", " \xE2\x80\x93 ", " - "})
        if (caption.compare(at, std::strlen(end), end) == 0)
            return true;
    return (at == 0 || !digitat(caption, at - 1)) && rangeat(caption, at);
}

} // namespace

size_t figurenamelength(const std::string& caption)
{
    size_t end = 0;
    while (end < caption.size() && !nameendsat(caption, end))
        ++end;
    while (end > 0 && caption[end - 1] == ' ')
        --end;
    return end;
}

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
