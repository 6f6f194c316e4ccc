#ifndef DIALOG_EXPECTATIONS_H
#define DIALOG_EXPECTATIONS_H

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

// A dialog that nobody expected fails the test and is closed at once: the
// stock hook reports through wxFAIL and then lets the dialog really show,
// which would hang a test with no one to click.
#define wxTEST_DIALOG_HOOK_CLASS TestDialogHook
#include <wx/testing.h>

class TestDialogHook : public wxTestingModalHook {
public:
    TestDialogHook(const char* file = nullptr, int line = 0, const char* func = nullptr)
        : wxTestingModalHook(file, line, func)
    {
    }

protected:
    int Enter(wxDialog* dialog) override;
    void ReportFailure(const wxString& message) override;
};

// What the save dialog was made with, as GTK reports it once it has run.
struct SaveDialogSeen {
    wxString title;
    wxString proposedPath;
    wxString wildcard;
    long style = 0;
    int filterIndex = -1;
    wxWindow* parent = nullptr;
};

// Answers the save dialog: records it, optionally types another path, then
// returns the answer. wxExpectModal<wxFileDialog> can't be used on wxGTK:
// the GtkFileChooser knows its folder only after the GTK main loop has run,
// so GetPath() is empty until events are processed.
class SaveAs : public wxExpectModalBase<wxFileDialog, SaveAs> {
public:
    // showsPath: GTK shows the proposed path (it shows none of a name that
    // is not UTF-8).
    explicit SaveAs(SaveDialogSeen* seen, int answer = wxID_OK, const wxString& path = wxString(),
                    bool showsPath = true)
        : m_seen(seen), m_answer(answer), m_path(path), m_showsPath(showsPath)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "the save dialog"; }

private:
    SaveDialogSeen* m_seen;
    int m_answer;
    wxString m_path;
    bool m_showsPath;
};

// Answers the open dialog: records it, chooses path and answers OK.
class OpenAs : public wxExpectModalBase<wxFileDialog, OpenAs> {
public:
    OpenAs(SaveDialogSeen* seen, const wxString& path) : m_seen(seen), m_path(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "the open dialog"; }

private:
    SaveDialogSeen* m_seen;
    wxString m_path;
};

struct MessageBoxSeen {
    wxString caption;
    wxString message;
    long style = 0;
    wxWindow* parent = nullptr;
};

class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
public:
    explicit ExpectMessageBox(MessageBoxSeen* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;
    wxString GetDefaultDescription() const override { return "a message box"; }

private:
    MessageBoxSeen* m_seen;
};

#endif
