/*
 * Tests of the main window that the program opens at startup: its title, place and size, the
 * read-only log that fills it, its icons, its three menus, Exit, About, how log messages appear,
 * and whether the manual page names every menu item. Most tests use FrameFixture's m_frame and
 * m_log and drive the window through menu commands sent with sendmenu. Dialogs are caught by
 * hooks, so nothing waits for a user. Two free helpers turn data into checkable values:
 * differingpixels compares two images, and manuallines writes each menu item as the manual page's
 * line for it.
 */
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <vector>
#include <string>

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "board_frame.h"
#include "dialog_expectations.h"
#include "frame_fixture.h"
#include "kifu2sgf.h"
#include "temp_dir.h"

namespace {

// How many pixels of two images of the same size differ in colour; -1 when
// either image is missing or their sizes differ.
int differingpixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return -1;
    int differing = 0;
    // Only red, green and blue are compared, so a pixel that differs only in alpha counts as the
    // same. For example, two 32x32 images that differ only in one pixel's green give 1.
    for (int y = 0; y < a.GetHeight(); y++)
        for (int x = 0; x < a.GetWidth(); x++)
            if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                a.GetBlue(x, y) != b.GetBlue(x, y))
                differing++;
    return differing;
}

// Filled from the build's ICON_SIZE_LIST. The number of elements is how many icons the window's
// bundle must hold, and each element is one exact size.
const int ICON_SIZES[] = {ICON_SIZE_LIST};

} // namespace

// The window that KifuApp::OnInit opened when the program started.
TEST(Startup, OnInitShowsTheTitledWindowWithItsLog)
{
    // Exactly one top-level window may exist, so a test that left another frame open would make
    // this fail.
    ASSERT_EQ(wxTopLevelWindows.GetCount(), 1u);
    wxFrame* frame = dynamic_cast<wxFrame*>(wxTopLevelWindows.GetFirst()->GetData());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(dynamic_cast<KifuFrame*>(frame), nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Tovaline");
    // The style must equal the default exactly, so any added or removed style flag fails the test.
    EXPECT_EQ(frame->GetWindowStyle(), wxDEFAULT_FRAME_STYLE);
    EXPECT_EQ(frame->GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(frame->GetSize(), wxSize(450, 340));
    ASSERT_NE(findlog(frame), nullptr);
}

TEST_F(FrameFixture, TheLogIsAReadOnlyMultiLineControlStartingWithTheInvitation)
{
    EXPECT_EQ(m_log->GetValue(), "Drop the kifu file here !\n");
    EXPECT_TRUE(m_log->IsMultiLine());
    EXPECT_FALSE(m_log->IsEditable());
    long style = m_log->GetWindowStyle();
    EXPECT_TRUE(style & wxTE_MULTILINE);
    EXPECT_TRUE(style & wxTE_READONLY);
    // Masking with wxBORDER_MASK keeps only the border bits, so the other style flags checked
    // above don't affect this comparison.
    EXPECT_EQ(style & wxBORDER_MASK, wxSUNKEN_BORDER);
    EXPECT_EQ(m_log->GetParent(), m_frame);
    // Log messages are routed to a text control rather than to the GUI's dialogs.
    EXPECT_NE(dynamic_cast<wxLogTextCtrl*>(wxLog::GetActiveTarget()), nullptr);
}

TEST_F(FrameFixture, TheLogFillsTheClientAreaWhateverTheSize)
{
    // The sizes are the starting size, a larger one and a smaller one, so both growing and
    // shrinking are checked.
    for (wxSize size : {wxSize(450, 340), wxSize(700, 500), wxSize(300, 200)}) {
        m_frame->SetSize(size);
        // Sends the size event at once so the layout runs now instead of waiting for the event
        // loop.
        m_frame->SendSizeEvent();
        EXPECT_EQ(m_log->GetPosition(), wxPoint(0, 0));
        EXPECT_EQ(m_log->GetSize(), m_frame->GetClientSize()) << "frame size " << size.x << "x" << size.y;
    }
}

TEST_F(FrameFixture, TheWindowShowsTheApplicationIcon)
{
    wxIcon icon = m_frame->GetIcon();
    ASSERT_TRUE(icon.IsOk());
    // Of the bundle's icons, the 32-pixel one is the window's single icon.
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);
}

// The sharp icons of every size, one a size, the 32-pixel one the
// program's 32x32 image.
TEST_F(FrameFixture, TheWindowCarriesTheIconAtEverySize)
{
    const wxIconBundle& icons = m_frame->GetIcons();
    // The sizeof ratio gives the number of listed sizes. Asking for equality rules out both
    // missing icons and extra ones.
    ASSERT_EQ(icons.GetIconCount(), sizeof ICON_SIZES / sizeof ICON_SIZES[0]);
    for (int size : ICON_SIZES) {
        SCOPED_TRACE(size);
        // GetIconOfExactSize returns an invalid icon when there is no icon of exactly that size,
        // so a rescaled neighbour can't pass.
        wxIcon icon = icons.GetIconOfExactSize(size);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetHeight(), size);
    }
    wxImage window = icons.GetIconOfExactSize(32).ConvertToImage();
    // 0 means the two images have the same size and every colour matches; -1 would mean the XPM
    // failed to load or the sizes differ.
    EXPECT_EQ(differingpixels(window, wxImage(ICON_XPM_PATH, wxBITMAP_TYPE_XPM)), 0);
}

// The desktop's PNG is the window's XPM, pixel for pixel.
TEST(Icon, TheDesktopIconIsTheWindowIcon)
{
    wxImage png(ICON_PNG_PATH, wxBITMAP_TYPE_PNG);
    wxImage xpm(ICON_XPM_PATH, wxBITMAP_TYPE_XPM);
    EXPECT_EQ(differingpixels(png, xpm), 0);
}

// The SVG draws the 32x32 image: rendered at 32 pixels, it is the image
// pixel for pixel; rendered at twice, four and eight times that, every
// pixel is the image's pixel at the same place, scaled up.
TEST(Icon, TheRenderedIconsAreTheImageAtEverySize)
{
    wxImage xpm(ICON_XPM_PATH, wxBITMAP_TYPE_XPM);
    ASSERT_TRUE(xpm.IsOk());
    for (int size : ICON_SIZES) {
        SCOPED_TRACE(size);
        wxImage png(wxString::Format("%s/%dx%d/tovaline.png", ICON_BUILD_DIR, size, size), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(png.IsOk());
        ASSERT_EQ(png.GetSize(), wxSize(size, size));
        // Only whole multiples of 32 are compared pixel by pixel, because only those scale the
        // 32x32 image by whole pixels: at 64, each image pixel becomes a 2x2 block. The other
        // sizes are checked for size alone.
        if (size % 32 == 0) {
            EXPECT_EQ(differingpixels(png, xpm.Scale(size, size, wxIMAGE_QUALITY_NEAREST)), 0);
        }
    }
}

// One expected menu item. menu is the index in the menu bar, and position is the index within that
// menu, where separators count too.
struct MenuItemCase {
    int menu;
    size_t position;
    int id;
    const char* label;
    const char* help;
    wxItemKind kind;
    int accelFlags;
    int accelKey; // 0: no accelerator
};

TEST_F(FrameFixture, MenusHoldTheirItemsWithTheirAccelerators)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&View");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    // File holds six entries but the cases name only five; the sixth, at position 4, is the
    // separator checked after the loop.
    const size_t itemCounts[] = {6, 1, 1};
    for (size_t menu = 0; menu < 3; ++menu)
        EXPECT_EQ(bar->GetMenu(menu)->GetMenuItemCount(), itemCounts[menu]);
    const MenuItemCase cases[] = {
        {0, 0, wxID_OPEN, "&Open...\tCtrl-O", "Convert a kifu file", wxITEM_NORMAL, wxACCEL_CTRL, 'O'},
        {0, 1, ID_READ_PAGE, "Read &Page...\tCtrl-R", "Read the diagrams of a page's image into a kifu file",
         wxITEM_NORMAL, wxACCEL_CTRL, 'R'},
        {0, 2, ID_RELOAD, "&Reload\tF5", "Convert the last kifu file again", wxITEM_NORMAL, wxACCEL_NORMAL, WXK_F5},
        {0, 3, ID_WATCH, "&Watch the Last File", "Check the last kifu file again whenever it is saved", wxITEM_CHECK,
         0, 0},
        {0, 5, ID_QUIT, "E&xit\tAlt-X", "Quit this program", wxITEM_NORMAL, wxACCEL_ALT, 'X'},
        {1, 0, ID_BOARD, "&Board\tCtrl-B", "Show the last dropped diagram as a board", wxITEM_NORMAL, wxACCEL_CTRL,
         'B'},
        {2, 0, wxID_ABOUT, "&About...\tF1", "Show about dialog", wxITEM_NORMAL, wxACCEL_NORMAL, WXK_F1},
    };
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(c.label);
        wxMenuItem* item = bar->GetMenu(c.menu)->FindItemByPosition(c.position);
        EXPECT_EQ(item->GetId(), c.id);
        EXPECT_EQ(item->GetItemLabel(), c.label);
        EXPECT_EQ(item->GetHelp(), c.help);
        EXPECT_EQ(item->GetKind(), c.kind);
        // GetAccel returns a newly allocated entry, or null, which the caller must delete;
        // unique_ptr frees it.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // An accelKey of 0 requires that the item have no accelerator at all, as with Watch, whose
        // label carries no tab.
        if (!c.accelKey) {
            EXPECT_EQ(accel, nullptr);
            continue;
        }
        // ASSERT stops the test here, before the dereferences below.
        ASSERT_NE(accel, nullptr);
        EXPECT_EQ(accel->GetFlags(), c.accelFlags);
        EXPECT_EQ(accel->GetKeyCode(), c.accelKey);
    }
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(4)->IsSeparator());
    // Nothing to reload yet; saves are watched unless turned off.
    EXPECT_FALSE(bar->IsEnabled(ID_RELOAD));
    EXPECT_TRUE(bar->IsChecked(ID_WATCH));
}

TEST_F(FrameFixture, ExitClosesTheWindowWithoutAQuestion)
{
    {
        // The braces hold the hook only while Exit runs, so it is gone before the checks.
        TestDialogHook noDialog;
        sendmenu(m_frame, ID_QUIT);
    }
    // Destroy on a top-level window defers deletion to idle time by listing it in wxPendingDelete,
    // so m_frame can still be queried below.
    EXPECT_TRUE(wxPendingDelete.Member(m_frame));
    EXPECT_FALSE(m_frame->IsShown());
}

TEST_F(FrameFixture, AboutShowsTheInformationBoxOverTheWindow)
{
    MessageBoxSeen seen;
    // wxTEST_DIALOG runs the command while ExpectMessageBox records the box's caption, message,
    // style and parent into seen.
    wxTEST_DIALOG(sendmenu(m_frame, wxID_ABOUT), ExpectMessageBox(&seen));
    EXPECT_EQ(seen.caption, "About Tovaline");
    EXPECT_EQ(seen.message, "Tovaline v0.51\n"
                            "code: the Tovaline developers\n"
                            "concept: the Tovaline developers\n"
                            "\n"
                            "contact: see Reporting problems in /usr/share/doc/tovaline/README.md");
    // Only the button bits are compared: OK alone, with no Cancel or Yes/No.
    EXPECT_EQ(seen.style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
    EXPECT_EQ(seen.style & wxICON_MASK, wxICON_INFORMATION);
    EXPECT_EQ(seen.parent, m_frame);
}

// What the conversion logs shows with a time stamp, errors with "Error: ",
// and never as a dialog, not even once the log is flushed.
TEST_F(FrameFixture, LoggedLinesAreTimeStampedAndNeverADialog)
{
    TempDir dir;
    std::string good = dir.write("good.kifu", readfile(TEST_DATA_DIR "/golden/teaching.kifu"));
    // Never written, so converting it must fail and log an error.
    std::string missing = dir.file("missing.kifu");
    {
        TestDialogHook noDialog;
        EXPECT_TRUE(kifu2sgf(good.c_str(), dir.file("good.sgf").c_str()));
        EXPECT_FALSE(kifu2sgf(missing.c_str(), dir.file("missing.sgf").c_str()));
        // Flushing and one idle pass both happen inside the hook, so a dialog the log showed at
        // either point would be caught there.
        wxLog::FlushActive();
        wxTheApp->ProcessIdle();
    }
    std::string text(m_log->GetValue().utf8_str());
    // Time stamps match any HH:MM:SS, since the clock varies. The path before /missing.kifu
    // matches anything, since the temporary directory varies. The teaching diagram yields 7 moves.
    std::regex expected("Drop the kifu file here !\n"
                        "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]: Found 7 moves\n"
                        "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]: Error: can't open kifu file [^\n]*/missing\\.kifu\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

// The lines of the manual page that name the menu items of bar, as its
// MENUS AND KEYS section writes them.
std::vector<std::string> manuallines(wxMenuBar* bar)
{
    // Built from the labels with mnemonics and accelerators stripped. For example, "&File" with
    // "&Watch the Last File" gives `.B File \(-> Watch the Last File`. An item with an accelerator
    // gives `.BR "File \(-> Open..." " (` plus the entry's ToString text plus `)"`.
    std::vector<std::string> lines;
    for (size_t menu = 0; menu < bar->GetMenuCount(); ++menu) {
        for (wxMenuItem* item : bar->GetMenu(menu)->GetMenuItems()) {
            // Separators have no label, so they have no manual line.
            if (item->IsSeparator())
                continue;
            const std::string name = std::string(bar->GetMenuLabelText(menu).utf8_str()) + " \\(-> " +
                                     std::string(item->GetItemLabelText().utf8_str());
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            lines.push_back(accel ? ".BR \"" + name + "\" \" (" + std::string(accel->ToString().utf8_str()) + ")\""
                                  : ".B " + name);
        }
    }
    return lines;
}

// tovaline(1) names every menu item of both windows with its key.
TEST_F(FrameFixture, TheManualPageNamesEveryMenuItemWithItsKey)
{
    std::istringstream manual(readfile(MANUAL_PAGE_PATH));
    ASSERT_FALSE(manual.str().empty());
    std::set<std::string> entries;
    // The line after a .TP request is the tag of the paragraph, where an entry names its item.
    // previous takes each line only after the body has looked at it.
    for (std::string line, previous; std::getline(manual, line); previous = line)
        if (previous == ".TP")
            entries.insert(line);
    // The board window's menu bar exists only once Board has opened that window.
    sendmenu(m_frame, ID_BOARD);
    ASSERT_NE(m_frame->board(), nullptr);
    for (wxMenuBar* bar : {m_frame->GetMenuBar(), m_frame->board()->GetMenuBar()})
        for (const std::string& line : manuallines(bar))
            EXPECT_EQ(entries.count(line), 1u) << "tovaline(1) has no entry " << line;
}
