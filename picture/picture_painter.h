#ifndef PICTURE_PAINTER_H
#define PICTURE_PAINTER_H

#include <cstdio>
#include <vector>

#include "board_layout.h"

// What paints PNG and PDF pictures: cairo and its text libraries. The
// window links it in; kifu2sgf loads it as a module only when it draws
// such a picture (painter_module.h), so that a conversion, a check or an
// SVG maps none of them. The module is built with the program and read
// with its layout types, so the version says only that both are one build.
struct PicturePainter {
    int version = 0;
    // The layout as a PNG, or the layouts as the pages of one PDF document,
    // each page its layout's size; false when cairo fails or the stream
    // can't be written. Neither throws.
    bool (*writepng)(const BoardLayout& layout, FILE* stream) = nullptr;
    bool (*writepdf)(const std::vector<BoardLayout>& pages, FILE* stream) = nullptr;
    // Frees what the text libraries keep until the process ends; only once
    // nothing will be drawn again.
    void (*releasecaches)() = nullptr;
};

constexpr int PICTURE_PAINTER_VERSION = 3;

// The module's one exported symbol.
#define PICTURE_PAINTER_ENTRY "tovalinepicturepainter"
extern "C" const PicturePainter* tovalinepicturepainter();

#endif
