#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion_run.h"
#include "golden.h"
#include "kifu2sgf.h"
#include "kifu_conversion.h"
#include "kifu_pipeline.h"
#include "temp_dir.h"

namespace {

std::string logtext(const std::vector<KifuLogLine>& log)
{
    std::string text;
    for (const KifuLogLine& line : log)
        text += (line.level == KifuLogLevel::ERROR ? "Error: " : "") + line.text + "\n";
    return text;
}

// The conversion alone, as the command line makes it.
KifuConversion convertbytes(const char* name, const char* bytes, size_t size)
{
    KifuRequest request;
    request.check = false;
    return std::move(runkifu(name, bytes, size, request).conversion);
}

KifuConversion convertbytes(const std::string& bytes) { return convertbytes("game.kifu", bytes.data(), bytes.size()); }

// The bytes of a file and the file itself convert alike: the same record,
// the same messages, the same bytes after the diagram.
TEST(ConvertKifu, BytesConvertAsTheFileDoes)
{
    const std::string data = TEST_DATA_DIR;
    const std::vector<std::string> files = {
        data + "/golden/example.kifu",
        data + "/golden/teaching.kifu",
        data + "/games/gnugo-19-h4-s1.kifu",
        data + "/games/gnugo-9-h2-s3.kifu",
        data + "/slips/gnugo-19-typed-101-for-100.kifu",
    };
    TempDir dir;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = readfile(file);
        ASSERT_FALSE(bytes.empty());
        const Conversion expected = convert(file, dir.file("game.sgf"));
        ASSERT_TRUE(expected.ok) << expected.log;
        KifuConversion conversion = convertbytes(bytes);
        EXPECT_TRUE(conversion.converted);
        EXPECT_TRUE(matchesgolden(conversion.record, readfile(dir.file("game.sgf"))));
        EXPECT_EQ(logtext(conversion.log), expected.log);
        KifuDiagram diagram;
        ASSERT_TRUE(readkifufile(file.c_str(), diagram));
        ASSERT_NE(conversion.diagram, nullptr);
        EXPECT_EQ(conversion.diagram->cells, diagram.cells);
        EXPECT_EQ(conversion.diagram->after, diagram.after);
    }
}

TEST(ConvertKifu, TheBytesAfterTheDiagramStartWhereTheReadingEnded)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string after;
    } cases[] = {
        {"nothing after", "B\nW\nC\n1\n1", ""},
        {"text on the next line", "B\nW\nC\n1\n1\nnext line", "next line"},
        {"the LF of the CR LF the reading took", "B\nW\nC\n1\n1\r\n2 3\r\n", "2 3\r\n"},
        {"a lone CR", "B\nW\nC\n1\n1\r\r2", "\r2"},
        {"the stack's end", "B\nW\nC\n1\n3/4x tail", " tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KifuConversion conversion = convertbytes(c.bytes);
        ASSERT_TRUE(conversion.converted) << logtext(conversion.log);
        EXPECT_EQ(conversion.diagram->after, c.after);
    }
    std::string large = "B\nW\nC\n1\n1\n" + std::string(KIFU_AFTER_MAX + 10, 'x');
    EXPECT_EQ(convertbytes(large).diagram->after.size(), KIFU_AFTER_MAX);
}

// A failure keeps no record and no diagram, and its messages keep their
// places; the sink that was installed before gets its place back.
TEST(ConvertKifu, AFailureLogsItsPlaceAndKeepsNoRecord)
{
    LogCapture outside;
    KifuConversion conversion = convertbytes("Black\nWhite\n\nComment\n0\n");
    EXPECT_FALSE(conversion.converted);
    EXPECT_TRUE(conversion.record.empty());
    EXPECT_EQ(conversion.diagram, nullptr);
    ASSERT_EQ(conversion.log.size(), 1u);
    const KifuLogLine& line = conversion.log[0];
    EXPECT_EQ(line.level, KifuLogLevel::ERROR);
    EXPECT_EQ(line.text, "error in kifu file: bad board size 0, it must be 1 to 52");
    EXPECT_EQ(line.location, (KifuLocation{5, 1}));
    EXPECT_TRUE(line.hasNote);
    EXPECT_EQ(line.noteLocation.line, 3);
    EXPECT_EQ(line.note.rfind("line 3 is empty and was skipped", 0), 0u) << line.note;
    EXPECT_TRUE(outside.lines().empty());
    kifulogerror("after the conversion");
    EXPECT_EQ(outside.text(), "Error: after the conversion\n");

    KifuConversion empty = convertbytes("empty.kifu", nullptr, 0);
    EXPECT_FALSE(empty.converted);
    EXPECT_EQ(logtext(empty.log), "Error: error in kifu file: missing board size\n");
}

} // namespace
