// libFuzzer target: reads arbitrary bytes as a kifu file and, where the
// reader accepts them, draws the diagram's picture as SVG, on one board or
// figure by figure (split, renumbered, one figure alone), in one of the
// coordinate systems and styles, with findings made from the input (their
// words carry header bytes, their points any point). Aborts unless the SVG
// is well-formed XML in valid UTF-8, names every move (on a stone, in a
// stack note or among the passes, or counted in an "and N more" note) and
// labels every figure's board as asked, or when drawing takes more than
// SLOW_PICTURE_MS of CPU three times over.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "board_layout.h"
#include "diagram_findings.h"
#include "finding_words.h"
#include "figure_layout.h"
#include "fuzz_support.h"
#include "kifu_reader.h"
#include "kifu_split.h"
#include "svg_writer.h"

namespace {

constexpr double SLOW_PICTURE_MS = 500.0;

NO_COVERAGE size_t utf8length(const std::string& s, size_t i)
{
    const uint8_t lead = static_cast<uint8_t>(s[i]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                  : lead >= 0xF0 && lead <= 0xF4   ? 4
                                                                   : 0;
    expect(length > 0 && i + length <= s.size(), "the SVG is not valid UTF-8");
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        expect((static_cast<uint8_t>(s[i + k]) & 0xC0) == 0x80, "the SVG is not valid UTF-8");
        code = code << 6 | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    }
    const uint32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    expect(code >= lowest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF),
           "the SVG is not valid UTF-8");
    expect(code >= 0x20 || code == '\t' || code == '\n' || code == '\r', "the SVG holds a control character");
    expect(code != 0xFFFE && code != 0xFFFF, "the SVG holds a character XML forbids");
    return length;
}

// Character data or an attribute value: no markup, entities only.
NO_COVERAGE void checkcharacters(const std::string& text, bool attribute)
{
    static const char* const ENTITIES[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
    for (size_t i = 0; i < text.size(); ++i) {
        expect(text[i] != '<', "a raw < in text");
        expect(!attribute || text[i] != '"', "a raw quote in an attribute");
        if (text[i] == '&') {
            bool entity = false;
            for (const char* e : ENTITIES)
                entity = entity || text.compare(i, strlen(e), e) == 0;
            expect(entity, "a raw & in text");
        }
    }
}

NO_COVERAGE std::string unescaped(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            plain += text[i];
            continue;
        }
        size_t end = text.find(';', i);
        const std::string name = text.substr(i, end - i + 1);
        plain += name == "&amp;" ? '&' : name == "&lt;" ? '<' : name == "&gt;" ? '>' : '"';
        i = end;
    }
    return plain;
}

struct TextElement {
    std::string cls;
    std::string text;
};

// A well-formedness check of the subset of XML the writer uses: one svg
// root, balanced elements, quoted attributes, escaped text. Returns the
// <text> elements with their class.
NO_COVERAGE std::vector<TextElement> checkxml(const std::string& svg)
{
    for (size_t i = 0; i < svg.size();)
        i += utf8length(svg, i);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    expect(svg.compare(0, declaration.size(), declaration) == 0, "no XML declaration");
    std::vector<std::string> open;
    std::vector<TextElement> texts;
    bool rootSeen = false;
    size_t i = declaration.size();
    std::string cls;
    while (i < svg.size()) {
        if (svg[i] != '<') {
            size_t next = svg.find('<', i);
            if (next == std::string::npos)
                next = svg.size();
            const std::string data = svg.substr(i, next - i);
            checkcharacters(data, false);
            if (open.empty())
                expect(data.find_first_not_of(" \n") == std::string::npos, "text outside the root");
            if (!open.empty() && open.back() == "text")
                texts.back().text += unescaped(data);
            i = next;
            continue;
        }
        size_t end = svg.find('>', i);
        expect(end != std::string::npos, "an unclosed tag");
        std::string tag = svg.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag[0] == '/') {
            expect(!open.empty() && open.back() == tag.substr(1), "an end tag that closes nothing open");
            open.pop_back();
            continue;
        }
        const bool empty = !tag.empty() && tag.back() == '/';
        if (empty)
            tag.pop_back();
        size_t nameEnd = tag.find(' ');
        const std::string name = tag.substr(0, nameEnd);
        expect(!name.empty() && name.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos,
               "a bad element name");
        expect(!open.empty() || (name == "svg" && !rootSeen), "not one svg root");
        rootSeen = true;
        cls.clear();
        // Attributes: name="value", separated by one blank.
        size_t at = nameEnd;
        while (at != std::string::npos && at < tag.size()) {
            expect(tag[at] == ' ', "attributes not separated");
            size_t equals = tag.find("=\"", at);
            expect(equals != std::string::npos, "an attribute without a quoted value");
            const std::string attribute = tag.substr(at + 1, equals - at - 1);
            expect(!attribute.empty() && attribute.find_first_of(" \"<>&=") == std::string::npos,
                   "a bad attribute name");
            size_t close = tag.find('"', equals + 2);
            expect(close != std::string::npos, "an unclosed attribute value");
            const std::string value = tag.substr(equals + 2, close - equals - 2);
            checkcharacters(value, true);
            if (attribute == "class")
                cls = value;
            at = close + 1;
        }
        if (name == "text") {
            expect(!empty, "an empty text element");
            texts.push_back({cls, ""});
        }
        if (!empty)
            open.push_back(name);
    }
    expect(rootSeen && open.empty(), "elements left open");
    return texts;
}

// Whole numbers in text; "a–b" (an en dash) names every number from a to b.
NO_COVERAGE void namednumbers(const std::string& text, std::vector<bool>& named)
{
    const std::string dash = "\xE2\x80\x93";
    long previous = -1;
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            if (text.compare(i, dash.size(), dash) != 0)
                previous = -1;
            i += text.compare(i, dash.size(), dash) == 0 ? dash.size() : 1;
            continue;
        }
        long value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 10000000)
            value = value * 10 + (text[i++] - '0');
        const bool range = previous >= 0 && i > 0;
        long from = range ? previous : value;
        for (long v = from; v <= value && v < static_cast<long>(named.size()); ++v)
            named[v] = true;
        previous = value;
    }
}

// "and N more moves on earlier stones", "and N more passes": N.
NO_COVERAGE size_t countedmoves(const std::string& text)
{
    size_t at = text.find("and ");
    if (at == std::string::npos || (text.find(" more move") == std::string::npos &&
                                    text.find(" more pass") == std::string::npos))
        return 0;
    return strtoul(text.c_str() + at + 4, nullptr, 10);
}

NO_COVERAGE void checkmovesnamed(const std::vector<TextElement>& texts, const KifuDiagram& diagram)
{
    std::vector<bool> named(static_cast<size_t>(diagram.movecount) + 1, false);
    size_t counted = 0;
    for (const TextElement& t : texts) {
        const bool stone = t.cls.compare(0, 11, "move-number") == 0;
        const bool note = t.cls == "note stack-note" || t.cls == "note pass-note";
        if (stone || note)
            namednumbers(t.text, named);
        if (note)
            counted += countedmoves(t.text);
    }
    size_t missing = 0;
    for (size_t m = 1; m < named.size(); ++m)
        missing += named[m] ? 0 : 1;
    expect(missing <= counted, "a move is named nowhere in the picture");
}

const std::regex PRINTED_AS(" \\(move [0-9]+ is printed [0-9]+ in this figure\\)");

// For a picture of one figure of several: which findings it lists is its
// figure's business, not counted here.
constexpr size_t LISTED_UNKNOWN = static_cast<size_t>(-1);

// Each line and column of every figure drawn labelled on both sides,
// unless no labels were asked for; with labels, every finding listed in
// the words of their system, and all listed findings there when known.
NO_COVERAGE void checklabels(const std::vector<TextElement>& texts, const KifuDiagram& diagram,
                             const DiagramFindings& findings, size_t figures, size_t listed,
                             CoordinateLabels coordinates)
{
    size_t labels = 0, named = 0, otherwise = 0;
    const PointNames names = coordinates == CoordinateLabels::GO ? PointNames::GO : PointNames::SGF;
    // Where a finding's line puts the ". " after its number, npos on a line
    // it wraps onto.
    const auto numberend = [](const std::string& text) {
        const size_t dot = text.find(". ");
        return dot != std::string::npos && dot > 0 && text.find_first_not_of("0123456789") == dot
                   ? dot
                   : std::string::npos;
    };
    // A finding's line, and the lines it wraps onto.
    std::vector<std::string> listings;
    for (const TextElement& t : texts) {
        labels += t.cls == "coordinate" ? 1 : 0;
        if (t.cls != "note finding-note" || t.text.compare(0, 3, "...") == 0)
            continue;
        if (numberend(t.text) != std::string::npos || listings.empty())
            listings.push_back(t.text);
        else
            listings.back() += " " + t.text;
    }
    for (const std::string& text : listings) {
        const size_t dot = numberend(text);
        const std::string rest = dot != std::string::npos ? text.substr(dot + 2) : std::string();
        std::string words;
        for (const DiagramFinding& finding : findings.first)
            if (dot != std::string::npos && std::to_string(finding.number) == text.substr(0, dot))
                words = describefinding(diagram, finding, names);
        // A figure that prints its moves otherwise adds how it prints the finding's.
        const bool inWords = !words.empty() && rest.compare(0, words.size(), words) == 0 &&
                             (rest.size() == words.size() || std::regex_match(rest.substr(words.size()), PRINTED_AS));
        if (inWords)
            ++named;
        else
            ++otherwise;
    }
    const size_t expected =
        coordinates == CoordinateLabels::NONE ? 0 : 4 * static_cast<size_t>(diagram.size) * figures;
    expect(labels == expected, "the board is not labelled on every side as asked");
    if (coordinates == CoordinateLabels::NONE)
        return;
    expect(otherwise == 0, "a finding listed in other words than those of the labels' system");
    expect(listed == LISTED_UNKNOWN || named == listed, "a finding drawn is not listed");
}

// Findings from the input itself: one on every seventh point with a move
// or a stack, one on no point, and lines whose words hold the headers'
// bytes. A picture labelled in a system words the findings anew, so that
// no header can pass for their words there.
NO_COVERAGE DiagramFindings inputfindings(const KifuDiagram& diagram)
{
    DiagramFindings findings;
    const std::string words = std::string(diagram.player1) + " <&\"> " + diagram.comment;
    auto add = [&](int32_t move, int32_t point, const std::string& text) {
        DiagramFinding finding;
        finding.kind = point >= 0 ? KifuFindingKind::DROPPED_HANDICAP : KifuFindingKind::HEADER_NUL;
        finding.number = static_cast<int32_t>(findings.first.size() + 1);
        finding.move = move;
        finding.point = point;
        finding.lines = {KifuDiagnostic{KifuSeverity::SEVERITY_ERROR, KifuLocation{}, text, {}, {}, {}, 0}};
        findings.first.push_back(finding);
    };
    for (size_t p = 0; p < diagram.cells.size(); p += 7) {
        if (diagram.cells[p] == 0)
            continue;
        ++findings.total;
        if (findings.first.size() < 99)
            add(diagram.cells[p], static_cast<int32_t>(p), words);
    }
    add(1, -1, diagram.player2);
    findings.total += 1;
    return findings;
}

// Draws the picture of the bytes' diagram, when they are one, and checks it;
// returns the CPU time of the drawing alone.
double fuzzone(const uint8_t* data, size_t size)
{
    FILE* in = openinput(data, size);
    KifuDiagram diagram;
    const bool ok = readkifu(in, diagram);
    fclose(in);
    if (!ok)
        return 0;
    const DiagramFindings findings = inputfindings(diagram);
    LayoutOptions options;
    options.selectedFinding = size > 0 ? data[0] % 4 : 0;
    // The first byte's high bits choose the drawing: the whole game on one
    // board as the window draws it, or the figures as --picture draws them,
    // a game in one piece split as --figures and --numbering say (into at
    // most some 20 figures, so that a long game stays within the time), and
    // one of them alone as --figure says.
    const uint8_t choice = size > 0 ? data[0] >> 2 : 0;
    const bool figures = choice % 2 == 1;
    if (figures && !diagram.extended && choice & 2) {
        KifuSplit split;
        split.movesPerFigure = std::max<int32_t>(1 + choice / 16, diagram.movecount / 20);
        split.numbering = static_cast<KifuNumbering>(choice / 4 % 3);
        expect(splitfigures(diagram, split), "a game in one piece can't be split");
    }
    // The coordinates and the style from the input's length.
    options.picture.coordinates = static_cast<CoordinateLabels>(size % 3);
    options.picture.style = static_cast<PictureStyle>(size / 3 % 2);
    const double start = cpums();
    std::string svg;
    size_t drawn = 1;
    if (figures) {
        std::vector<BoardLayout> layouts;
        std::string error;
        const int32_t only = size > 1 ? data[1] % 4 : 0;
        if (!layoutfigures(diagram, findings, options, only, layouts, error)) {
            expect(only > 0 || diagram.figures.size() > static_cast<size_t>(KIFU_MAX_FIGURES),
                   "the figures of a game can't be drawn");
            return cpums() - start;
        }
        drawn = layouts.size();
        svg = svgfigures(layouts);
    } else {
        svg = svgdocument(layoutboard(diagram, findings, options));
    }
    const double drawing = cpums() - start;
    const std::vector<TextElement> texts = checkxml(svg);
    // Figures that print the game's own numbers name every move among them.
    bool absolute = true;
    for (const KifuFigure& figure : diagram.figures)
        absolute = absolute && figure.offset == 0;
    const bool everyFigure = !figures || (size > 1 && data[1] % 4 == 0);
    if (!figures || (absolute && everyFigure))
        checkmovesnamed(texts, diagram);
    checklabels(texts, diagram, findings, drawn, everyFigure ? findings.first.size() : LISTED_UNKNOWN,
                options.picture.coordinates);
    return drawing;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setfuzzername("picture_fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const double drawing = fastestrun([&] { return fuzzone(data, size); }, SLOW_PICTURE_MS);
    if (drawing > SLOW_PICTURE_MS)
        fail("drawing the picture took more than 500 ms of CPU, three times over");
    return 0;
}
