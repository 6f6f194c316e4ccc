/*
 * Turns the bytes of an image file into grey page images. The kind and claimed size come from the
 * header alone: PNG, JPEG and TIFF by their own layouts, and PDF only by its leading tag. That
 * size is bounded by toolarge before anything is decoded. OpenCV then decodes a single image, or
 * poppler renders the asked pages of a PDF, each page's size bounded before it is drawn.
 */
#include "page_image.h"

#include <cstring>
#include <memory>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

namespace kifuread {

namespace {

// Big-endian reads of 16 and 32 bits, as PNG and JPEG store their numbers and as TIFF does when
// marked MM.
uint32_t big16(const unsigned char* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
uint32_t big32(const unsigned char* p) { return big16(p) << 16 | big16(p + 2); }

bool pngheader(const unsigned char* p, size_t size, ImageHeader& header)
{
    static const unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The width and height follow the IHDR tag of the first chunk, at bytes 16 and 20, so 24 bytes
    // are needed.
    if (size < 24 || memcmp(p, SIGNATURE, sizeof SIGNATURE) != 0 || memcmp(p + 12, "IHDR", 4) != 0)
        return false;
    header = {"PNG", big32(p + 16), big32(p + 20)};
    return true;
}

// The first frame's size, from the first start-of-frame marker.
bool jpegheader(const unsigned char* p, size_t size, ImageHeader& header)
{
    if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
        return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (p[at] != 0xff)
            return false;
        const unsigned char marker = p[at + 1];
        // A marker may follow any number of 0xff fill bytes, stepped over one at a time.
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const size_t length = big16(p + at + 2);
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (at + 9 > size)
                return false;
            // In a frame segment, after the marker and its length, one byte comes, then the height
            // at offset 5 and the width at offset 7.
            header = {"JPEG", big16(p + at + 7), big16(p + at + 5)};
            return true;
        }
        // The length counts its own two bytes, so below 2 the walk could not advance; otherwise
        // the next marker lies 2 + length further on.
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// The first directory's ImageWidth and ImageLength.
bool tiffheader(const unsigned char* p, size_t size, ImageHeader& header)
{
    if (size < 8)
        return false;
    // The first two bytes give the byte order of every number that follows, and the next two must
    // read 42 in that order.
    const bool little = p[0] == 'I' && p[1] == 'I' && p[2] == 42 && p[3] == 0;
    const bool big = p[0] == 'M' && p[1] == 'M' && p[2] == 0 && p[3] == 42;
    if (!little && !big)
        return false;
    auto u16 = [&](size_t at) -> uint32_t { return little ? static_cast<uint32_t>(p[at] | p[at + 1] << 8) : big16(p + at); };
    auto u32 = [&](size_t at) -> uint32_t { return little ? u16(at) | u16(at + 2) << 16 : big32(p + at); };
    // The first directory's offset is at byte 4; the directory starts with a count of 12-byte
    // entries, each bounds-checked before it is read.
    const uint64_t directory = u32(4);
    if (directory + 2 > size)
        return false;
    const uint32_t entries = u16(directory);
    header = {"TIFF", 0, 0};
    for (uint32_t k = 0; k < entries; ++k) {
        const uint64_t at = directory + 2 + 12ull * k;
        if (at + 12 > size)
            return false;
        const uint32_t tag = u16(at), type = u16(at + 2);
        // An entry of type 3 holds its value in 16 bits, any other type in 32, both from byte 8 of
        // the entry.
        const uint32_t value = type == 3 ? u16(at + 8) : u32(at + 8);
        if (tag == 256)
            header.width = value;
        else if (tag == 257)
            header.height = value;
    }
    return header.width > 0 && header.height > 0;
}

bool toolarge(uint64_t width, uint64_t height, std::string& error)
{
    if (width == 0 || height == 0) {
        error = "the image has no pixels";
        return true;
    }
    // Each side must also stay under 2^20. For example, 8000 x 6000 is 48 million pixels, so it is
    // refused, and the message names 40 million.
    if (width * height <= MAX_IMAGE_PIXELS && width < (1u << 20) && height < (1u << 20))
        return false;
    error = "the image claims " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than the " + std::to_string(MAX_IMAGE_PIXELS / 1000000) + " million read";
    return true;
}

bool decodepdf(const std::string& bytes, const PageRange& pages, int dpi, std::vector<cv::Mat>& images,
               std::string& error)
{
    // poppler loads from a vector of chars, so the bytes are copied into one declared before the
    // document, which therefore outlives it.
    std::vector<char> data(bytes.begin(), bytes.end());
    std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
    if (!document || document->is_locked()) {
        error = "the PDF can't be read";
        return false;
    }
    const int count = document->pages();
    // A 0 in the range means from the first page or to the last; a page beyond the count is
    // refused.
    const int first = pages.first > 0 ? pages.first : 1;
    const int last = pages.last > 0 ? pages.last : count;
    if (first > count || last > count) {
        error = "the PDF has " + std::to_string(count) + " pages, no page " + std::to_string(std::max(first, last));
        return false;
    }
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    renderer.set_image_format(poppler::image::format_gray8);
    for (int number = first; number <= last; ++number) {
        std::unique_ptr<poppler::page> page(document->create_page(number - 1));
        if (!page) {
            error = "page " + std::to_string(number) + " of the PDF can't be read";
            return false;
        }
        const poppler::rectf box = page->page_rect();
        // PDF sizes are in points of 1/72 inch. At 300 dpi an A4 page of 595 x 842 points renders
        // at about 2479 x 3508, some 8.7 million pixels, checked before rendering.
        const double scale = dpi / 72.0;
        if (toolarge(static_cast<uint64_t>(box.width() * scale), static_cast<uint64_t>(box.height() * scale), error)) {
            error = "page " + std::to_string(number) + ": " + error;
            return false;
        }
        const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
        if (!image.is_valid()) {
            error = "page " + std::to_string(number) + " of the PDF can't be drawn";
            return false;
        }
        // The Mat only wraps poppler's buffer with its row stride. The clone copies the pixels so
        // they survive the poppler image, which ends with the iteration.
        const cv::Mat view(image.height(), image.width(), CV_8UC1, const_cast<char*>(image.const_data()),
                           static_cast<size_t>(image.bytes_per_row()));
        images.push_back(view.clone());
    }
    return true;
}

} // namespace

bool readimageheader(const std::string& bytes, ImageHeader& header)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // A PDF is known by its leading tag only; its size stays 0 x 0 and is bounded page by page
    // before rendering.
    if (bytes.size() >= 5 && memcmp(p, "%PDF-", 5) == 0) {
        header = {"PDF", 0, 0};
        return true;
    }
    return pngheader(p, bytes.size(), header) || jpegheader(p, bytes.size(), header) ||
           tiffheader(p, bytes.size(), header);
}

bool decodepages(const std::string& bytes, const PageRange& pages, int dpi, std::vector<cv::Mat>& images,
                 std::string& error)
{
    ImageHeader header;
    if (!readimageheader(bytes, header)) {
        error = "not a PNG, JPEG, TIFF or PDF image";
        return false;
    }
    if (strcmp(header.kind, "PDF") == 0)
        return decodepdf(bytes, pages, dpi, images, error);
    if (pages.first > 0) {
        error = "--pages is for the pages of a PDF, and this is a " + std::string(header.kind) + " image";
        return false;
    }
    if (toolarge(header.width, header.height, error))
        return false;
    cv::Mat image;
    try {
        // The Mat wraps the bytes without copying them. Grey decoding yields one 8-bit channel.
        image = cv::imdecode(cv::Mat(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data())),
                             cv::IMREAD_GRAYSCALE);
    } catch (const cv::Exception&) {
        image.release();
    }
    if (image.empty()) {
        error = "the " + std::string(header.kind) + " image is damaged or cut short";
        return false;
    }
    if (static_cast<uint64_t>(image.cols) != header.width || static_cast<uint64_t>(image.rows) != header.height) {
        // The decoder's size is the one that counts; it is still bounded.
        if (toolarge(static_cast<uint64_t>(image.cols), static_cast<uint64_t>(image.rows), error))
            return false;
    }
    images.push_back(image);
    return true;
}

} // namespace kifuread
