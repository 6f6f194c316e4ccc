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

namespace {

// Where the lines after the three headers begin: each header takes the run
// of line ends after it, as the reader reads them.
size_t afterheaders(const char* bytes, size_t size)
{
    int headers = 0;
    size_t after = size;
    eachline(bytes, size, [&](const Line& line) {
        if (headers > 0 && line.begin == line.end)
            return true;
        if (headers == 3) {
            after = static_cast<size_t>(line.begin - bytes);
            return false;
        }
        ++headers;
        return true;
    });
    return after;
}

// The line that starts at p (its number unknown, 0).
Line lineat(const char* p, const char* end)
{
    const char* stop = p;
    while (stop < end && !islineend(static_cast<unsigned char>(*stop)))
        ++stop;
    return Line{p, stop, 0};
}

// The start of the line after the one at p: CR LF ends one line.
const char* nextline(const char* p, const char* end)
{
    p = lineat(p, end).end;
    if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
        ++p;
    return p < end ? p + 1 : p;
}

// Whether the line, which starts with '@', opens the block @info.
bool opensinfo(const Line& line)
{
    const char* name = line.begin + 1;
    const char* stop = name;
    while (stop < line.end && !isblankbyte(*stop))
        ++stop;
    bool info = stop - name == 4;
    for (int k = 0; info && k < 4; ++k)
        info = (name[k] | 0x20) == "info"[k];
    return info;
}

} // namespace

DeclaredCharset declaredcharset(const char* bytes, size_t size)
{
    DeclaredCharset declared;
    const char* const end = bytes + size;
    const char* const start = bytes + afterheaders(bytes, size);
    // After the headers a block starts at an '@' that starts a line. Most
    // files have none: the search for one is memchr's.
    const char* from = start;
    while (from < end) {
        const char* at = static_cast<const char*>(memchr(from, '@', static_cast<size_t>(end - from)));
        if (at == nullptr)
            break;
        from = at + 1;
        if ((at != start && !islineend(static_cast<unsigned char>(at[-1]))) || !opensinfo(lineat(at, end)))
            continue;
        for (const char* p = nextline(at, end); p < end && *p != '@'; p = nextline(p, end)) {
            const Line line = lineat(p, end);
            const char* colon = static_cast<const char*>(memchr(line.begin, ':', line.end - line.begin));
            if (colon == nullptr)
                continue;
            const char* id = factid(trimmed(line.begin, colon));
            if (id == nullptr || strcmp(id, "CA") != 0)
                continue;
            const char* value = colon + 1;
            while (value < line.end && isblankbyte(*value))
                ++value;
            declared.value = trimmed(value, line.end);
            declared.location = locationat(bytes, static_cast<size_t>(value - bytes));
            return declared;
        }
    }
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
