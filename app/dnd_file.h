#ifndef DND_FILE_H
#define DND_FILE_H

#include <functional>

#include <wx/dnd.h>

#include "dropped_diagram.h"

class wxTextCtrl;

// Takes files dropped on the log: asks where each kifu file's SGF record
// goes, converts it and appends the progress to the log control, then the
// findings of the rules check on each converted diagram. Each such diagram
// is handed to onDiagram.
class DnDFile : public wxFileDropTarget {
public:
    using DiagramHandler = std::function<void(const DroppedDiagramPtr&)>;

    explicit DnDFile(wxTextCtrl* textCtrl, DiagramHandler onDiagram = DiagramHandler());

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

private:
    void CheckDiagram(const wxString& kifuPath, const char* kifuName);

    wxTextCtrl* m_textCtrl;
    DiagramHandler m_onDiagram;
};

// The log shows at most this many findings of one diagram, then counts the rest.
constexpr size_t MAX_LOGGED_FINDINGS = 20;

#endif
