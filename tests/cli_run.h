#ifndef CLI_RUN_H
#define CLI_RUN_H

#include <string>
#include <vector>

#include "temp_dir.h"

struct CliRun {
    int status;
    std::string out, err;
};

// Runs the built kifu2sgf with arguments, in folder, capturing its output;
// in the given locale, or the test's own.
CliRun runcli(const TempDir& dir, const std::vector<std::string>& arguments, const char* locale = nullptr);

#endif
