// Checking a diagram against converting it, on the same 19x19 game of 300
// moves: Conversion reads the kifu text from memory and builds the SGF text,
// FileConversion converts a kifu file into an SGF file. Both report, as
// "check_share", the time of one check as a share of one conversion.
// SlipSearch times the slowest searches for the slip behind findings known:
// a slip among some 97,000 findings, and the fuzzer's slowest input.
// ReplayFromStart and ReplayFromSaved time the repair search's step on a
// real game: one move changed (left out) and the game replayed to its end,
// from the start or from the position kept before the change, and
// ReplayFromSavedNear only to 20 moves after it; the latter two report
// "against_start", their CPU time as a share of the first's. Both
// restore a kept position into one replay, whose storage is reused, as a
// search does. LineEntry checks the game with a 0 left out of line 12 (the
// reader refuses it) or typed twice there, as --check does, the trials of
// the line's fix included, and reports "against_file_conversion".

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "diagram_game.h"
#include "game_replay.h"
#include "go_board.h"
#include "kifu2sgf.h"
#include "kifu_check.h"
#include "line_fix.h"

namespace {

// A legal game of random moves, with the captures and the replays on
// captured points that a real game has, as a numbered diagram.
std::string gametext()
{
    const int size = 19, moves = 300;
    GoBoard board(size);
    std::vector<std::vector<int>> numbers(size * size);
    unsigned random = 2026;
    for (int played = 0; played < moves;) {
        random = random * 1103515245u + 12345u;
        int p = static_cast<int>((random >> 8) % (size * size));
        GoBoard::Colour colour = played % 2 == 0 ? GoBoard::BLACK : GoBoard::WHITE;
        if (board.play(p, colour, played + 1) != GoBoard::Play::OK)
            continue;
        numbers[p].push_back(++played);
    }
    std::string text = "Black\nWhite\nBenchmark game\n19\n";
    for (int p = 0; p < size * size; ++p) {
        std::string entry;
        for (int n : numbers[p])
            entry += (entry.empty() ? "" : "/") + std::to_string(n);
        text += (entry.empty() ? "0" : entry) + (p % size == size - 1 ? "\n" : " ");
    }
    return text;
}

KifuDiagram readgame(const std::string& text)
{
    KifuDiagram diagram;
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    readkifu(stream, diagram);
    fclose(stream);
    return diagram;
}

double g_checkSeconds = 0;
double g_fileConversionSeconds = 0;

void Check(benchmark::State& state)
{
    const KifuDiagram diagram = readgame(gametext());
    if (!checkkifu(diagram).empty())
        state.SkipWithError("the game is not clean");
    auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        std::vector<KifuFinding> findings = checkkifu(diagram);
        benchmark::DoNotOptimize(findings);
        ++runs;
    }
    g_checkSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    state.counters["moves"] = diagram.movecount;
}

// The conversion of the same game, from its kifu text to the SGF text.
void Conversion(benchmark::State& state)
{
    const std::string text = gametext();
    auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        KifuDiagram diagram = readgame(text);
        std::string record = sgfrecord(diagram);
        benchmark::DoNotOptimize(record);
        ++runs;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    state.counters["check_share"] = g_checkSeconds / seconds;
}

// The conversion as the user runs it: kifu file in, SGF file out.
void FileConversion(benchmark::State& state)
{
    const char* folder = getenv("TMPDIR") != nullptr ? getenv("TMPDIR") : "/tmp";
    const std::string kifuPath = std::string(folder) + "/check_bench.kifu", sgfPath = std::string(folder) + "/check_bench.sgf";
    FILE* kifu = fopen(kifuPath.c_str(), "wb");
    const std::string text = gametext();
    fwrite(text.data(), 1, text.size(), kifu);
    fclose(kifu);
    auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        if (!kifu2sgf(kifuPath.c_str(), sgfPath.c_str()))
            state.SkipWithError("conversion failed");
        ++runs;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    state.counters["check_share"] = g_checkSeconds / seconds;
    g_fileConversionSeconds = seconds;
    remove(kifuPath.c_str());
    remove(sgfPath.c_str());
}

// The game with two moves in a row swapped where the check names the swap
// within 20 moves, then moves 301 to 97300 all on one empty point: each of
// them is played on a stone never captured. The search for the slip gets
// its budget; listing what the change clears goes over every finding.
KifuDiagram manyfindings()
{
    const KifuDiagram game = readgame(gametext());
    for (int32_t k = game.movecount - 1; k >= 1; --k) {
        KifuDiagram diagram = game;
        for (int32_t& code : diagram.cells)
            code = code == k ? k + 1 : code == k + 1 ? k : code;
        for (std::vector<int32_t>& stack : diagram.stacks)
            for (int32_t& n : stack)
                n = n == k ? k + 1 : n == k + 1 ? k : n;
        buildgame(diagram);
        const std::vector<KifuFinding> findings = checkkifu(diagram);
        if (findings.size() != 1 || findings[0].kind != KifuFindingKind::SWAPPED || findings[0].move != k ||
            findings[0].guessfacts().broken.move > k + 20)
            continue;
        const auto empty = std::find(diagram.cells.begin(), diagram.cells.end(), 0);
        std::vector<int32_t> stack;
        for (int32_t move = game.movecount + 1; move <= game.movecount + 97000; ++move)
            stack.push_back(move);
        *empty = ~static_cast<int32_t>(diagram.stacks.size());
        diagram.stacks.push_back(std::move(stack));
        diagram.movecount += 97000;
        buildgame(diagram);
        return diagram;
    }
    return game;
}

KifuDiagram readpath(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    KifuDiagram diagram;
    if (file != nullptr) {
        readkifu(file, diagram);
        fclose(file);
    }
    return diagram;
}

KifuDiagram regressioninput(const char* name) { return readpath(std::string(FUZZ_REGRESSIONS) + "/" + name); }

void SlipSearch(benchmark::State& state, KifuDiagram (*make)())
{
    const KifuDiagram diagram = make();
    size_t found = 0;
    for (auto _ : state) {
        std::vector<KifuFinding> findings = checkkifu(diagram);
        found = findings.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["moves"] = diagram.movecount;
    state.counters["findings"] = static_cast<double>(found);
}

// Positions kept this many moves apart: a 19x19 board is some 13 KB to copy.
constexpr int32_t KEPT_EVERY = 16;

std::map<std::string, double> g_fromStartSeconds;

// CPU seconds per run of body, the move changed going round the game.
template <typename Body>
double replaytime(benchmark::State& state, const KifuDiagram& diagram, Body&& body)
{
    std::vector<int32_t> points = diagram.game.points;
    const int32_t moves = diagram.game.movecount();
    if (moves == 0) {
        state.SkipWithError("no game");
        return 0;
    }
    int32_t move = 0;
    int64_t runs = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        move = move % moves + 1;
        const int32_t played = points[move - 1];
        points[move - 1] = PASS_POINT;
        body(points, move);
        points[move - 1] = played;
        ++runs;
    }
    state.counters["moves"] = moves;
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / static_cast<double>(runs);
}

void ReplayFromStart(benchmark::State& state, const char* file)
{
    const KifuDiagram diagram = readpath(std::string(TEST_DATA_DIR) + "/" + file);
    const GameReplay start(diagram.game);
    GameReplay replay = start;
    g_fromStartSeconds[file] =
        replaytime(state, diagram, [&](const std::vector<int32_t>& points, int32_t /*move*/) {
            replay = start;
            replay.runto(points, diagram.game.movecount());
            benchmark::DoNotOptimize(replay.board().colour(0));
        });
}

// To the end, or only to some moves after the change: as far as a search
// needs to see whether the change clears a finding there.
void replayfromsaved(benchmark::State& state, const char* file, int32_t after)
{
    const KifuDiagram diagram = readpath(std::string(TEST_DATA_DIR) + "/" + file);
    const ReplayCheckpoints kept(diagram.game, diagram.game.points, KEPT_EVERY);
    GameReplay replay = kept.before(1);
    const double seconds = replaytime(state, diagram, [&](const std::vector<int32_t>& points, int32_t move) {
        replay = kept.before(move);
        replay.runto(points, after > 0 ? move + after : diagram.game.movecount());
        benchmark::DoNotOptimize(replay.board().colour(0));
    });
    if (g_fromStartSeconds.count(file) != 0)
        state.counters["against_start"] = seconds / g_fromStartSeconds[file];
}

void ReplayFromSaved(benchmark::State& state, const char* file) { replayfromsaved(state, file, 0); }

// The change and the next 20 moves: where most slips show.
void ReplayFromSavedNear(benchmark::State& state, const char* file) { replayfromsaved(state, file, 20); }

// The game with the first 0 of line 12 left out, or typed twice.
std::string withlineslip(bool twice)
{
    std::string text = gametext();
    size_t line = 0;
    for (int l = 1; l < 12; ++l)
        line = text.find('\n', line) + 1;
    size_t zero = line;
    while (text.compare(zero, 2, "0 ") != 0 || (zero > 0 && text[zero - 1] != ' ' && text[zero - 1] != '\n'))
        ++zero;
    return twice ? text.insert(zero, "0 ") : text.erase(zero, 2);
}

void LineEntry(benchmark::State& state, bool twice)
{
    const std::string text = withlineslip(twice);
    size_t found = 0;
    auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        KifuDiagram diagram;
        const bool read = readkifu(text.data(), text.size(), diagram);
        int32_t size = 0;
        std::vector<KifuFinding> findings = read ? checkkifu(diagram) : checkunreadablekifu(text, size);
        fixlinelengths(text.data(), text.size(), !read, findings);
        found = findings.size();
        benchmark::DoNotOptimize(findings);
        ++runs;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
    if (g_fileConversionSeconds > 0)
        state.counters["against_file_conversion"] = seconds / g_fileConversionSeconds;
    state.counters["findings"] = static_cast<double>(found);
}

BENCHMARK(Check);
BENCHMARK(Conversion);
BENCHMARK(FileConversion);
BENCHMARK_CAPTURE(LineEntry, left_out, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LineEntry, typed_twice, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlipSearch, many_findings, manyfindings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SlipSearch, fuzz_slowest, [] { return regressioninput("slip-search-real-game.kifu"); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReplayFromStart, six_figures, "figures/ear-reddening.absolute.kifu");
BENCHMARK_CAPTURE(ReplayFromSaved, six_figures, "figures/ear-reddening.absolute.kifu");
BENCHMARK_CAPTURE(ReplayFromSavedNear, six_figures, "figures/ear-reddening.absolute.kifu");
BENCHMARK_CAPTURE(ReplayFromStart, gnugo_19, "games/gnugo-19-h0-s2.kifu");
BENCHMARK_CAPTURE(ReplayFromSaved, gnugo_19, "games/gnugo-19-h0-s2.kifu");
BENCHMARK_CAPTURE(ReplayFromSavedNear, gnugo_19, "games/gnugo-19-h0-s2.kifu");

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
