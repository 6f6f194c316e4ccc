// The cairo painter on a high-DPI target: a surface of device scale 2 must
// receive the same pixels as a plain surface painted at twice the scale,
// stones included (they are drawn once per target and copied).
#include <cstring>
#include <memory>
#include <string>

#include <cairo.h>
#include <gtest/gtest.h>

#include "board_layout.h"
#include "cairo_painter.h"
#include "diagram_findings.h"
#include "kifu2sgf.h"
#include "kifu_log.h"
#include "linked_painter.h"
#include "picture_file.h"
#include "temp_dir.h"

namespace {

struct SurfaceDestroyer {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceDestroyer>;

// Paints layout on a fresh surface of width x height device pixels, with
// the user scale and device scale given.
Image paint(const BoardLayout& layout, int width, int height, double userScale, double deviceScale)
{
    Image image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_surface_set_device_scale(image.get(), deviceScale, deviceScale);
    cairo_t* cr = cairo_create(image.get());
    cairo_scale(cr, userScale, userScale);
    paintlayout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(image.get());
    return image;
}

// Text drawn in this process fills cairo's and fontconfig's caches; they are
// freed once every test has run, as kifu2sgf frees them before it exits.
class PictureCaches : public testing::Environment {
public:
    void TearDown() override { linkedpainter()->releasecaches(); }
};

testing::Environment* const g_pictureCaches = testing::AddGlobalTestEnvironment(new PictureCaches);

} // namespace

TEST(CairoPainter, AHighDpiTargetGetsTheSamePixelsAsTwiceTheScale)
{
    TempDir dir;
    const std::string path = dir.write("game.kifu", readfile(TEST_DATA_DIR "/slips/gnugo-19-typed-101-for-100.kifu"));
    KifuDiagram diagram;
    KifuLogSink* sink = setkifulogsink(nullptr);
    ASSERT_TRUE(readkifufile(path.c_str(), diagram));
    setkifulogsink(sink);
    LayoutOptions options;
    options.listFindings = false;
    const BoardLayout layout = layoutboard(diagram, diagramfindings(diagram, 99), options);
    const int width = static_cast<int>(layout.width * 1.5), height = static_cast<int>(layout.height * 1.5);

    // 0.75 units a logical pixel, two device pixels a logical pixel.
    Image hidpi = paint(layout, width, height, 0.75, 2);
    Image plain = paint(layout, width, height, 1.5, 1);
    const int stride = cairo_image_surface_get_stride(plain.get());
    ASSERT_EQ(cairo_image_surface_get_stride(hidpi.get()), stride);
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(hidpi.get()), cairo_image_surface_get_data(plain.get()),
                          static_cast<size_t>(stride) * height),
              0);

    // Not an empty picture: the wood of the board is painted.
    const unsigned char* data = cairo_image_surface_get_data(plain.get());
    uint32_t board;
    std::memcpy(&board, data + 4 * 4 + 4 * stride, 4); // a pixel of the wood near the top left
    EXPECT_EQ(board & 0xFFFFFF, 0xE3BF72u);
}
