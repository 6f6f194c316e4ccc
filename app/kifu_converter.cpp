#include "kifu_converter.h"

#include <algorithm>
#include <memory>
#include <new>

#include <wx/filedlg.h>
#include <wx/log.h>

#include "error_capture_sink.h"
#include "kifu2sgf.h"
#include "kifu_log_ctrl.h"
#include "picture_file.h"
#include "picture_text.h"

KifuConverter::KifuConverter(KifuLogCtrl* log, DiagramHandler onDiagram) : m_log(log), m_onDiagram(std::move(onDiagram))
{
}

bool KifuConverter::Convert(const wxString& kifuPath, const wxString& proposedSgf, wxString* chosenSgf)
{
    wxFileDialog dialog(m_log->GetParent(), "Select the SGF to be saved", "", proposedSgf,
                        "SGF files (*.sgf)|*.sgf|All files(*.*)|*.*", wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxString sgfPath = dialog.GetPath();
    if (chosenSgf)
        *chosenSgf = sgfPath;

    m_log->AppendText(wxString::Format("Parsing %s...\n", kifuPath));
    // The file system's bytes: wx's file-name conversion gives back exactly
    // the bytes that the toolkit decoded, invalid sequences included.
    const wxScopedCharBuffer kifuName = kifuPath.fn_str();
    const wxScopedCharBuffer sgfName = sgfPath.fn_str();
    bool converted = false;
    if (!kifuName.data())
        wxLogError("can't open kifu file %s", kifuPath);
    else if (!sgfName.data())
        wxLogError("can't open sgf file %s", sgfPath);
    else
        converted = kifu2sgf(kifuName.data(), sgfName.data());
    m_log->AppendText(converted ? "Conversion done\n" : "Conversion failed\n");
    // The conversion has said all there is to say about the reading.
    Report(Check(kifuPath, false));
    return true;
}

void KifuConverter::Recheck(const wxString& kifuPath)
{
    m_log->AppendText(wxString::Format("Checking %s...\n", kifuPath));
    const DroppedDiagramPtr checked = Check(kifuPath, true);
    m_log->AppendText(checked->readError.empty() ? "Check done\n" : "Check failed\n");
    Report(checked);
}

// Reads the file and runs the rules check on it; the reading's messages
// reach the log only with logReading.
DroppedDiagramPtr KifuConverter::Check(const wxString& kifuPath, bool logReading) const
{
    auto checked = std::make_shared<DroppedDiagram>();
    checked->path = kifuPath;
    const wxScopedCharBuffer kifuName = kifuPath.fn_str();
    if (!kifuName.data()) {
        checked->readError = "can't open kifu file " + std::string(kifuPath.utf8_str());
        if (logReading)
            wxLogError("can't open kifu file %s", kifuPath);
        return checked;
    }
    ErrorCaptureSink capture(logReading ? kifulogsink() : nullptr);
    KifuLogSink* previous = setkifulogsink(&capture);
    try {
        std::string after;
        if (readkifufile(kifuName.data(), checked->diagram, &after))
            checked->findings =
                diagramfindings(checked->diagram, MAX_PICTURE_FINDINGS, after, std::string(kifuName.data()));
        else
            checked->readError = capture.firstError().empty() ? "the file could not be read" : capture.firstError();
    } catch (const std::bad_alloc&) {
        checked->readError = "out of memory reading the kifu file";
    }
    setkifulogsink(previous);
    return checked;
}

void KifuConverter::Report(const DroppedDiagramPtr& checked)
{
    const DiagramFindings& findings = checked->findings;
    for (size_t i = 0; i < findings.first.size() && i < MAX_LOGGED_FINDINGS; ++i) {
        // A finding's lines, its error or warning and its notes, are one block.
        const std::string& located = findings.first[i].located;
        wxString lines;
        for (size_t begin = 0, end; begin <= located.size(); begin = end + 1) {
            end = std::min(located.find('\n', begin), located.size());
            lines += wxString::FromUTF8(displaytext(located.substr(begin, end - begin))) + "\n";
        }
        m_log->AppendFinding(lines, checked, findings.first[i].number);
    }
    if (findings.total > MAX_LOGGED_FINDINGS)
        m_log->AppendText(wxString::Format("... and %zu more findings\n", findings.total - MAX_LOGGED_FINDINGS));
    if (m_onDiagram)
        m_onDiagram(checked);
}
