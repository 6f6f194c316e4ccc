#include "sgf_writer.h"

#include "kifu_version.h"

namespace {

void appendescaped(std::string& record, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ']' || *c == '\\')
            record += '\\';
        record += *c;
    }
}

void appendpoint(std::string& record, int32_t point, int32_t size)
{
    record += '[';
    record += sgfcoordinate(point % size);
    record += sgfcoordinate(point / size);
    record += ']';
}

} // namespace

char colourofmove(int32_t move, bool handicap)
{
    bool odd = move % 2 == 1;
    return odd != handicap ? 'B' : 'W';
}

std::vector<int32_t> buildmovetable(const KifuDiagram& diagram)
{
    std::vector<int32_t> table(diagram.movecount, NO_POINT);
    foreachplacement(diagram, [&](int32_t move, int32_t point) {
        // The reader keeps every number within 1..movecount; never trust it blindly.
        if (move >= 1 && move <= diagram.movecount)
            table[move - 1] = point;
    });
    return table;
}

char sgfcoordinate(int32_t index)
{
    return static_cast<char>(index < 26 ? 'a' + index : 'A' + (index - 26));
}

std::string sgfrecord(const KifuDiagram& diagram)
{
    const std::vector<int32_t> table = buildmovetable(diagram);
    const bool handicap = !diagram.handicaps.empty();
    std::string record;
    record.reserve(256 + 4 * KIFU_HEADER_SIZE + diagram.handicaps.size() * 4 + table.size() * 7);
    record += "(;FF[4]GM[1]SZ[" + std::to_string(diagram.size) + "]AP[";
    record += KIFU_NAME;
    record += ':';
    record += KIFU_VERSION;
    record += "]\n";
    if (diagram.comment[0] != '\0') {
        record += "GC[";
        appendescaped(record, diagram.comment);
        record += ']';
    }
    record += "PB[";
    appendescaped(record, diagram.player1);
    record += "]PW[";
    appendescaped(record, diagram.player2);
    record += ']';
    if (handicap) {
        record += "HA[" + std::to_string(diagram.handicaps.size()) + "]\nPL[W]AB";
        for (int32_t point : diagram.handicaps)
            appendpoint(record, point, diagram.size);
    }
    record += '\n';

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
    record.resize(start + table.size() * 7 + 1);
    char* out = &record[start];
    for (int32_t move = 1; move <= diagram.movecount; ++move) {
        if ((move - 1) % 10 == 0)
            *out++ = '\n';
        *out++ = ';';
        *out++ = colourofmove(move, handicap);
        *out++ = '[';
        int32_t point = table[move - 1];
        if (point != NO_POINT && static_cast<size_t>(point) < diagram.cells.size()) {
            *out++ = letters[2 * point];
            *out++ = letters[2 * point + 1];
        }
        *out++ = ']';
    }
    *out++ = ')';
    record.resize(out - record.data());
    return record;
}

void writesgf(const KifuDiagram& diagram, FILE* stream)
{
    const std::string record = sgfrecord(diagram);
    fwrite(record.data(), 1, record.size(), stream);
}
