#ifndef CLI_PICTURE_H
#define CLI_PICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "cli_log.h"
#include "kifu_split.h"
#include "picture_options.h"

// What to draw of each game: the figure (0 for all), how to split a game
// typed in one piece into figures, and the look of the picture.
struct PictureRequest {
    int32_t figure = 0;
    KifuSplit split;
    PictureOptions look;
};

// Draws the picture of each kifu file in the look asked for, its findings
// marked: FILE.svg beside FILE.kifu, or, for a single file, output (.svg,
// .png or .pdf; "-" writes SVG to standard output). Returns 0 when every
// picture was written, 1 otherwise; every failure is logged.
int picturefiles(const std::vector<std::string>& files, const std::string* output, const PictureRequest& request,
                 CliLog& log);

#endif
