#include "figure_check.h"

#include <algorithm>

#include "game_replay.h"
#include "grid_numbers.h"

namespace kifucheck {

namespace {

// The placements of move, in the order typed.
std::pair<std::vector<KifuPlacement>::const_iterator, std::vector<KifuPlacement>::const_iterator>
placementsof(const KifuDiagram& d, int32_t move)
{
    return std::equal_range(d.placements.begin(), d.placements.end(), KifuPlacement{move, -1, 0, {}},
                            [](const KifuPlacement& a, const KifuPlacement& b) { return a.move < b.move; });
}

bool placed(const KifuDiagram& d, int32_t move, int32_t point, KifuLocation& at)
{
    const auto range = placementsof(d, move);
    for (auto it = range.first; it != range.second; ++it)
        if (it->point == point) {
            at = it->location;
            return true;
        }
    return false;
}

KifuFinding figurefinding(KifuFindingKind kind, int32_t figure, int32_t move, int32_t point, KifuLocation at)
{
    KifuFinding f(kind);
    f.figure = figure + 1;
    f.move = f.lastmove = move;
    f.point = point;
    f.location = at;
    return f;
}

// Earlier stones typed as B and W against the stones the replay has at
// the figure's start. A stone found wrong is said so once, in the first
// figure that types it: the figures after it type it too, and one slip
// before them (a move left out) would make each of them wrong again.
void checkstones(const KifuFigure& f, int32_t figure, const GoBoard& board, std::vector<char>& wrong,
                 std::vector<KifuFinding>& findings)
{
    // Only a B or W alone types a standing stone; B/7 types a stone taken
    // in the figure. A standing stone typed 0 is left out only where the
    // figure types most of its standing stones: a figure typed with 0s may
    // type one as B or W all the same.
    int32_t typed = 0, untyped = 0;
    for (int32_t p = 0; p < static_cast<int32_t>(f.stones.size()); ++p) {
        if (f.cells[p] != 0)
            continue;
        typed += f.stones[p] != KIFU_NO_STONE;
        untyped += f.stones[p] == KIFU_NO_STONE && board.colour(p) != GoBoard::EMPTY;
    }
    if (typed == 0)
        return;
    const bool leftOutCounts = typed > untyped;
    for (int32_t p = 0; p < static_cast<int32_t>(f.stones.size()); ++p) {
        const GoBoard::Colour standing = board.colour(p);
        const char stone = f.stones[p];
        KifuFindingKind kind;
        if (stone == KIFU_BLACK_STONE || stone == KIFU_WHITE_STONE) {
            const GoBoard::Colour colour = stone == KIFU_BLACK_STONE ? GoBoard::BLACK : GoBoard::WHITE;
            if (standing == colour || wrong[p])
                continue;
            wrong[p] = true;
            kind = standing == GoBoard::EMPTY ? KifuFindingKind::NO_STONE : KifuFindingKind::STONE_COLOUR;
        } else if (leftOutCounts && standing != GoBoard::EMPTY && f.cells[p] == 0) {
            kind = KifuFindingKind::STONE_LEFT_OUT;
        } else {
            continue;
        }
        KifuFinding finding = figurefinding(kind, figure, f.firstmove, p, f.locations[p]);
        // On an empty point, the move of the last stone there, if any.
        finding.figurefacts().firstmove = f.firstmove;
        finding.figurefacts().stone = board.move(p) > 0 || standing != GoBoard::EMPTY ? board.move(p) : -1;
        finding.figurefacts().typedletter = stone;
        findings.push_back(finding);
    }
}

// Numbers outside the figure's moves, and notes that name no move printed
// on a point before them.
void checknumbers(const KifuDiagram& d, const KifuFigure& f, int32_t figure, std::vector<KifuFinding>& findings)
{
    auto outside = [&](int32_t printed, int32_t point, KifuLocation at) {
        const int32_t move = printed + f.offset;
        if (move >= f.firstmove && move <= f.lastmove)
            return;
        KifuFinding finding = figurefinding(KifuFindingKind::OUT_OF_RANGE, figure, move, point, at);
        finding.figurefacts().printed = printed;
        finding.figurefacts().firstmove = f.firstmove;
        finding.figurefacts().lastmove = f.lastmove;
        findings.push_back(finding);
    };
    foreachgridnumber(f.cells, f.stacks, [&](int32_t printed, int32_t p) { outside(printed, p, f.locations[p]); });
    for (const KifuNote& note : f.notes) {
        for (size_t i = 0; i < note.moves.size(); ++i)
            outside(note.gamemoves[i] - f.offset, -1, note.movelocations[i]);
        if (note.kind != KifuNoteKind::AT_MOVE)
            continue;
        // The merge placed the note's moves nowhere when it found no point for them.
        std::vector<int32_t> lost;
        for (int32_t move : note.gamemoves) {
            KifuLocation at;
            if (move >= f.firstmove && move <= f.lastmove && placed(d, move, -1, at))
                lost.push_back(move);
        }
        if (lost.empty())
            continue;
        KifuFinding finding = figurefinding(KifuFindingKind::NOTE_TARGET, figure, lost[0], -1, note.location);
        finding.figurefacts().notetarget = note.target;
        finding.figurefacts().notemoves = lost;
        findings.push_back(finding);
    }
    if (f.captionfirst > 0 && f.lastmove >= f.firstmove) {
        const bool moves = f.captionfirst == f.firstmove && f.captionlast == f.lastmove;
        const bool printed = f.captionfirst + f.offset == f.firstmove && f.captionlast + f.offset == f.lastmove;
        if (!moves && !printed) {
            KifuFinding finding =
                figurefinding(KifuFindingKind::CAPTION_RANGE, figure, f.firstmove, -1, f.rangelocation);
            finding.lastmove = f.lastmove;
            finding.figurefacts().captionfirst = f.captionfirst;
            finding.figurefacts().captionlast = f.captionlast;
            findings.push_back(finding);
        }
    }
}

} // namespace

std::vector<KifuFinding> checkfigures(const KifuDiagram& d) { return checkfigures(d, d.game); }

std::vector<KifuFinding> checkfigures(const KifuDiagram& d, const KifuGame& game)
{
    std::vector<KifuFinding> findings;
    if (!d.extended || d.figures.empty())
        return findings;
    const int32_t points = d.size * d.size;
    for (const KifuFigure& f : d.figures)
        if (f.cells.size() != static_cast<size_t>(points) || f.stones.size() != f.cells.size() ||
            f.locations.size() != f.cells.size())
            return findings;
    // The replay of the record, as the rules check makes it, stopped at
    // each figure's first move.
    GameReplay replay(game);
    std::vector<char> wrong(points, false);
    for (size_t k = 0; k < d.figures.size(); ++k) {
        const KifuFigure& f = d.figures[k];
        replay.runto(game.points, f.firstmove - 1);
        if (k > 0)
            checkstones(f, static_cast<int32_t>(k), replay.board(), wrong, findings);
        checknumbers(d, f, static_cast<int32_t>(k), findings);
    }
    return findings;
}

void placefindings(const KifuDiagram& d, std::vector<KifuFinding>& findings)
{
    if (!d.extended)
        return;
    std::vector<KifuFinding> placedFindings;
    placedFindings.reserve(findings.size());
    for (KifuFinding& f : findings) {
        if (f.kind != KifuFindingKind::NO_POINT) {
            if (f.point >= 0)
                placed(d, f.move, f.point, f.location);
            if (groupof(f.kind) == KifuFindingGroup::GUESSES && f.guessfacts().broken.point >= 0) {
                KifuRuleBreak& broken = f.guessfacts().broken;
                placed(d, broken.move, broken.point, broken.location);
            }
            placedFindings.push_back(std::move(f));
            continue;
        }
        // A run on no point, less the moves that notes say are passes, in
        // runs of their own figure.
        int32_t start = 0;
        for (int32_t m = f.move; m <= f.lastmove + 1; ++m) {
            const auto range = m <= f.lastmove ? placementsof(d, m) : placementsof(d, 0);
            const bool noted = m <= f.lastmove && range.first != range.second;
            const int32_t figure = m <= f.lastmove ? figureplaying(d.figures, m) : -2;
            if (start > 0 && (m > f.lastmove || noted || figure != figureplaying(d.figures, start))) {
                KifuFinding run = f;
                run.move = start;
                run.lastmove = m - 1;
                const int32_t k = figureplaying(d.figures, start);
                run.figure = k + 1;
                // Figure 1 has no @figure line: its first entry.
                run.location = k >= 0 ? d.figures[k].location : KifuLocation{};
                placedFindings.push_back(std::move(run));
                start = 0;
            }
            if (m <= f.lastmove && !noted && start == 0)
                start = m;
        }
    }
    findings = std::move(placedFindings);
}

} // namespace kifucheck
