#ifndef KIFU_LOG_CTRL_H
#define KIFU_LOG_CTRL_H

#include <functional>
#include <vector>

#include <wx/textctrl.h>

#include "dropped_diagram.h"

// The main window's read-only log. It remembers which finding each finding
// line shows, so that double-clicking the line can show its point.
class KifuLogCtrl : public wxTextCtrl {
public:
    using FindingHandler = std::function<void(const DroppedDiagramPtr& diagram, int32_t number)>;

    KifuLogCtrl(wxWindow* parent, const wxString& value, const wxPoint& pos, const wxSize& size, long style);

    void SetFindingHandler(FindingHandler onFinding) { m_onFinding = std::move(onFinding); }
    // Appends line, which shows the finding number of diagram.
    void AppendFinding(const wxString& line, const DroppedDiagramPtr& diagram, int32_t number);
    // Hands the finding whose line holds the character at position to the
    // handler; false when that line shows no finding.
    bool ActivateFindingAt(long position);

    void OnDoubleClick(wxMouseEvent& event);

private:
    struct FindingLine {
        long start;
        long end;
        DroppedDiagramPtr diagram;
        int32_t number;
    };

    std::vector<FindingLine> m_findingLines;
    FindingHandler m_onFinding;

    wxDECLARE_EVENT_TABLE();
};

#endif
