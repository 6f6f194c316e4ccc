#ifndef KIFU_READER_H
#define KIFU_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kifu_diagram.h"

// Reads one header line into buffer (capacity >= 1 bytes, NUL-terminated).
// A line ends at CR or LF; the whole run of CRs and LFs there is consumed.
// Returns the bytes stored, terminator included.
int32_t readline(FILE* stream, char* buffer, int32_t capacity);

// Reads a whole kifu diagram from a stream at its first byte. Logs
// "Found %d moves" and returns true, or logs the error and returns false.
bool readkifu(FILE* stream, KifuDiagram& diagram);

// Reads a whole kifu diagram from the size bytes at bytes, exactly as from a
// stream that holds them. consumed, when given, gets the number of bytes
// that the reading took, as the stream's position would be afterwards.
bool readkifu(const char* bytes, size_t size, KifuDiagram& diagram, size_t* consumed = nullptr);

#endif
