// Checking a diagram against converting it, on the same 19x19 game of 300
// moves: Conversion reads the kifu text from memory and builds the SGF text,
// FileConversion converts a kifu file into an SGF file. Both report, as
// "check_share", the time of one check as a share of one conversion.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "go_board.h"
#include "kifu2sgf.h"
#include "kifu_check.h"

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
    remove(kifuPath.c_str());
    remove(sgfPath.c_str());
}

BENCHMARK(Check);
BENCHMARK(Conversion);
BENCHMARK(FileConversion);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
