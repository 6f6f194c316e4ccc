#ifndef CLI_PICTURE_H
#define CLI_PICTURE_H

#include <string>
#include <vector>

#include "cli_log.h"

// Draws the picture of each kifu file, its findings marked: FILE.svg beside
// FILE.kifu, or, for a single file, output (.svg, .png or .pdf; "-" writes
// SVG to standard output). Returns 0 when every picture was written, 1
// otherwise; every failure is logged.
int picturefiles(const std::vector<std::string>& files, const std::string* output, CliLog& log);

#endif
