/*
 * Declares the getc-based reference reader of a kifu's header lines and diagram.
 */
#ifndef REFERENCE_READER_H
#define REFERENCE_READER_H

#include <cstdint>
#include <cstdio>

#include "kifu_diagram.h"

namespace reference {

// Returns bytes stored plus one for the NUL; a run of CR/LF bytes ends one line.
int32_t readline(FILE* stream, char* buffer, int32_t capacity);
bool readkifu(FILE* stream, KifuDiagram& diagram);

} // namespace reference

#endif
