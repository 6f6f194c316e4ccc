#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "board_canvas.h"
#include "board_frame.h"
#include "dialog_expectations.h"
#include "dnd_file.h"
#include "frame_fixture.h"
#include "temp_dir.h"

namespace {

std::vector<std::string> items(wxListBox* list)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        texts.push_back(std::string(list->GetString(i).utf8_str()));
    return texts;
}

// The marks of findings in the canvas's picture: their number, point
// centre and whether they stand out.
struct Mark {
    int32_t finding;
    double x, y;
    bool selected;
};

std::vector<Mark> marks(const BoardCanvas* canvas)
{
    std::vector<Mark> found;
    for (const BoardShape& shape : canvas->layout().shapes)
        if (shape.role == ShapeRole::FINDING_MARK || shape.role == ShapeRole::SELECTED_FINDING_MARK)
            found.push_back({shape.finding, shape.x, shape.y, shape.role == ShapeRole::SELECTED_FINDING_MARK});
    return found;
}

// The centre of the stone that shows number: the stone under the number.
bool stonecentre(const BoardCanvas* canvas, const std::string& number, double& x, double& y)
{
    const std::vector<BoardShape>& shapes = canvas->layout().shapes;
    for (const BoardShape& text : shapes) {
        if (text.kind != ShapeKind::TEXT || text.text != number ||
            (text.role != ShapeRole::NUMBER_ON_BLACK && text.role != ShapeRole::NUMBER_ON_WHITE))
            continue;
        for (const BoardShape& stone : shapes)
            if ((stone.role == ShapeRole::BLACK_STONE || stone.role == ShapeRole::WHITE_STONE) &&
                std::hypot(stone.x - text.x, stone.y - text.y) < stone.radius) {
                x = stone.x;
                y = stone.y;
                return true;
            }
    }
    return false;
}

class BoardWindow : public FrameFixture {
protected:
    void dropfile(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir.write(name, bytes);
        wxArrayString names;
        names.Add(wxString(path.c_str(), *wxConvFileName));
        SaveDialogSeen seen;
        DnDFile* target = dynamic_cast<DnDFile*>(m_log->GetDropTarget());
        ASSERT_NE(target, nullptr);
        wxTEST_DIALOG(target->OnDropFiles(10, 10, names), SaveAs(&seen));
    }

    BoardFrame* openboard()
    {
        sendmenu(m_frame, ID_BOARD);
        return m_frame->board();
    }

    TempDir m_dir;
    const std::string m_slipped = readfile(TEST_DATA_DIR "/slips/gnugo-19-typed-101-for-100.kifu");
    const std::string m_teaching = readfile(TEST_DATA_DIR "/golden/teaching.kifu");
};

} // namespace

TEST_F(BoardWindow, OpensOnlyByItsCommandAndShowsTheLastDrop)
{
    dropfile("slipped.kifu", m_slipped);
    EXPECT_EQ(m_frame->board(), nullptr) << "the board window opened by itself";

    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsShown());
    EXPECT_EQ(board->GetParent(), m_frame);
    EXPECT_EQ(board->GetTitle(), "Board - slipped.kifu");
    EXPECT_EQ(items(board->findings()),
              (std::vector<std::string>{
                  "1. move 101 at lj (row 10, column 12): move 101 also stands at rl (row 12, column 18), and move "
                  "100 stands on no point: this 101 is probably 100, as fewer moves then put their own stones in "
                  "atari; the record keeps rl (row 12, column 18) and makes 100 a pass"}));

    // The finding's mark stands on move 101's stone at lj.
    const std::vector<Mark> shown = marks(board->canvas());
    ASSERT_EQ(shown.size(), 1u);
    double x = 0, y = 0;
    ASSERT_TRUE(stonecentre(board->canvas(), "101", x, y));
    EXPECT_EQ(shown[0].finding, 1);
    EXPECT_EQ(shown[0].x, x);
    EXPECT_EQ(shown[0].y, y);
    // The first finding starts selected, its whole text under the list.
    EXPECT_TRUE(shown[0].selected);
    EXPECT_EQ(board->findings()->GetSelection(), 0);
    EXPECT_EQ(board->details()->GetValue(), board->findings()->GetString(0));

    // A second command raises the same window.
    EXPECT_EQ(openboard(), board);
}

TEST_F(BoardWindow, FollowsEachNewDropAndHighlightsTheSelectedFinding)
{
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->findings()->IsEmpty());
    EXPECT_TRUE(board->canvas()->layout().shapes.empty());
    EXPECT_FALSE(board->GetMenuBar()->IsEnabled(ID_SAVE_PICTURE));

    dropfile("teaching.kifu", m_teaching);
    EXPECT_EQ(board->GetTitle(), "Board - teaching.kifu");
    std::vector<std::string> listed = items(board->findings());
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], "1. move 5 stands on no point; the record makes it a pass");
    EXPECT_EQ(listed[1].compare(0, 37, "2. move 7 at bc (row 3, column 2): th"), 0);
    // Move 5 stands on no point: only move 7 has a mark, on the stone of 3,
    // and it stands out only once its finding is selected.
    std::vector<Mark> shown = marks(board->canvas());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].finding, 2);
    EXPECT_FALSE(shown[0].selected);

    board->findings()->SetSelection(1);
    wxCommandEvent select(wxEVT_LISTBOX, ID_FINDINGS);
    select.SetEventObject(board->findings());
    select.SetInt(1);
    board->findings()->ProcessWindowEvent(select);
    shown = marks(board->canvas());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].selected);
    EXPECT_EQ(std::string(board->details()->GetValue().utf8_str()), listed[1]);

    // A clean game replaces it, marks and list alike.
    dropfile("clean.kifu", readfile(TEST_DATA_DIR "/games/gnugo-9-h0-s1.kifu"));
    EXPECT_EQ(board->GetTitle(), "Board - clean.kifu");
    EXPECT_EQ(items(board->findings()), (std::vector<std::string>{"No findings"}));
    EXPECT_TRUE(marks(board->canvas()).empty());
    EXPECT_TRUE(board->GetMenuBar()->IsEnabled(ID_SAVE_PICTURE));
}

struct SaveCase {
    const char* name;
    const char* chosen; // as typed in the dialog
    std::string magic;
};

// The board window's File menu saves the picture, the format chosen by the
// name's extension.
TEST_F(BoardWindow, SavesThePictureAsSvgPngAndPdf)
{
    dropfile("teaching.kifu", m_teaching);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    const SaveCase cases[] = {
        {"board.svg", "board.svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "},
        {"board.png", "board.png", "\x89PNG\r\n\x1a\n"},
        {"board.pdf", "board.pdf", "%PDF-"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDialogSeen seen;
        wxTEST_DIALOG(sendmenu(board, ID_SAVE_PICTURE),
                      SaveAs(&seen, wxID_OK, wxString(m_dir.file(c.chosen).c_str(), *wxConvFileName)));
        EXPECT_EQ(std::string(seen.proposedPath.fn_str()), m_dir.file("teaching.svg"));
        EXPECT_EQ(seen.parent, board);
        EXPECT_EQ(readfile(m_dir.file(c.name)).compare(0, c.magic.size(), c.magic), 0);
    }
}

// 1352 findings: the list and the marks stop at 99 and count the rest.
TEST_F(BoardWindow, BoundsTheFindingsOfAHostileDiagram)
{
    std::string kifu = "B\nW\nC\n52\n";
    for (int i = 0; i < 52 * 52; ++i)
        kifu += std::to_string(i / 2 + 1) + (i % 52 == 51 ? "\n" : " ");
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    dropfile("hostile.kifu", kifu);
    std::vector<std::string> listed = items(board->findings());
    ASSERT_EQ(listed.size(), 100u);
    EXPECT_EQ(listed.back(), "... and 1253 more findings");
    EXPECT_EQ(marks(board->canvas()).size(), 99u);
}

TEST_F(BoardWindow, ClosesWithTheMainWindow)
{
    wxWeakRef<BoardFrame> board = openboard();
    ASSERT_TRUE(board);
    m_frame->Close(true);
    wxTheApp->ProcessIdle();
    m_frame = nullptr; // gone, and so must the board window be
    EXPECT_FALSE(board);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}
