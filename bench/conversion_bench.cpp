// The conversion against the floor of a plain stdio copy of the same file,
// and its cost against board size and move count. Prints the ratios of
// medians measured in this one run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kifu2sgf.h"
#include "kifu_blocks.h"
#include "kifu_reader.h"
#include "kifu_samples.h"
#include "ratio_reporter.h"

namespace {

struct Sample {
    std::string kifu, sgf;
};

std::string g_folder;
// The 19 x 19 game, the full 52 x 52 board, and a real game of 325 moves on
// one diagram and over six figures.
Sample g_samples[4];

std::string readtext(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writetext(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

void makesamples()
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tovaline-bench-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) {
        perror("mkdtemp");
        exit(1);
    }
    g_folder = pattern;
    const char* names[] = {"game19", "board52", "onediagram", "figures"};
    const std::string texts[] = {gamekifu(), fullboardkifu(52), readtext(FIGURES_DIR "/ear-reddening.kifu"),
                                 readtext(FIGURES_DIR "/ear-reddening.absolute.kifu")};
    for (int i = 0; i < 4; ++i) {
        g_samples[i] = {g_folder + "/" + names[i] + ".kifu", g_folder + "/" + names[i] + ".sgf"};
        writetext(g_samples[i].kifu, texts[i]);
    }
}

// What the command line does for one file: kifu in, record replaced.
void BM_Kifu2sgf(benchmark::State& state, int sample)
{
    const Sample& s = g_samples[sample];
    for (auto _ : state)
        if (!kifu2sgf(s.kifu.c_str(), s.sgf.c_str()))
            state.SkipWithError("conversion failed");
}

// The reader and the writer on plain streams: no temporary file, no rename.
void BM_ReadWrite(benchmark::State& state, int sample)
{
    const Sample& s = g_samples[sample];
    for (auto _ : state) {
        FILE* in = fopen(s.kifu.c_str(), "rb");
        FILE* out = fopen(s.sgf.c_str(), "wb");
        KifuDiagram diagram;
        if (in == nullptr || out == nullptr || !readkifu(in, diagram))
            state.SkipWithError("reading failed");
        else
            writesgf(diagram, out);
        if (in != nullptr)
            fclose(in);
        if (out != nullptr)
            fclose(out);
    }
}

// The floor: the kifu's bytes in and out again through stdio.
void BM_StdioCopy(benchmark::State& state, int sample)
{
    const Sample& s = g_samples[sample];
    char buffer[65536];
    for (auto _ : state) {
        FILE* in = fopen(s.kifu.c_str(), "rb");
        FILE* out = fopen(s.sgf.c_str(), "wb");
        size_t length;
        while ((length = fread(buffer, 1, sizeof buffer, in)) > 0)
            fwrite(buffer, 1, length, out);
        fclose(in);
        fclose(out);
    }
}

void readandrecord(benchmark::State& state, const std::string& text)
{
    size_t bytes = 0;
    for (auto _ : state) {
        FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        KifuDiagram diagram;
        if (!readkifu(in, diagram))
            state.SkipWithError("reading failed");
        fclose(in);
        std::string record = sgfrecord(diagram);
        bytes = record.size();
        benchmark::DoNotOptimize(record.data());
    }
    state.counters["kifu_bytes"] = static_cast<double>(text.size());
    state.counters["sgf_bytes"] = static_cast<double>(bytes);
}

// In memory, a full board of size x size: cost per point should stay flat.
void BM_ScaleBoard(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    readandrecord(state, fullboardkifu(size));
    state.SetComplexityN(static_cast<int64_t>(size) * size);
}

// In memory, 19 x 19 with moves 1 to n stacked on the points: cost per move
// should stay flat up to the highest move number.
void BM_ScaleMoves(benchmark::State& state)
{
    const int moves = static_cast<int>(state.range(0));
    readandrecord(state, stackedkifu(moves));
    state.SetComplexityN(moves);
}

// The same game's bytes read in memory, no file at all: where the figures'
// time goes.
void BM_ReadInMemory(benchmark::State& state, int sample)
{
    const std::string text = readtext(g_samples[sample].kifu);
    for (auto _ : state) {
        KifuDiagram diagram;
        if (!readkifu(text.data(), text.size(), diagram))
            state.SkipWithError("reading failed");
        benchmark::DoNotOptimize(diagram.cells.data());
    }
}

// The merging alone, of the figures already read.
void BM_MergeFigures(benchmark::State& state)
{
    const std::string text = readtext(g_samples[3].kifu);
    KifuDiagram diagram;
    if (!readkifu(text.data(), text.size(), diagram) || !diagram.extended) {
        state.SkipWithError("reading failed");
        return;
    }
    for (auto _ : state)
        if (!mergefigures(diagram))
            state.SkipWithError("merging failed");
}

} // namespace

BENCHMARK_CAPTURE(BM_Kifu2sgf, game19, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadWrite, game19, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StdioCopy, game19, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kifu2sgf, board52, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadWrite, board52, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_StdioCopy, board52, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kifu2sgf, onediagram, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadWrite, onediagram, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kifu2sgf, figures, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadWrite, figures, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadInMemory, onediagram, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadInMemory, figures, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MergeFigures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleBoard)->Arg(9)->Arg(13)->Arg(19)->Arg(26)->Arg(39)->Arg(52)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleMoves)->Arg(361)->Arg(3610)->Arg(36100)->Arg(100000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // No sink is installed: the conversion's messages are dropped unformatted.
    makesamples();

    // Medians of interleaved repetitions, unless the command line says otherwise.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (std::string& flag : defaults)
        args.push_back(&flag[0]);
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printf("\n");
    reporter.printratio("in process, 19x19 300 moves", "BM_Kifu2sgf/game19", "BM_StdioCopy/game19");
    reporter.printratio("in process, 19x19 300 moves, bare read+write", "BM_ReadWrite/game19", "BM_StdioCopy/game19");
    reporter.printratio("in process, 52x52 full board", "BM_Kifu2sgf/board52", "BM_StdioCopy/board52");
    reporter.printratio("in process, 52x52 full board, bare read+write", "BM_ReadWrite/board52",
                        "BM_StdioCopy/board52");
    reporter.printratio("325 moves over 6 figures against one diagram, kifu2sgf", "BM_Kifu2sgf/figures",
                        "BM_Kifu2sgf/onediagram");
    reporter.printratio("325 moves over 6 figures against one diagram, bare read+write", "BM_ReadWrite/figures",
                        "BM_ReadWrite/onediagram");
    reporter.printratio("325 moves over 6 figures against one diagram, read in memory", "BM_ReadInMemory/figures",
                        "BM_ReadInMemory/onediagram");
    reporter.printratio("325 moves over 6 figures, of their reading in memory the merging", "BM_MergeFigures",
                        "BM_ReadInMemory/figures");
    reporter.printscaling("board size", "BM_ScaleBoard", {9, 13, 19, 26, 39, 52}, true);
    reporter.printscaling("move count", "BM_ScaleMoves", {361, 3610, 36100, 100000}, false);

    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return reporter.failed() ? 1 : 0;
}
