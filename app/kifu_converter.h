#ifndef KIFU_CONVERTER_H
#define KIFU_CONVERTER_H

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "dropped_diagram.h"
#include "kifu_conversion.h"

class KifuLogCtrl;

// Converts a kifu file as a drop does: asks where its SGF record goes,
// reads the file once, converts and checks its bytes, appends the progress
// to the log, then the findings of the rules check on it. Checks a file
// again, writing no record, when it has changed. Each diagram checked is handed to onDiagram, also one that
// could not be read.
class KifuConverter {
public:
    using DiagramHandler = std::function<void(const DroppedDiagramPtr&)>;

    KifuConverter(KifuLogCtrl* log, DiagramHandler onDiagram);

    // The save dialog opens on proposedSgf; false when it was not answered
    // with OK, and then nothing is written. chosenSgf gets the path chosen.
    bool Convert(const wxString& kifuPath, const wxString& proposedSgf, wxString* chosenSgf);
    void Recheck(const wxString& kifuPath);
    // Reads the Go diagrams of a page's image into a draft kifu, as
    // kifu2sgf --read does: asks where the draft goes (IMAGE.kifu beside it
    // proposed), logs what the reading found, writes the draft, then logs
    // and hands on the findings of its check as a conversion does. False
    // when no draft was written; chosenKifu gets the draft's path.
    bool ReadPage(const wxString& imagePath, wxString* chosenKifu);

private:
    // Logs the reading's messages through the conversion's sink, each error
    // followed by its place in file as kifu2sgf prints it.
    void LogReading(const std::string& file, const std::vector<KifuLogLine>& lines) const;
    void Report(const DroppedDiagramPtr& checked);

    KifuLogCtrl* m_log;
    DiagramHandler m_onDiagram;
};

// The log shows at most this many findings of one diagram, then counts the rest.
constexpr size_t MAX_LOGGED_FINDINGS = 20;

#endif
