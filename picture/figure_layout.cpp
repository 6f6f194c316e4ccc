/*
 * Turns a checked diagram into board layouts ready to draw. figureviews and variationviews give
 * the views, and the findings are shared out among them: a game finding goes to the figure that
 * plays its move, and a reference-diagram finding goes to its own diagram. layoutfigure then lays
 * out each view with its share. layoutfigures gives all figures or one, layoutpage gives one page
 * of the board window, and pdfpages stacks finished layouts several to a page.
 */
#include "figure_layout.h"

#include <algorithm>

#include "figure_view.h"
#include "kifu_split.h"

namespace {

// The findings of each figure of views: those of a move it plays, and in
// the first, the others and the count of those not kept.
std::vector<DiagramFindings> findingsbyfigure(const DiagramFindings& findings, const std::vector<FigureView>& views)
{
    // There is one entry per view, even for a figure with no findings, so shown[k] lines up with
    // views[k]. Findings of reference diagrams are left out here; findingsofvariation gives them.
    std::vector<DiagramFindings> shown(views.size());
    for (const DiagramFinding& finding : findings.first)
        if (!isvariationkind(finding.kind))
            shown[figureofmove(views, finding.move)].first.push_back(finding);
    // Only the first figure counts the findings dropped past the limit. For example, with 120 in
    // all, 99 kept and spread 60, 30, 9 over three figures, the totals are 81, 30, 9.
    for (size_t k = 0; k < shown.size(); ++k)
        shown[k].total = shown[k].first.size() + (k == 0 ? findings.total - findings.first.size() : 0);
    return shown;
}

// The findings about the reference diagram variation (from 1).
DiagramFindings findingsofvariation(const DiagramFindings& findings, int32_t variation)
{
    DiagramFindings shown;
    for (const DiagramFinding& finding : findings.first)
        if (isvariationkind(finding.kind) && finding.figurefacts().variation == variation)
            shown.first.push_back(finding);
    shown.total = shown.first.size();
    return shown;
}

} // namespace

bool layoutfigures(const KifuDiagram& diagram, const DiagramFindings& findings, const LayoutOptions& options,
                   int32_t only, std::vector<BoardLayout>& layouts, std::string& error)
{
    layouts.clear();
    // The layouts of every figure are held at once; one figure alone is
    // one layout, however long the game.
    if (only == 0 && diagram.figures.size() > static_cast<size_t>(KIFU_MAX_FIGURES)) {
        error = "the game has " + std::to_string(diagram.figures.size()) + " figures; a picture draws at most " +
                std::to_string(KIFU_MAX_FIGURES) + " (--figure K draws one)";
        return false;
    }
    const std::vector<FigureView> views = figureviews(diagram);
    // only counts from 1 and 0 asks for all. Any value past the last figure is refused, such as 5
    // in a game of 3 figures.
    if (only < 0 || static_cast<size_t>(only) > views.size()) {
        error = "the game has " + std::to_string(views.size()) + (views.size() == 1 ? " figure" : " figures") +
                ", no figure " + std::to_string(only);
        return false;
    }
    const std::vector<DiagramFindings> shown = findingsbyfigure(findings, views);
    // A reference diagram follows the figure it stands under, with its own
    // findings: its moves are none of the game's.
    const std::vector<FigureView> variations = variationviews(diagram);
    // Each figure is followed at once by the reference diagrams under it, matched by figure
    // number, so one figure asked for alone brings its reference diagrams too.
    for (size_t k = 0; k < views.size(); ++k) {
        if (only != 0 && static_cast<size_t>(only) != k + 1)
            continue;
        layouts.push_back(layoutfigure(diagram, views[k], shown[k], options));
        for (const FigureView& variation : variations)
            if (variation.number == views[k].number)
                layouts.push_back(
                    layoutfigure(diagram, variation, findingsofvariation(findings, variation.variation), options));
    }
    // Every layout takes the tallest height, and a leading PAGE shape is stretched down to it:
    // layouts 300 and 420 high both become 420.
    double height = 0;
    for (const BoardLayout& layout : layouts)
        height = std::max(height, layout.height);
    for (BoardLayout& layout : layouts) {
        layout.height = height;
        if (!layout.shapes.empty() && layout.shapes.front().role == ShapeRole::PAGE)
            layout.shapes.front().y2 = height;
    }
    return true;
}

std::vector<BoardLayout> pdfpages(std::vector<BoardLayout> figures, int32_t perPage)
{
    // A perPage of 0 or 1, or no figures, leaves each figure its own page.
    if (perPage <= 1 || figures.empty())
        return figures;
    double height = 0;
    for (const BoardLayout& figure : figures)
        height = std::max(height, figure.height);
    const size_t count = static_cast<size_t>(perPage);
    std::vector<BoardLayout> pages;
    pages.reserve((figures.size() + count - 1) / count);
    for (size_t k = 0; k < figures.size(); ++k) {
        // Each slot is as high as the tallest figure. With perPage 2 and heights 300 and 420, the
        // second figure starts at 420 on page 0, which is 840 high, and the third opens page 1.
        const double top = static_cast<double>(k % count) * height;
        if (k % count == 0) {
            pages.push_back(std::move(figures[k]));
            pages.back().height = height * static_cast<double>(count);
            // The first figure's page stands under the whole page.
            if (!pages.back().shapes.empty() && pages.back().shapes.front().role == ShapeRole::PAGE)
                pages.back().shapes.front().y2 = pages.back().height;
            continue;
        }
        BoardLayout& page = pages.back();
        page.width = std::max(page.width, figures[k].width);
        // Shapes go after the first figure's, so its PAGE shape stays first. Only rectangles and
        // lines carry a second y to shift.
        for (BoardShape& shape : figures[k].shapes) {
            shape.y += top;
            if (shape.kind == ShapeKind::RECT || shape.kind == ShapeKind::LINE)
                shape.y2 += top;
            page.shapes.push_back(std::move(shape));
        }
    }
    for (BoardLayout& page : pages)
        if (!page.shapes.empty() && page.shapes.front().role == ShapeRole::PAGE)
            page.shapes.front().x2 = page.width;
    return pages;
}

bool layoutpage(const KifuDiagram& diagram, const DiagramFindings& findings, const LayoutOptions& options,
                int32_t page, BoardLayout& layout, std::string& error)
{
    const std::vector<FigureView> pages = figurepages(diagram);
    if (page < 1 || static_cast<size_t>(page) > pages.size()) {
        error = "the game has " + std::to_string(pages.size()) + " pages, no page " + std::to_string(page);
        return false;
    }
    const FigureView& view = pages[static_cast<size_t>(page) - 1];
    if (view.variation > 0) {
        layout = layoutfigure(diagram, view, findingsofvariation(findings, view.variation), options);
        return true;
    }
    // Findings are shared out over the game's figures alone, in figureviews' order, and the page's
    // figure number picks its share; a number past them falls back to the first.
    std::vector<FigureView> figures;
    for (const FigureView& p : pages)
        if (p.variation == 0)
            figures.push_back(p);
    const size_t k = static_cast<size_t>(view.number - 1);
    layout = layoutfigure(diagram, view, findingsbyfigure(findings, figures)[k < figures.size() ? k : 0], options);
    return true;
}
