#ifndef KIFU_GRID_H
#define KIFU_GRID_H

#include <cstdint>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "kifu_figure.h"

// The one reader of a grid's size x size entries, for every figure.

// The letters that a grid holds besides numbers.
enum class GridLetters {
    // Figure 1: H, a handicap stone; in a file over figures also B and W, a
    // stone standing before move 1 ("H/79", "B/79" when it was taken).
    HANDICAP,
    STANDING, // the figures after it: B and W, a stone from an earlier figure ("B/7" when it was taken)
};

// A refusal of the grid, as the log will say it.
struct GridFault {
    KifuLocation at; // line 0: none
    std::string text;
    bool found() const { return at.line > 0; }
};

struct GridRules {
    GridLetters letters = GridLetters::STANDING;
    int32_t figure = 1;
    const char* name = "figure"; // what the messages call the grid: "figure 2", "variation 1"
    // The first grid, before the reading knows whether blocks follow it. A
    // plain file reads it as the plain format always has (a stack may go on
    // over a line end, "12H" is 12, "12,13" two entries); a file over
    // figures reads it as every other figure. Both readings run until they
    // part; where one refuses, the rest of the file says which stands.
    bool plain = false;
    // Told with the first grid's errors: why the file may not say what its
    // author meant (an empty header line); nullptr when there is nothing.
    const char* note = nullptr;
    KifuLocation noteAt;
};

struct GridReading {
    int32_t highest = 0; // the greatest number read
    // Points whose number an H ended, which the plain format drops ("12H").
    std::vector<int32_t> droppedhandicaps;
    // Of a grid read by both readings: where a figure's reading would have
    // refused it, for a file that turns out to be over figures, and where
    // the plain reading would have (at a remark line), for one that doesn't.
    GridFault asfigure;
    GridFault asplain;
    // Whether a refused grid was found to be the first of a file over figures.
    bool overfigures = false;
};

// Reads size x size entries into the figure's cells, stacks, stones and
// locations. Logs an error and returns false.
bool readgrid(ByteReader& in, int32_t size, const GridRules& rules, KifuFigure& figure, GridReading& reading);

// Logs fault as an error of the grid read with rules; returns false.
bool reportgridfault(const GridRules& rules, const GridFault& fault);

// The refusal of a grid whose entry after the first entries of points
// meets the end of the file, or with block the '@' of a block, at at.
GridFault shortgrid(const GridRules& rules, KifuLocation at, bool block, int32_t entries, int32_t points);

#endif
