#ifndef KIFU2SGF_H
#define KIFU2SGF_H

#include <cstdio>

#include "kifu_conversion.h"
#include "kifu_diagram.h"
#include "kifu_reader.h"
#include "kifu_split.h"
#include "kifu_version.h"
#include "sgf_writer.h"

// Converts the kifu file at kifuPath into the SGF record at sgfPath, its
// game split into figures as split says. Logs every failure and returns
// false; sgfPath is then left exactly as it was.
bool kifu2sgf(const char* kifuPath, const char* sgfPath, const KifuSplit& split = KifuSplit());

// Opens the kifu file at kifuPath and reads its diagram, logging any failure
// as the conversion does. The bytes after the diagram of a plain file, which
// the conversion ignores, are in diagram.after.
bool readkifufile(const char* kifuPath, KifuDiagram& diagram);

// Converts the kifu file into an open stream (standard output, say), named
// sgfName in messages. The stream is flushed, not closed.
bool kifu2sgf(const char* kifuPath, FILE* sgfStream, const char* sgfName, const KifuSplit& split = KifuSplit());

// The same from a kifu stream already open (standard input, say), named
// kifuName in messages; it is read from where it stands and not closed.
bool kifu2sgf(FILE* kifuStream, const char* kifuName, const char* sgfPath, const KifuSplit& split = KifuSplit());
bool kifu2sgf(FILE* kifuStream, const char* kifuName, FILE* sgfStream, const char* sgfName,
              const KifuSplit& split = KifuSplit());
bool readkifustream(FILE* kifuStream, KifuDiagram& diagram);

#endif
