#include "sgf_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "kifu_variation.h"
#include "kifu_version.h"
#include "utf8.h"

namespace {

void appendescaped(std::string& record, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ']' || *c == '\\')
            record += '\\';
        record += *c;
    }
}

// In a composed value (FG's number:text) a ':' of the text is escaped too.
void appendescaped(std::string& record, const std::string& text, bool composed)
{
    for (char c : text) {
        if (c == ']' || c == '\\' || (composed && c == ':'))
            record += '\\';
        record += c;
    }
}

// A file that uses the extension, or a game split into figures (whose
// captions hold an en dash), or one whose byte-order mark names Unicode,
// and holds non-ASCII text, all of it UTF-8, says so, so that strict
// readers show the names; a file whose text was read in the character set
// that it names is UTF-8 all through.
bool saysutf8(const KifuDiagram& diagram)
{
    if (!diagram.charset.empty())
        return true;
    if (!diagram.extended && diagram.figures.empty() && diagram.byteorder == KifuByteOrder::NONE)
        return false;
    bool nonascii = false, valid = true;
    const auto scan = [&](std::string_view text) {
        valid = valid && isutf8(text);
        nonascii = nonascii || std::any_of(text.begin(), text.end(),
                                           [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    for (const char* header : {diagram.player1, diagram.player2, diagram.comment})
        scan(header);
    // The captions that the record writes: those after the first figure,
    // and figure 1's as typed.
    for (size_t k = diagram.extended ? 0 : 1; k < diagram.figures.size(); ++k)
        scan(diagram.figures[k].caption);
    for (const KifuFact& fact : diagram.facts)
        scan(fact.value);
    for (const KifuVariation& variation : diagram.variations)
        scan(variation.figure.caption);
    return nonascii && valid;
}

// What the first node of each figure after the first carries besides its
// move: the figure's caption, and the printing of its numbers when that
// changes. By move, ascending.
std::vector<std::pair<int32_t, std::string>> figuremarks(const KifuDiagram& diagram)
{
    std::vector<std::pair<int32_t, std::string>> marks;
    bool modulo = false;
    for (size_t k = 1; k < diagram.figures.size(); ++k) {
        const KifuFigure& figure = diagram.figures[k];
        if (figure.lastmove < figure.firstmove || figure.firstmove > diagram.movecount)
            continue;
        std::string mark = "FG[" + std::to_string(SGF_FIGURE_FLAGS) + ":";
        appendescaped(mark, figure.caption, true);
        mark += ']';
        const bool printedModulo = figure.numbering == KifuNumbering::MODULO_100;
        if (printedModulo != modulo)
            mark += printedModulo ? "PM[2]" : "PM[1]";
        modulo = printedModulo;
        marks.emplace_back(figure.firstmove, std::move(mark));
    }
    return marks;
}

// The move that a figure's comment is about, and its words: the move it
// names as the figure prints it, or as the game numbers it where only that
// fits the figure; else, and for a comment on the whole figure, its first
// move, the number kept in the words. 0: the figure plays no move.
std::pair<int32_t, std::string> commentedmove(const KifuFigure& figure, const KifuComment& comment)
{
    const auto plays = [&](int32_t move) { return move >= figure.firstmove && move <= figure.lastmove; };
    if (comment.printed > 0 && plays(comment.printed + figure.offset))
        return {comment.printed + figure.offset, comment.text};
    if (comment.printed > 0 && plays(comment.printed))
        return {comment.printed, comment.text};
    const int32_t first = figure.lastmove >= figure.firstmove ? figure.firstmove : 0;
    if (comment.printed == 0)
        return {first, comment.text};
    return {first, std::to_string(comment.printed) + ": " + comment.text};
}

// Comments said of moves as C[] by move, ascending, the words of one move
// joined a line each in the order said.
std::vector<std::pair<int32_t, std::string>> joinedcomments(std::vector<std::pair<int32_t, std::string>> said)
{
    std::stable_sort(said.begin(), said.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int32_t, std::string>> comments;
    for (size_t i = 0; i < said.size();) {
        std::string words;
        size_t j = i;
        for (; j < said.size() && said[j].first == said[i].first; ++j)
            words += (j > i ? "\n" : "") + said[j].second;
        std::string property = "C[";
        appendescaped(property, words, false);
        comments.emplace_back(said[i].first, property + "]");
        i = j;
    }
    return comments;
}

// The commentary of every figure as C[] by move, ascending; move 0 the root's.
std::vector<std::pair<int32_t, std::string>> movecomments(const KifuDiagram& diagram)
{
    std::vector<std::pair<int32_t, std::string>> said;
    for (const KifuFigure& figure : diagram.figures)
        for (const KifuComment& comment : figure.comments)
            said.push_back(commentedmove(figure, comment));
    return joinedcomments(std::move(said));
}

// What the nodes carry besides their moves: the figures' marks and the
// comments, one entry a move, ascending.
std::vector<std::pair<int32_t, std::string>> nodemarks(const KifuDiagram& diagram, std::string& root)
{
    std::vector<std::pair<int32_t, std::string>> marks = figuremarks(diagram);
    std::vector<std::pair<int32_t, std::string>> comments = movecomments(diagram);
    if (!comments.empty() && comments[0].first == 0) {
        root = std::move(comments[0].second);
        comments.erase(comments.begin());
    }
    std::vector<std::pair<int32_t, std::string>> merged;
    merged.reserve(marks.size() + comments.size());
    size_t m = 0, c = 0;
    while (m < marks.size() || c < comments.size()) {
        if (c == comments.size() || (m < marks.size() && marks[m].first < comments[c].first)) {
            merged.push_back(std::move(marks[m++]));
        } else if (m == marks.size() || comments[c].first < marks[m].first) {
            merged.push_back(std::move(comments[c++]));
        } else {
            merged.emplace_back(marks[m].first, marks[m].second + comments[c].second);
            ++m;
            ++c;
        }
    }
    return merged;
}

void appendpoint(std::string& record, int32_t point, int32_t size)
{
    record += '[';
    record += sgfcoordinate(point % size);
    record += sgfcoordinate(point / size);
    record += ']';
}

// The variations that branch at each move, in the order typed, those that
// play a move: by move, ascending.
std::vector<std::pair<int32_t, std::vector<const KifuVariation*>>> branches(const KifuDiagram& diagram)
{
    std::vector<std::pair<int32_t, std::vector<const KifuVariation*>>> at;
    for (const KifuVariation& variation : diagram.variations) {
        const KifuFigure& f = variation.figure;
        if (f.lastmove < f.firstmove || f.firstmove < 1 || f.firstmove > diagram.game.movecount())
            continue;
        auto it = std::find_if(at.begin(), at.end(), [&](const auto& b) { return b.first == f.firstmove; });
        if (it == at.end())
            at.emplace_back(f.firstmove, std::vector<const KifuVariation*>{&variation});
        else
            it->second.push_back(&variation);
    }
    std::stable_sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return at;
}

// A variation as a game tree of its own, on a line of its own: its moves,
// its caption as the first node's name, its commentary by move.
void appendvariation(std::string& record, const KifuDiagram& diagram, const KifuVariation& variation)
{
    const KifuFigure& f = variation.figure;
    std::vector<std::pair<int32_t, std::string>> said;
    for (const KifuComment& comment : f.comments)
        said.push_back(commentedmove(f, comment));
    const std::vector<std::pair<int32_t, std::string>> comments = joinedcomments(std::move(said));
    auto comment = comments.begin();
    record += "\n(";
    for (int32_t move = f.firstmove; move <= f.lastmove; ++move) {
        if (move > f.firstmove && (move - f.firstmove) % 10 == 0)
            record += '\n';
        record += ';';
        record += static_cast<char>(diagram.game.colour(move));
        const int32_t point = variationpoint(variation, move);
        if (point == PASS_POINT || point < 0 || point >= diagram.size * diagram.size)
            record += "[]";
        else
            appendpoint(record, point, diagram.size);
        if (move == f.firstmove && !f.caption.empty()) {
            record += "N[";
            appendescaped(record, f.caption, false);
            record += ']';
        }
        for (; comment != comments.end() && comment->first <= move; ++comment)
            record += comment->second;
    }
    record += ')';
}

} // namespace

char sgfcoordinate(int32_t index)
{
    return static_cast<char>(index < 26 ? 'a' + index : 'A' + (index - 26));
}

std::string sgfrecord(const KifuDiagram& diagram)
{
    const KifuGame& game = diagram.game;
    const std::vector<int32_t>& table = game.points;
    std::string record;
    record.reserve(256 + 4 * KIFU_HEADER_SIZE +
                   (game.setup.size() + game.addedblack.size() + game.addedwhite.size()) * 4 + table.size() * 7);
    record += "(;FF[4]GM[1]SZ[" + std::to_string(diagram.size) + "]AP[";
    record += KIFU_NAME;
    record += ':';
    record += KIFU_VERSION;
    record += ']';
    if (saysutf8(diagram))
        record += "CA[UTF-8]";
    record += '\n';
    // Facts that FF[4] can't take as typed follow the comment, a line each, as typed.
    const bool unwritten = std::any_of(diagram.facts.begin(), diagram.facts.end(),
                                       [](const KifuFact& fact) { return fact.written.empty(); });
    if (diagram.comment[0] != '\0' || unwritten) {
        record += "GC[";
        appendescaped(record, diagram.comment);
        bool first = diagram.comment[0] == '\0';
        for (const KifuFact& fact : diagram.facts) {
            if (!fact.written.empty())
                continue;
            if (!first)
                record += '\n';
            first = false;
            appendescaped(record, fact.key + ": " + fact.value, false);
        }
        record += ']';
    }
    record += "PB[";
    appendescaped(record, diagram.player1);
    record += "]PW[";
    appendescaped(record, diagram.player2);
    record += ']';
    // The stones standing before move 1, the handicap's and the others, by point.
    std::vector<int32_t> black = game.setup;
    black.insert(black.end(), game.addedblack.begin(), game.addedblack.end());
    std::sort(black.begin(), black.end());
    if (game.whitefirst())
        record += "HA[" + std::to_string(game.setup.size()) + "]\nPL[W]";
    else if (!black.empty() || !game.addedwhite.empty())
        record += '\n';
    if (!black.empty()) {
        record += "AB";
        for (int32_t point : black)
            appendpoint(record, point, diagram.size);
    }
    if (!game.addedwhite.empty()) {
        record += "AW";
        for (int32_t point : game.addedwhite)
            appendpoint(record, point, diagram.size);
    }
    // The character set the file named is written as the record's own, above.
    const auto written = [](const KifuFact& fact) { return !fact.written.empty() && strcmp(fact.id, "CA") != 0; };
    if (std::any_of(diagram.facts.begin(), diagram.facts.end(), written)) {
        record += '\n';
        for (const KifuFact& fact : diagram.facts) {
            if (!written(fact))
                continue;
            record += fact.id;
            record += '[';
            appendescaped(record, fact.written, false);
            record += ']';
        }
    }
    // A figure 1 typed with its caption starts at the root, its standing stones' node.
    if (diagram.extended && !diagram.figures.empty() && !diagram.figures[0].caption.empty()) {
        record += "FG[" + std::to_string(SGF_FIGURE_FLAGS) + ":";
        appendescaped(record, diagram.figures[0].caption, true);
        record += ']';
    }
    std::string rootComment;
    const std::vector<std::pair<int32_t, std::string>> marks = nodemarks(diagram, rootComment);
    record += rootComment;
    record += '\n';
    size_t markBytes = 0;
    for (const auto& mark : marks)
        markBytes += mark.second.size();
    // Where variations branch, the main line opens a tree of its own: the
    // main line first, then each variation, as siblings of its node.
    const auto branching = branches(diagram);
    auto branch = branching.begin();
    int32_t nextBranch = branch != branching.end() ? branch->first : -1;

    // The move nodes are most of the record: written straight into it, with
    // the letters of every point worked out once.
    std::vector<char> letters(2 * diagram.cells.size());
    for (int32_t row = 0; row < diagram.size; ++row) {
        for (int32_t column = 0; column < diagram.size; ++column) {
            size_t point = static_cast<size_t>(row) * diagram.size + column;
            letters[2 * point] = sgfcoordinate(column);
            letters[2 * point + 1] = sgfcoordinate(row);
        }
    }
    size_t start = record.size();
    record.resize(start + table.size() * 7 + 1 + markBytes + branching.size());
    char* out = &record[start];
    auto mark = marks.begin();
    // Writes the node of move at o, and gives the byte after it.
    const auto node = [&](char* o, int32_t move) {
        *o++ = ';';
        *o++ = static_cast<char>(game.colour(move));
        *o++ = '[';
        const int32_t point = table[move - 1];
        if (point != PASS_POINT && static_cast<size_t>(point) < diagram.cells.size()) {
            *o++ = letters[2 * point];
            *o++ = letters[2 * point + 1];
        }
        *o++ = ']';
        if (mark != marks.end() && mark->first == move) {
            o = std::copy(mark->second.begin(), mark->second.end(), o);
            ++mark;
        }
        return o;
    };
    // The moves up to each branch, then the branch's own node: no compare a
    // move for the variations, which most records lack.
    int32_t move = 1;
    for (;;) {
        const int32_t until = nextBranch > 0 ? nextBranch : game.movecount() + 1;
        for (; move < until; ++move) {
            if ((move - 1) % 10 == 0)
                *out++ = '\n';
            out = node(out, move);
        }
        if (nextBranch <= 0)
            break;
        if ((move - 1) % 10 == 0)
            *out++ = '\n';
        *out++ = '(';
        out = node(out, move++);
        ++branch;
        nextBranch = branch != branching.end() ? branch->first : -1;
    }
    record.resize(out - record.data());
    // The innermost tree closes first: the main line's rest, then its siblings.
    for (auto b = branching.rbegin(); b != branching.rend(); ++b) {
        record += ')';
        for (const KifuVariation* variation : b->second)
            appendvariation(record, diagram, *variation);
    }
    record += ')';
    return record;
}

void writesgf(const KifuDiagram& diagram, FILE* stream)
{
    const std::string record = sgfrecord(diagram);
    fwrite(record.data(), 1, record.size(), stream);
}
