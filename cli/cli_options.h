#ifndef CLI_OPTIONS_H
#define CLI_OPTIONS_H

#include <cstdint>
#include <string>
#include <vector>

#include "kifu_split.h"
#include "option_table.h"
#include "picture_options.h"

// What the command line asks for, read by the table of options.
struct Options {
    std::vector<std::string> files;
    CliMode mode = MODE_CONVERT;
    std::string output;
    bool hasOutput = false;
    bool verbose = false;
    bool json = false;
    PictureOptions look;
    bool help = false;
    bool version = false;
    int32_t figure = 0;
    KifuSplit split;
    int firstPage = 0, lastPage = 0;
    std::vector<double> corners;
    // Whether each option was given, by its place in the table.
    std::vector<bool> given = std::vector<bool>(CLI_OPTION_COUNT, false);
};

// Reads argv into options. Returns false with the usage error, for an
// option the table doesn't hold or a value its option doesn't take.
bool parseoptions(int argc, char** argv, Options& options, std::string& error);

// Whether the options go together: a file to work on, one mode, each
// option in a mode that takes it and with any option it needs, and -o
// with one file and, for a picture, a picture's name. Returns false with
// the usage error otherwise.
bool checkoptions(const Options& options, std::string& error);

#endif
