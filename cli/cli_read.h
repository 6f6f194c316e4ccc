#ifndef CLI_READ_H
#define CLI_READ_H

#include "cli_log.h"
#include "cli_options.h"

// Reads the Go diagrams of the images that options name (--read) and
// writes the draft kifu: to -o's path, or IMAGE.kifu beside the first
// image, replaced only once the reading succeeded. The doubts, the
// replay's changes and what the check still finds go to standard error.
// Returns 0 when the reading has no doubt, 1 when it has, 2 when nothing
// was read or written.
int readimages(const Options& options, CliLog& log);

#endif
