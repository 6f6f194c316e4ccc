// What kifu2sgf --read says of images it can't read: an error that names
// the image, exit 2, and the kifu that was there left as it was.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "cli_run.h"
#include "temp_dir.h"

namespace {

std::string bytesof(const std::vector<unsigned char>& data) { return std::string(data.begin(), data.end()); }

// Encodes the image in the format named by the extension; a failed encode only marks the test
// failed, and the bytes gathered so far, possibly none, are still returned.
std::string encoded(const cv::Mat& image, const char* extension)
{
    std::vector<unsigned char> data;
    EXPECT_TRUE(cv::imencode(extension, image, data));
    return bytesof(data);
}

// A board drawn by the picture, as the page to cut the bad ones from.
cv::Mat drawnboard(const TempDir& dir)
{
    // Renders the 9 x 9 test game through the command line's --picture, so every bad image below
    // is cut or shrunk from a real drawn board; imread gives an empty Mat if the PNG was not
    // written.
    dir.write("game.kifu", readfile(std::string(TEST_DATA_DIR) + "/games/gnugo-9-h0-s1.kifu"));
    const CliRun drawn = runcli(dir, {"--picture", "--style", "book", "-o", "game.png", "game.kifu"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    return cv::imread(dir.file("game.png"), cv::IMREAD_GRAYSCALE);
}

// A PNG whose header claims width x height, with nothing after it.
std::string claimedpng(uint32_t width, uint32_t height)
{
    // The PNG signature and the start of the IHDR chunk; the loop below appends width and height
    // big-endian, shifting 24, 16, 8 and 0, so 100000 becomes the bytes 00 01 86 A0.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((value >> shift) & 0xff);
    return png + std::string("\x08\x00\x00\x00\x00\x00\x00\x00\x00", 9);
}

// A JPEG whose frame claims 65000 x 65000 pixels: decoded, it would take gigabytes.
std::string jpegbomb(const cv::Mat& small)
{
    // The 0xFF 0xC0 frame marker is followed by two bytes of length and one of precision, then
    // height at +5,+6 and width at +7,+8; writing 0xFD 0xE8 into both gives 253 * 256 + 232 =
    // 65000.
    std::string jpeg = encoded(small, ".jpg");
    const size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(0xfd);
    jpeg[frame + 6] = jpeg[frame + 8] = static_cast<char>(0xe8);
    return jpeg;
}

// Each bad image is read twice: once with -o naming an existing kifu, which must keep its
// contents, and once with no -o, which must write no kifu beside the image.
TEST(BadImage, IsRefusedByNameAndLeavesTheKifuThere)
{
    TempDir dir;
    const cv::Mat board = drawnboard(dir);
    ASSERT_FALSE(board.empty());
    cv::Mat tiny, corner;
    // A fifth of the board's size in each direction, so that a board is present but too small to
    // read.
    cv::resize(board, tiny, cv::Size(), 0.2, 0.2, cv::INTER_AREA);
    // The top left of the board, its lines running off to the right and below.
    corner = board(cv::Rect(0, 0, board.cols * 3 / 5, board.rows * 9 / 20)).clone();
    const std::string png = encoded(board, ".png");
    struct Bad {
        const char* name;
        std::string bytes;
        const char* error;
    } const cases[] = {
        {"words.png", "Black\nWhite\n", "not a PNG, JPEG, TIFF or PDF image"},
        {"cut.png", png.substr(0, png.size() / 2), "the PNG image is damaged or cut short"},
        {"huge.png", claimedpng(100000, 100000), "the image claims 100000 x 100000 pixels"},
        {"bomb.jpg", jpegbomb(tiny), "the image claims 65000 x 65000 pixels"},
        {"blank.png", encoded(cv::Mat(600, 600, CV_8U, cv::Scalar(255)), ".png"), "no Go board found"},
        {"tiny.png", encoded(tiny, ".png"), "no Go board found, or one too small to read"},
        {"corner.png", encoded(corner, ".png"), "the grid has 6 x 7 lines: a part of a board"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        dir.write(bad.name, bad.bytes);
        // Rewritten on every pass, so each case starts from the same kifu and a write from an
        // earlier case can't hide one from this case.
        dir.write("kept.kifu", "kept");
        const CliRun run = runcli(dir, {"--read", "-o", "kept.kifu", bad.name});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(std::string("kifu2sgf: error: ") + bad.name + ": " + bad.error), std::string::npos)
            << run.err;
        EXPECT_EQ(readfile(dir.file("kept.kifu")), "kept");
        const CliRun beside = runcli(dir, {"--read", bad.name});
        EXPECT_EQ(beside.status, 2);
        const std::string name = bad.name;
        // The name the draft would get beside the image, the extension swapped for .kifu: cut.png
        // gives cut.kifu.
        EXPECT_FALSE(fileexists(dir.file(name.substr(0, name.rfind('.')) + ".kifu")));
    }
}

TEST(BadImage, AnImageIsNeverTheKifuWritten)
{
    TempDir dir;
    const cv::Mat board = drawnboard(dir);
    const std::string png = encoded(board, ".png");
    dir.write("page.png", png);
    // Input and output name the same file, so writing the draft would overwrite the image; the run
    // must stop with status 2 and leave the PNG's bytes as they were.
    const CliRun run = runcli(dir, {"--read", "-o", "page.png", "page.png"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("kifu2sgf: error: kifu file page.png is an image being read"), std::string::npos) << run.err;
    EXPECT_EQ(readfile(dir.file("page.png")), png);
}

TEST(ReadCommandLine, WritesTheDraftBesideTheFirstImage)
{
    TempDir dir;
    const cv::Mat board = drawnboard(dir);
    dir.write("page.png", encoded(board, ".png"));
    const CliRun run = runcli(dir, {"--read", "page.png"});
    // The game's last move, 40, is in the notes, which are not read: the
    // rest replays cleanly.
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string draft = readfile(dir.file("page.kifu"));
    // The three header lines end where the 9 x 9 board's size line starts; if "\n9\n" is not
    // found, find gives npos and the whole draft is compared.
    EXPECT_EQ(draft.substr(0, draft.find("\n9\n")), "Black\nWhite\nRead from page.png");
}

TEST(ReadCommandLine, TakesPagesAndCornersOnlyAsTheyAreWritten)
{
    TempDir dir;
    struct Usage {
        std::vector<std::string> arguments;
        const char* error;
    } const cases[] = {
        {{"--read", "--pages", "3-1", "a.pdf"}, "--pages takes pages, as 12 or 12-14"},
        {{"--read", "--corners", "1,2,3", "a.png"}, "--corners takes the board's four corners in pixels"},
        {{"--pages", "2", "a.kifu"}, "--pages and --corners are for the images of --read"},
        {{"--read", "--check", "a.png"}, "--check and --read can't be given together"},
    };
    for (const Usage& usage : cases) {
        // Each case is a usage error that must end with status 2 and the message on stderr.
        const CliRun run = runcli(dir, usage.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(usage.error), std::string::npos) << run.err;
    }
}

} // namespace
