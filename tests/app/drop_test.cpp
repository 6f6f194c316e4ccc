#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filedlg.h>

#include "dialog_expectations.h"
#include "dnd_file.h"
#include "frame_fixture.h"
#include "kifu_converter.h"
#include "kifu_log_ctrl.h"
#include "temp_dir.h"

namespace {

const char WILDCARD[] = "SGF files (*.sgf)|*.sgf|All files(*.*)|*.*";
const char TITLE[] = "Select the SGF to be saved";
// The rules check's findings on the teaching diagram at path, as the log
// shows them after its conversion.
std::string teachingfindings(const std::string& path)
{
    return path + ": error: move 5 stands on no point; the record makes it a pass\n" + path +
           ":7:3: error: move 7 at B3 (bc): the point holds the white stone of move 3, which was never captured; "
           "the stack 3/7 plays 7 on it again\n" +
           path + ":7:3: note: no earlier slip would have captured it, so 7 is likely wrong in the stack\n";
}

// A wxString for a file name as the toolkit decodes it from the file system.
wxString towx(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

std::string tobytes(const wxString& path)
{
    return std::string(path.fn_str());
}

class DropTarget : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        m_target = dynamic_cast<DnDFile*>(m_log->GetDropTarget());
        ASSERT_NE(m_target, nullptr);
        m_teachingKifu = readfile(TEST_DATA_DIR "/golden/teaching.kifu");
        m_teachingSgf = readfile(TEST_DATA_DIR "/golden/teaching.sgf");
        ASSERT_FALSE(m_teachingKifu.empty());
        ASSERT_FALSE(m_teachingSgf.empty());
    }

    bool drop(const std::vector<std::string>& paths)
    {
        wxArrayString names;
        for (const std::string& path : paths)
            names.Add(towx(path));
        return m_target->OnDropFiles(10, 10, names);
    }

    // The log past its first line.
    std::string logged() const { return logtext().substr(std::string("Drop the kifu file here !\n").size()); }

    void expectsavedialog(const SaveDialogSeen& seen, const std::string& proposed) const
    {
        EXPECT_EQ(seen.title, TITLE);
        EXPECT_EQ(tobytes(seen.proposedPath), proposed);
        EXPECT_EQ(seen.wildcard, WILDCARD);
        EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE |
                                wxFD_CHANGE_DIR | wxFD_PREVIEW),
                  wxFD_SAVE);
        EXPECT_EQ(seen.filterIndex, 0);
        EXPECT_EQ(seen.parent, m_frame);
    }

    TempDir m_dir;
    DnDFile* m_target = nullptr;
    std::string m_teachingKifu;
    std::string m_teachingSgf;
};

} // namespace

TEST_F(DropTarget, OneDropOfATextFileAndTwoKifuFiles)
{
    std::string a = m_dir.write("a.txt", "not a diagram");
    std::string b = m_dir.write("b.kifu", m_teachingKifu);
    std::string c = m_dir.write("C.KIFU", m_teachingKifu);
    SaveDialogSeen seenB, seenC;
    bool result = false;
    wxTEST_DIALOG(result = drop({a, b, c}), SaveAs(&seenB), SaveAs(&seenC));
    EXPECT_TRUE(result);
    expectsavedialog(seenB, m_dir.file("b.sgf"));
    expectsavedialog(seenC, m_dir.file("C.sgf"));
    EXPECT_EQ(logged(), a + " is not a kifu file\n"
                            "Parsing " + b + "...\n"
                            "TIME: Found 7 moves\n"
                            "Conversion done\n" + teachingfindings(b) +
                            "Parsing " + c + "...\n"
                            "TIME: Found 7 moves\n"
                            "Conversion done\n" + teachingfindings(c));
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"C.KIFU", "C.sgf", "a.txt", "b.kifu", "b.sgf"}));
    EXPECT_EQ(readfile(m_dir.file("b.sgf")), m_teachingSgf);
    EXPECT_EQ(readfile(m_dir.file("C.sgf")), m_teachingSgf);
}

TEST_F(DropTarget, CancelSkipsAFileSilentlyAndTheNextDialogFollows)
{
    std::string first = m_dir.write("first.kifu", m_teachingKifu);
    std::string second = m_dir.write("second.kifu", m_teachingKifu);
    SaveDialogSeen seenFirst, seenSecond;
    bool result = false;
    wxTEST_DIALOG(result = drop({first, second}), SaveAs(&seenFirst, wxID_CANCEL), SaveAs(&seenSecond));
    EXPECT_TRUE(result);
    expectsavedialog(seenFirst, m_dir.file("first.sgf"));
    expectsavedialog(seenSecond, m_dir.file("second.sgf"));
    EXPECT_EQ(logged(), "Parsing " + second + "...\nTIME: Found 7 moves\nConversion done\n" + teachingfindings(second));
    EXPECT_FALSE(fileexists(m_dir.file("first.sgf")));
    EXPECT_EQ(readfile(m_dir.file("second.sgf")), m_teachingSgf);
}

TEST_F(DropTarget, AFolderNamedLikeAKifuFileIsTriedAndFails)
{
    std::string folder = m_dir.file("x.kifu");
    ASSERT_TRUE(wxMkdir(towx(folder)));
    SaveDialogSeen seen;
    wxTEST_DIALOG(drop({folder}), SaveAs(&seen));
    expectsavedialog(seen, m_dir.file("x.sgf"));
    EXPECT_EQ(logged(), "Parsing " + folder + "...\nTIME: Error: can't open kifu file " + folder + "\nConversion failed\n");
    EXPECT_FALSE(fileexists(m_dir.file("x.sgf")));
}

TEST_F(DropTarget, AConversionErrorStandsBetweenParsingAndFailed)
{
    std::string bad = m_dir.write("bad.kifu", "B\nW\nC\n2\n1 x 0 0\n");
    std::string good = m_dir.write("good.kifu", m_teachingKifu);
    SaveDialogSeen seenBad, seenGood;
    wxTEST_DIALOG(drop({bad, good}), SaveAs(&seenBad), SaveAs(&seenGood));
    EXPECT_EQ(logged(), "Parsing " + bad + "...\n"
                        "TIME: Error: error in kifu file: unknown char x\n"
                        "kifu2sgf: error: " + bad + ":5:3: error in kifu file: unknown char x\n"
                        "Conversion failed\n"
                        "Parsing " + good + "...\n"
                        "TIME: Found 7 moves\n"
                        "Conversion done\n" + teachingfindings(good));
    EXPECT_EQ(readfile(m_dir.file("good.sgf")), m_teachingSgf);
}

// The chosen path is used as the dialog returns it, whatever its folder or
// extension.
TEST_F(DropTarget, TheChosenPathIsWrittenUnchanged)
{
    TempDir other;
    std::string kifu = m_dir.write("game.kifu", m_teachingKifu);
    std::string chosen = other.file("renamed.txt");
    SaveDialogSeen seen;
    wxTEST_DIALOG(drop({kifu}), SaveAs(&seen, wxID_OK, towx(chosen)));
    EXPECT_EQ(logged(), "Parsing " + kifu + "...\nTIME: Found 7 moves\nConversion done\n" + teachingfindings(kifu));
    EXPECT_EQ(readfile(chosen), m_teachingSgf);
    EXPECT_FALSE(fileexists(m_dir.file("game.sgf")));
}

// Names reach the conversion as the file system's bytes. (GTK's save dialog
// itself refuses a name that isn't UTF-8, so only UTF-8 names are tried.)
TEST_F(DropTarget, PathsReachTheConversionAsTheirBytes)
{
    ASSERT_EQ(towx("\xe9\xbb\x92"), wxString::FromUTF8("\xe9\xbb\x92")) << "file names are not decoded as UTF-8";
    const std::vector<std::string> stems = {"\xe9\xbb\x92 \xe7\x99\xbd", "caf\xc3\xa9 au lait"};
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        m_log->SetValue("Drop the kifu file here !\n");
        std::string kifu = m_dir.write(stem + ".kifu", m_teachingKifu);
        SaveDialogSeen seen;
        wxTEST_DIALOG(drop({kifu}), SaveAs(&seen));
        expectsavedialog(seen, m_dir.file(stem + ".sgf"));
        EXPECT_EQ(readfile(m_dir.file(stem + ".sgf")), m_teachingSgf);
        wxString text = m_log->GetValue();
        EXPECT_TRUE(text.StartsWith("Drop the kifu file here !\nParsing " + towx(kifu) + "...\n"));
        EXPECT_TRUE(text.EndsWith(": Found 7 moves\nConversion done\n" + wxString::FromUTF8(teachingfindings(kifu))));
    }
}

struct ExtensionCase {
    const char* name;
    bool kifu;
    const char* proposed;
};

// Only the last five characters count, in any case; the stem and folder of
// the proposed name stay as dropped.
TEST_F(DropTarget, TheExtensionTestTakesTheLastFiveCharacters)
{
    const ExtensionCase cases[] = {
        {"game.Kifu", true, "game.sgf"},
        // We propose ".sgf"; wxGTK's dialog adds the filter's extension to a
        // name that has none, and a hidden file's name has none.
        {".kifu", true, ".sgf.sgf"},
        {"Game7.KIFU", true, "Game7.sgf"},
        {"game.kifu.bak", false, nullptr},
        {"game.kifux", false, nullptr},
        {"gamekifu", false, nullptr},
        {"game.\xe2\x84\xaaifu", false, nullptr}, // KELVIN SIGN, which towlower makes a k
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log->SetValue("");
        std::string path = m_dir.file(c.name);
        if (c.kifu) {
            SaveDialogSeen seen;
            wxTEST_DIALOG(EXPECT_TRUE(drop({path})), SaveAs(&seen, wxID_CANCEL));
            expectsavedialog(seen, m_dir.file(c.proposed));
            EXPECT_EQ(m_log->GetValue(), "");
        } else {
            TestDialogHook noDialog;
            EXPECT_TRUE(drop({path}));
            EXPECT_EQ(std::string(m_log->GetValue().utf8_str()), path + " is not a kifu file\n");
        }
    }
    TestDialogHook noDialog;
    m_log->SetValue("");
    EXPECT_TRUE(drop({"kifu", ""}));
    EXPECT_TRUE(drop({}));
    EXPECT_EQ(m_log->GetValue(), "kifu is not a kifu file\n is not a kifu file\n");
}

// What kifu2sgf --check prints for the file at path: on standard output
// (the findings) or, with errors, on standard error (why it can't be read).
std::string checkoutput(const std::string& path, bool errors = false)
{
    std::string output;
    const std::string streams = errors ? " 2>&1 >/dev/null" : "";
    FILE* check = popen(("'" KIFU2SGF_PATH "' --check '" + path + "'" + streams).c_str(), "r");
    if (!check)
        return output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, check)) > 0;)
        output.append(buffer, n);
    pclose(check);
    return output;
}

// The check's findings follow the result line, each as kifu2sgf --check
// prints it, with the file's line and column; a clean diagram adds no line,
// and the record is written all the same.
TEST_F(DropTarget, TheFindingsOfTheCheckFollowTheResultLineAsTheCheckPrintsThem)
{
    const char* const files[] = {"/games/gnugo-19-h0-s2.kifu", "/slips/gnugo-19-typed-101-for-100.kifu",
                                 "/golden/teaching.kifu"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        m_log->SetValue("Drop the kifu file here !\n");
        const std::string kifu = m_dir.write("game.kifu", readfile(std::string(TEST_DATA_DIR) + file));
        const std::string moves = std::string(file).find("teaching") != std::string::npos ? "7" : "216";
        SaveDialogSeen seen;
        wxTEST_DIALOG(drop({kifu}), SaveAs(&seen));
        EXPECT_EQ(logged(),
                  "Parsing " + kifu + "...\nTIME: Found " + moves + " moves\nConversion done\n" + checkoutput(kifu));
        EXPECT_TRUE(fileexists(m_dir.file("game.sgf")));
    }
    EXPECT_EQ(checkoutput(m_dir.file("game.kifu")), teachingfindings(m_dir.file("game.kifu")));
}

// Tens of thousands of findings would drown the log and stall the window:
// the first few are shown and the rest counted.
TEST_F(DropTarget, AHostileDiagramLogsItsFirstFindingsAndCountsTheRest)
{
    std::string kifu = "B\nW\nC\n52\n";
    for (int i = 0; i < 52 * 52; ++i)
        kifu += std::to_string(i / 2 + 1) + (i % 52 == 51 ? "\n" : " ");
    std::string path = m_dir.write("hostile.kifu", kifu);
    SaveDialogSeen seen;
    wxTEST_DIALOG(drop({path}), SaveAs(&seen));
    std::string log = logged();
    const std::string done = "Conversion done\n";
    ASSERT_NE(log.find(done), std::string::npos);
    std::string findings = log.substr(log.find(done) + done.size());
    const std::string first = path + ":5:1: error: move 1 at aa (row 1, column 1): move";
    EXPECT_EQ(findings.compare(0, first.size(), first), 0) << findings;
    EXPECT_EQ(std::count(findings.begin(), findings.end(), '\n'), 21);
    EXPECT_NE(findings.find("\n... and 1332 more findings\n"), std::string::npos) << findings;
}

// A FIFO named like a kifu file would hold the window in its open for good:
// it is refused unread, and the next file converts.
TEST_F(DropTarget, AFifoNamedLikeAKifuFileIsRefusedUnread)
{
    const std::string fifo = m_dir.file("x.kifu");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string good = m_dir.write("good.kifu", m_teachingKifu);
    SaveDialogSeen seenFifo, seenGood;
    wxTEST_DIALOG(drop({fifo, good}), SaveAs(&seenFifo), SaveAs(&seenGood));
    EXPECT_EQ(logged(), "Parsing " + fifo + "...\nTIME: Error: kifu file " + fifo +
                            " is no regular file (a pipe or a device), so it is not read\n"
                            "Conversion failed\n"
                            "Parsing " + good + "...\nTIME: Found 7 moves\nConversion done\n" + teachingfindings(good));
    EXPECT_FALSE(fileexists(m_dir.file("x.sgf")));
    EXPECT_EQ(readfile(m_dir.file("good.sgf")), m_teachingSgf);
}

// GTK's save dialog gives back no path for a name it can't show (one that
// is not UTF-8): the log says so, naming the kifu file as far as it can be
// shown, and writes nothing.
TEST_F(DropTarget, ASaveDialogThatNamesNoFileIsSaidSo)
{
    const std::string kifu = m_dir.write("caf\xe9.kifu", m_teachingKifu);
    SaveDialogSeen seen;
    wxTEST_DIALOG(drop({kifu}), SaveAs(&seen, wxID_OK, wxString(), false));
    const std::string log = logged();
    const std::string said = "TIME: Error: the save dialog named no sgf file for ";
    EXPECT_NE(log.find(said + m_dir.path() + "/caf"), std::string::npos) << log;
    EXPECT_NE(log.find(".kifu, so no record was written\nConversion failed\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("can't open sgf file"), std::string::npos) << log;
    EXPECT_EQ(m_dir.names(), std::vector<std::string>{"caf\xe9.kifu"});
}

// The guides' examples of the log, about a slip (/games/g1.kifu) and a file
// that can't be read (/games/g2.kifu), are lines that the window writes for
// such files; an example that ends in "..." as far as it goes.
TEST_F(DropTarget, TheGuidesShowTheLogAsTheWindowWritesIt)
{
    const struct {
        const char* name;
        const char* fixture;
    } games[] = {{"/games/g1.kifu", "/slips/gnugo-19-typed-101-for-100.kifu"},
                 {"/games/g2.kifu", "/refused/short-line-then-letter.kifu"}};
    std::vector<std::string> written;
    for (const auto& game : games) {
        m_log->SetValue("");
        const std::string kifu = m_dir.write("game.kifu", readfile(std::string(TEST_DATA_DIR) + game.fixture));
        SaveDialogSeen seen;
        wxTEST_DIALOG(drop({kifu}), SaveAs(&seen));
        std::istringstream log(logtext());
        for (std::string line; std::getline(log, line);) {
            for (size_t at; (at = line.find(kifu)) != std::string::npos;)
                line.replace(at, kifu.size(), game.name);
            written.push_back(line);
        }
    }
    std::string all;
    for (const std::string& line : written)
        all += line + "\n";
    size_t examples = 0;
    for (const char* guide : {DESKTOP_GUIDE_PATH, MANUAL_PAGE_PATH}) {
        std::istringstream text(readfile(guide));
        for (std::string line; std::getline(text, line);) {
            if (line.find("/games/g") == std::string::npos)
                continue;
            SCOPED_TRACE(std::string(guide) + ": " + line);
            ++examples;
            const bool cut = line.size() >= 3 && line.compare(line.size() - 3, 3, "...") == 0;
            const std::string shown = cut ? line.substr(0, line.size() - 3) : line;
            EXPECT_TRUE(std::any_of(written.begin(), written.end(), [&](const std::string& w) {
                return cut ? w.compare(0, shown.size(), shown) == 0 : w == shown;
            })) << "the window wrote:\n" << all;
        }
    }
    EXPECT_GE(examples, 4u);
}

// Every fixture, refused files included, checked again in the window: the
// log lists the findings that kifu2sgf --check prints, line for line, and
// after each "Error: ..." of the reading the line that names its place, as
// kifu2sgf --check prints it.
TEST_F(DropTarget, EveryFixtureHasTheFindingsOfTheCommandLine)
{
    std::vector<std::string> files;
    for (const char* folder : {"/figures", "/games", "/golden", "/readers", "/refused", "/slips"}) {
        wxArrayString found;
        wxDir::GetAllFiles(wxString(TEST_DATA_DIR) + folder, &found, "*.kifu");
        for (const wxString& file : found)
            files.push_back(tobytes(file));
    }
    ASSERT_GT(files.size(), 20u);
    KifuConverter converter(dynamic_cast<KifuLogCtrl*>(m_log), nullptr);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string kifu = m_dir.write("game.kifu", readfile(file));
        m_log->SetValue("");
        converter.Recheck(towx(kifu));
        std::string log = logtext();
        const size_t done = std::min(log.find("Check done\n"), log.find("Check failed\n"));
        ASSERT_NE(done, std::string::npos) << log;
        std::string reading;
        for (size_t begin = log.find('\n') + 1, end; begin < done; begin = end + 1) {
            end = log.find('\n', begin);
            if (log.compare(begin, 6, "TIME: ") != 0)
                reading += log.substr(begin, end + 1 - begin);
        }
        EXPECT_EQ(reading, checkoutput(kifu, true));
        log = log.substr(log.find('\n', done) + 1);
        EXPECT_EQ(log, checkoutput(kifu));
    }
}
