#include "kifu_log_ctrl.h"

#include <algorithm>

wxBEGIN_EVENT_TABLE(KifuLogCtrl, wxTextCtrl)
    EVT_LEFT_DCLICK(KifuLogCtrl::OnDoubleClick)
wxEND_EVENT_TABLE()

KifuLogCtrl::KifuLogCtrl(wxWindow* parent, const wxString& value, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, wxID_ANY, value, pos, size, style)
{
}

void KifuLogCtrl::AppendFinding(const wxString& line, const DroppedDiagramPtr& diagram, int32_t number)
{
    const long start = GetLastPosition();
    AppendText(line);
    m_findingLines.push_back({start, GetLastPosition(), diagram, number});
}

bool KifuLogCtrl::ActivateFindingAt(long position)
{
    // The lines were appended in order, so their starts rise.
    auto after = std::upper_bound(m_findingLines.begin(), m_findingLines.end(), position,
                                  [](long p, const FindingLine& line) { return p < line.start; });
    if (after == m_findingLines.begin())
        return false;
    const FindingLine& line = *(after - 1);
    // A log emptied and written again has other text at the old places.
    if (position >= line.end || line.end > GetLastPosition())
        return false;
    if (m_onFinding)
        m_onFinding(line.diagram, line.number);
    return true;
}

void KifuLogCtrl::OnDoubleClick(wxMouseEvent& event)
{
    long position = 0;
    if (HitTest(event.GetPosition(), &position) != wxTE_HT_UNKNOWN)
        ActivateFindingAt(position);
    event.Skip(); // the control still selects the word under the pointer
}
