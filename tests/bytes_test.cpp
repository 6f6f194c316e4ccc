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

std::string utf16(const std::string& ascii, bool bigEndian, const std::string& tail = "")
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii)
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out + tail;
}

// A byte-order mark is no part of a name: dropped, and UTF-16 read as the
// UTF-8 that it is, so each converts as the same file typed in UTF-8.
TEST(ConvertKifu, AByteOrderMarkIsDroppedAndUtf16ReadAsText)
{
    const std::string plain = "Black\nWhite\nC\n2\n1 0\n0 2\n";
    const std::string expected = convertbytes(plain).record;
    ASSERT_NE(expected.find("PB[Black]"), std::string::npos) << expected;
    // "é" in UTF-16 (U+00E9), a pair of halves (U+1D11E), and a lone half.
    // The mark names the character set, so the record says it.
    const std::string eacute = "\xEF\xBB\xBF" "Black\xC3\xA9\nWhite\nC\n2\n1 0\n0 2\n";
    const struct {
        const char* name;
        std::string bytes;
        std::string record; // of the same file in UTF-8
        KifuByteOrder order;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + plain, expected, KifuByteOrder::UTF8},
        {"UTF-16 LE", utf16(plain, false), expected, KifuByteOrder::UTF16_LE},
        {"UTF-16 BE", utf16(plain, true), expected, KifuByteOrder::UTF16_BE},
        {"UTF-16 LE, non-ASCII", utf16("Black", false, std::string("\xE9\0", 2)) + utf16(plain.substr(5), false).substr(2),
         convertbytes(eacute).record, KifuByteOrder::UTF16_LE},
        {"UTF-16 BE, a pair of halves", std::string("\xFE\xFF\xD8\x34\xDD\x1E", 6) + utf16(plain, true).substr(2),
         convertbytes("\xEF\xBB\xBF\xF0\x9D\x84\x9E" + plain).record, KifuByteOrder::UTF16_BE},
        {"UTF-16 LE, a lone half", std::string("\xFF\xFE\x00\xD8", 4) + utf16(plain, false).substr(2),
         convertbytes("\xEF\xBB\xBF\xEF\xBF\xBD" + plain).record, KifuByteOrder::UTF16_LE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KifuConversion conversion = convertbytes(c.bytes);
        ASSERT_TRUE(conversion.converted) << logtext(conversion.log);
        EXPECT_EQ(conversion.record, c.record);
        EXPECT_EQ(conversion.diagram->byteorder, c.order);
    }
    EXPECT_NE(convertbytes(eacute).record.find("CA[UTF-8]"), std::string::npos);
    EXPECT_EQ(convertbytes(eacute.substr(3)).record.find("CA["), std::string::npos);
    // A mark that is not one stays as typed.
    EXPECT_NE(convertbytes("\xEF\xBB" + plain).record.find("PB[\xEF\xBB" "Black]"), std::string::npos);
}

} // namespace
