#ifndef KIFU_WATCH_H
#define KIFU_WATCH_H

#include <functional>
#include <memory>

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

// Tells when one file has been saved again. It watches the file's folder
// for the file's name: many editors save by writing a new file and
// renaming it over the old one, which would end a watch on the file
// itself. The writes of one save are let settle before it tells.
class KifuWatch : public wxEvtHandler {
public:
    using ChangeHandler = std::function<void(const wxString& path)>;

    explicit KifuWatch(ChangeHandler onChange);
    ~KifuWatch() override;

    // Watches path in place of the file watched so far; false when its
    // folder can't be watched.
    bool Watch(const wxString& path);
    void Stop();
    // The file watched, or an empty name.
    const wxFileName& file() const { return m_file; }

    void OnFileSystem(wxFileSystemWatcherEvent& event);
    void OnSettled(wxTimerEvent& event);

private:
    std::unique_ptr<wxFileSystemWatcher> m_watcher;
    wxFileName m_file;
    wxTimer m_settle;
    ChangeHandler m_onChange;

    wxDECLARE_EVENT_TABLE();
};

// How long a file must stay unchanged after a write before it is read.
constexpr int KIFU_SETTLE_MS = 150;

#endif
