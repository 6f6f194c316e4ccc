/*
 * Lays a draft out as kifu text: the names and the comment on three lines, then each figure as a
 * header line and one line per row of entries. When places is given, it records for every entry
 * the line and 1-based column where it starts.
 */
#include "draft_kifu.h"

#include <algorithm>

namespace kifuread {

std::string drafttext(const Draft& draft, std::vector<std::vector<KifuLocation>>* places)
{
    std::string text = draft.black + "\n" + draft.white + "\n" + draft.comment + "\n";
    int64_t line = 4;
    if (places)
        places->assign(draft.figures.size(), {});
    for (size_t figure = 0; figure < draft.figures.size(); ++figure) {
        const DraftFigure& drawn = draft.figures[figure];
        if (figure == 0) {
            text += std::to_string(drawn.size) + "\n";
        } else {
            text += "@figure " + drawn.caption + "\n";
        }
        ++line;
        // Entries right-aligned in columns as wide as the widest, as the
        // board is printed.
        size_t width = 1;
        for (const std::string& entry : drawn.entries)
            width = std::max(width, entry.size());
        for (int row = 0; row < drawn.size; ++row) {
            std::string rowText;
            for (int column = 0; column < drawn.size; ++column) {
                const std::string& entry = drawn.entries[static_cast<size_t>(row * drawn.size + column)];
                if (column > 0)
                    rowText += ' ';
                rowText.append(width - entry.size(), ' ');
                // The column is taken after the padding, where the entry itself starts: with width
                // 2 and a row of "5", "12", the "5" stands at column 2 and the "12" at column 4.
                if (places)
                    (*places)[figure].push_back(KifuLocation{line, static_cast<int64_t>(rowText.size()) + 1});
                rowText += entry;
            }
            text += rowText + "\n";
            ++line;
        }
    }
    return text;
}

} // namespace kifuread
