/*
 * Watches one file's folder and calls the change handler with the file's full path once changes to
 * that file's name settle. Watch creates the watcher only once, owned by this handler, and Stop
 * removes every watched folder and clears the file, so events and timer ticks that come later do
 * nothing. Each matching event restarts a one-shot KIFU_SETTLE_MS timer, and OnSettled makes the
 * call.
 */
#include "kifu_watch.h"

#include <wx/evtloop.h>
#include <wx/fswatcher.h>

namespace {

enum { ID_SETTLE = 1 };

} // namespace

wxBEGIN_EVENT_TABLE(KifuWatch, wxEvtHandler)
    EVT_FSWATCHER(wxID_ANY, KifuWatch::OnFileSystem)
    EVT_TIMER(ID_SETTLE, KifuWatch::OnSettled)
wxEND_EVENT_TABLE()

KifuWatch::KifuWatch(ChangeHandler onChange) : m_settle(this, ID_SETTLE), m_onChange(std::move(onChange))
{
}

KifuWatch::~KifuWatch() = default;

bool KifuWatch::Watch(const wxString& path)
{
    // Stopped first, so a failed Watch leaves nothing watched and file() empty.
    Stop();
    // Made on first use: it needs the running event loop.
    if (!wxEventLoopBase::GetActive())
        return false;
    if (!m_watcher) {
        m_watcher.reset(new wxFileSystemWatcher);
        m_watcher->SetOwner(this);
    }
    wxFileName file(path);
    file.MakeAbsolute();
    const wxFileName folder = wxFileName::DirName(file.GetPath());
    if (!m_watcher->Add(folder, wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME))
        return false;
    m_file = file;
    return true;
}

void KifuWatch::Stop()
{
    m_settle.Stop();
    if (m_watcher)
        m_watcher->RemoveAll();
    m_file.Clear();
}

void KifuWatch::OnFileSystem(wxFileSystemWatcherEvent& event)
{
    if (!m_file.IsOk())
        return;
    // A rename names the file in its new path: the new file renamed over the old.
    const int change = event.GetChangeType();
    const wxFileName& named = change == wxFSW_EVENT_RENAME ? event.GetNewPath() : event.GetPath();
    // Restarting the one-shot timer turns a burst of writes into one call.
    if ((change & (wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME)) && named == m_file)
        m_settle.StartOnce(KIFU_SETTLE_MS);
}

void KifuWatch::OnSettled(wxTimerEvent&)
{
    if (m_file.IsOk() && m_onChange)
        m_onChange(m_file.GetFullPath());
}
