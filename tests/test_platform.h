#ifndef TEST_PLATFORM_H
#define TEST_PLATFORM_H

#include <cstdio>
#include <string>
#include <vector>

// What the tests ask of the system beyond standard C++: POSIX in
// test_platform_posix.cpp, Windows in test_platform_windows.cpp.

// A stream that reads bytes as a file of them would, until fclose; bytes
// must outlive it.
FILE* bytestream(const std::string& bytes);

// Runs program with arguments in folder, its standard output and error
// written to the files outPath and errPath; LC_ALL set to locale unless it
// is null. Its exit status, -1 when it didn't exit.
int runprogram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
               const std::string& outPath, const std::string& errPath, const char* locale);

// Whether file names are bytes, any bytes (POSIX), or text in UTF-16
// (Windows), which bytes that are no UTF-8 can't name.
extern const bool NAMES_ARE_BYTES;

#endif
