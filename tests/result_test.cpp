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
