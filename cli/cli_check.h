#ifndef CLI_CHECK_H
#define CLI_CHECK_H

#include <string>
#include <vector>

#include "cli_log.h"

// Exit statuses of kifu2sgf --check.
enum CheckStatus { CHECK_CLEAN = 0, CHECK_FINDINGS = 1, CHECK_UNREADABLE = 2 };

// Replays each kifu file and prints its findings on standard output, one a
// line; writes no record. A file that can't be read is reported as an
// error and gives CHECK_UNREADABLE, which outranks findings in other files.
int checkfiles(const std::vector<std::string>& files, CliLog& log);

#endif
