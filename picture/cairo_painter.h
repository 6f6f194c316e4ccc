#ifndef CAIRO_PAINTER_H
#define CAIRO_PAINTER_H

#include <cstdio>
#include <vector>

#include <cairo.h>

#include "board_layout.h"

// Paints the layout's shapes on cr, in the layout's units: the caller sets
// the transformation (a PNG's scale, a window's fit).
void paintlayout(cairo_t* cr, const BoardLayout& layout);

// Pixels per layout unit in a PNG: a 19x19 board some 1000 pixels wide,
// its move numbers 24 pixels high.
constexpr double PNG_SCALE = 2.0;

// The picture as a PNG, or the pages as one PDF document, written to
// stream; false when cairo fails or the stream can't be written.
bool writepng(const BoardLayout& layout, FILE* stream);
bool writepdf(const std::vector<BoardLayout>& pages, FILE* stream);

#endif
