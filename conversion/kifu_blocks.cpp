// The blocks after the first grid: @figure, @variation, @notes, @comment and @info.

#include "kifu_blocks.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "go_point.h"
#include "kifu_facts.h"
#include "kifu_log.h"
#include "kifu_variation.h"
#include "printed_facts.h"
#include "shown_text.h"

namespace {

// Longest caption, note or fact line.
constexpr size_t LINE_MAX_BYTES = 1023;

bool isblankbyte(int c) { return c == ' ' || c == '\t'; }
bool isdigitbyte(int c) { return c >= '0' && c <= '9'; }
char lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

#define FAIL(at, ...) (kifulogfileerror((at), nullptr, KifuLocation{}, __VA_ARGS__), false)

KifuLocation shifted(KifuLocation at, size_t columns)
{
    at.column += static_cast<int32_t>(columns);
    return at;
}

// Consumes the rest of a line end whose first byte c was read: CR LF is one.
void endline(ByteReader& in, int c)
{
    if (c != '\r')
        return;
    const int next = in.get();
    if (next != '\n')
        in.unget(next);
}

// Reads to the next line that starts with '@', whose '@' it consumes and
// places in block (true), or to the end of the file (false). Entries on the
// way go to trailing, the first other text that is no remark to junk; with
// keep, the bytes read are kept there, up to KIFU_AFTER_MAX.
bool scanbetween(ByteReader& in, std::vector<KifuLocation>& trailing, KifuLocation& junk, std::string* keep,
                 KifuLocation& block)
{
    if (keep != nullptr && in.aftercr()) {
        const int c = in.get();
        if (c != '\n')
            in.unget(c);
    }
    bool lineStart = in.location().column == 1;
    bool inRun = false, remark = false, stackGoesOn = false, counting = true;
    int last = 0;
    for (;;) {
        const int c = in.get();
        if (c == EOF)
            return false;
        if (keep != nullptr && keep->size() < KIFU_AFTER_MAX)
            keep->push_back(static_cast<char>(c));
        if (islineend(c) || isblankbyte(c)) {
            if (inRun)
                stackGoesOn = last == '/';
            inRun = false;
            if (islineend(c)) {
                remark = false;
                lineStart = true;
            } else {
                lineStart = false;
            }
            continue;
        }
        const bool first = lineStart;
        lineStart = false;
        if (remark)
            continue;
        if (first && c == '@') {
            block = in.locationof(c);
            return true;
        }
        if (first && c == '#') {
            remark = true;
            continue;
        }
        if (!inRun && counting && !stackGoesOn && c != '/') {
            if (isdigitbyte(c) || c == 'H' || c == 'B' || c == 'W') {
                trailing.push_back(in.locationof(c));
            } else {
                junk = in.locationof(c);
                counting = false;
            }
        }
        inRun = true;
        last = c;
    }
}

// Reads the rest of the line into text, and its line end. False for a line
// longer than LINE_MAX_BYTES or one holding a NUL, at whose place it stops.
bool readrest(ByteReader& in, std::string& text, KifuLocation& problem)
{
    text.clear();
    for (;;) {
        const int c = in.get();
        if (c == EOF)
            return true;
        if (islineend(c)) {
            endline(in, c);
            return true;
        }
        if (c == '\0' || text.size() >= LINE_MAX_BYTES) {
            problem = in.locationof(c);
            return false;
        }
        text.push_back(static_cast<char>(c));
    }
}

bool reportrest(KifuLocation problem)
{
    return FAIL(problem, "error in kifu file: a NUL byte, or a line of more than %d bytes, which no caption, note "
                         "or fact needs",
                static_cast<int>(LINE_MAX_BYTES));
}

void trim(const std::string& text, size_t& begin, size_t& end)
{
    while (begin < end && isblankbyte(text[begin]))
        ++begin;
    while (end > begin && isblankbyte(text[end - 1]))
        --end;
}

// The digit at text[i], ASCII or full-width ("６", U+FF16), and its bytes
// in length; -1 for none.
int digitat(const std::string& text, size_t i, size_t& length)
{
    length = 1;
    if (i < text.size() && isdigitbyte(text[i]))
        return text[i] - '0';
    length = 3;
    if (i + 2 < text.size() && text.compare(i, 2, "\xef\xbc") == 0) {
        const unsigned last = static_cast<unsigned char>(text[i + 2]);
        if (last >= 0x90 && last <= 0x99)
            return static_cast<int>(last - 0x90);
    }
    return -1;
}

bool isdigitat(const std::string& text, size_t i)
{
    size_t length = 0;
    return digitat(text, i, length) >= 0;
}

// Whether a digit ends just before text[i].
bool digitbefore(const std::string& text, size_t i)
{
    size_t length = 0;
    return (i >= 1 && isdigitbyte(text[i - 1])) || (i >= 3 && digitat(text, i - 3, length) >= 0 && length == 3);
}

// A printed number: digits only (full-width ones too), at most
// KIFU_MAX_MOVE. Reads from text at i.
bool numberat(const std::string& text, size_t& i, int32_t& value)
{
    size_t length = 0;
    int digit = digitat(text, i, length);
    if (digit < 0)
        return false;
    int64_t n = 0;
    while (digit >= 0) {
        if (n <= KIFU_MAX_MOVE)
            n = n * 10 + digit;
        i += length;
        digit = digitat(text, i, length);
    }
    value = n > KIFU_MAX_MOVE ? -1 : static_cast<int32_t>(n);
    return true;
}

// What joins the numbers of a caption's range, at c[j], and its bytes: "-",
// an en dash, a wave dash ("～", "〜"), "to"; an em dash between digits
// ("51—100"), as a spaced one sets a title apart ("Figure 2 — 51-100").
size_t rangejoint(const std::string& c, size_t j, bool blanksBefore)
{
    static const char* const JOINTS[] = {
        "-",
        "\xe2\x80\x93", // en dash
        "\xef\xbd\x9e", // full-width tilde
        "\xe3\x80\x9c", // wave dash
    };
    for (const char* joint : JOINTS)
        if (c.compare(j, strlen(joint), joint) == 0)
            return strlen(joint);
    if (!blanksBefore && c.compare(j, 3, "\xe2\x80\x94") == 0 && isdigitat(c, j + 3))
        return 3;
    if (j + 2 < c.size() && lower(c[j]) == 't' && lower(c[j + 1]) == 'o' && isblankbyte(c[j + 2]))
        return 2;
    return 0;
}

// The first range of moves in a caption: "51-100", "101–150", "51 to 100",
// "第2譜 (51～100)", "51—100手".
void captionrange(KifuFigure& figure)
{
    const std::string& c = figure.caption;
    for (size_t i = 0; i < c.size(); ++i) {
        if (!isdigitat(c, i) || digitbefore(c, i))
            continue;
        size_t j = i;
        int32_t first = 0, last = 0;
        numberat(c, j, first);
        const size_t numberEnd = j;
        while (j < c.size() && isblankbyte(c[j]))
            ++j;
        const size_t joint = rangejoint(c, j, j > numberEnd);
        if (joint == 0)
            continue;
        j += joint;
        while (j < c.size() && isblankbyte(c[j]))
            ++j;
        if (!numberat(c, j, last) || first < 1 || last < first)
            continue;
        figure.captionfirst = first;
        figure.captionlast = last;
        figure.rangelocation = shifted(figure.captionlocation, i);
        return;
    }
}

// Whether text at i holds the word w (lower case), in any case, ended by a
// blank; moves i past it and the blanks after it.
bool wordat(const std::string& text, size_t& i, const char* w)
{
    const size_t n = strlen(w);
    if (i + n >= text.size())
        return false;
    for (size_t k = 0; k < n; ++k)
        if (lower(text[i + k]) != w[k])
            return false;
    if (!isblankbyte(text[i + n]))
        return false;
    i += n;
    while (i < text.size() && isblankbyte(text[i]))
        ++i;
    return true;
}

bool isletterbyte(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The move that a variation's caption has it play first: "after 100",
// "after move 100", "after Black 99", "100手後" play 101 first; "at 101",
// "from 101", "instead of 101", "branching at 101", "101手目" play 101;
// else the first of its range ("Dia. 3 (101-103)").
void variationbranch(KifuVariation& v)
{
    KifuFigure& f = v.figure;
    const std::string& c = f.caption;
    captionrange(f);
    for (size_t i = 0; i < c.size(); ++i) {
        if (i > 0 && isletterbyte(c[i - 1]))
            continue;
        size_t j = i;
        int32_t past = 0;
        if (wordat(c, j, "after"))
            past = 1;
        else if (!wordat(c, j, "at") && !wordat(c, j, "from") && !(wordat(c, j, "instead") && wordat(c, j, "of")))
            continue;
        if (!wordat(c, j, "move"))
            if (!wordat(c, j, "black"))
                wordat(c, j, "white");
        const size_t start = j;
        int32_t n = 0;
        if (!numberat(c, j, n) || n < 1)
            continue;
        v.captionbranch = n + past;
        v.branchlocation = shifted(f.captionlocation, start);
        return;
    }
    for (size_t i = 0; i < c.size(); ++i) {
        if (!isdigitat(c, i) || digitbefore(c, i))
            continue;
        size_t j = i;
        int32_t n = 0;
        numberat(c, j, n);
        const bool after = c.compare(j, 6, "\xe6\x89\x8b\xe5\xbe\x8c") == 0; // 手後
        const bool at = c.compare(j, 6, "\xe6\x89\x8b\xe7\x9b\xae") == 0;    // 手目
        if (n >= 1 && (after || at)) {
            v.captionbranch = n + (after ? 1 : 0);
            v.branchlocation = shifted(f.captionlocation, i);
            return;
        }
    }
    if (f.captionfirst > 0) {
        v.captionbranch = f.captionfirst;
        v.branchlocation = f.rangelocation;
    }
}

const char NOTE_FORMS[] = "a note is \"82 at 74\", \"82, 88, 94 at 74\", \"25 = 22\", \"99 pass\" or \"82 at Q16\"";

bool readnote(const std::string& text, KifuLocation at, int32_t size, KifuFigure& figure)
{
    KifuNote note;
    note.location = at;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isblankbyte(text[i]))
            ++i;
    };
    skip();
    note.location = shifted(at, i);
    for (;;) {
        int32_t move = 0;
        const size_t start = i;
        if (!numberat(text, i, move))
            return FAIL(shifted(at, i), "error in kifu file: a move number was expected here: %s", NOTE_FORMS);
        if (move < 1)
            return FAIL(shifted(at, start), "error in kifu file: a note's moves are numbered from 1, or above %d",
                        KIFU_MAX_MOVE);
        note.moves.push_back(move);
        note.movelocations.push_back(shifted(at, start));
        note.movelengths.push_back(static_cast<int32_t>(i - start));
        skip();
        if (i < text.size() && text[i] == ',') {
            ++i;
            skip();
            continue;
        }
        break;
    }
    auto word = [&](const char* w) {
        const size_t n = strlen(w);
        if (i + n > text.size())
            return false;
        for (size_t k = 0; k < n; ++k)
            if (lower(text[i + k]) != w[k])
                return false;
        if (i + n < text.size() && !isblankbyte(text[i + n]))
            return false;
        i += n;
        return true;
    };
    if (word("pass")) {
        note.kind = KifuNoteKind::PASS;
    } else if (word("at") || (i < text.size() && text[i] == '=' && ++i)) {
        skip();
        const size_t start = i;
        note.targetlocation = shifted(at, start);
        if (i == text.size())
            return FAIL(note.targetlocation, "error in kifu file: a move number or a point was expected here: %s",
                        NOTE_FORMS);
        if (isdigitat(text, i)) {
            note.kind = KifuNoteKind::AT_MOVE;
            numberat(text, i, note.target);
            note.targetlength = static_cast<int32_t>(i - start);
            if (note.target < 1)
                return FAIL(note.targetlocation, "error in kifu file: a note names a move from 1 to %d",
                            KIFU_MAX_MOVE);
        } else {
            while (i < text.size() && !isblankbyte(text[i]))
                ++i;
            note.kind = KifuNoteKind::AT_POINT;
            note.targetlength = static_cast<int32_t>(i - start);
            size_t length = 0;
            note.target = readgopoint(text.c_str() + start, size, length);
            if (length != i - start)
                note.target = -1;
            if (note.target < 0)
                return FAIL(note.targetlocation,
                            "error in kifu file: %.*s is no point of a %dx%d board: a column letter A to %c "
                            "without I, then a row from 1 at the bottom to %d (Q16)",
                            static_cast<int>(i - start), text.data() + start, static_cast<int>(size),
                            static_cast<int>(size), "ABCDEFGHJKLMNOPQRSTUVWXYZ"[size > 25 ? 24 : size - 1],
                            static_cast<int>(size));
        }
    } else {
        return FAIL(shifted(at, i), "error in kifu file: \"at\", \"=\" or \"pass\" was expected here: %s",
                    NOTE_FORMS);
    }
    skip();
    if (i < text.size())
        return FAIL(shifted(at, i), "error in kifu file: the note goes on after its end: %s", NOTE_FORMS);
    figure.notes.push_back(std::move(note));
    return true;
}

bool readfact(const std::string& text, KifuLocation at, std::vector<KifuFact>& facts)
{
    size_t begin = 0, end = text.size();
    trim(text, begin, end);
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return FAIL(shifted(at, begin),
                    "error in kifu file: a fact is written KEY: value (Date: 1846-09-11, Komi: 0, Black rank: 4d)");
    size_t keyEnd = colon;
    trim(text, begin, keyEnd);
    if (begin == keyEnd)
        return FAIL(shifted(at, begin),
                    "error in kifu file: a fact has no key before its colon: a fact is written KEY: value (Date: "
                    "1846-09-11, Komi: 0, Black rank: 4d)");
    const std::string key = text.substr(begin, keyEnd - begin);
    const char* id = factid(key);
    if (id == nullptr)
        return FAIL(shifted(at, begin),
                    "error in kifu file: unknown fact %s; the facts are DT Date, EV Event, RO Round, PC Place, "
                    "RE Result, KM Komi, RU Rules, SO Source, BR Black rank, WR White rank, GN Game name, AN "
                    "Annotator, US Entered by, TM Time limits, OT Overtime, BT Black team, WT White team, ON "
                    "Opening, CP Copyright, CA Charset",
                    showntext(key).c_str());
    size_t valueBegin = colon + 1;
    trim(text, valueBegin, end);
    KifuFact fact;
    memcpy(fact.id, id, 2);
    fact.value = text.substr(valueBegin, end - valueBegin);
    fact.location = shifted(at, valueBegin < end ? valueBegin : begin);
    for (const KifuFact& other : facts)
        if (strcmp(other.id, fact.id) == 0)
            return FAIL(shifted(at, begin), "error in kifu file: %s is given twice; the first stands on line %d",
                        fact.id, static_cast<int>(other.location.line));
    if (fact.value.empty())
        return FAIL(fact.location, "error in kifu file: %s %s", fact.id, factproblem(fact.id, fact.value));
    // A value the record can't take is kept in the game comment, and the check warns of it.
    fact.key = key;
    fact.written = printedfact(fact.id, fact.value);
    facts.push_back(std::move(fact));
    return true;
}

enum class LineBlock { NOTES, INFO, COMMENT };

// A line of commentary: "57: text" starts the words about printed move 57;
// any other line goes on with the words before it.
void readcomment(const std::string& line, KifuLocation at, KifuFigure& figure)
{
    size_t digits = 0;
    while (digits < line.size() && digits < 6 && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits > 0 && digits < line.size() && line[digits] == ':') {
        size_t begin = digits + 1, end = line.size();
        trim(line, begin, end);
        KifuComment comment;
        comment.printed = std::stoi(line.substr(0, digits));
        comment.text = line.substr(begin, end - begin);
        comment.location = at;
        comment.lines.emplace_back(0, shifted(at, begin));
        figure.comments.push_back(std::move(comment));
        return;
    }
    if (figure.comments.empty()) {
        KifuComment comment;
        comment.location = at;
        comment.text = line;
        comment.lines.emplace_back(0, at);
        figure.comments.push_back(std::move(comment));
        return;
    }
    KifuComment& comment = figure.comments.back();
    if (!comment.text.empty())
        comment.text += '\n';
    comment.lines.emplace_back(comment.text.size(), at);
    comment.text += line;
}

// Reads the lines of a block to the next '@' line (true, its place in
// block) or the end of the file (false, with ok).
bool readlines(ByteReader& in, KifuDiagram& d, KifuFigure& under, LineBlock kind, bool& ok, KifuLocation& block)
{
    std::string text;
    for (;;) {
        const int c = in.get();
        if (c == EOF)
            return false;
        const KifuLocation at = in.locationof(c);
        if (c == '@') {
            block = at;
            return true;
        }
        KifuLocation problem;
        if (islineend(c)) {
            endline(in, c);
            continue;
        }
        in.unget(c);
        if (!readrest(in, text, problem)) {
            ok = reportrest(problem);
            return false;
        }
        size_t begin = 0, end = text.size();
        trim(text, begin, end);
        if (begin == end || text[begin] == '#')
            continue;
        if (kind == LineBlock::COMMENT) {
            readcomment(text.substr(begin, end - begin), shifted(at, begin), under);
            continue;
        }
        if (kind == LineBlock::NOTES ? !readnote(text, at, d.size, under)
                                     : !readfact(text, at, d.facts)) {
            ok = false;
            return false;
        }
    }
}

// The first figure is the grid the plain reader read, and the caption read
// before it, if any.
void firstfigure(KifuDiagram& d, std::vector<KifuLocation>& trailing)
{
    if (d.figures.empty())
        d.figures.emplace_back();
    KifuFigure& f = d.figures.front();
    f.cells = d.cells;
    f.stacks = d.stacks;
    f.locations = d.locations;
    f.lengths = d.lengths;
    f.stones.assign(d.cells.size(), KIFU_NO_STONE);
    for (int32_t p : d.handicaps)
        f.stones[p] = KIFU_HANDICAP_STONE;
    for (int32_t p : d.standingblack)
        f.stones[p] = KIFU_BLACK_STONE;
    for (int32_t p : d.standingwhite)
        f.stones[p] = KIFU_WHITE_STONE;
    if (f.location.line == 0)
        f.location = d.locations.empty() ? KifuLocation{} : d.locations[0];
    f.trailing = std::move(trailing);
}

// The name of the block whose '@' was just read, in lower case.
std::string readblockname(ByteReader& in)
{
    std::string name;
    int c = in.get();
    while (c != EOF && !isblankbyte(c) && !islineend(c) && name.size() < 16) {
        name += lower(c);
        c = in.get();
    }
    in.unget(c);
    return name;
}

// The rest of a @figure line at block, its caption text[begin, end) read from captionAt.
void readcaption(KifuFigure& f, KifuLocation block, const std::string& text, size_t begin, size_t end,
                 KifuLocation captionAt)
{
    f.location = block;
    f.caption = text.substr(begin, end - begin);
    f.captionlocation = shifted(captionAt, begin);
    captionrange(f);
}

bool reportjunk(KifuLocation junk)
{
    return FAIL(junk, "error in kifu file: text between the blocks, which is no entry: a remark line starts with #");
}

} // namespace

bool readblocks(ByteReader& in, KifuDiagram& d, const GridRules& rules, const GridReading& first)
{
    std::vector<KifuLocation> trailing;
    KifuLocation junk, block;
    std::string after;
    bool more = scanbetween(in, trailing, junk, &after, block);
    // A figure 1 with its @figure line is over figures, blocks after it or none.
    if (!more && d.figures.empty()) {
        if (first.asplain.found())
            return reportgridfault(rules, first.asplain);
        d.after = std::move(after);
        return true;
    }
    d.extended = true;
    firstfigure(d, trailing);
    if (first.asfigure.found())
        return reportgridfault(rules, first.asfigure);
    if (junk.line > 0)
        return reportjunk(junk);
    std::string text;
    // Notes and commentary belong to the figure or the variation above them.
    bool underVariation = false;
    while (more) {
        const std::string name = readblockname(in);
        const KifuLocation captionAt = in.location();
        KifuLocation problem;
        if (!readrest(in, text, problem))
            return reportrest(problem);
        size_t begin = 0, end = text.size();
        trim(text, begin, end);
        if (name == "figure") {
            d.figures.emplace_back();
            KifuFigure& f = d.figures.back();
            readcaption(f, block, text, begin, end, captionAt);
            GridRules figureRules;
            figureRules.figure = static_cast<int32_t>(d.figures.size());
            GridReading grid;
            if (!readgrid(in, d.size, figureRules, f, grid))
                return false;
            more = scanbetween(in, f.trailing, junk, nullptr, block);
            if (junk.line > 0)
                return reportjunk(junk);
            underVariation = false;
            continue;
        }
        if (name == "variation") {
            d.variations.emplace_back();
            KifuVariation& v = d.variations.back();
            v.after = static_cast<int32_t>(d.figures.size()) - 1;
            KifuFigure& f = v.figure;
            f.location = block;
            f.caption = text.substr(begin, end - begin);
            f.captionlocation = shifted(captionAt, begin);
            variationbranch(v);
            GridRules variationRules;
            variationRules.figure = static_cast<int32_t>(d.variations.size());
            variationRules.name = "variation";
            GridReading grid;
            if (!readgrid(in, d.size, variationRules, f, grid))
                return false;
            more = scanbetween(in, f.trailing, junk, nullptr, block);
            if (junk.line > 0)
                return reportjunk(junk);
            underVariation = true;
            continue;
        }
        LineBlock kind;
        if (name == "notes")
            kind = LineBlock::NOTES;
        else if (name == "info")
            kind = LineBlock::INFO;
        else if (name == "comment")
            kind = LineBlock::COMMENT;
        else
            return FAIL(block,
                        "error in kifu file: unknown block @%s: a block is @figure CAPTION, @variation CAPTION, @notes, "
                        "@comment or @info",
                        name.c_str());
        if (begin != end)
            return FAIL(shifted(captionAt, begin), "error in kifu file: @%s stands alone on its line", name.c_str());
        bool ok = true;
        KifuFigure& under = underVariation ? d.variations.back().figure : d.figures.back();
        more = readlines(in, d, under, kind, ok, block);
        if (!ok)
            return false;
    }
    d.end = in.location();
    return mergefigures(d) && placevariations(d);
}

bool readfirstcaption(ByteReader& in, KifuDiagram& d, const GridRules& rules, bool& captioned)
{
    captioned = false;
    const int c = in.skipseparators();
    const KifuLocation block = in.locationof(c);
    if (c != '@' || block.column != 1) {
        in.unget(c);
        return true;
    }
    // A block there makes the file one over figures, even refused; any other
    // than @figure is a figure cut short, as the grid's reading finds it.
    d.extended = true;
    if (readblockname(in) != "figure")
        return reportgridfault(rules, shortgrid(rules, block, true, 0, d.size * d.size));
    const KifuLocation captionAt = in.location();
    std::string text;
    KifuLocation problem;
    if (!readrest(in, text, problem))
        return reportrest(problem);
    size_t begin = 0, end = text.size();
    trim(text, begin, end);
    d.figures.emplace_back();
    readcaption(d.figures.back(), block, text, begin, end, captionAt);
    captioned = true;
    return true;
}
