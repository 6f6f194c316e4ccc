#ifndef TOVALINE_ICONS_H
#define TOVALINE_ICONS_H

#include <cstddef>

// The program icon as PNG files of every size that the desktop asks for,
// rendered from resources/tovaline.svg at build time and embedded in the
// program, smallest first.
struct TovalineIconPng {
    int size; // width and height in pixels
    const unsigned char* data;
    std::size_t length;
};

extern const TovalineIconPng TOVALINE_ICON_PNGS[];
extern const int TOVALINE_ICON_PNG_COUNT;

#endif
