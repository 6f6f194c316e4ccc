/*
 * Runs kifu2sgf in the temporary folder with its output and errors sent to two files there, reads
 * both back, then deletes them.
 */
#include "cli_run.h"

#include <cstdio>

#include "test_platform.h"

CliRun runcli(const TempDir& dir, const std::vector<std::string>& arguments, const char* locale)
{
    std::string outPath = dir.file(".stdout"), errPath = dir.file(".stderr");
    int status = runprogram(KIFU2SGF_PATH, arguments, dir.path(), outPath, errPath, locale);
    CliRun run{status, readfile(outPath), readfile(errPath)};
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return run;
}
