#ifndef LINKED_PAINTER_H
#define LINKED_PAINTER_H

#include "picture_painter.h"

// The cairo painter linked into this program (the window's, the module's).
const PicturePainter* linkedpainter();

#endif
