/*
 * Entry points for checking a diagram and printing its findings: checkkifu hands a well-formed
 * diagram to KifuChecker, and pointname and formatfinding turn a finding into one line of text.
 */
#include "kifu_check.h"

#include "kifu_checker.h"
#include "sgf_writer.h"

std::vector<KifuFinding> checkkifu(const KifuDiagram& diagram)
{
    // A diagram whose size, cell count or move count doesn't fit yields no findings rather than a
    // replay on bad data.
    if (diagram.size < 1 || diagram.size > KIFU_MAX_SIZE ||
        diagram.cells.size() != static_cast<size_t>(diagram.size) * diagram.size || diagram.movecount < 0)
        return {};
    return kifucheck::KifuChecker(diagram).run();
}

std::string pointname(int32_t point, int32_t size)
{
    const int32_t row = point / size, column = point % size;
    return std::string(1, sgfcoordinate(column)) + sgfcoordinate(row) + " (row " + std::to_string(row + 1) +
           ", column " + std::to_string(column + 1) + ")";
}

std::string formatfinding(const std::string& file, const KifuDiagram& diagram, const KifuFinding& finding)
{
    std::string line = file + ": ";
    if (finding.point >= 0)
        line += "move " + std::to_string(finding.move) + " at " + pointname(finding.point, diagram.size) + ": ";
    return line + finding.text;
}
