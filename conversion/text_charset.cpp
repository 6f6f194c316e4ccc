#include "text_charset.h"

#include <cstring>

#include "kifu_facts.h"
#include "line_end.h"

namespace {

struct CharsetNames {
    TextCharset charset;
    const char* spellings[9]; // letters and digits only, lower case; nullptr-ended
};

// Windows names its code pages as supersets of the standards (CP932 of
// Shift_JIS, CP949 of EUC-KR, CP950 of Big5), which is what files typed on
// Windows hold; they are tried first.
const CharsetNames CHARSETS[] = {
    {{"UTF-8", {"UTF-8", nullptr}, 65001}, {"utf8", nullptr}},
    {{"Shift_JIS", {"CP932", "SHIFT_JIS", nullptr}, 932},
     {"shiftjis", "sjis", "cp932", "windows31j", "ms932", "mskanji", "xsjis", nullptr}},
    {{"EUC-JP", {"EUC-JP", nullptr}, 20932}, {"eucjp", "ujis", "xeucjp", nullptr}},
    {{"GB18030", {"GB18030", nullptr}, 54936},
     {"gb18030", "gbk", "gb2312", "cp936", "euccn", "xgbk", "windows936", nullptr}},
    {{"EUC-KR", {"CP949", "EUC-KR", nullptr}, 949},
     {"euckr", "cp949", "uhc", "ksc56011987", "ksc5601", "windows949", nullptr}},
    {{"Big5", {"CP950", "BIG5", nullptr}, 950}, {"big5", "cp950", "big5hkscs", "xbig5", "windows950", nullptr}},
    {{"ISO-8859-1", {"ISO-8859-1", nullptr}, 28591}, {"iso88591", "latin1", "l1", "isolatin1", nullptr}},
    {{"Windows-1252", {"CP1252", nullptr}, 1252}, {"windows1252", "cp1252", nullptr}},
};

bool isblankbyte(char c) { return c == ' ' || c == '\t'; }

// One line of bytes, its end aside.
struct Line {
    const char* begin;
    const char* end;
    int64_t number;
};

// Calls each(line) for the lines of bytes, counted as the reader counts
// them, until it returns false.
template <typename Each>
void eachline(const char* bytes, size_t size, Each each)
{
    const char* const end = bytes + size;
    const char* p = bytes;
    for (int64_t number = 1; p < end; ++number) {
        const char* stop = p;
        while (stop < end && !islineend(static_cast<unsigned char>(*stop)))
            ++stop;
        if (!each(Line{p, stop, number}))
            return;
        p = stop;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        if (p < end)
            ++p;
    }
}

std::string trimmed(const char* begin, const char* end)
{
    while (begin < end && isblankbyte(*begin))
        ++begin;
    while (end > begin && isblankbyte(end[-1]))
        --end;
    return std::string(begin, end);
}

} // namespace

const TextCharset* textcharset(const std::string& value)
{
    std::string spelled;
    for (char c : value) {
        if (c >= 'A' && c <= 'Z')
            spelled += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            spelled += c;
        else if (c != ' ' && c != '\t' && c != '-' && c != '_')
            return nullptr;
    }
    for (const CharsetNames& names : CHARSETS)
        for (const char* const* s = names.spellings; *s != nullptr; ++s)
            if (spelled == *s)
                return &names.charset;
    return nullptr;
}

const char* textcharsetnames()
{
    return "UTF-8, Shift_JIS, EUC-JP, GB18030 (GBK, GB2312), EUC-KR, Big5, ISO-8859-1 (Latin-1) or Windows-1252";
}

DeclaredCharset declaredcharset(const char* bytes, size_t size)
{
    DeclaredCharset declared;
    // The three headers come first, each with the run of line ends after
    // it, as the reader takes them: a header "@info" is a player's name.
    int headers = 0;
    bool lineEndsRun = false, inInfo = false;
    eachline(bytes, size, [&](const Line& line) {
        if (headers < 3) {
            if (line.begin == line.end && lineEndsRun)
                return true;
            ++headers;
            lineEndsRun = true;
            return true;
        }
        if (line.begin < line.end && *line.begin == '@') {
            const char* name = line.begin + 1;
            const char* stop = name;
            while (stop < line.end && !isblankbyte(*stop))
                ++stop;
            inInfo = stop - name == 4;
            for (int k = 0; inInfo && k < 4; ++k)
                inInfo = (name[k] | 0x20) == "info"[k];
            return true;
        }
        if (!inInfo)
            return true;
        const char* colon = static_cast<const char*>(memchr(line.begin, ':', line.end - line.begin));
        if (colon == nullptr)
            return true;
        const char* id = factid(trimmed(line.begin, colon));
        if (id == nullptr || strcmp(id, "CA") != 0)
            return true;
        const char* value = colon + 1;
        while (value < line.end && isblankbyte(*value))
            ++value;
        declared.value = trimmed(value, line.end);
        declared.location = KifuLocation{line.number, value - line.begin + 1};
        return false;
    });
    return declared;
}

KifuLocation locationat(const char* bytes, size_t offset)
{
    KifuLocation at{1, 1};
    eachline(bytes, offset, [&](const Line& line) {
        at = KifuLocation{line.number, line.end - line.begin + 1};
        return true;
    });
    // The bytes up to offset end with a line end: offset starts the next line.
    if (offset > 0 && islineend(static_cast<unsigned char>(bytes[offset - 1])) &&
        !(bytes[offset - 1] == '\r' && bytes[offset] == '\n'))
        at = KifuLocation{at.line + 1, 1};
    return at;
}
