// The entry point of the painter module, the only symbol it exports.
#include "linked_painter.h"

extern "C" __attribute__((visibility("default"))) const PicturePainter* tovalinepicturepainter()
{
    return linkedpainter();
}
