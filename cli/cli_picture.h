#ifndef CLI_PICTURE_H
#define CLI_PICTURE_H

#include <string>
#include <vector>

#include "cli_log.h"
#include "picture_options.h"

// Draws the picture of each kifu file in the look asked for, its findings
// marked: FILE.svg beside FILE.kifu, or, for a single file, output (.svg,
// .png or .pdf; "-" writes SVG to standard output). Returns 0 when every
// picture was written, 1 otherwise; every failure is logged.
int picturefiles(const std::vector<std::string>& files, const std::string* output, const PictureOptions& look,
                 CliLog& log);

#endif
