#ifndef FRAME_FIXTURE_H
#define FRAME_FIXTURE_H

#include <string>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "kifu_frame.h"

// A fresh main window, made as KifuApp::OnInit makes it, and its log.
class FrameFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The log's text with every time stamp "HH:MM:SS: " at a line's start
    // replaced by "TIME: ".
    std::string logtext() const;

    KifuFrame* m_frame = nullptr;
    wxTextCtrl* m_log = nullptr;
};

// The frame's text controls; the log must be the only one.
wxTextCtrl* findlog(wxWindow* frame);

// Sends the menu command id to frame as choosing it does; checked is the
// state a check item takes.
void sendmenu(wxFrame* frame, int id, bool checked = false);
// Sends the key, without modifiers, to frame as pressing it does.
void presskey(wxFrame* frame, int key);

#endif
