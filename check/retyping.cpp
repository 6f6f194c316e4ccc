/*
 * Helpers for judging mistyped move numbers. keystrokes counts the digit edits between two
 * numbers. notetyping finds the note under a move's figure that lists the move. typedalone tells
 * whether a move's number was typed on its own at a point, on a grid or in a note. retype builds
 * the edit that overwrites a typed number. notetyping and typedalone both find the move's figure
 * with figureplaying.
 */
#include "retyping.h"

#include <algorithm>
#include <vector>

namespace kifucheck {

int32_t keystrokes(int32_t typed, int32_t meant)
{
    // Optimal string alignment distance of the two numbers' digits.
    const std::string a = std::to_string(typed), b = std::to_string(meant);
    // d[i][j] is the distance between the first i digits of a and the first j of b.
    std::vector<std::vector<int32_t>> d(a.size() + 1, std::vector<int32_t>(b.size() + 1, 0));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = static_cast<int32_t>(i);
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = static_cast<int32_t>(j);
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            // Swapping two adjacent digits costs one key: 56 against 65 gives 1, not 2
            // substitutions.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

NoteTyping notetyping(const KifuDiagram& diagram, int32_t move)
{
    NoteTyping typing;
    const int32_t figure = figureplaying(diagram.figures, move);
    if (figure < 0)
        return typing;
    const KifuFigure& f = diagram.figures[figure];
    for (const KifuNote& note : f.notes)
        if (std::find(note.moves.begin(), note.moves.end(), move - f.offset) != note.moves.end()) {
            typing.note = &note;
            typing.figure = figure;
            return typing;
        }
    return typing;
}

bool typedalone(const KifuDiagram& diagram, int32_t move, int32_t point)
{
    if (point < 0 || static_cast<size_t>(point) >= diagram.cells.size())
        return false;
    // Without figures, cells hold whole move numbers.
    if (!diagram.extended)
        return diagram.cells[point] == move;
    const int32_t k = figureplaying(diagram.figures, move);
    if (k < 0)
        return false;
    const KifuFigure& f = diagram.figures[k];
    return (static_cast<size_t>(point) < f.cells.size() && f.cells[point] == move - f.offset) ||
           notetyping(diagram, move).note != nullptr;
}

KifuEdit retype(KifuLocation location, int32_t typed, const std::string& text)
{
    // The replaced span is the typed number's digit count, e.g. 2 for 78.
    return KifuEdit{location, static_cast<int64_t>(std::to_string(typed).size()), text};
}

} // namespace kifucheck
