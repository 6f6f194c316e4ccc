// A page's image read into a kifu from the window: File, Read Page and an
// image dropped on the log, as kifu2sgf --read reads it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>

#include "board_frame.h"
#include "dialog_expectations.h"
#include "dnd_file.h"
#include "frame_fixture.h"
#include "temp_dir.h"

namespace {

// Move 32 typed as a second 21: the check names both points.
const char SLIPPED_GAME[] = "Black\nWhite\nA slip on a small board\n9\n"
                            " 0  0  0  0 21 19 20  0  0\n"
                            " 0  0  0 23 15 16 21  0  0\n"
                            " 0  0  7 25 22 31  8  0  0\n"
                            " 0  0 39 38 26 29 30  0  0\n"
                            " 0 37 36  5  1 27 28  0  0\n"
                            " 0 11  9  2  3 14 12  0  0\n"
                            " 0 13 10  4  6  0  0  0  0\n"
                            "33 17 18  0  0  0  0  0  0\n"
                            "35 24 34  0  0  0  0  0  0\n";

const char KIFU_WILDCARD[] = "Kifu files (*.kifu)|*.kifu|All files(*.*)|*.*";

wxString towx(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

// What kifu2sgf prints with arguments, standard error after standard output.
std::string kifu2sgf(const std::string& arguments)
{
    std::string output;
    FILE* run = popen(("'" KIFU2SGF_PATH "' " + arguments + " 2>&1").c_str(), "r");
    if (!run)
        return output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, run)) > 0;)
        output.append(buffer, n);
    pclose(run);
    return output;
}

// The event loop stands for the program's main loop, which the file
// system watcher needs.
class ReadPage : public FrameFixture {
protected:
    void SetUp() override
    {
        m_activeLoop.reset(new wxEventLoopActivator(&m_loop));
        FrameFixture::SetUp();
        m_target = dynamic_cast<DnDFile*>(m_log->GetDropTarget());
        ASSERT_NE(m_target, nullptr);
    }

    // The picture that kifu2sgf --picture draws of the kifu, as name.
    std::string drawpage(const std::string& kifu, const std::string& name)
    {
        const std::string typed = m_dir.write("typed.kifu", kifu);
        const std::string page = m_dir.file(name);
        const std::string said = kifu2sgf("--picture -o '" + page + "' '" + typed + "'");
        EXPECT_TRUE(fileexists(page)) << said;
        EXPECT_EQ(std::remove(typed.c_str()), 0);
        return page;
    }

    void drop(const std::string& path)
    {
        wxArrayString names;
        names.Add(towx(path));
        EXPECT_TRUE(m_target->OnDropFiles(10, 10, names));
    }

    std::string logged() const { return logtext().substr(std::string("Drop the kifu file here !\n").size()); }

    void expectkifudialog(const SaveDialogSeen& seen, const std::string& proposed) const
    {
        EXPECT_EQ(seen.title, "Select the kifu to be saved");
        EXPECT_EQ(std::string(seen.proposedPath.fn_str()), proposed);
        EXPECT_EQ(seen.wildcard, KIFU_WILDCARD);
        EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST), wxFD_SAVE);
        EXPECT_EQ(seen.filterIndex, 0);
        EXPECT_EQ(seen.parent, m_frame);
    }

    void TearDown() override
    {
        FrameFixture::TearDown();
        m_activeLoop.reset();
    }

    wxGUIEventLoop m_loop;
    std::unique_ptr<wxEventLoopActivator> m_activeLoop;
    TempDir m_dir;
    DnDFile* m_target = nullptr;
};

} // namespace

// Read Page and a drop read the image as kifu2sgf --read does: the same
// draft, beside the image, then the check's findings with their places;
// the draft is then the kifu that the board shows, Reload converts and the
// watch follows.
TEST_F(ReadPage, TheMenuAndADropReadTheImageAsTheCommandLineDoes)
{
    const std::string page = drawpage(SLIPPED_GAME, "page.png");
    const std::string kifu = m_dir.file("page.kifu");
    ASSERT_NE(kifu2sgf("--read -o '" + m_dir.file("typed.kifu") + "' '" + page + "'"), "");
    const std::string expectedDraft = readfile(m_dir.file("typed.kifu"));
    ASSERT_FALSE(expectedDraft.empty());
    std::remove(m_dir.file("typed.kifu").c_str());

    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped" : "Read Page");
        m_log->SetValue("Drop the kifu file here !\n");
        std::remove(kifu.c_str());
        SaveDialogSeen opened, saved;
        if (dropped) {
            wxTEST_DIALOG(drop(page), SaveAs(&saved));
        } else {
            wxTEST_DIALOG(sendmenu(m_frame, ID_READ_PAGE), OpenAs(&opened, towx(page)), SaveAs(&saved));
            EXPECT_EQ(opened.title, "Select the page to be read");
            EXPECT_EQ(opened.wildcard, "Images (*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.pdf)|"
                                       "*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.pdf|All files(*.*)|*.*");
            EXPECT_EQ(opened.style & (wxFD_OPEN | wxFD_SAVE | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        }
        expectkifudialog(saved, kifu);
        EXPECT_EQ(readfile(kifu), expectedDraft);
        const std::string findings = kifu2sgf("--check '" + kifu + "'");
        ASSERT_NE(findings.find(kifu + ":6:19: error: move 21 at G8 (gb)"), std::string::npos) << findings;
        EXPECT_EQ(logged(), "Reading " + page + "...\nFound 1 figure, 0 doubts\n" + findings);
        EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"page.kifu", "page.png"}));
        EXPECT_EQ(m_frame->watchedFile(), towx(kifu));
    }

    sendmenu(m_frame, ID_BOARD);
    ASSERT_NE(m_frame->board(), nullptr);
    ASSERT_NE(m_frame->board()->diagram(), nullptr);
    EXPECT_EQ(std::string(m_frame->board()->diagram()->path.fn_str()), kifu);
    EXPECT_EQ(m_frame->board()->diagram()->readError, "");

    SaveDialogSeen reloaded;
    wxTEST_DIALOG(sendmenu(m_frame, ID_RELOAD), SaveAs(&reloaded));
    EXPECT_EQ(std::string(reloaded.proposedPath.fn_str()), m_dir.file("page.sgf"));
    EXPECT_TRUE(fileexists(m_dir.file("page.sgf")));
}

// An image that can't be read logs kifu2sgf --read's error and writes
// nothing: a kifu of the same name stays as it was.
TEST_F(ReadPage, ABadImageLogsTheErrorAndWritesNothing)
{
    struct BadImage {
        const char* name;
        std::string bytes; // empty: the teaching diagram drawn, whose grid is not found
    };
    const BadImage images[] = {
        {"text.png", "not an image\n"},
        {"truncated.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10)},
        {"drawn.png", ""},
    };
    for (const BadImage& image : images) {
        SCOPED_TRACE(image.name);
        TempDir dir;
        const std::string path = image.bytes.empty()
                                     ? drawpage(readfile(TEST_DATA_DIR "/golden/teaching.kifu"), image.name)
                                     : m_dir.write(image.name, image.bytes);
        const std::string name = image.name;
        const std::string kifu = m_dir.write(name.substr(0, name.rfind('.')) + ".kifu", "typed by hand\n");
        const std::string error = kifu2sgf("--read -o '" + dir.file("elsewhere.kifu") + "' '" + path + "'");
        const std::string prefix = "kifu2sgf: error: ";
        ASSERT_EQ(error.compare(0, prefix.size(), prefix), 0) << error;
        ASSERT_TRUE(dir.names().empty());

        m_log->SetValue("Drop the kifu file here !\n");
        SaveDialogSeen saved;
        wxTEST_DIALOG(drop(path), SaveAs(&saved));
        expectkifudialog(saved, kifu);
        const std::string logError = "TIME: Error: " + error.substr(prefix.size());
        EXPECT_EQ(logged(), "Reading " + path + "...\n" + logError + "Reading failed\n");
        EXPECT_EQ(readfile(kifu), "typed by hand\n");
        EXPECT_EQ(m_frame->watchedFile(), "");
    }
}

// A dropped file is read as a page by its extension, in any case; cancelling
// the save dialog reads and logs nothing.
TEST_F(ReadPage, ADropTakesImagesByTheirExtension)
{
    struct DroppedName {
        const char* name;
        bool image;
    };
    const DroppedName names[] = {
        {"page.PNG", true},  {"photo.Jpeg", true}, {"photo.jpg", true},     {"scan.tif", true},
        {"scan.TIFF", true}, {"book.pdf", true},   {"page.png.txt", false}, {".png", false},
        {"png", false},
    };
    for (const DroppedName& dropped : names) {
        SCOPED_TRACE(dropped.name);
        m_log->SetValue("");
        const std::string path = m_dir.write(dropped.name, "");
        if (!dropped.image) {
            TestDialogHook noDialog;
            drop(path);
            EXPECT_EQ(logtext(), path + " is not a kifu file\n");
            continue;
        }
        SaveDialogSeen saved;
        wxTEST_DIALOG(drop(path), SaveAs(&saved, wxID_CANCEL));
        expectkifudialog(saved, path.substr(0, path.rfind('.')) + ".kifu");
        EXPECT_EQ(logtext(), "");
    }
}
