/*
 * Tests the kifu2sgf command line end to end: each case writes its inputs into a fresh TempDir,
 * runs the built program there through runcli, and compares the exit status, both output streams
 * and the folder's file names. Status 2 marks a usage error or, under --check, an input that can't
 * be read; status 1 marks a file that fails to convert or draw, or check findings. GOOD is the
 * shared 5x5 input and RECORD the exact record it converts to. PNG, PDF and raw-byte-name cases
 * follow BUILT_WITH_PAINTER and NAMES_ARE_BYTES.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_run.h"
#include "golden.h"
#include "temp_dir.h"
#include "test_platform.h"

namespace {

// Headers, size 5, then five rows: the two H entries are handicap stones, the stack 3/7 plays
// moves 3 and 7 on one point, and move 5 appears nowhere.
const std::string GOOD = "Black\nWhite\nTeaching game\n5\n0 0 0 0 0\n0 1 0 H 0\n0 3/7 2 0 0\n0 0 4 0 H\n0 0 0 0 6\n";
// Traced from GOOD: the H entries give HA[2] and AB[db][ed] (column letter first, so row 2 column
// 4 is db) and White moves first, hence PL[W]; then W[bb], B[cc], W[bc], B[cd], the absent 5 as a
// pass W[], B[ee], and 7 back on the stack's point W[bc].
const std::string RECORD = "(;FF[4]GM[1]SZ[5]AP[Tovaline:v0.51]\nGC[Teaching game]PB[Black]PW[White]HA[2]\n"
                           "PL[W]AB[db][ed]\n\n;W[bb];B[cc];W[bc];B[cd];W[];B[ee];W[bc])";

TEST(Cli, HelpVersionAndUsageErrors)
{
    TempDir dir;
    dir.write("a.kifu", GOOD);
    dir.write("b.kifu", GOOD);
    CliRun version = runcli(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Tovaline v0.51\n");
    // The help is made from the table of options: its layout is kept here
    // as it was written by hand.
    for (const char* spelling : {"--help", "-h"}) {
        // Options after the help flag don't change the outcome: the help is printed and the status
        // is 0.
        CliRun help = runcli(dir, {spelling, "--check", "--picture"});
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(matchesgolden(help.out, readfile(std::string(TEST_DATA_DIR) + "/golden/kifu2sgf-help.txt")));
    }

    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{}, "no input file"},
        {{"-x", "a.kifu"}, "unknown option -x"},
        {{"a.kifu", "-o"}, "-o needs a path"},
        {{"-o", "x.sgf", "a.kifu", "b.kifu"}, "-o takes a single input file"},
        {{"-o", "x.sgf", "-o", "y.sgf", "a.kifu"}, "-o given twice"},
    };
    for (const Case& c : cases) {
        CliRun run = runcli(dir, c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "kifu2sgf: error: " + c.error + "\nrun 'kifu2sgf --help' for usage\n");
    }
    // runcli deletes its capture files, so after the usage errors the folder lists only the two
    // inputs: none of them wrote an output.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.kifu", "b.kifu"}));
}

TEST(Cli, ConvertsEachFileBesideItself)
{
    TempDir dir;
    dir.write("a.kifu", GOOD);
    // The upper-case .KIFU is still taken as a kifu name; its stem stays as typed and the record
    // gets a lower-case .sgf, B.sgf.
    dir.write("B.KIFU", GOOD);
    CliRun run = runcli(dir, {"a.kifu", "B.KIFU"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(readfile(dir.file("a.sgf")), RECORD);
    EXPECT_EQ(readfile(dir.file("B.sgf")), RECORD);

    // -v adds two lines on standard error, each prefixed with the program and input names: the
    // move count, 7 with the pass for move 5 included, and the file written.
    CliRun verbose = runcli(dir, {"-v", "a.kifu"});
    EXPECT_EQ(verbose.status, 0);
    EXPECT_EQ(verbose.err, "kifu2sgf: a.kifu: Found 7 moves\nkifu2sgf: a.kifu: wrote a.sgf\n");
}

TEST(Cli, WritesToANamedOutputOrStandardOutput)
{
    TempDir dir;
    dir.write("game.txt", GOOD);
    // With -o the name is used as given, so an input not ending in .kifu converts, unlike
    // notes.txt in the failure test, which has no -o.
    CliRun named = runcli(dir, {"-o", "out.record", "game.txt"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(readfile(dir.file("out.record")), RECORD);

    CliRun toStdout = runcli(dir, {"game.txt", "-o", "-"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.out, RECORD);
    EXPECT_EQ(toStdout.err, "");
}

TEST(Cli, FailuresNameTheFileAndTheOthersStillConvert)
{
    TempDir dir;
    dir.write("good.kifu", GOOD);
    dir.write("bad.kifu", "B\nW\nC\n1\nx");
    dir.write("notes.txt", GOOD);
    // Each failure prints its own line in argument order and the run goes on, so good.kifu, last,
    // still converts; any failure makes the status 1, and no failed input leaves a record.
    CliRun run = runcli(dir, {"bad.kifu", "notes.txt", "missing.kifu", "good.kifu"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kifu2sgf: error: bad.kifu:5:1: error in kifu file: unknown char x\n"
                       "kifu2sgf: error: notes.txt is not a kifu file (name the output with -o)\n"
                       "kifu2sgf: error: missing.kifu: can't open kifu file missing.kifu\n");
    EXPECT_EQ(readfile(dir.file("good.sgf")), RECORD);
    EXPECT_FALSE(fileexists(dir.file("bad.sgf")));
    EXPECT_FALSE(fileexists(dir.file("missing.sgf")));
}

// Paths and bytes of the file are printed as they are, whatever the locale
// and whether or not they are valid UTF-8.
TEST(Cli, PrintsBytesAsTheyAreInAnyLocale)
{
    TempDir dir;
    std::vector<std::string> names = {"\xe7\x99\xbd.kifu"};
    if (NAMES_ARE_BYTES)
        names.push_back("no\xe9.kifu");
    for (const std::string& name : names)
        dir.write(name, "B\nW\nC\n2\n1 \xc2 0 0\n");
    // Two of the four entries, then the end of the file, which the reader reports as unknown char
    // \xff at column 4, one past the last byte.
    dir.write("short.kifu", "B\nW\nC\n2\n1 0");
    for (const char* locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        for (const std::string& name : names) {
            CliRun bad = runcli(dir, {name}, locale);
            EXPECT_EQ(bad.status, 1);
            EXPECT_EQ(bad.err, "kifu2sgf: error: " + name + ":5:3: error in kifu file: unknown char \xc2\n");
            const std::string missing = "missing-" + name;
            CliRun gone = runcli(dir, {missing}, locale);
            EXPECT_EQ(gone.err, "kifu2sgf: error: " + missing + ": can't open kifu file " + missing + "\n");
        }
        CliRun early = runcli(dir, {"short.kifu"}, locale);
        EXPECT_EQ(early.err, "kifu2sgf: error: short.kifu:5:4: error in kifu file: unknown char \xff\n");
    }
}

TEST(Cli, AnEmptyHeaderLineGetsANoteWhenTheReadingFails)
{
    TempDir dir;
    dir.write("game.kifu", "Black\nWhite\n\n19\n0 0 0\n");
    CliRun run = runcli(dir, {"game.kifu"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kifu2sgf: error: game.kifu:5:1: error in kifu file: bad board size 0, it must be 1 to 52\n"
                       "kifu2sgf: note: game.kifu:3: line 3 is empty and was skipped, so the comment was read from "
                       "line 4 and the board size after it; to leave a header empty, type one space on its line\n");
}

TEST(Cli, CheckPrintsFindingsAndWritesNoRecord)
{
    TempDir dir;
    dir.write("good.kifu", readfile(std::string(TEST_DATA_DIR) + "/games/gnugo-9-h2-s3.kifu"));
    dir.write("slip.kifu", "b\nw\nc\n3\n0 0 0\n0 1/3 0\n0 0 2\n");
    dir.write("bad.kifu", "b\nw\nc\n3\n0 0 x\n");
    const std::string slipLine =
        "slip.kifu:6:3: error: move 3 at B2 (bb): the point holds the black stone of move 1, which was never "
        "captured; the stack 1/3 plays 3 on it again\n"
        "slip.kifu:6:3: note: no earlier slip would have captured it, so 3 is likely wrong in the stack\n";

    CliRun clean = runcli(dir, {"--check", "good.kifu"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.err, "");
    // A byte-order mark's note alone is printed, and the file is still clean.
    dir.write("marked.kifu", "\xEF\xBB\xBF" + readfile(std::string(TEST_DATA_DIR) + "/games/gnugo-9-h2-s3.kifu"));
    CliRun marked = runcli(dir, {"--check", "marked.kifu"});
    EXPECT_EQ(marked.status, 0);
    EXPECT_EQ(marked.out.rfind("marked.kifu:1:1: note: ", 0), 0u) << marked.out;
    // Deleted so the names check at the end sees only the three files written first.
    std::remove(dir.file("marked.kifu").c_str());
    // Findings go to standard output with no program prefix; the clean file adds nothing and one
    // file with findings makes the status 1.
    CliRun findings = runcli(dir, {"--check", "good.kifu", "slip.kifu"});
    EXPECT_EQ(findings.status, 1);
    EXPECT_EQ(findings.out, slipLine);
    // An unreadable file raises the status to 2 while slip.kifu's findings still print; reading
    // errors go to standard error in argument order.
    CliRun unreadable = runcli(dir, {"--check", "slip.kifu", "bad.kifu", "missing.kifu"});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.out, slipLine);
    EXPECT_EQ(unreadable.err, "kifu2sgf: error: bad.kifu:5:5: error in kifu file: unknown char x\n"
                              "kifu2sgf: error: missing.kifu: can't open kifu file missing.kifu\n");
    // --check writes no record, so -o with it is a usage error, status 2, and no x.sgf appears.
    CliRun output = runcli(dir, {"--check", "-o", "x.sgf", "good.kifu"});
    EXPECT_EQ(output.status, 2);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.kifu", "good.kifu", "slip.kifu"}));
    EXPECT_NE(runcli(dir, {"--help"}).out.find("--check"), std::string::npos);
}

// The place of an entry past the last point is counted in the file as it
// is, CR LF line ends included; a reading error is placed as in a conversion.
TEST(Cli, CheckPlacesWhatFollowsTheDiagram)
{
    TempDir dir;
    dir.write("crlf.kifu", "b\r\nw\r\nc\r\n3\r\n0 0 0\r\n0 1 0\r\n0 0 2\r\n\r\n  5\r\n");
    dir.write("bad.kifu", "b\nw\n\nc\n3\n0 0 0\n0 1 x\n");
    CliRun run = runcli(dir, {"--check", "crlf.kifu", "bad.kifu"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "crlf.kifu:9:3: warning: an entry after the last point, which the record leaves out: the "
                       "diagram's 9 points end before it; an entry too many earlier shifts every point after it\n");
    EXPECT_EQ(run.err, "kifu2sgf: error: bad.kifu:7:5: error in kifu file: unknown char x\n"
                       "kifu2sgf: note: bad.kifu:3: line 3 is empty and was skipped, so the comment was read from "
                       "line 4 and the board size after it; to leave a header empty, type one space on its line\n");

}

} // namespace

// When the reader refuses a file, the check still names the lines of its
// layout, on standard output, before the reading's error, and the 0 that
// makes it read.
TEST(Cli, CheckNamesTheLayoutOfAFileThatCantBeRead)
{
    TempDir dir;
    dir.write("short.kifu", "b\nw\nc\n3\n0 1 0\n0 0\n0 2 0\n");
    dir.write("notes.kifu", "b\nw\nc\n3\n0 1 0\n0\n0 2 0\n93 at 1\n");
    CliRun run = runcli(dir, {"--check", "short.kifu", "notes.kifu"});
    EXPECT_EQ(run.status, 2);
    // Each file's layout findings print on standard output in argument order, while the reading
    // errors go to standard error.
    EXPECT_EQ(run.out, "short.kifu:6:1: warning: line 6 holds 2 entries; a row has 3: an entry left out, or two run "
                       "together, shifts every point after it\n"
                       "short.kifu:6:1: note: a 0 is probably missing among the 2 0s from here to column 3: so "
                       "mended, the file checks clean\n"
                       "notes.kifu:6:1: warning: line 6 holds 1 entry; a row has 3: an entry left out, or two run "
                       "together, shifts every point after it\n"
                       "notes.kifu:8:1: warning: the rest of the file holds what looks like notes (\"93 at ...\"), "
                       "not entries of the diagram, and without them the diagram is 2 entries short: the reading took "
                       "the notes' numbers for points; an entry left out earlier shifts every point after it\n");
    EXPECT_EQ(run.err, "kifu2sgf: error: short.kifu:8:1: error in kifu file: unknown char \xff\n"
                       "kifu2sgf: error: notes.kifu:8:4: error in kifu file: unknown char a\n");
}

TEST(Cli, PictureWritesSvgBesideEachFileAndChoosesTheFormatByTheOutputsName)
{
    TempDir dir;
    dir.write("a.kifu", GOOD);
    dir.write("B.KIFU", GOOD);
    // --picture writes an SVG beside each input by the same stem rule as records and prints
    // nothing.
    CliRun beside = runcli(dir, {"--picture", "a.kifu", "B.KIFU"});
    EXPECT_EQ(beside.status, 0);
    EXPECT_EQ(beside.out, "");
    EXPECT_EQ(beside.err, "");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"B.KIFU", "B.svg", "a.kifu", "a.svg"}));
    const std::string svg = readfile(dir.file("a.svg"));
    EXPECT_EQ(svg.compare(0, 38, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0);
    // The check's finding on 3/7 is marked, as in the window.
    EXPECT_NE(svg.find("class=\"finding-mark\" cx=\"168\" cy=\"84\""), std::string::npos);

    // Each output name maps to the bytes its file must begin with; the format follows the
    // extension in any case, as out.PNG shows.
    struct Case {
        const char* output;
        std::string magic;
        bool painted; // by cairo, where the build has its painter
    } cases[] = {
        {"out.svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", false},
        {"out.PNG", "\x89PNG\r\n\x1a\n", true},
        {"out.pdf", "%PDF-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        CliRun run = runcli(dir, {"--picture", "-o", c.output, "a.kifu"});
        // A build without the painter refuses PNG and PDF per file, status 1 with no file written,
        // and the byte check is skipped.
        if (c.painted && !BUILT_WITH_PAINTER) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err,
                      "kifu2sgf: error: a.kifu: can't draw PNG or PDF pictures: this build draws SVG pictures only\n");
            EXPECT_FALSE(fileexists(dir.file(c.output)));
            continue;
        }
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readfile(dir.file(c.output)).compare(0, c.magic.size(), c.magic), 0);
    }
    CliRun out = runcli(dir, {"--picture", "-o", "-", "a.kifu"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, svg);
    // The look reaches the file, in either spelling of the options.
    CliRun book = runcli(dir, {"--picture", "--style=book", "--coordinates", "sgf", "-o", "-", "a.kifu"});
    EXPECT_EQ(book.status, 0);
    EXPECT_NE(book.out.find(".board { fill: none;"), std::string::npos);
    EXPECT_NE(book.out.find("text-anchor=\"middle\">a</text>"), std::string::npos);
    EXPECT_NE(book.out.find("2. move 7 at bc: "), std::string::npos);
    EXPECT_NE(svg.find("text-anchor=\"middle\">A</text>"), std::string::npos);
    EXPECT_EQ(svg.find("text-anchor=\"middle\">a</text>"), std::string::npos);
    CliRun verbose = runcli(dir, {"--picture", "-v", "a.kifu"});
    EXPECT_EQ(verbose.err, "kifu2sgf: a.kifu: Found 7 moves\nkifu2sgf: a.kifu: wrote a.svg\n");
}

TEST(Cli, PictureErrorsAndStatusAreThoseOfTheConversion)
{
    TempDir dir;
    dir.write("a.kifu", GOOD);
    dir.write("bad.kifu", "B\nW\nC\n2\n1 x 0 0\n");
    dir.write("notes.txt", GOOD);
    // As with records, each bad input fails alone and a.kifu is still drawn, giving status 1; only
    // a.svg is added to the folder.
    CliRun run = runcli(dir, {"--picture", "bad.kifu", "missing.kifu", "notes.txt", "a.kifu"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kifu2sgf: error: bad.kifu:5:3: error in kifu file: unknown char x\n"
                       "kifu2sgf: error: missing.kifu: can't open kifu file missing.kifu\n"
                       "kifu2sgf: error: notes.txt: notes.txt is not a kifu file (name the picture with -o)\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"a.kifu", "a.svg", "bad.kifu", "notes.txt"}));

    CliRun folder = runcli(dir, {"--picture", "-o", "no-folder/a.svg", "a.kifu"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(folder.err, "kifu2sgf: error: a.kifu: can't open picture file no-folder/a.svg\n");

    // Each misuse exits 2; an option's bad value is refused whether given separately, joined by =,
    // empty, or missing at the end of the arguments.
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    } usage[] = {
        {{"--picture", "-o", "a.gif", "a.kifu"}, "the picture's name must end in .svg, .png or .pdf"},
        {{"--picture", "--check", "a.kifu"}, "--check and --picture can't be given together"},
        {{"--picture", "-o", "x.svg", "a.kifu", "a.kifu"}, "-o takes a single input file"},
        {{"--picture", "--coordinates", "xy", "a.kifu"}, "--coordinates takes go, sgf or none"},
        {{"--picture", "--coordinates=GO", "a.kifu"}, "--coordinates takes go, sgf or none"},
        {{"--picture", "a.kifu", "--coordinates"}, "--coordinates takes go, sgf or none"},
        {{"--picture", "--style", "glossy", "a.kifu"}, "--style takes default or book"},
        {{"--picture", "--style="}, "--style takes default or book"},
        {{"--style", "book", "a.kifu"}, "--coordinates and --style are for the pictures of --picture"},
        {{"--check", "--coordinates=none", "a.kifu"}, "--coordinates and --style are for the pictures of --picture"},
        {{"--picture", "--per-page", "0", "a.kifu"}, "--per-page takes the figures of a page, 1 to 10"},
        {{"--picture", "--per-page=11", "a.kifu"}, "--per-page takes the figures of a page, 1 to 10"},
        {{"--picture", "--per-page", "two", "a.kifu"}, "--per-page takes the figures of a page, 1 to 10"},
        {{"--per-page", "2", "a.kifu"}, "--per-page is for the pages of --picture"},
        // Two modes are named before any option out of place in either.
        {{"--picture", "-o", "x.svg", "--check", "a.kifu"}, "--check and --picture can't be given together"},
    };
    for (const Case& c : usage) {
        CliRun bad = runcli(dir, c.arguments);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, "kifu2sgf: error: " + c.error + "\nrun 'kifu2sgf --help' for usage\n");
    }
}

// --figures splits the game into the record or the picture, --figure picks
// the one figure to draw, --numbering how the figures print their numbers;
// a failed split or a figure the game lacks keeps the old output.
TEST(Cli, FiguresSplitTheRecordAndThePictureAndFigurePicksOne)
{
    TempDir dir;
    dir.write("a.kifu", GOOD);
    dir.write("book.kifu", readfile(std::string(TEST_DATA_DIR) + "/figures/ear-reddening.modulo.kifu"));
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    } usage[] = {
        {{"--figure", "2", "a.kifu"}, "--figure names the figure that --picture draws"},
        {{"--picture", "--figure", "0", "a.kifu"}, "--figure takes a figure's number, from 1"},
        {{"--picture", "--figure"}, "--figure takes a figure's number, from 1"},
        {{"--figures=x", "a.kifu"}, "--figures takes the moves of a figure, from 1 (books print 50 or 100)"},
        {{"--figures", "-3", "a.kifu"}, "--figures takes the moves of a figure, from 1 (books print 50 or 100)"},
        {{"--check", "--figures", "3", "a.kifu"},
         "--check writes no record and draws no figure, so --figures has no use"},
        {{"--numbering", "restart", "a.kifu"}, "--numbering is for the figures that --figures makes"},
        {{"--figures", "3", "--numbering=1", "a.kifu"}, "--numbering takes absolute, restart or mod100"},
    };
    for (const Case& c : usage) {
        CliRun bad = runcli(dir, c.arguments);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, "kifu2sgf: error: " + c.error + "\nrun 'kifu2sgf --help' for usage\n");
    }

    // --figures 3 cuts the seven moves into 1-3, 4-6 and 7: FG marks go on moves 4 and 7 only, and
    // CA[UTF-8] appears because the captions hold an en dash.
    CliRun split = runcli(dir, {"--figures", "3", "--numbering", "restart", "-o", "-", "a.kifu"});
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.out, "(;FF[4]GM[1]SZ[5]AP[Tovaline:v0.51]CA[UTF-8]\nGC[Teaching game]PB[Black]PW[White]HA[2]\n"
                         "PL[W]AB[db][ed]\n\n;W[bb];B[cc];W[bc];B[cd]FG[257:Figure 2 (4\xe2\x80\x93" "6)]"
                         ";W[];B[ee];W[bc]FG[257:Figure 3 (7)])");
    CliRun picture = runcli(dir, {"--picture", "--figures=3", "--figure=2", "-o", "-", "a.kifu"});
    EXPECT_EQ(picture.status, 0);
    EXPECT_NE(picture.out.find("<g class=\"figure\" id=\"figure-2\">"), std::string::npos);
    EXPECT_NE(picture.out.find(">Figure 2 (4\xe2\x80\x93" "6)</text>"), std::string::npos);
    EXPECT_EQ(picture.out.find("id=\"figure-1\""), std::string::npos);

    dir.write("book.sgf", "old record");
    dir.write("book.svg", "old picture");
    // book.kifu is typed over figures already, so splitting it again fails at run time with status
    // 1, not as a usage error, and leaves book.sgf as it was.
    CliRun typed = runcli(dir, {"--figures", "50", "book.kifu"});
    EXPECT_EQ(typed.status, 1);
    EXPECT_EQ(typed.err, "kifu2sgf: error: book.kifu: the kifu file is typed over figures already; --figures "
                         "splits a game typed in one piece\n");
    EXPECT_EQ(readfile(dir.file("book.sgf")), "old record");
    CliRun missing = runcli(dir, {"--picture", "--figure", "7", "book.kifu"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "kifu2sgf: error: book.kifu: the game has 6 figures, no figure 7\n");
    EXPECT_EQ(readfile(dir.file("book.svg")), "old picture");

    // A game of more figures than a picture holds at once: any one of them
    // is drawn alone, the last too.
    std::string many = "B\nW\nC\n1\n0\n";
    for (int k = 0; k < 1000; ++k)
        many += "@figure\n0\n";
    dir.write("many.kifu", many);
    // Figure 3 and the very last, 1001, each draw alone with --figure.
    for (const char* figure : {"3", "1001"}) {
        CliRun one = runcli(dir, {"--picture", "--figure", figure, "-o", "-", "many.kifu"});
        EXPECT_EQ(one.status, 0) << one.err;
        EXPECT_NE(one.out.find(std::string("<g class=\"figure\" id=\"figure-") + figure + "\">"), std::string::npos);
    }
    // Without --figure all 1001 would be drawn, one over the limit of 1000, so the run fails with
    // status 1.
    CliRun all = runcli(dir, {"--picture", "-o", "-", "many.kifu"});
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.err, "kifu2sgf: error: many.kifu: the game has 1001 figures; a picture draws at most 1000 "
                       "(--figure K draws one)\n");

    if (!BUILT_WITH_PAINTER)
        return;
    // A page of one size for each figure; the PNG of figure 1 unless named.
    CliRun pdf = runcli(dir, {"--picture", "-o", "book.pdf", "book.kifu"});
    EXPECT_EQ(pdf.status, 0);
    const std::string document = readfile(dir.file("book.pdf"));
    std::vector<std::string> boxes;
    // Collects each /MediaBox entry up to its closing bracket; the PDF must hold one per figure,
    // 6, all equal.
    for (size_t at = document.find("/MediaBox ["); at != std::string::npos; at = document.find("/MediaBox [", at + 1))
        boxes.push_back(document.substr(at, document.find(']', at) - at));
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(6, boxes.front()), boxes);
    for (const char* figure : {"1", "3"})
        EXPECT_EQ(runcli(dir, {"--picture", "--figure", figure, "-o", std::string("f") + figure + ".png", "book.kifu"})
                      .status,
                  0);
    // With no --figure a PNG holds figure 1, so it matches f1.png byte for byte and differs from
    // f3.png.
    EXPECT_EQ(runcli(dir, {"--picture", "-o", "default.png", "book.kifu"}).status, 0);
    EXPECT_EQ(readfile(dir.file("default.png")), readfile(dir.file("f1.png")));
    EXPECT_NE(readfile(dir.file("f3.png")), readfile(dir.file("f1.png")));
}
