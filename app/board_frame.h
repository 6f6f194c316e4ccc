#ifndef BOARD_FRAME_H
#define BOARD_FRAME_H

#include <wx/frame.h>

#include "dropped_diagram.h"

class BoardCanvas;
class wxListBox;
class wxTextCtrl;

enum {
    ID_SAVE_PICTURE = 100,
    ID_CLOSE_BOARD,
    ID_FINDINGS,
};

// The board window: the diagram of the last kifu file dropped, drawn as a
// book prints it, with the check's findings marked on it and listed beside
// it. The selected finding (at first the first) has its mark highlighted
// and its whole text shown under the list.
class BoardFrame : public wxFrame {
public:
    explicit BoardFrame(wxWindow* parent);

    void ShowDiagram(const DroppedDiagramPtr& diagram);
    // Selects the finding of that number in the list and on the board.
    void SelectFinding(int32_t number);

    const DroppedDiagramPtr& diagram() const { return m_diagram; }

    BoardCanvas* canvas() const { return m_canvas; }
    wxListBox* findings() const { return m_findings; }
    wxTextCtrl* details() const { return m_details; }

    void OnSavePicture(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnFindingSelected(wxCommandEvent& event);

private:
    void ShowSelection(int selection);

    DroppedDiagramPtr m_diagram;
    BoardCanvas* m_canvas;
    wxListBox* m_findings;
    wxTextCtrl* m_details;

    wxDECLARE_EVENT_TABLE();
};

#endif
