#include <string>

#include <gtest/gtest.h>

#include "diagram_findings.h"
#include "finding_words.h"
#include "findings_json.h"
#include "golden.h"
#include "kifu_check.h"
#include "kifu_reader.h"
#include "kifu_pipeline.h"
#include "log_capture.h"
#include "svg_writer.h"
#include "temp_dir.h"

namespace {

KifuRun resultof(const std::string& bytes, const LayoutOptions& options = LayoutOptions())
{
    KifuRequest request;
    request.svg = true;
    request.layout = options;
    return runkifu("game.kifu", bytes.data(), bytes.size(), request);
}

// A game with one slip: the findings come as data, in the check's order,
// each with its place in the file, and the picture marks them.
TEST(KifuRun, FindingsAsDataAndThePictureOfAGameWithASlip)
{
    const std::string bytes = readfile(std::string(TEST_DATA_DIR) + "/slips/gnugo-19-typed-101-for-100.kifu");
    ASSERT_FALSE(bytes.empty());
    KifuRun result = resultof(bytes);
    ASSERT_TRUE(result.conversion.converted);
    ASSERT_EQ(result.shown.total, 1u);
    ASSERT_EQ(result.shown.first.size(), 1u);
    const DiagramFinding& finding = result.shown.first[0];
    EXPECT_EQ(finding.number, 1);
    EXPECT_EQ(finding.kind, KifuFindingKind::MISTYPED);
    EXPECT_EQ(finding.move, 101);
    EXPECT_EQ(finding.location, (KifuLocation{14, 129}));
    EXPECT_EQ(finding.point, 9 * 19 + 11);
    const std::string text = describelines(finding.lines);
    EXPECT_EQ(text.rfind("move 101 at M10 (lj): move 101 also stands at S8 (rl)", 0), 0u) << text;

    // The same picture as the diagram's own, drawn apart.
    LogCapture quiet;
    KifuDiagram diagram;
    ASSERT_TRUE(readkifu(bytes.data(), bytes.size(), diagram));
    const std::string picture =
        svgdocument(layoutboard(diagram, diagramfindings(diagram, MAX_PICTURE_FINDINGS),
                                LayoutOptions()));
    EXPECT_TRUE(matchesgolden(result.svg, picture));
    EXPECT_NE(result.svg.find("data-finding=\"1\""), std::string::npos);

    LayoutOptions selected;
    selected.listFindings = false;
    selected.selectedFinding = 1;
    const std::string marked = resultof(bytes, selected).svg;
    EXPECT_NE(marked.find("class=\"finding-mark selected\""), std::string::npos);
}

TEST(KifuRun, AFileThatDoesNotReadHasNeitherFindingsNorPicture)
{
    KifuRun result = resultof("B\nW\nC\n3\n1 2 x");
    EXPECT_FALSE(result.conversion.converted);
    EXPECT_TRUE(result.shown.first.empty());
    EXPECT_EQ(result.shown.total, 0u);
    EXPECT_TRUE(result.svg.empty());
    ASSERT_EQ(result.conversion.log.size(), 1u);
    EXPECT_EQ(result.conversion.log[0].text, "error in kifu file: unknown char x");
    EXPECT_EQ(result.conversion.log[0].location, (KifuLocation{5, 5}));
}

// Entries past the last point are a finding only the bytes after the
// diagram show.
TEST(KifuRun, TheCheckSeesTheBytesAfterTheDiagram)
{
    KifuRun result = resultof("B\nW\nC\n2\n1 2\n3 4\n5 6\n");
    ASSERT_TRUE(result.conversion.converted);
    bool trailing = false;
    for (const DiagramFinding& finding : result.shown.first)
        trailing = trailing || finding.kind == KifuFindingKind::TRAILING;
    EXPECT_TRUE(trailing);
}

// The file with the entry-th entry of line (from 0) left out, or typed twice.
std::string slipped(const std::string& bytes, size_t line, size_t entry, bool twice)
{
    size_t begin = 0;
    for (size_t l = 1; l < line; ++l)
        begin = bytes.find('\n', begin) + 1;
    const size_t end = bytes.find('\n', begin);
    std::vector<std::pair<size_t, size_t>> entries;
    for (size_t i = begin; i < end;) {
        const size_t first = bytes.find_first_not_of(" \t", i);
        if (first >= end)
            break;
        const size_t last = std::min(bytes.find_first_of(" \t\n", first), end);
        entries.push_back({first, last});
        i = last;
    }
    const std::pair<size_t, size_t> e = entries.at(entry);
    if (twice)
        return bytes.substr(0, e.first) + bytes.substr(e.first, e.second - e.first) + " " + bytes.substr(e.first);
    if (entry + 1 < entries.size())
        return bytes.substr(0, e.first) + bytes.substr(entries[entry + 1].first);
    return bytes.substr(0, entries[entry - 1].second) + bytes.substr(e.second);
}

std::string withedit(const std::string& bytes, const KifuEdit& edit)
{
    size_t at = 0;
    for (int64_t l = 1; l < edit.location.line; ++l)
        at = bytes.find('\n', at) + 1;
    at += static_cast<size_t>(edit.location.column - 1);
    return bytes.substr(0, at) + edit.text + bytes.substr(at + static_cast<size_t>(edit.length));
}

// A line one entry short or one too long, in a plain file, in figure 1 of a
// game over figures and in figure 2, refused or read: the line's warning,
// then the change that makes the file check clean as a note with it as the
// fix, the findings that the shift caused only counted; of a refused file,
// the reading's error after them. The fix makes a file that checks clean.
TEST(KifuRun, ALineAnEntryShortOrLongGetsTheChangeThatMendsIt)
{
    const std::string data = std::string(TEST_DATA_DIR) + "/figures/";
    const std::string plain = readfile(data + "ear-reddening.kifu");
    const std::string figures = readfile(data + "ear-reddening.absolute.kifu");
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(figures.empty());
    const char* const shortline = ": an entry left out, or two run together, shifts every point after it";
    const char* const longline =
        ": an entry typed twice, or one split in two (\"2 4\" for 24), shifts every point after it";
    const struct Case {
        const char* name;
        const std::string& file;
        size_t line, entry;
        bool twice;
        std::vector<std::string> lines; // the findings' lines, then the reading's error
    } cases[] = {
        {"a plain file, a 0 left out", plain, 10, 0, false,
         {"game.kifu:10:1: warning: line 10 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:10:1: note: a 0 is probably missing beside the 0 here: so mended, the file checks clean",
          "error in kifu file: unknown char \xff"}},
        {"a plain file, a 0 typed twice", plain, 10, 1, true,
         {"game.kifu:10:1: warning: line 10 holds 20 entries; a row has 19" + std::string(longline),
          "game.kifu:10:1: note: one of the 3 equal entries from here to column 5 is probably one too many: so "
          "mended, the file checks clean (and 6 more that this change mends)"}},
        {"figure 1, a 0 left out", figures, 10, 0, false,
         {"game.kifu:10:1: warning: line 10 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:10:1: note: a 0 is probably missing beside the 0 here: so mended, the file checks clean",
          "error in kifu file: a block begins after 360 of the 361 entries of figure 1"}},
        {"figure 1, a 0 typed twice", figures, 10, 0, true,
         {"game.kifu:10:1: warning: line 10 holds 20 entries; a row has 19" + std::string(longline),
          "game.kifu:10:1: note: one of the 3 equal entries from here to column 5 is probably one too many: so "
          "mended, the file checks clean (and 84 more that this change mends)"}},
        {"figure 2, a 0 left out among 0s", figures, 41, 4, false,
         {"game.kifu:41:1: warning: line 41 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:41:1: note: a 0 is probably missing among the 11 0s from here to column 21: so mended, the "
          "file checks clean",
          "error in kifu file: a block begins after 360 of the 361 entries of figure 2"}},
        {"figure 2, the 0 between 58 and W left out", figures, 41, 13, false,
         {"game.kifu:41:1: warning: line 41 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:41:28: note: a 0 is probably missing here: so mended, the file checks clean",
          "error in kifu file: a block begins after 360 of the 361 entries of figure 2"}},
        {"figure 2, the last 0 of the line left out", figures, 41, 18, false,
         {"game.kifu:41:1: warning: line 41 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:41:37: note: a 0 is probably missing at the end of the line: so mended, the file checks clean",
          "error in kifu file: a block begins after 360 of the 361 entries of figure 2"}},
        // Before, a 0 was the only entry tried: "so mended, the file reads, with 3 findings".
        {"a plain file, a number left out", plain, 10, 2, false,
         {"game.kifu:10:1: warning: line 10 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:10:7: note: 6 is probably missing here: so mended, the file checks clean",
          "error in kifu file: unknown char \xff"}},
        {"figure 2, a number left out", figures, 41, 12, false,
         {"game.kifu:41:1: warning: line 41 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:41:25: note: 58 is probably missing here: so mended, the file checks clean",
          "error in kifu file: a block begins after 360 of the 361 entries of figure 2"}},
        {"figure 2, an earlier stone left out", figures, 41, 15, false,
         {"game.kifu:41:1: warning: line 41 holds 18 entries; a row has 19" + std::string(shortline),
          "game.kifu:41:32: note: B is probably missing here: so mended, the file checks clean",
          "error in kifu file: a block begins after 360 of the 361 entries of figure 2"}},
        {"figure 2, a 0 typed twice", figures, 41, 2, true,
         {"game.kifu:41:1: warning: line 41 holds 20 entries; a row has 19" + std::string(longline),
          "game.kifu:41:1: note: one of the 13 equal entries from here to column 25 is probably one too many: so "
          "mended, the file checks clean (and 97 more that this change mends)"}},
        {"figure 2, a W typed twice", figures, 41, 16, true,
         {"game.kifu:41:1: warning: line 41 holds 20 entries; a row has 19" + std::string(longline),
          "game.kifu:41:34: note: one of the 3 equal entries from here to column 38 is probably one too many: so "
          "mended, the file checks clean (and 83 more that this change mends)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = slipped(c.file, c.line, c.entry, c.twice);
        const KifuRun run = runkifu("game.kifu", bytes.data(), bytes.size());
        std::vector<std::string> lines;
        std::vector<KifuEdit> fix;
        for (const KifuFinding& finding : run.findings)
            for (const KifuDiagnostic& d : diagnosefinding(run.worded(), finding)) {
                lines.push_back(formatdiagnostic("game.kifu", d));
                fix.insert(fix.end(), d.fix.begin(), d.fix.end());
            }
        if (!run.firsterror().empty())
            lines.push_back(run.firsterror());
        EXPECT_EQ(lines, c.lines);
        ASSERT_EQ(fix.size(), 1u);
        // The JSON carries the fix as data.
        const std::vector<std::string> json = findingjson("game.kifu", run.worded(), run.findings.at(0));
        ASSERT_EQ(json.size(), 2u);
        EXPECT_NE(json[1].find("\"fix\":[{\"line\":" + std::to_string(fix[0].location.line) +
                               ",\"column\":" + std::to_string(fix[0].location.column)),
                  std::string::npos)
            << json[1];
        // And how many findings the change mends besides, where the words count them.
        const size_t more = lines.size() > 1 ? lines[1].find("(and ") : std::string::npos;
        if (more != std::string::npos)
            EXPECT_NE(json[1].find("\"mends\":" + lines[1].substr(more + 5, lines[1].find(' ', more + 5) - more - 5)),
                      std::string::npos)
                << json[1];
        else
            EXPECT_EQ(json[1].find("\"mends\""), std::string::npos) << json[1];
        const std::string mended = withedit(bytes, fix[0]);
        const KifuRun again = runkifu("game.kifu", mended.data(), mended.size());
        EXPECT_TRUE(again.conversion.converted);
        EXPECT_TRUE(again.findings.empty()) << again.findings.size();
    }
}

// With a second slip elsewhere, the change still mends the line, but the
// findings that remain are kept, and the note says how many they are.
TEST(KifuRun, ALineChangeThatLeavesFindingsKeepsThem)
{
    std::string bytes = slipped(readfile(std::string(TEST_DATA_DIR) + "/figures/ear-reddening.absolute.kifu"), 41, 2,
                                true);
    const size_t typo = bytes.find(" 268 ");
    ASSERT_NE(typo, std::string::npos);
    bytes.replace(typo, 5, " 286 ");
    const KifuRun run = runkifu("game.kifu", bytes.data(), bytes.size());
    ASSERT_GT(run.findings.size(), 2u);
    const std::vector<KifuDiagnostic> lines = diagnosefinding(run.worded(), run.findings[0]);
    ASSERT_EQ(lines.size(), 2u);
    const std::string before = std::to_string(run.findings.size());
    EXPECT_EQ(lines[1].text.rfind("one of the 13 equal entries from here to column 25 is probably one too many: so "
                                  "mended, the check has ",
                                  0),
              0u)
        << lines[1].text;
    EXPECT_EQ(lines[1].text.substr(lines[1].text.size() - before.size() - 6), ", not " + before) << lines[1].text;
    EXPECT_EQ(lines[1].text.find("this change mends"), std::string::npos);
    EXPECT_EQ(lines[1].fix.size(), 1u);
}

// A line short or long in two figures: each change is tried with the
// other made, and together they mend the file, the findings that the two
// shifts caused only counted. Before, a refused file got no change at all
// (neither alone lets it read), and one that read printed some 220 lines.
TEST(KifuRun, TwoLinesAnEntryShortOrLongAreMendedTogether)
{
    const std::string figures = readfile(std::string(TEST_DATA_DIR) + "/figures/ear-reddening.absolute.kifu");
    ASSERT_FALSE(figures.empty());
    const std::string together = "so mended, with the other line's change, the file checks clean";
    const struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> notes; // the changes' notes, then the reading's error
    } cases[] = {
        {"two numbers left out", slipped(slipped(figures, 12, 12, false), 41, 12, false),
         {"game.kifu:12:1: note: a 0 is probably missing among the 18 0s from here to column 35: " + together,
          "game.kifu:41:25: note: 58 is probably missing here: " + together,
          "error in kifu file: a block begins after 360 of the 361 entries of figure 1"}},
        {"two 0s typed twice", slipped(slipped(figures, 12, 12, true), 41, 2, true),
         {"game.kifu:12:1: note: one of the 20 equal entries from here to column 39 is probably one too many: " +
              together + " (and 133 more that these changes mend)",
          "game.kifu:41:1: note: one of the 13 equal entries from here to column 25 is probably one too many: " +
              together}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KifuRun run = runkifu("game.kifu", c.bytes.data(), c.bytes.size());
        ASSERT_EQ(run.findings.size(), 2u);
        std::vector<std::string> notes;
        std::string mended = c.bytes;
        for (size_t i = run.findings.size(); i-- > 0;) {
            const std::vector<KifuDiagnostic> lines = diagnosefinding(run.worded(), run.findings[i]);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(run.findings[i].kind, KifuFindingKind::LINE_LENGTH);
            notes.insert(notes.begin(), formatdiagnostic("game.kifu", lines[1]));
            ASSERT_EQ(lines[1].fix.size(), 1u);
            mended = withedit(mended, lines[1].fix[0]);
        }
        if (!run.firsterror().empty())
            notes.push_back(run.firsterror());
        EXPECT_EQ(notes, c.notes);
        const KifuRun again = runkifu("game.kifu", mended.data(), mended.size());
        EXPECT_TRUE(again.conversion.converted);
        EXPECT_TRUE(again.findings.empty()) << again.findings.size();
    }
}

// A 0 typed twice in a grid typed in columns stands out of its column: of
// the entries whose taking out checks clean, that one is taken. Before, the
// first two 0s of the line were, which shifted 3 and H back a point.
TEST(KifuRun, AnEntryTooManyInAGridTypedInColumnsIsTheOneOutOfItsColumn)
{
    const std::string clean = readfile(std::string(TEST_DATA_DIR) + "/games/gnugo-13-h3-s2.kifu");
    const std::string typed = "    0     0     3     H     0     2";
    const size_t at = clean.find(typed);
    ASSERT_NE(at, std::string::npos);
    const std::string bytes = std::string(clean).replace(at, typed.size(), "    0     0     3     H     0 0     2");
    const KifuRun run = runkifu("game.kifu", bytes.data(), bytes.size());
    ASSERT_EQ(run.findings.size(), 1u);
    const std::vector<KifuDiagnostic> lines = diagnosefinding(run.worded(), run.findings[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(formatdiagnostic("game.kifu", lines[1]),
              "game.kifu:8:29: note: one of the 2 equal entries from here to column 31 is probably one too many: so "
              "mended, the file checks clean (and 2 more that this change mends)");
    ASSERT_EQ(lines[1].fix.size(), 1u);
    EXPECT_EQ(withedit(bytes, lines[1].fix[0]), clean);
}

// Two lines an entry too long: taking an entry out of either mends only
// that line's own warning, which is no fix worth a note.
TEST(KifuRun, ALineChangeThatMendsOnlyItsLineIsNoFix)
{
    const std::string bytes = "b\nw\nc\n4\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n0 0 0 0\n0 0 0 0\n";
    const KifuRun run = runkifu("game.kifu", bytes.data(), bytes.size());
    ASSERT_EQ(run.findings.size(), 3u);
    for (const KifuFinding& finding : run.findings) {
        EXPECT_EQ(finding.layoutfacts().linechange.edit.location.line, 0);
        EXPECT_EQ(diagnosefinding(run.worded(), finding).size(), 1u);
    }
}

// JSON holds UTF-8 only: a file name that is anything else, however near,
// is written as Latin-1, each byte a character of its own.
TEST(FindingsJson, NamesAFileThatIsNotUtf8ByItsBytes)
{
    const std::string occupied = "b\nw\nc\n3\n0 0 0\n0 1/3 0\n0 0 2\n";
    const KifuRun run = runkifu("game.kifu", occupied.data(), occupied.size());
    ASSERT_FALSE(run.findings.empty());
    const KifuFinding& finding = run.findings[0];
    const KifuDiagnostic diagnostic = diagnosefinding(run.worded(), finding).at(0);
    const struct Case {
        const char* name;
        const char* json;
    } cases[] = {
        {"\xe7\xa7\x80.kifu", "\xe7\xa7\x80.kifu"},                     // UTF-8 as it stands
        {"Jos\xe9.kifu", "Jos\\u00e9.kifu"},                              // Latin-1
        {"\xed\xa0\x80.kifu", "\\u00ed\\u00a0\\u0080.kifu"},            // a surrogate half
        {"\xe0\x80\xaf.kifu", "\\u00e0\\u0080\\u00af.kifu"},            // an overlong '/'
        {"\xf4\x90\x80\x80.kifu", "\\u00f4\\u0090\\u0080\\u0080.kifu"}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string json = diagnosticjson(c.name, run.worded(), finding, diagnostic);
        EXPECT_EQ(json.substr(0, json.find(",\"line\"")), std::string("{\"file\":\"") + c.json + "\"");
    }
}

} // namespace
