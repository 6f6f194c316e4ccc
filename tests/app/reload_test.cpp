/*
 * Tests of converting the last kifu again: File, Open converts as a drop does and enables Reload;
 * Reload proposes the record chosen last; and each save of the watched file by another process
 * starts a check that refreshes the log and the board window's findings without writing the
 * record. They also cover turning the watch off and on, and double-clicking a finding line in the
 * log. The Reload fixture activates its own event loop before the frame is built and ends it after
 * the frame is torn down. It writes the slipped game as game.kifu in a temporary directory.
 * yielduntil polls that loop until a condition holds or time runs out.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "board_canvas.h"
#include "board_frame.h"
#include "dialog_expectations.h"
#include "frame_fixture.h"
#include "kifu_log_ctrl.h"
#include "temp_dir.h"

namespace {

// Must match the open dialog's filter string exactly.
const char KIFU_WILDCARD[] = "Kifu files (*.kifu)|*.kifu|All files(*.*)|*.*";

// Converts with the file-name encoding, so paths go to the dialog hooks as the program sees file
// names.
wxString towx(const std::string& bytes)
{
    return wxString(bytes.c_str(), *wxConvFileName);
}

// Runs the event loop until done() holds, for at most milliseconds.
bool yielduntil(const std::function<bool()>& done, long milliseconds = 5000)
{
    wxStopWatch watch;
    // The condition is tested before any waiting, so one that already holds returns true without
    // yielding. With the 5000 ms default, a condition that never holds returns false after about
    // five seconds.
    while (!done()) {
        if (watch.Time() > milliseconds)
            return false;
        wxTheApp->Yield(true);
        // A short sleep between yields keeps the poll from spinning while the watcher's event is
        // pending.
        wxMilliSleep(5);
    }
    return true;
}

std::vector<std::string> items(wxListBox* list)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        texts.push_back(std::string(list->GetString(i).utf8_str()));
    return texts;
}

// The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
size_t count(const std::string& text, const std::string& part)
{
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// The main window and a game of 216 moves in which 101 was typed for 100.
// The event loop stands for the program's main loop, which the file system
// watcher needs; the tests run it with Yield.
class Reload : public FrameFixture {
protected:
    void SetUp() override
    {
        // The activator comes before the base set-up, and TearDown resets it only after the base
        // teardown, so the frame lives entirely inside the active loop.
        m_activeLoop.reset(new wxEventLoopActivator(&m_loop));
        FrameFixture::SetUp();
        // m_sgf is only a name here; the first conversion writes it.
        m_kifu = m_dir.write("game.kifu", m_slipped);
        m_sgf = m_dir.file("game.sgf");
    }

    // Opens path with File, Open and accepts the save dialog.
    void open(const std::string& path)
    {
        SaveDialogSeen opened, saved;
        // The two handlers answer in order: the open dialog gets path, and the save dialog is
        // accepted as proposed.
        wxTEST_DIALOG(sendmenu(m_frame, wxID_OPEN), OpenAs(&opened, towx(path)), SaveAs(&saved));
        EXPECT_EQ(opened.title, "Select the kifu file to be converted");
        EXPECT_EQ(opened.wildcard, KIFU_WILDCARD);
        EXPECT_EQ(opened.style & (wxFD_OPEN | wxFD_SAVE | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        EXPECT_EQ(opened.parent, m_frame);
        EXPECT_EQ(saved.title, "Select the SGF to be saved");
        // Dropping the last 5 characters removes ".kifu", so /d/game.kifu proposes /d/game.sgf;
        // path must end in ".kifu".
        EXPECT_EQ(std::string(saved.proposedPath.fn_str()), path.substr(0, path.size() - 5) + ".sgf");
    }

    BoardFrame* openboard()
    {
        sendmenu(m_frame, ID_BOARD);
        return m_frame->board();
    }

    // The log has logged part count times.
    bool haslogged(const std::string& part, size_t times = 1) { return count(logtext(), part) >= times; }

    void TearDown() override
    {
        FrameFixture::TearDown();
        m_activeLoop.reset();
    }

    wxGUIEventLoop m_loop;
    std::unique_ptr<wxEventLoopActivator> m_activeLoop;
    TempDir m_dir;
    // Members are initialised in declaration order, so both games are read before SetUp runs.
    const std::string m_slipped = readfile(TEST_DATA_DIR "/slips/gnugo-19-typed-101-for-100.kifu");
    const std::string m_mended = readfile(TEST_DATA_DIR "/games/gnugo-19-h0-s2.kifu");
    std::string m_kifu;
    std::string m_sgf;
};

} // namespace

TEST_F(Reload, OpenConvertsAFileAsADropDoesAndReloadConvertsItAgain)
{
    const std::string lines = "Parsing " + m_kifu + "...\nTIME: Found 216 moves\nConversion done\n" + m_kifu +
                              ":14:129: error: move 101 at M10 (lj): move 101 also stands at S8 (rl), and move 100 "
                              "stands on no point; the record keeps S8 (rl) and makes 100 a pass\n" +
                              m_kifu + ":14:129: note: this 101 is probably 100, as fewer moves then put their own "
                              "stones in atari\n";
    open(m_kifu);
    EXPECT_EQ(logtext(), "Drop the kifu file here !\n" + lines);
    const std::string record = readfile(m_sgf);
    EXPECT_FALSE(record.empty());
    EXPECT_TRUE(m_frame->GetMenuBar()->IsEnabled(ID_RELOAD));

    // Reload proposes the record chosen last, wherever that was.
    TempDir other;
    const std::string chosen = other.file("elsewhere.sgf");
    SaveDialogSeen seen;
    // Accepting a different path makes that path the one the next Reload proposes, as the
    // cancelled Reload below shows.
    wxTEST_DIALOG(sendmenu(m_frame, ID_RELOAD), SaveAs(&seen, wxID_OK, towx(chosen)));
    EXPECT_EQ(std::string(seen.proposedPath.fn_str()), m_sgf);
    wxTEST_DIALOG(sendmenu(m_frame, ID_RELOAD), SaveAs(&seen, wxID_CANCEL));
    EXPECT_EQ(std::string(seen.proposedPath.fn_str()), chosen);
    // Two conversions, Open and the first Reload; the cancelled Reload logs nothing.
    EXPECT_EQ(logtext(), "Drop the kifu file here !\n" + lines + lines);
    // Converting the same file again writes the same record to the new place.
    EXPECT_EQ(readfile(chosen), record);

    // A file of another name is named as a drop names it, with no save dialog.
    const std::string text = m_dir.write("notes.txt", "not a diagram\n");
    SaveDialogSeen opened;
    // Only the open dialog is answered; a file that isn't named .kifu gets no save dialog.
    wxTEST_DIALOG(sendmenu(m_frame, wxID_OPEN), OpenAs(&opened, towx(text)));
    EXPECT_EQ(logtext(), "Drop the kifu file here !\n" + lines + lines + text + " is not a kifu file\n");
}

struct SaveCase {
    const char* how;
    // sh -c gets "sh" as $0, so the source file is $1 and the watched kifu is $2.
    const char* command; // writes $1 over $2 from another process
};

// A save from an editor is checked again, the log and the board window
// refreshed, the record left alone; a save that breaks the reading says why.
TEST_F(Reload, EachSaveOfTheLastFileIsCheckedAgain)
{
    // The second case replaces the file by a rename instead of rewriting it, so the watch must
    // still follow the name after the file behind it changes.
    const SaveCase cases[] = {
        {"in place", "cat \"$1\" > \"$2\""},
        {"new file renamed over it", "cat \"$1\" > \"$2.new\" && mv \"$2.new\" \"$2\""},
    };
    const std::string mended = m_dir.write("mended.txt", m_mended);
    const std::string slipped = m_dir.write("slipped.txt", m_slipped);
    const std::string broken = m_dir.write("broken.txt", "B\nW\nC\n2\n1 x 0 0\n");
    open(m_kifu);
    const std::string record = readfile(m_sgf);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->findings()->GetCount(), 1u);
    EXPECT_EQ(std::string(m_frame->watchedFile().fn_str()), m_kifu);

    // A running total over both cases. "Check " with its space matches "Check done" and "Check
    // failed" but not "Checking ", so each save waits until its own check has finished.
    size_t checks = 0;
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.how);
        auto save = [&](const std::string& from) {
            const std::string command = std::string("sh -c '") + c.command + "' sh '" + from + "' '" + m_kifu + "'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            ++checks;
            ASSERT_TRUE(yielduntil([&] { return haslogged("Check ", checks); })) << logtext();
        };

        save(mended);
        std::string log = logtext();
        // rfind takes the newest check's block, leaving out the earlier ones.
        EXPECT_EQ(log.substr(log.rfind("Checking ")),
                  "Checking " + m_kifu + "...\nTIME: Found 216 moves\nCheck done\n");
        EXPECT_EQ(items(board->findings()), (std::vector<std::string>{"No findings"}));
        EXPECT_EQ(board->GetTitle(), "Board - game.kifu");

        save(slipped);
        log = logtext();
        const std::string again = "Checking " + m_kifu + "...\nTIME: Found 216 moves\nCheck done\n" + m_kifu +
                                  ":14:129: error: move 101 at M10 (lj)";
        // Only the prefix is compared, since the rest of the finding's text follows it.
        EXPECT_EQ(log.substr(log.rfind("Checking "), again.size()), again);
        EXPECT_EQ(board->findings()->GetCount(), 1u);

        save(broken);
        log = logtext();
        EXPECT_EQ(log.substr(log.rfind("Checking ")),
                  "Checking " + m_kifu + "...\nTIME: Error: error in kifu file: unknown char x\n"
                  "kifu2sgf: error: " + m_kifu + ":5:3: error in kifu file: unknown char x\nCheck failed\n");
        EXPECT_EQ(items(board->findings()),
                  (std::vector<std::string>{"The file could not be read: error in kifu file: unknown char x"}));
        EXPECT_TRUE(board->canvas()->layout().shapes.empty()) << "the board still shows the game";
    }
    // The settled writes of one save are checked once.
    wxMilliSleep(400);
    wxTheApp->Yield(true);
    EXPECT_EQ(count(logtext(), "Checking "), checks);
    EXPECT_EQ(readfile(m_sgf), record) << "a check wrote the record";
}

TEST_F(Reload, WatchingTurnedOffChecksNothing)
{
    open(m_kifu);
    // Both the item's check mark and the event's checked flag are set to off, as a click would
    // leave them.
    m_frame->GetMenuBar()->Check(ID_WATCH, false);
    sendmenu(m_frame, ID_WATCH, false);
    EXPECT_TRUE(m_frame->watchedFile().empty());
    m_dir.write("game.kifu", m_mended);
    // Waiting 600 ms must time out, since the unwatched save starts no check.
    EXPECT_FALSE(yielduntil([&] { return haslogged("Checking "); }, 600)) << logtext();

    // Turned on again, it watches the last file.
    m_frame->GetMenuBar()->Check(ID_WATCH, true);
    sendmenu(m_frame, ID_WATCH, true);
    EXPECT_EQ(std::string(m_frame->watchedFile().fn_str()), m_kifu);
    m_dir.write("game.kifu", m_slipped);
    EXPECT_TRUE(yielduntil([&] { return haslogged("Check done\n"); })) << logtext();
}

// Double-clicking a finding line shows its diagram on the board window with
// that finding selected; other lines show nothing.
TEST_F(Reload, DoubleClickingAFindingLineShowsItsPoint)
{
    const std::string teaching = m_dir.write("teaching.kifu", readfile(TEST_DATA_DIR "/golden/teaching.kifu"));
    open(teaching);
    // The teaching game is converted first, so the later slipped game can't be the one its finding
    // line opens.
    open(m_kifu);
    KifuLogCtrl* log = dynamic_cast<KifuLogCtrl*>(m_log);
    ASSERT_NE(log, nullptr);
    const wxString text = log->GetValue();

    auto doubleclick = [&](const std::string& line) {
        const int at = text.Find(towx(line));
        ASSERT_NE(at, wxNOT_FOUND) << line;
        // Scrolls the line into view and lets events run for 100 ms, since PositionToCoords
        // returns wxDefaultPosition for text it can't place.
        log->ShowPosition(at);
        yielduntil([] { return false; }, 100);
        const wxPoint point = log->PositionToCoords(at + 2);
        ASSERT_NE(point, wxDefaultPosition);
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        click.SetEventObject(log);
        // Two characters into the line and a few pixels into the cell, so the click lands on the
        // line's own text.
        click.SetPosition(point + wxPoint(2, 4));

        // Dispatches straight to the control's handlers, so the board is opened or updated before
        // the next check.
        log->ProcessWindowEvent(click);
    };

    doubleclick("Parsing " + teaching);
    EXPECT_EQ(m_frame->board(), nullptr) << "a line that is no finding opened the board";

    // The teaching game's second finding, although the slipped game came after it.
    doubleclick(teaching + ":7:3: error: move 7");
    BoardFrame* board = m_frame->board();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(board->GetTitle(), "Board - teaching.kifu");
    // The list counts from 0, so 1 is the second finding; the layout's mark for that same finding
    // carries number 2.
    EXPECT_EQ(board->findings()->GetSelection(), 1);
    bool selected = false;
    for (const BoardShape& shape : board->canvas()->layout().shapes)
        selected |= shape.role == ShapeRole::SELECTED_FINDING_MARK && shape.finding == 2;
    EXPECT_TRUE(selected);

    // The same board window switches to the slipped game and selects its only finding.
    doubleclick(m_kifu + ":14:129: error: move 101");
    EXPECT_EQ(board->GetTitle(), "Board - game.kifu");
    EXPECT_EQ(board->findings()->GetSelection(), 0);
}
