#ifndef PAINTER_MODULE_H
#define PAINTER_MODULE_H

#include <string>

#include "picture_painter.h"

// The painter module, loaded on the first call from the folder that the
// build names relative to the running program's (../lib/tovaline/modules),
// which holds for the build folder, an install under any prefix and the
// Debian package alike. nullptr
// with the reason in error when it can't be loaded.
const PicturePainter* loadpaintermodule(std::string& error);

// The module if it has been loaded, else nullptr (and nothing is loaded).
const PicturePainter* loadedpaintermodule();

#endif
