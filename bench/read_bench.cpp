// Reading one image against decoding it alone, on one core:
//   OMP_THREAD_LIMIT=1 read_bench IMAGE [benchmark options]
// IMAGE: a figure, as kifu2sgf --picture --style book -o IMAGE draws one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "page_reading.h"
#include "printed_numbers.h"

namespace {

// Set by main before any benchmark runs.
std::string g_image;

void BM_Imread(benchmark::State& state)
{
    for (auto _ : state) {
        cv::Mat page = cv::imread(g_image, cv::IMREAD_GRAYSCALE);
        benchmark::DoNotOptimize(page.data);
    }
}
BENCHMARK(BM_Imread)->Unit(benchmark::kMillisecond);

void BM_Read(benchmark::State& state)
{
    std::string error;
    // The reader is built once, outside the timed loop; if it cannot be built, the benchmark is
    // skipped with its error text.
    const std::unique_ptr<kifuread::StoneNumberReader> numbers = kifuread::tesseractnumbers(error);
    if (!numbers) {
        state.SkipWithError(error.c_str());
        return;
    }
    ReadRequest request;
    request.images = {g_image};
    request.kifuName = "page.kifu";
    // Each iteration reads the file from disk again through readpages, so BM_Imread gives the
    // share of the time taken by decoding alone.
    for (auto _ : state) {
        ReadOutcome outcome;
        kifuread::readpages(request, *numbers, outcome);
        benchmark::DoNotOptimize(outcome.kifu.data());
    }
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A first argument starting with '-' is a flag, not an image, so it is rejected.
    if (argc < 2 || argv[1][0] == '-') {
        fprintf(stderr, "usage: read_bench IMAGE [benchmark options]\n");
        return 2;
    }
    g_image = argv[1];
    cv::setNumThreads(1);
    // Shifts past the image argument so that the library sees the program name and then only
    // options: "read_bench page.png --benchmark_filter=Read" becomes "read_bench
    // --benchmark_filter=Read".
    argv[1] = argv[0];
    benchmark::Initialize(&--argc, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
