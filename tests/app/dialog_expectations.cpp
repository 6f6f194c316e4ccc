/*
 * Supplies the test's dialog hook and the objects that answer expected dialogs. The hook turns an
 * unanswered modal into a cancel and reports its failures through googletest. SaveAs and OpenAs
 * copy what the file dialog shows into the caller's SaveDialogSeen, and can set a path and wait,
 * through yielduntil, until GTK reports it back. ExpectMessageBox records the message dialog and
 * answers OK.
 */
#include "dialog_expectations.h"

#include <functional>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

namespace {

// Runs pending GTK events until done() holds, for at most two seconds.
bool yielduntil(const std::function<bool()>& done)
{
    wxStopWatch watch;
    while (!done()) {
        // The condition is tested before each yield, so one that already holds returns true
        // without processing events; after 2000 ms the caller gets false.
        if (watch.Time() > 2000)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    return true;
}

} // namespace

int TestDialogHook::Enter(wxDialog* dialog)
{
    int answer = wxTestingModalHook::Enter(dialog);
    // wxID_NONE means no expectation answered the dialog, so it is cancelled instead of really
    // shown.
    return answer == wxID_NONE ? wxID_CANCEL : answer;
}

void TestDialogHook::ReportFailure(const wxString& message)
{
    ADD_FAILURE() << message.utf8_str().data();
}

int SaveAs::OnInvoked(wxFileDialog* dialog) const
{
    // With m_showsPath false the wait is skipped and reported stays false, which matches; with it
    // true the wait lasts until GTK fills in the proposed path.
    bool reported = m_showsPath && yielduntil([dialog] { return !dialog->GetPath().empty(); });
    EXPECT_EQ(reported, m_showsPath) << "GTK never reported the proposed path";
    // The fields are read only after the wait, so proposedPath holds what GTK reports.
    m_seen->title = dialog->GetMessage();
    m_seen->proposedPath = dialog->GetPath();
    m_seen->wildcard = dialog->GetWildcard();
    m_seen->style = dialog->GetWindowStyle();
    m_seen->filterIndex = dialog->GetFilterIndex();
    m_seen->parent = dialog->GetParent();
    if (!m_path.empty()) {
        dialog->SetPath(m_path);
        // SetPath reaches the chooser only through the main loop, so the answer is held back until
        // GetPath returns m_path.
        reported = yielduntil([dialog, this] { return dialog->GetPath() == m_path; });
        EXPECT_TRUE(reported) << "GTK never took the path " << m_path.utf8_str().data();
    }
    return m_answer;
}

int OpenAs::OnInvoked(wxFileDialog* dialog) const
{
    m_seen->title = dialog->GetMessage();
    m_seen->wildcard = dialog->GetWildcard();
    m_seen->style = dialog->GetWindowStyle();
    m_seen->filterIndex = dialog->GetFilterIndex();
    m_seen->parent = dialog->GetParent();
    dialog->SetPath(m_path);
    bool reported = yielduntil([dialog, this] { return dialog->GetPath() == m_path; });
    EXPECT_TRUE(reported) << "GTK never took the path " << m_path.utf8_str().data();
    return wxID_OK;
}

int ExpectMessageBox::OnInvoked(wxMessageDialog* dialog) const
{
    m_seen->caption = dialog->GetCaption();
    m_seen->message = dialog->GetMessage();
    m_seen->style = dialog->GetMessageDialogStyle();
    m_seen->parent = dialog->GetParent();
    return wxID_OK;
}
