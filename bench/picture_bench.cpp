// The picture against the conversion, on the same 19x19 game of 300 moves:
// Conversion reads the kifu text from memory and builds the SGF text;
// PictureSvg reads the same text, runs the rules check and builds the SVG
// text, as kifu2sgf --picture does; PicturePng paints and encodes the PNG of
// the read diagram; DrawingSvg builds the SVG of the diagram already read
// and checked. Each picture reports "over_conversion", its time as a
// multiple of one conversion. Paint52 paints a full 52x52 board, as the
// board window does on every paint, onto a 1000x1000 surface; Layout52 lays
// it out, as the window does once per diagram. SixFigures runs the whole
// job on the ear-reddening game typed over six figures, in memory: reading,
// the record, the check and the SVG of every figure.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>
#include <cairo.h>

#include "board_layout.h"
#include "cairo_painter.h"
#include "diagram_findings.h"
#include "kifu2sgf.h"
#include "kifu_samples.h"
#include "picture_file.h"
#include "svg_writer.h"

namespace {

KifuDiagram readtext(const std::string& text)
{
    KifuDiagram diagram;
    FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    readkifu(stream, diagram);
    fclose(stream);
    return diagram;
}

double g_conversionSeconds = 0;

template <typename Body>
double timeloop(benchmark::State& state, Body&& body)
{
    auto start = std::chrono::steady_clock::now();
    int64_t runs = 0;
    for (auto _ : state) {
        body();
        ++runs;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void Conversion(benchmark::State& state)
{
    const std::string text = gamekifu();
    g_conversionSeconds = timeloop(state, [&] {
        KifuDiagram diagram = readtext(text);
        std::string record = sgfrecord(diagram);
        benchmark::DoNotOptimize(record);
    });
}

void PictureSvg(benchmark::State& state)
{
    const std::string text = gamekifu();
    double seconds = timeloop(state, [&] {
        KifuDiagram diagram = readtext(text);
        std::string svg =
            svgdocument(layoutboard(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS), LayoutOptions()));
        benchmark::DoNotOptimize(svg);
    });
    state.counters["over_conversion"] = seconds / g_conversionSeconds;
}

// The drawing alone: the layout and the SVG text of a diagram already read
// and checked, as the window's Save does.
void DrawingSvg(benchmark::State& state)
{
    const KifuDiagram diagram = readtext(gamekifu());
    const DiagramFindings findings = diagramfindings(diagram, MAX_PICTURE_FINDINGS);
    double seconds = timeloop(state, [&] {
        std::string svg = svgdocument(layoutboard(diagram, findings, LayoutOptions()));
        benchmark::DoNotOptimize(svg);
    });
    state.counters["over_conversion"] = seconds / g_conversionSeconds;
    state.counters["findings"] = static_cast<double>(findings.total);
}

void PicturePng(benchmark::State& state)
{
    const KifuDiagram diagram = readtext(gamekifu());
    const BoardLayout layout = layoutboard(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS), LayoutOptions());
    FILE* sink = fopen("/dev/null", "wb");
    double seconds = timeloop(state, [&] { writepng(layout, sink); });
    fclose(sink);
    state.counters["over_conversion"] = seconds / g_conversionSeconds;
}

void Layout52(benchmark::State& state)
{
    const KifuDiagram diagram = readtext(fullboardkifu(52));
    const DiagramFindings findings = diagramfindings(diagram, MAX_PICTURE_FINDINGS);
    double seconds = timeloop(state, [&] {
        BoardLayout layout = layoutboard(diagram, findings, LayoutOptions());
        benchmark::DoNotOptimize(layout);
    });
    state.counters["ms"] = seconds * 1e3;
}

void Paint52(benchmark::State& state)
{
    const KifuDiagram diagram = readtext(fullboardkifu(52));
    LayoutOptions options;
    options.listFindings = false;
    const BoardLayout layout = layoutboard(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS), options);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 1000);
    cairo_t* cr = cairo_create(surface);
    const double scale = std::min(1000 / layout.width, 1000 / layout.height);
    cairo_scale(cr, scale, scale);
    double seconds = timeloop(state, [&] {
        paintlayout(cr, layout);
        cairo_surface_flush(surface);
    });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.counters["ms"] = seconds * 1e3;
    state.counters["shapes"] = static_cast<double>(layout.shapes.size());
}

void SixFigures(benchmark::State& state)
{
    FILE* file = fopen(FIGURES_DIR "/ear-reddening.absolute.kifu", "rb");
    std::string text;
    for (int c; file != nullptr && (c = fgetc(file)) != EOF;)
        text += static_cast<char>(c);
    if (file != nullptr)
        fclose(file);
    size_t bytes = 0;
    timeloop(state, [&] {
        KifuDiagram diagram = readtext(text);
        std::string record = sgfrecord(diagram);
        const DiagramFindings findings = diagramfindings(diagram, MAX_PICTURE_FINDINGS);
        char* svg = nullptr;
        size_t size = 0;
        FILE* sink = open_memstream(&svg, &size);
        if (!writepicture(diagram, findings, PictureFormat::SVG, sink, "six"))
            state.SkipWithError("the picture failed");
        fclose(sink);
        bytes = size;
        benchmark::DoNotOptimize(record);
        free(svg);
    });
    state.counters["svg_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(Conversion);
BENCHMARK(SixFigures)->Unit(benchmark::kMicrosecond);
BENCHMARK(PictureSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawingSvg)->Unit(benchmark::kMicrosecond);
BENCHMARK(PicturePng)->Unit(benchmark::kMillisecond);
BENCHMARK(Layout52)->Unit(benchmark::kMillisecond);
BENCHMARK(Paint52)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
