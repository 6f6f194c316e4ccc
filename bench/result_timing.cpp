// Times one run of the pipeline (convert, check and draw) on a kifu file's
// bytes: prints the median over batches in microseconds. bench/web.sh runs
// it beside the page's module doing the same under node.
//
// result_timing FILE CALLS

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kifu_pipeline.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: result_timing FILE CALLS\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int calls = std::atoi(argv[2]);
    KifuRequest request;
    request.svg = true;
    std::vector<double> batches;
    size_t kept = 0;
    for (int batch = 0; batch < 7; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            kept += runkifu("game.kifu", bytes.data(), bytes.size(), request).svg.size();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        batches.push_back(took.count() / calls);
    }
    std::sort(batches.begin(), batches.end());
    printf("%.1f\n", batches[batches.size() / 2]);
    return kept > 0 ? 0 : 1;
}
