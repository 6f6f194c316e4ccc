#ifndef CLI_INPUT_H
#define CLI_INPUT_H

// Whether standard input can be read, before a mode reads a kifu from it:
// a closed stream or a folder can't, and is logged as such rather than
// read as an empty file. Nothing is consumed.
bool standardinputreadable();

#endif
