#ifndef PAGE_IMAGE_H
#define PAGE_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace kifuread {

// The most pixels an image may hold to be read: a page of A4 at 600 dpi
// with room to spare. Checked on the size that the file's header claims,
// before anything is decoded, so that a hostile file costs no memory.
constexpr uint64_t MAX_IMAGE_PIXELS = 40'000'000;

// The size that the header of a PNG, JPEG or TIFF claims, and its kind;
// false when the bytes are none of them (or the header is cut short).
struct ImageHeader {
    const char* kind = nullptr; // "PNG", "JPEG", "TIFF", "PDF"
    uint64_t width = 0;
    uint64_t height = 0;
};
bool readimageheader(const std::string& bytes, ImageHeader& header);

// The pages to read of a PDF: first to last, from 1; 0, 0 for all.
struct PageRange {
    int first = 0;
    int last = 0;
};

// The grey images that bytes hold: one for a PNG, JPEG or TIFF (its first
// frame), one for each page asked for of a PDF (rendered at dpi). Decoded
// once, after the header's size is checked against MAX_IMAGE_PIXELS. False
// with the reason in error (without the file's name) otherwise.
bool decodepages(const std::string& bytes, const PageRange& pages, int dpi, std::vector<cv::Mat>& images,
                 std::string& error);

} // namespace kifuread

#endif
