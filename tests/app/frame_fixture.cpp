/*
 * Makes and removes the main window around each test and drives it. SetUp shows a KifuFrame and
 * finds its log, which logtext reads with time stamps masked. sendmenu and presskey pass events
 * straight to the frame's handlers.
 */
#include "frame_fixture.h"

#include <regex>

#include <wx/app.h>

#include "kifu_version.h"

wxTextCtrl* findlog(wxWindow* frame)
{
    wxTextCtrl* found = nullptr;
    for (wxWindow* child : frame->GetChildren()) {
        if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child)) {
            // A second text control makes the result null, so SetUp fails instead of watching the
            // wrong control.
            if (found)
                return nullptr;
            found = text;
        }
    }
    return found;
}

void sendmenu(wxFrame* frame, int id, bool checked)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    event.SetInt(checked);
    frame->ProcessWindowEvent(event);
}

void presskey(wxFrame* frame, int key)
{
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(frame);
    frame->ProcessWindowEvent(press);
}

void FrameFixture::SetUp()
{
    m_frame = new KifuFrame(KIFU_NAME, wxPoint(50, 50), wxSize(450, 340), wxDEFAULT_FRAME_STYLE);
    m_frame->Show(true);
    m_log = findlog(m_frame);
    ASSERT_NE(m_log, nullptr);
}

void FrameFixture::TearDown()
{
    if (m_frame && !m_frame->IsBeingDeleted())
        m_frame->Destroy();
    // Destroy only schedules deletion, and idle processing carries it out before the next test.
    wxTheApp->ProcessIdle();
}

std::string FrameFixture::logtext() const
{
    // multiline makes ^ match at each line's start.
    static const std::regex STAMP("^[0-9]{2}:[0-9]{2}:[0-9]{2}: ", std::regex::multiline);
    return std::regex_replace(std::string(m_log->GetValue().utf8_str()), STAMP, "TIME: ");
}
