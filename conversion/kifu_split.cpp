/*
 * Splits a game typed in one piece into figures of a fixed number of moves. splitfigures counts
 * the figures and fills each one's move range, offset, numbering and caption, then lists each game
 * move's point and figure index as placements. The game in diagram.game must already be built,
 * since the placements are read from it.
 */
#include "kifu_split.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "diagram_game.h"
#include "kifu_log.h"

std::string figurecaption(int32_t number, int32_t first, int32_t last)
{
    std::string caption = "Figure " + std::to_string(number);
    // Only an empty figure gets here, such as the single figure of a game with no moves (first 1,
    // last 0).
    if (last < first)
        return caption;
    caption += " (" + std::to_string(first);
    if (last != first)
        caption += "\xE2\x80\x93" + std::to_string(last);
    return caption + ")";
}

int32_t numberingoffset(KifuNumbering numbering, int32_t first)
{
    switch (numbering) {
    case KifuNumbering::ABSOLUTE_NUMBERS: return 0;
    case KifuNumbering::RESTARTED: return first - 1;
    // For example, first 151 gives 100 * (150 / 100) = 100, so move 151 prints as 51.
    case KifuNumbering::MODULO_100: return 100 * ((first - 1) / 100);
    }
    return 0;
}

bool splitfigures(KifuDiagram& diagram, const KifuSplit& split)
{
    if (split.movesPerFigure <= 0)
        return true;
    if (kifuform(diagram) == KifuForm::OVER_FIGURES) {
        kifulogerror("the kifu file is typed over figures already; --figures splits a game typed in one piece");
        return false;
    }
    const int32_t moves = diagram.movecount;
    // This is ceiling division: 250 moves at 100 per figure gives 249 / 100 + 1 = 3. A game with
    // no moves still gets one figure.
    const int32_t count = moves == 0 ? 1 : (moves - 1) / split.movesPerFigure + 1;
    if (count > KIFU_MAX_FIGURES) {
        kifulogerror("--figures %d makes %d figures of the %d moves, more than %d",
                     static_cast<int>(split.movesPerFigure), static_cast<int>(count), static_cast<int>(moves),
                     static_cast<int>(KIFU_MAX_FIGURES));
        return false;
    }
    diagram.figures.assign(static_cast<size_t>(count), KifuFigure());
    for (int32_t k = 0; k < count; ++k) {
        KifuFigure& figure = diagram.figures[k];
        figure.firstmove = k * split.movesPerFigure + 1;
        figure.lastmove = std::min(moves, (k + 1) * split.movesPerFigure);
        figure.offset = numberingoffset(split.numbering, figure.firstmove);
        // A figure whose printed numbers are the game's is absolute, as the
        // reader names it (figure 1 of every style, 51-100 modulo 100).
        figure.numbering = figure.offset == 0 ? KifuNumbering::ABSOLUTE_NUMBERS : split.numbering;
        figure.captionfirst = figure.firstmove;
        figure.captionlast = figure.lastmove;
        figure.caption = figurecaption(k + 1, figure.firstmove, figure.lastmove);
    }
    const KifuGame& game = diagram.game;
    std::vector<KifuPlacement> placements;
    placements.reserve(game.points.size());
    for (int32_t move = 1; move <= game.movecount(); ++move) {
        // A pass is recorded as point -1.
        const int32_t point = game.pointof(move) == PASS_POINT ? -1 : game.pointof(move);
        // The figure index is (move - 1) / movesPerFigure, so move 100 at 100 per figure lands in
        // figure 0 and move 101 in figure 1.
        placements.push_back(KifuPlacement{move, point, (move - 1) / split.movesPerFigure, movetypedat(diagram, move)});
    }
    diagram.placements = std::move(placements);
    return true;
}
