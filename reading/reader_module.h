#ifndef READER_MODULE_H
#define READER_MODULE_H

#include <string>

#include "page_reader.h"

// The reading module, loaded on the first call from the folder that the
// build names relative to the running program's, as the painter is.
// nullptr with the reason in error when it can't be loaded.
const PageReader* loadreadermodule(std::string& error);

#endif
