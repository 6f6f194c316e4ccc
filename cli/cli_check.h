#ifndef CLI_CHECK_H
#define CLI_CHECK_H

#include <string>
#include <vector>

#include "cli_log.h"

// Exit statuses of kifu2sgf --check.
enum CheckStatus { CHECK_CLEAN = 0, CHECK_FINDINGS = 1, CHECK_UNREADABLE = 2 };

// How the findings are printed: as compilers' messages, or one JSON object a line.
enum class CheckFormat { TEXT, JSON };

// Replays each kifu file ("-": standard input) and prints its findings on
// standard output, one a line; writes no record. A file that can't be read
// is reported as an error, after the findings of its layout as far as it
// can be read, and gives CHECK_UNREADABLE, which outranks findings in
// other files; so does a failure to write the findings.
int checkfiles(const std::vector<std::string>& files, CliLog& log, CheckFormat format);

#endif
