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
        text += (line.level == KifuLogLevel::LEVEL_ERROR ? "Error: " : "") + line.text + "\n";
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
    EXPECT_EQ(line.level, KifuLogLevel::LEVEL_ERROR);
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

// A 2x2 game over one figure with a caption, a note, a fact and commentary,
// every text of it name, typed in the file's character set.
std::string namedgame(const std::string& charset, const std::string& name)
{
    return name + "\nWhite\n" + name + "\n2\n1 0\n0 2\n@figure " + name + " 3-3\n0 3\n0 0\n@comment\n" + name +
           "\n@info\nCA: " + charset + "\nPlace: " + name + "\n";
}

// A file that names its character set is read in it: every text becomes its
// UTF-8, and the record says CA[UTF-8], as the same file typed in UTF-8.
TEST(ConvertKifu, TheCharacterSetThatTheFileNamesIsReadAsUtf8)
{
    const struct {
        const char* charset; // as typed after CA:
        std::string name;    // in it
        std::string utf8;    // the same name in UTF-8
    } cases[] = {
        {"Shift_JIS", "\x96\x7b\x88\xf6\x96\x56\x8f\x47\x8d\xf4", "本因坊秀策"},
        {"sjis", "\x96\x7b\x88\xf6\x96\x56\x8f\x47\x8d\xf4", "本因坊秀策"},
        {"CP932", "\x96\x7b\x88\xf6\x96\x56\x8f\x47\x8d\xf4", "本因坊秀策"},
        {"shift-jis", "\x96\x7b\x88\xf6\x96\x56\x8f\x47\x8d\xf4", "本因坊秀策"},
        {"EUC-JP", "\xcb\xdc\xb0\xf8\xcb\xb7\xbd\xa8\xba\xf6", "本因坊秀策"},
        {"ujis", "\xcb\xdc\xb0\xf8\xcb\xb7\xbd\xa8\xba\xf6", "本因坊秀策"},
        {"GB18030", "\xce\xe2\xc7\xe5\xd4\xb4", "吴清源"},
        {"gbk", "\xce\xe2\xc7\xe5\xd4\xb4", "吴清源"},
        {"GB2312", "\xce\xe2\xc7\xe5\xd4\xb4", "吴清源"},
        {"EUC-KR", "\xc0\xcc\xc3\xa2\xc8\xa3", "이창호"},
        {"ks_c_5601-1987", "\xc0\xcc\xc3\xa2\xc8\xa3", "이창호"},
        {"Big5", "\xa7\x64\xb2\x4d\xb7\xbd", "吳清源"},
        {"big-5", "\xa7\x64\xb2\x4d\xb7\xbd", "吳清源"},
        {"ISO-8859-1", "M\xfcller", "Müller"},
        {"latin1", "M\xfcller", "Müller"},
        {"Latin-1", "M\xfcller", "Müller"},
        {"Windows-1252", "\x80 5", "€ 5"},
        {"utf-8", "Müller", "Müller"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        KifuConversion conversion = convertbytes(namedgame(c.charset, c.name));
        ASSERT_TRUE(conversion.converted) << logtext(conversion.log);
        const std::string& record = conversion.record;
        for (const std::string& property :
             {"PB[" + c.utf8 + "]", "GC[" + c.utf8 + "]", ":" + c.utf8 + " 3-3]", "C[" + c.utf8 + "]",
              "PC[" + c.utf8 + "]"})
            EXPECT_NE(record.find(property), std::string::npos) << property << " in " << record;
        EXPECT_NE(record.find("CA[UTF-8]"), std::string::npos) << record;
        EXPECT_EQ(record.find("CA[", record.find("CA[UTF-8]") + 1), std::string::npos) << record;
    }
    // An all-ASCII file that names its character set says it all the same;
    // one that names none keeps its bytes as typed.
    EXPECT_NE(convertbytes(namedgame("Shift_JIS", "Shusaku")).record.find("CA[UTF-8]"), std::string::npos);
    std::string unnamed = namedgame("Shift_JIS", "M\xfcller");
    unnamed.erase(unnamed.find("CA: Shift_JIS\n"), 14);
    KifuConversion asTyped = convertbytes(unnamed);
    ASSERT_TRUE(asTyped.converted) << logtext(asTyped.log);
    EXPECT_NE(asTyped.record.find("PB[M\xfcller]"), std::string::npos) << asTyped.record;
    EXPECT_EQ(asTyped.record.find("CA["), std::string::npos) << asTyped.record;
}

// A character set the reader doesn't know, or a byte that isn't of the one
// named, is an error at its place, in the file as typed.
TEST(ConvertKifu, TextThatTheCharacterSetCantReadIsAnErrorAtItsPlace)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
        KifuLocation at;
    } cases[] = {
        {"an unknown character set", namedgame("Klingon", "Kor"),
         "error in kifu file: unknown character set Klingon: CA names one of UTF-8, Shift_JIS, EUC-JP, GB18030 "
         "(GBK, GB2312), EUC-KR, Big5, ISO-8859-1 (Latin-1) or Windows-1252",
         {13, 5}},
        {"a Shift_JIS lead byte before a blank", namedgame("Shift_JIS", "Hon\x96 bo"),
         "error in kifu file: byte 0x96 is no Shift_JIS text, which line 13 says the file is typed in", {1, 4}},
        {"a byte on a later line, after a CR LF", "Black\r\nWhite\r\nC\r\n2\r\n1 0\r\n0 2\r\n@info\r\nCA: EUC-KR\r\n"
                                                  "Event: ok \xff\r\n",
         "error in kifu file: byte 0xFF is no EUC-KR text, which line 8 says the file is typed in", {9, 11}},
        {"no UTF-8", namedgame("UTF-8", "M\xfcller"),
         "error in kifu file: byte 0xFC is no UTF-8 text, which line 13 says the file is typed in", {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KifuConversion conversion = convertbytes(c.bytes);
        EXPECT_FALSE(conversion.converted);
        ASSERT_EQ(conversion.log.size(), 1u) << logtext(conversion.log);
        EXPECT_EQ(conversion.log[0].text, c.error);
        EXPECT_EQ(conversion.log[0].location, c.at);
    }
    // A header "@info" is a player's name, and what follows it no fact.
    KifuConversion named = convertbytes("@info\nCA: Klingon\nC\n2\n1 0\n0 2\n");
    EXPECT_TRUE(named.converted) << logtext(named.log);
}

} // namespace
