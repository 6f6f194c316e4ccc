#ifndef PNG_IMAGE_H
#define PNG_IMAGE_H

#include <memory>
#include <string>

#include <cairo.h>

struct SurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;

// A PNG file as cairo reads it, or nullptr where it is none.
inline Image loadpng(const std::string& path)
{
    Image image(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_flush(image.get());
    return image;
}

#endif
