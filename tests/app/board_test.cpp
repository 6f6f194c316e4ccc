#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listbox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "board_canvas.h"
#include "board_frame.h"
#include "dialog_expectations.h"
#include "dnd_file.h"
#include "finding_words.h"
#include "picture_file.h"
#include "picture_style.h"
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
                  "1. move 101 at M10 (lj): move 101 also stands at S8 (rl), and move 100 stands on no point; the "
                  "record keeps S8 (rl) and makes 100 a pass; this 101 is probably 100, as fewer moves then put "
                  "their own stones in atari"}));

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
    EXPECT_EQ(listed[1].compare(0, 23, "2. move 7 at B3 (bc): t"), 0);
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

// The labels around the board, in the order laid out.
std::vector<std::string> coordinates(const BoardCanvas* canvas)
{
    std::vector<std::string> labels;
    for (const BoardShape& shape : canvas->layout().shapes)
        if (shape.role == ShapeRole::COORDINATE)
            labels.push_back(shape.text);
    return labels;
}

// The View menu draws the board, and the picture saved, in the book style
// and the coordinates chosen, as --style and --coordinates draw them.
TEST_F(BoardWindow, TheViewMenuChoosesTheStyleAndTheCoordinates)
{
    dropfile("teaching.kifu", m_teaching);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->canvas()->layout().style, PictureStyle::DEFAULT);
    std::vector<std::string> labels = coordinates(board->canvas());
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "A");

    sendmenu(board, ID_SGF_COORDINATES, true);
    labels = coordinates(board->canvas());
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "a");
    sendmenu(board, ID_BOOK_STYLE, true);
    EXPECT_EQ(board->canvas()->layout().style, PictureStyle::BOOK);
    sendmenu(board, ID_NO_COORDINATES, true);
    EXPECT_TRUE(coordinates(board->canvas()).empty());
    EXPECT_EQ(board->canvas()->layout().style, PictureStyle::BOOK);

    // Saved as shown: the same bytes as the picture drawn with those options.
    SaveDialogSeen seen;
    wxTEST_DIALOG(sendmenu(board, ID_SAVE_PICTURE),
                  SaveAs(&seen, wxID_OK, wxString(m_dir.file("book.svg").c_str(), *wxConvFileName)));
    PictureOptions look;
    look.style = PictureStyle::BOOK;
    look.coordinates = CoordinateLabels::NONE;
    ASSERT_TRUE(savepicture(board->diagram()->diagram, board->diagram()->findings, m_dir.file("drawn.svg").c_str(),
                            nullptr, 0, look));
    EXPECT_EQ(readfile(m_dir.file("book.svg")), readfile(m_dir.file("drawn.svg")));

    // The look stays for the next drop; the default style comes back.
    dropfile("clean.kifu", readfile(TEST_DATA_DIR "/games/gnugo-9-h0-s1.kifu"));
    EXPECT_TRUE(coordinates(board->canvas()).empty());
    sendmenu(board, ID_BOOK_STYLE, false);
    sendmenu(board, ID_GO_COORDINATES, true);
    EXPECT_EQ(board->canvas()->layout().style, PictureStyle::DEFAULT);
    labels = coordinates(board->canvas());
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front(), "A");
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

namespace {

// A corner capture on a 5x5 board: white 2 at aa between black 1 at ba and
// black 3 at ab, which takes it.
const char CAPTURE[] = "B\nW\nC\n5\n2 1 0 0 0\n3 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0\n";

// The numbers standing on stones, by their text.
std::vector<std::string> numbers(const BoardCanvas* canvas)
{
    std::vector<std::string> found;
    for (const BoardShape& shape : canvas->layout().shapes)
        if (shape.role == ShapeRole::NUMBER_ON_BLACK || shape.role == ShapeRole::NUMBER_ON_WHITE)
            found.push_back(shape.text);
    std::sort(found.begin(), found.end());
    return found;
}

struct ReplayCase {
    int command;
    int32_t move; // -1: as typed
    std::vector<std::string> numbers;
    const char* label;
};

} // namespace

// The Move menu (Home, Left, Right, End) and the slider replay the game:
// the stones standing after move N, the captured ones gone, the last move
// marked; As Typed shows every number again.
TEST_F(BoardWindow, ReplaysTheGameMoveByMove)
{
    dropfile("capture.kifu", CAPTURE);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->canvas()->move(), -1);
    EXPECT_EQ(board->slider()->GetMax(), 3);
    const ReplayCase cases[] = {
        {ID_FIRST_POSITION, 0, {}, "After move 0 of 3"},
        {ID_NEXT_MOVE, 1, {"1"}, "After move 1 of 3"},
        {ID_NEXT_MOVE, 2, {"1", "2"}, "After move 2 of 3"},
        {ID_NEXT_MOVE, 3, {"1", "3"}, "After move 3 of 3"},
        {ID_NEXT_MOVE, 3, {"1", "3"}, "After move 3 of 3"},
        {ID_PREVIOUS_MOVE, 2, {"1", "2"}, "After move 2 of 3"},
        {ID_AS_TYPED, -1, {"1", "2", "3"}, "As typed, 3 moves"},
        {ID_PREVIOUS_MOVE, 2, {"1", "2"}, "After move 2 of 3"},
        {ID_LAST_MOVE, 3, {"1", "3"}, "After move 3 of 3"},
    };
    const double spacing = BOARD_SPACING;
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.label);
        sendmenu(board, c.command);
        EXPECT_EQ(board->canvas()->move(), c.move);
        EXPECT_EQ(numbers(board->canvas()), c.numbers);
        EXPECT_EQ(board->moveLabel()->GetLabel(), c.label);
        EXPECT_EQ(board->slider()->GetValue(), c.move < 0 ? 3 : c.move);
        // The last move's mark: on its stone, one mark only.
        std::vector<const BoardShape*> last;
        for (const BoardShape& shape : board->canvas()->layout().shapes)
            if (shape.role == ShapeRole::LAST_MOVE_MARK)
                last.push_back(&shape);
        ASSERT_EQ(last.size(), c.move > 0 ? 1u : 0u);
        if (c.move == 3) {
            double x = 0, y = 0;
            ASSERT_TRUE(stonecentre(board->canvas(), "3", x, y));
            EXPECT_EQ(last[0]->x, x);
            EXPECT_EQ(last[0]->y, y);
            double x1 = 0, y1 = 0;
            ASSERT_TRUE(stonecentre(board->canvas(), "1", x1, y1));
            EXPECT_EQ(x1 - x, spacing) << "move 3 is not at ab";
        }
    }

    // The keys, as the window gets them.
    const std::pair<int, int32_t> keys[] = {{WXK_HOME, 0}, {WXK_RIGHT, 1}, {WXK_END, 3}, {WXK_LEFT, 2}};
    for (const auto& [key, move] : keys) {
        presskey(board, key);
        EXPECT_EQ(board->canvas()->move(), move) << "key " << key;
    }

    // The slider goes to any move; a new diagram starts as typed.
    wxCommandEvent slide(wxEVT_SLIDER, ID_MOVE_SLIDER);
    slide.SetInt(1);
    board->slider()->SetValue(1);
    board->ProcessWindowEvent(slide);
    EXPECT_EQ(numbers(board->canvas()), (std::vector<std::string>{"1"}));
    dropfile("teaching.kifu", m_teaching);
    EXPECT_EQ(board->canvas()->move(), -1);
    EXPECT_EQ(board->moveLabel()->GetLabel(), "As typed, 7 moves");
}

// "One of the two is probably 3": both points are ringed, with the finding's
// number beside each.
TEST_F(BoardWindow, AFindingWithTwoCandidatePointsRingsBoth)
{
    // 1 and 4 stand alike to both points of 2: the replay can't tell which is 3.
    dropfile("tie.kifu", "B\nW\nC\n3\n1 2 4\n0 2 0\n0 0 0\n");
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->findings()->GetString(0).Find("one of the two is probably 3"), wxNOT_FOUND)
        << board->findings()->GetString(0);
    const std::vector<Mark> shown = marks(board->canvas());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].finding, 1);
    EXPECT_EQ(shown[1].finding, 1);
    // ba and bb: one column, neighbouring rows.
    EXPECT_EQ(shown[0].x, shown[1].x);
    EXPECT_EQ(std::abs(shown[1].y - shown[0].y), BOARD_SPACING);
    EXPECT_TRUE(shown[0].selected && shown[1].selected);
    size_t labels = 0;
    for (const BoardShape& shape : board->canvas()->layout().shapes)
        labels += shape.role == ShapeRole::FINDING_LABEL && shape.text == "1";
    EXPECT_EQ(labels, 2u);
}

// The ring stays clear of the numbers of every other point.
static void expectclear(const BoardShape& ring, const std::vector<BoardShape>& shapes)
{
    const double outer = ring.radius + shapestyle(ShapeRole::SELECTED_FINDING_MARK).strokeWidth / 2;
    size_t neighbours = 0;
    for (const BoardShape& number : shapes) {
        if (number.role != ShapeRole::NUMBER_ON_BLACK && number.role != ShapeRole::NUMBER_ON_WHITE)
            continue;
        if (std::abs(number.x - ring.x) < 1 && std::abs(number.y - ring.y) < BOARD_SPACING / 2)
            continue; // the ring's own stone
        ++neighbours;
        // The box's nearest point to the ring's centre lies outside the ring.
        const double halfWidth = 0.64 * number.fontSize * number.text.size() / 2;
        const double top = number.y - 0.73 * number.fontSize;
        const double dx = std::max({number.x - halfWidth - ring.x, 0.0, ring.x - (number.x + halfWidth)});
        const double dy = std::max({top - ring.y, 0.0, ring.y - number.y});
        EXPECT_GT(std::hypot(dx, dy), outer) << "the ring covers " << number.text;
    }
    EXPECT_GE(neighbours, 3u);
}

// The selected ring, drawn over the stones, stays clear of every number on
// the neighbouring points, three digits wide; digits are 0.64 em wide and
// 0.73 em high in the picture's font.
TEST_F(BoardWindow, ASelectedRingNeverHidesTheNumbersBesideIt)
{
    // 105 on two points, among three-digit numbers all round.
    dropfile("crowded.kifu", "B\nW\nC\n3\n101 102 103\n104 105 106\n107 108 105\n");
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    const DroppedDiagramPtr& dropped = board->diagram();
    ASSERT_TRUE(dropped);
    size_t rings = 0;
    for (const DiagramFinding& finding : dropped->findings.first) {
        if (finding.point < 0)
            continue;
        SCOPED_TRACE(describelines(finding.lines));
        board->SelectFinding(finding.number);
        const std::vector<BoardShape>& shapes = board->canvas()->layout().shapes;
        for (const BoardShape& shape : shapes)
            if (shape.role == ShapeRole::SELECTED_FINDING_MARK) {
                ++rings;
                expectclear(shape, shapes);
            }
    }
    EXPECT_GE(rings, 1u);
}
// At the board window's default size a three-digit number on a stone is
// drawn at least 8 pixels high: the digits' ink, measured in the painted
// picture.
TEST_F(BoardWindow, ThreeDigitNumbersAreReadableAtTheDefaultSize)
{
    dropfile("slipped.kifu", m_slipped);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    board->Layout();
    const wxSize size = board->canvas()->GetClientSize();
    ASSERT_GT(size.x, 0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    board->canvas()->Paint(cr, size);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Where the stone of 101 (black: white digits) lands in the window.
    const BoardLayout& layout = board->canvas()->layout();
    const double scale = std::min(size.x / layout.width, size.y / layout.height);
    double x = 0, y = 0;
    ASSERT_TRUE(stonecentre(board->canvas(), "101", x, y));
    const int cx = static_cast<int>((size.x - layout.width * scale) / 2 + x * scale);
    const int cy = static_cast<int>((size.y - layout.height * scale) / 2 + y * scale);
    const int reach = static_cast<int>(0.4 * BOARD_SPACING * scale);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int top = size.y, bottom = -1;
    for (int py = std::max(cy - reach, 0); py <= std::min(cy + reach, size.y - 1); ++py)
        for (int px = std::max(cx - reach, 0); px <= std::min(cx + reach, size.x - 1); ++px) {
            const unsigned char* pixel = pixels + py * stride + 4 * px;
            if (pixel[0] > 160 && pixel[1] > 160 && pixel[2] > 160) {
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
        }
    cairo_surface_destroy(surface);
    ASSERT_GE(bottom, top) << "no digits drawn on the stone of 101";
    EXPECT_GE(bottom - top + 1, 8) << "at scale " << scale << " in " << size.x << "x" << size.y;
}

// A drop that fails leaves no game of an earlier drop on the board: it says
// that the file could not be read, and why.
TEST_F(BoardWindow, AFailedDropShowsWhyAndNoStaleGame)
{
    dropfile("teaching.kifu", m_teaching);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    dropfile("bad.kifu", "B\nW\nC\n2\n1 x 0 0\n");
    EXPECT_EQ(board->GetTitle(), "Board - bad.kifu");
    EXPECT_EQ(items(board->findings()),
              (std::vector<std::string>{"The file could not be read: error in kifu file: unknown char x"}));
    EXPECT_EQ(std::string(board->details()->GetValue().utf8_str()), items(board->findings()).front());
    EXPECT_TRUE(board->canvas()->layout().shapes.empty());
    EXPECT_FALSE(board->GetMenuBar()->IsEnabled(ID_SAVE_PICTURE));
    EXPECT_FALSE(board->slider()->IsEnabled());
}

namespace {

// The ear-reddening game over six figures, 120 typed as 121 in figure 3.
std::string slippedfigures()
{
    std::string kifu = readfile(TEST_DATA_DIR "/figures/ear-reddening.absolute.kifu");
    for (size_t at = kifu.find("120", kifu.find("@figure Figure 3")); at != std::string::npos;
         at = kifu.find("120", at + 1))
        if (std::isspace(static_cast<unsigned char>(kifu[at - 1])) &&
            std::isspace(static_cast<unsigned char>(kifu[at + 3]))) {
            kifu[at + 2] = '1';
            break;
        }
    return kifu;
}

} // namespace

// A game typed over figures shows one figure at a time, as --picture draws
// it, its caption in the title: first the figure of the first finding, then
// those that the Figure menu and Page Down, Page Up turn to; a replayed move
// shows the whole board, and the next figure is as typed again.
TEST_F(BoardWindow, ShowsAGameOverFiguresFigureByFigure)
{
    dropfile("book.kifu", slippedfigures());
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->diagram()->findings.first.empty());
    EXPECT_EQ(board->diagram()->findings.first[0].move, 121);
    EXPECT_EQ(board->canvas()->figure(), 3);
    EXPECT_EQ(board->GetTitle(), "Board - book.kifu - Figure 3 (101-166)");
    EXPECT_TRUE(board->GetMenuBar()->IsEnabled(ID_NEXT_FIGURE));
    std::vector<Mark> shown = marks(board->canvas());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].finding, 1);
    EXPECT_TRUE(shown[0].selected);

    const std::pair<int, int32_t> keys[] = {{WXK_PAGEDOWN, 4}, {WXK_PAGEUP, 3}, {WXK_PAGEUP, 2}};
    for (const auto& [key, figure] : keys) {
        presskey(board, key);
        EXPECT_EQ(board->canvas()->figure(), figure) << "key " << key;
    }
    // Figure 2 as printed: its own numbers, the earlier stones without.
    const std::vector<std::string> printed = numbers(board->canvas());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "51"), 1);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "1"), 0);
    EXPECT_EQ(board->GetTitle(), "Board - book.kifu - Figure 2 (51-100)");
    size_t stones = 0;
    for (const BoardShape& shape : board->canvas()->layout().shapes)
        stones += shape.role == ShapeRole::BLACK_STONE || shape.role == ShapeRole::WHITE_STONE;
    EXPECT_GT(stones, printed.size());

    sendmenu(board, ID_PREVIOUS_FIGURE);
    sendmenu(board, ID_PREVIOUS_FIGURE);
    EXPECT_EQ(board->canvas()->figure(), 1);
    for (int i = 0; i < 7; ++i)
        sendmenu(board, ID_NEXT_FIGURE);
    EXPECT_EQ(board->canvas()->figure(), 6);
    EXPECT_EQ(board->GetTitle(), "Board - book.kifu - Figure 6 (281-325)");

    sendmenu(board, ID_FIRST_POSITION);
    EXPECT_EQ(board->canvas()->move(), 0);
    sendmenu(board, ID_NEXT_MOVE);
    EXPECT_EQ(numbers(board->canvas()), std::vector<std::string>{"1"});
    sendmenu(board, ID_PREVIOUS_FIGURE);
    EXPECT_EQ(board->canvas()->move(), -1);
    EXPECT_EQ(board->canvas()->figure(), 5);

    // Selecting the first finding again shows its figure; a game in one
    // piece has no figures to turn.
    board->SelectFinding(1);
    EXPECT_EQ(board->canvas()->figure(), 3);
    dropfile("teaching.kifu", m_teaching);
    EXPECT_EQ(board->canvas()->figure(), 0);
    EXPECT_EQ(board->GetTitle(), "Board - teaching.kifu");
    EXPECT_FALSE(board->GetMenuBar()->IsEnabled(ID_NEXT_FIGURE));
}

// A reference diagram is a page of its own after its figure, its caption in
// the title, its own numbers on the board; its finding turns to it.
TEST_F(BoardWindow, ShowsAReferenceDiagramAsAPageAfterItsFigure)
{
    std::string kifu = readfile(TEST_DATA_DIR "/readers/capture.variations.kifu");
    const std::string typedDia1 = "after 2\nW B 0 0 0 0 0 0 0\n0 1 0";
    ASSERT_NE(kifu.find(typedDia1), std::string::npos);
    kifu.replace(kifu.find(typedDia1), typedDia1.size(), "after 2\nW B/1 0 0 0 0 0 0 0\n0 0 0");
    dropfile("variations.kifu", kifu);
    BoardFrame* board = openboard();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->diagram()->findings.first.size(), 1u);
    EXPECT_EQ(board->canvas()->figure(), 2);
    EXPECT_EQ(board->GetTitle(), "Board - variations.kifu - Dia. 1: after 2");
    EXPECT_EQ(numbers(board->canvas()), (std::vector<std::string>{"1", "2"}));
    std::vector<Mark> shown = marks(board->canvas());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].selected);

    presskey(board, WXK_PAGEDOWN);
    EXPECT_EQ(board->GetTitle(), "Board - variations.kifu - Reference diagram: after 3");
    EXPECT_TRUE(marks(board->canvas()).empty());
    sendmenu(board, ID_PREVIOUS_FIGURE);
    sendmenu(board, ID_PREVIOUS_FIGURE);
    EXPECT_EQ(board->canvas()->figure(), 1);
    EXPECT_TRUE(marks(board->canvas()).empty()); // the game's figure has no finding of the variation's
    for (int i = 0; i < 5; ++i)
        sendmenu(board, ID_NEXT_FIGURE);
    EXPECT_EQ(board->GetTitle(), "Board - variations.kifu - Dia. 3");
}
