/*
 * Declares the program's name and version as NUL-terminated strings, defined in kifu_version.cpp.
 */
#ifndef KIFU_VERSION_H
#define KIFU_VERSION_H

extern const char KIFU_NAME[];
extern const char KIFU_VERSION[];

#endif
