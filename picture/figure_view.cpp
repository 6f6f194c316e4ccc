/*
 * Builds what each view draws: which stones stand at the start, which move is numbered on each
 * point, and which later moves and passes go to the notes. A view is made for each figure of a
 * game, or for the whole game typed in one piece, and for each reference diagram. Start positions
 * come from one positionsafter replay for all starts. figurepages interleaves the two kinds into
 * page order, and figureofmove and viewoffinding map a move or finding back to a view index.
 */
#include "figure_view.h"

#include <algorithm>

#include "kifu_position.h"
#include "kifu_split.h"
#include "kifu_variation.h"

namespace {

char stoneof(const KifuPosition& position, size_t point)
{
    // A black stone with move 0 was placed before move 1 and is shown as a handicap stone. Colour
    // 2 is white, and anything else is empty.
    if (position.colour[point] == 1)
        return position.move[point] == 0 ? KIFU_HANDICAP_STONE : KIFU_BLACK_STONE;
    return position.colour[point] == 2 ? KIFU_WHITE_STONE : KIFU_NO_STONE;
}

// The moves first to last that stand on no point of the record.
std::vector<int32_t> passesin(const KifuGame& game, int32_t first, int32_t last)
{
    std::vector<int32_t> passes;
    // The range is clamped to move 1 and to the game's last move, so 0 to 500 in a 200-move game
    // looks at 1 to 200.
    for (int32_t move = std::max(first, 1); move <= last && move <= game.movecount(); ++move)
        if (game.pointof(move) == PASS_POINT)
            passes.push_back(move);
    return passes;
}

std::string wholegamecaption(int32_t moves)
{
    // Zero or fewer moves give "No moves", else "Moves 1–N" with N the count.
    return moves > 0 ? "Moves 1\xE2\x80\x93" + std::to_string(moves) : "No moves";
}

} // namespace

FigureView wholegameview(const KifuDiagram& diagram)
{
    FigureView view;
    const size_t points = diagram.cells.size();
    view.caption = wholegamecaption(diagram.movecount);
    view.lastmove = diagram.movecount;
    view.numbered.assign(points, 0);
    view.standing.assign(points, KIFU_NO_STONE);
    for (int32_t point : diagram.handicaps)
        if (point >= 0 && static_cast<size_t>(point) < points)
            view.standing[point] = KIFU_HANDICAP_STONE;
    for (size_t point = 0; point < points; ++point) {
        const int32_t code = diagram.cells[point];
        if (code > 0) {
            view.numbered[point] = code;
        } else if (code < 0 && static_cast<size_t>(~code) < diagram.stacks.size() && !diagram.stacks[~code].empty()) {
            const std::vector<int32_t>& stack = diagram.stacks[~code];
            view.numbered[point] = stack.front();
            for (size_t i = 1; i < stack.size(); ++i)
                view.later.push_back(FigureView::Later{stack[i], static_cast<int32_t>(point)});
        }
    }
    view.passes = passesin(diagram.game, 1, diagram.movecount);
    return view;
}

size_t figureofmove(const std::vector<FigureView>& views, int32_t move)
{
    // Reference diagrams are skipped because their moves are none of the game's. A move outside
    // every figure falls back to index 0.
    for (size_t k = 0; k < views.size(); ++k)
        if (views[k].variation == 0 && move >= views[k].firstmove && move <= views[k].lastmove)
            return k;
    return 0;
}

size_t viewoffinding(const std::vector<FigureView>& views, const KifuFinding& finding)
{
    if (isvariationkind(finding.kind))
        for (size_t k = 0; k < views.size(); ++k)
            if (views[k].variation == finding.figurefacts().variation)
                return k;
    // A reference-diagram finding whose diagram is not among views also ends here, placed by its
    // move.
    return figureofmove(views, finding.move);
}

std::vector<FigureView> figureviews(const KifuDiagram& diagram)
{
    const size_t points = diagram.cells.size();
    // The figures are replayed on a square board. When no figures were typed, or cells don't match
    // size times size, the whole game is one view.
    if (diagram.figures.empty() || points != static_cast<size_t>(diagram.size) * diagram.size)
        return std::vector<FigureView>(1, wholegameview(diagram));
    std::vector<int32_t> starts;
    starts.reserve(diagram.figures.size());
    for (const KifuFigure& figure : diagram.figures)
        starts.push_back(figure.firstmove - 1);
    const std::vector<KifuPosition> positions = positionsafter(diagram, starts);
    std::vector<FigureView> views(diagram.figures.size());
    for (size_t k = 0; k < views.size(); ++k) {
        const KifuFigure& figure = diagram.figures[k];
        FigureView& view = views[k];
        view.number = static_cast<int32_t>(k + 1);
        view.caption = figure.caption;
        // Figure 1 is typed without one: named as --figures names it.
        if (view.caption.empty())
            view.caption = figurecaption(static_cast<int32_t>(k + 1), figure.firstmove, figure.lastmove);
        view.firstmove = figure.firstmove;
        view.lastmove = figure.lastmove;
        view.offset = figure.offset;
        view.numbered.assign(points, 0);
        view.standing.assign(points, KIFU_NO_STONE);
        if (k < positions.size())
            for (size_t point = 0; point < points; ++point)
                view.standing[point] = stoneof(positions[k], point);
        // Figure 1's B beside its H stand before move 1 without being handicap stones.
        for (int32_t point : diagram.game.addedblack)
            if (static_cast<size_t>(point) < points && view.standing[point] == KIFU_HANDICAP_STONE)
                view.standing[point] = KIFU_BLACK_STONE;
        view.passes = passesin(diagram.game, figure.firstmove, figure.lastmove);
    }
    // The placements are by move: each point's first move of a figure is
    // numbered there, the later ones go to its notes.
    for (const KifuPlacement& placement : diagram.placements) {
        // Placements naming no figure or a point off the board are skipped.
        if (placement.figure < 0 || static_cast<size_t>(placement.figure) >= views.size() || placement.point < 0 ||
            static_cast<size_t>(placement.point) >= points)
            continue;
        FigureView& view = views[placement.figure];
        if (view.numbered[placement.point] == 0) {
            view.numbered[placement.point] = placement.move;
        } else {
            view.later.push_back(FigureView::Later{placement.move, placement.point});
        }
    }
    return views;
}

std::vector<FigureView> variationviews(const KifuDiagram& diagram)
{
    const size_t points = diagram.cells.size();
    std::vector<FigureView> views;
    if (diagram.variations.empty() || points != static_cast<size_t>(diagram.size) * diagram.size)
        return views;
    std::vector<int32_t> starts;
    for (const KifuVariation& variation : diagram.variations)
        starts.push_back(std::max(variation.figure.firstmove - 1, 0));
    std::vector<size_t> order(starts.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // positionsafter gets the starts ascending, and order maps each sorted slot i back to the
    // typed index k. This way positions[i] fills views[k] and the views keep typed order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return starts[a] < starts[b]; });
    std::vector<int32_t> sorted;
    for (size_t k : order)
        sorted.push_back(starts[k]);
    const std::vector<KifuPosition> positions = positionsafter(diagram, sorted);
    views.resize(diagram.variations.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t k = order[i];
        const KifuVariation& variation = diagram.variations[k];
        const KifuFigure& figure = variation.figure;
        FigureView& view = views[k];
        // after counts figures from 0, and number counts them from 1.
        view.number = variation.after + 1;
        view.variation = static_cast<int32_t>(k + 1);
        view.caption = figure.caption.empty() ? "Variation " + std::to_string(k + 1) : figure.caption;
        view.firstmove = figure.firstmove;
        view.lastmove = figure.lastmove;
        view.offset = figure.offset;
        view.numbered.assign(points, 0);
        view.standing.assign(points, KIFU_NO_STONE);
        if (i < positions.size())
            for (size_t point = 0; point < points; ++point)
                view.standing[point] = stoneof(positions[i], point);
        for (int32_t move = figure.firstmove; move <= figure.lastmove; ++move) {
            const int32_t point = variationpoint(variation, move);
            // A move with no usable point, whether a pass or off the board, is listed among the
            // passes.
            if (point == PASS_POINT || point < 0 || static_cast<size_t>(point) >= points) {
                view.passes.push_back(move);
            } else if (view.numbered[point] == 0) {
                view.numbered[point] = move;
                // The branch position's stone there is cleared so the numbered stone is not drawn
                // over it.
                view.standing[point] = KIFU_NO_STONE;
            } else {
                view.later.push_back(FigureView::Later{move, point});
            }
        }
    }
    return views;
}

std::vector<FigureView> figurepages(const KifuDiagram& diagram)
{
    std::vector<FigureView> figures = figureviews(diagram);
    const std::vector<FigureView> variations = variationviews(diagram);
    if (variations.empty())
        return figures;
    std::vector<FigureView> pages;
    pages.reserve(figures.size() + variations.size());
    // Figures are moved into pages, and each is followed by copies of the reference diagrams whose
    // number is its own, in typed order.
    for (FigureView& figure : figures) {
        const int32_t number = figure.number;
        pages.push_back(std::move(figure));
        for (const FigureView& variation : variations)
            if (variation.number == number)
                pages.push_back(variation);
    }
    return pages;
}
