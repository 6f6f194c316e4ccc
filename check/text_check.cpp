#include "text_check.h"

#include <algorithm>
#include <string_view>

#include "utf8.h"

namespace kifucheck {

namespace {

bool isasciibyte(unsigned char c) { return c < 0x80; }

// Whether bytes read as pairs, a lead byte then a trail byte, wherever a
// byte is not ASCII.
template <typename Lead, typename Trail>
bool readsaspairs(const std::string& bytes, Lead lead, Trail trail)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (isasciibyte(c))
            continue;
        if (!lead(c) || i + 1 == bytes.size() || !trail(static_cast<unsigned char>(bytes[i + 1])))
            return false;
        ++i;
    }
    return true;
}

// The length of the longest run of UTF-8 at the start of text.
size_t utf8prefix(std::string_view text)
{
    size_t good = 0;
    while (good < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[good]);
        const size_t length = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        if (length == 0 || good + length > text.size() || !isutf8(text.substr(good, length)))
            return good;
        good += length;
    }
    return good;
}

struct Text {
    std::string_view bytes;
    KifuLocation location; // of its first byte
    // A comment's: where each of its lines stands, by offset.
    const std::vector<std::pair<size_t, KifuLocation>>* lines = nullptr;
};

// Where the byte at offset of a text stands.
KifuLocation placein(const Text& text, size_t offset)
{
    size_t from = 0;
    KifuLocation at = text.location;
    if (text.lines != nullptr)
        for (const auto& line : *text.lines)
            if (line.first <= offset) {
                from = line.first;
                at = line.second;
            }
    at.column += static_cast<int64_t>(offset - from);
    return at;
}

bool before(KifuLocation a, KifuLocation b) { return a.line < b.line || (a.line == b.line && a.column < b.column); }

} // namespace

// A text in one of the character sets that a Go book is typed in. Latin-1
// writes an accented letter as one byte from A0 up among plain ones. The
// others write a character as two bytes, the first from 81 up, and their
// texts run such characters together: EUC-KR and GB18030's GB2312 both pair
// bytes of A1 to FE, but Korean is written in Hangul, whose syllables have
// lead bytes B0 to C8 alone; Shift_JIS pairs a lead of 81 to 9F or E0 to FC
// with a trail from 40, which no EUC text has; GB18030 takes any pair from
// 81. What reads as none of them is taken for Latin-1 (or Windows-1252).
const char* likelycharset(const std::string& bytes)
{
    bool runs = false, low = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (isasciibyte(c))
            continue;
        low = low || c < 0xA0;
        runs = runs || (i + 1 < bytes.size() && !isasciibyte(static_cast<unsigned char>(bytes[i + 1])));
    }
    if (!runs && !low)
        return "ISO-8859-1";
    const auto euc = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
    if (readsaspairs(bytes, euc, euc)) {
        const bool hangul = readsaspairs(bytes, [](unsigned char c) { return c >= 0xB0 && c <= 0xC8; }, euc);
        return hangul ? "EUC-KR" : "GB18030";
    }
    if (readsaspairs(
            bytes, [](unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); },
            [](unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }))
        return "Shift_JIS";
    if (readsaspairs(
            bytes, [](unsigned char c) { return c >= 0x81 && c <= 0xFE; },
            [](unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }))
        return "GB18030";
    return "ISO-8859-1";
}

std::vector<KifuFinding> checktext(const KifuDiagram& diagram)
{
    std::vector<KifuFinding> findings;
    if (diagram.byteorder != KifuByteOrder::NONE) {
        KifuFinding finding(KifuFindingKind::BYTE_ORDER_MARK);
        finding.location = KifuLocation{1, 1};
        findings.push_back(finding);
    }
    if (diagram.charset.empty()) {
        std::vector<Text> texts;
        const char* const headers[3] = {diagram.player1, diagram.player2, diagram.comment};
        for (int i = 0; i < 3; ++i)
            texts.push_back(Text{headers[i], diagram.headerlocations[i]});
        for (const KifuFigure& figure : diagram.figures) {
            texts.push_back(Text{figure.caption, figure.captionlocation});
            for (const KifuComment& comment : figure.comments)
                texts.push_back(Text{comment.text, comment.location, &comment.lines});
        }
        for (const KifuFact& fact : diagram.facts)
            texts.push_back(Text{fact.value, fact.location});
        std::string foreign; // every text that is not UTF-8, for the guess
        KifuLocation first;
        for (const Text& text : texts) {
            const size_t good = utf8prefix(text.bytes);
            if (good == text.bytes.size())
                continue;
            const KifuLocation at = placein(text, good);
            if (first.line == 0 || before(at, first))
                first = at;
            foreign.append(text.bytes.data(), text.bytes.size());
            foreign += '\n';
        }
        if (first.line > 0) {
            KifuFinding finding(KifuFindingKind::NOT_UTF8);
            finding.location = first;
            finding.textfacts().charset = likelycharset(foreign);
            findings.push_back(finding);
        }
    }
    for (size_t k = 0; k < diagram.facts.size(); ++k) {
        if (!diagram.facts[k].written.empty())
            continue;
        KifuFinding finding(KifuFindingKind::FACT_IN_COMMENT);
        finding.location = diagram.facts[k].location;
        finding.textfacts().fact = static_cast<int32_t>(k);
        findings.push_back(finding);
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const KifuFinding& a, const KifuFinding& b) { return before(a.location, b.location); });
    return findings;
}

} // namespace kifucheck
