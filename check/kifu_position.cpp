#include "kifu_position.h"

#include <algorithm>

#include "go_board.h"
#include "kifu_checker.h"
#include "sgf_writer.h"

namespace {

void snapshot(const GoBoard& board, int32_t n, KifuPosition& position)
{
    position.colour.resize(static_cast<size_t>(n) * n);
    position.move.resize(position.colour.size());
    for (int32_t p = 0; p < n * n; ++p) {
        position.colour[p] = board.colour(p);
        position.move[p] = board.colour(p) == GoBoard::EMPTY ? 0 : board.move(p);
    }
}

} // namespace

KifuPosition positionafter(const KifuDiagram& diagram, int32_t moves)
{
    std::vector<KifuPosition> positions = positionsafter(diagram, std::vector<int32_t>(1, moves));
    return positions.empty() ? KifuPosition() : std::move(positions.front());
}

std::vector<KifuPosition> positionsafter(const KifuDiagram& diagram, const std::vector<int32_t>& counts)
{
    std::vector<KifuPosition> positions;
    const int32_t n = diagram.size;
    if (n < 1 || n > KIFU_MAX_SIZE || diagram.cells.size() != static_cast<size_t>(n) * n)
        return positions;
    GoBoard board(n);
    for (int32_t point : diagram.handicaps)
        if (point >= 0 && point < n * n)
            board.setup(point, GoBoard::BLACK, 0);
    const bool handicap = !diagram.handicaps.empty();
    const std::vector<int32_t> table = buildmovetable(diagram);
    KifuPosition position;
    positions.reserve(counts.size());
    for (int32_t count : counts) {
        const int32_t moves = std::max(position.moves, std::min(count, static_cast<int32_t>(table.size())));
        for (int32_t m = position.moves + 1; m <= moves; ++m) {
            const int32_t p = table[m - 1];
            position.lastPoint = -1;
            if (p == NO_POINT) {
                board.pass();
                continue;
            }
            const GoBoard::Colour colour = kifucheck::colourof(m, handicap);
            switch (board.play(p, colour, m)) {
            case GoBoard::Play::OK:
                break;
            case GoBoard::Play::OCCUPIED:
                board.removegroup(p);
                board.force(p, colour, m);
                break;
            case GoBoard::Play::KO:
                board.force(p, colour, m);
                break;
            case GoBoard::Play::SUICIDE:
                board.pass();
                continue;
            }
            position.lastPoint = p;
        }
        position.moves = moves;
        snapshot(board, n, position);
        positions.push_back(position);
    }
    return positions;
}
