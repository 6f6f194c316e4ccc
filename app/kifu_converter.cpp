#include "kifu_converter.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include <wx/log.h>
#include <wx/utils.h>

#include "finding_words.h"
#include "kifu_conversion.h"
#include "kifu_input.h"
#include "kifu_log_ctrl.h"
#include "kifu_pipeline.h"
#include "log_words.h"
#include "page_read.h"
#include "picture_text.h"
#include "record_output.h"
#include "save_dialog.h"

namespace {

// One reading of a kifu file: its bytes are read once, then converted and
// checked in memory. The messages are kept, to be logged or not.
struct Reading {
    std::vector<KifuLogLine> log;
    DroppedDiagramPtr checked;
    bool converted = false;
};

// The reading's first error, for the board window.
std::string firsterror(const std::vector<KifuLogLine>& log)
{
    const std::string error = firstlogerror(log);
    return error.empty() ? "the file could not be read" : error;
}

// Reads the regular file kifuName (a pipe or a device would hold the
// window: refused unread), converts and checks it; with sgfName, writes
// the record there. The record's file is opened before the kifu is read,
// as the command line does; one that can't be opened keeps the reading's
// messages out of the log, which has said why nothing was written.
Reading readonce(const wxString& kifuPath, const char* kifuName, const char* sgfName)
{
    Reading reading;
    auto checked = std::make_shared<DroppedDiagram>();
    checked->path = kifuPath;
    try {
        KifuLogCapture capture(reading.log);
        FileIdentity identity;
        KifuFile kifu = openkifufile(kifuName, KifuFiles::REGULAR, identity);
        std::unique_ptr<RecordOutput> record(sgfName ? new RecordOutput(sgfName) : nullptr);
        const bool writable = kifu && (!record || record->open(identity));
        std::string bytes;
        if (!kifu || !readkifuinput(kifu.get(), kifuName, bytes)) {
            checked->readError = firsterror(reading.log);
        } else {
            kifu.reset();
            KifuRequest request;
            KifuRun run = runkifu(kifuName, bytes.data(), bytes.size(), request);
            bytes = std::string();
            if (writable)
                reading.log.insert(reading.log.end(), run.conversion.log.begin(), run.conversion.log.end());
            reading.converted =
                writable && run.conversion.converted && (!record || record->write(run.conversion.record));
            checked->findings = std::move(run.shown);
            if (!run.conversion.diagram || !run.firsterror().empty())
                checked->readError = firsterror(run.conversion.log);
            else
                checked->diagram = std::move(*run.conversion.diagram);
        }
    } catch (const std::bad_alloc&) {
        reading.converted = false;
        checked->readError = "out of memory reading the kifu file";
        reading.log.clear();
        KifuLogLine line;
        line.text = checked->readError;
        reading.log.push_back(line);
    }
    reading.checked = checked;
    return reading;
}

// Lines of bytes, each ended by a line feed, as the log shows them.
wxString logtext(const std::string& lines)
{
    wxString text;
    for (size_t begin = 0, end; begin <= lines.size(); begin = end + 1) {
        end = std::min(lines.find('\n', begin), lines.size());
        text += wxString::FromUTF8(displaytext(lines.substr(begin, end - begin))) + "\n";
    }
    return text;
}

// A file whose name has no bytes for the file system.
DroppedDiagramPtr unnamed(const wxString& kifuPath)
{
    auto unread = std::make_shared<DroppedDiagram>();
    unread->path = kifuPath;
    unread->readError = "can't open kifu file " + std::string(kifuPath.utf8_str());
    return unread;
}

} // namespace

KifuConverter::KifuConverter(KifuLogCtrl* log, DiagramHandler onDiagram) : m_log(log), m_onDiagram(std::move(onDiagram))
{
}

bool KifuConverter::Convert(const wxString& kifuPath, const wxString& proposedSgf, wxString* chosenSgf)
{
    wxString sgfPath;
    if (!asksavepath(m_log->GetParent(), "Select the SGF to be saved", proposedSgf,
                     "SGF files (*.sgf)|*.sgf|All files(*.*)|*.*", sgfPath))
        return false;
    if (chosenSgf)
        *chosenSgf = sgfPath;

    m_log->AppendText(wxString::Format("Parsing %s...\n", kifuPath));
    // The file system's bytes: wx's file-name conversion gives back exactly
    // the bytes that the toolkit decoded, invalid sequences included.
    // Copied at once: the buffer may be the string's own cache, which its
    // next conversion (the name in a message) reallocates.
    const wxScopedCharBuffer kifuBuffer = kifuPath.fn_str();
    const bool kifuNamed = kifuBuffer.data() != nullptr && !kifuPath.empty();
    const std::string kifuName = kifuNamed ? kifuBuffer.data() : "";
    std::string sgfName;
    DroppedDiagramPtr checked = unnamed(kifuPath);
    bool converted = false;
    if (!kifuNamed) {
        wxLogError("can't open kifu file %s", kifuPath);
    } else {
        const bool named = chosenname(sgfPath, "sgf", "record", kifuPath, sgfName);
        const Reading reading = readonce(kifuPath, kifuName.c_str(), named ? sgfName.c_str() : nullptr);
        // With no record's file there is nothing to convert for: the
        // reading is not said, only checked.
        if (named)
            LogReading(kifuName, reading.log);
        converted = named && reading.converted;
        checked = reading.checked;
    }
    m_log->AppendText(converted ? "Conversion done\n" : "Conversion failed\n");
    Report(checked);
    return true;
}

void KifuConverter::Recheck(const wxString& kifuPath)
{
    m_log->AppendText(wxString::Format("Checking %s...\n", kifuPath));
    const wxScopedCharBuffer kifuBuffer = kifuPath.fn_str();
    const bool kifuNamed = kifuBuffer.data() != nullptr;
    const std::string kifuName = kifuNamed ? kifuBuffer.data() : "";
    DroppedDiagramPtr checked = unnamed(kifuPath);
    if (!kifuNamed) {
        wxLogError("can't open kifu file %s", kifuPath);
    } else {
        const Reading reading = readonce(kifuPath, kifuName.c_str(), nullptr);
        LogReading(kifuName, reading.log);
        checked = reading.checked;
    }
    m_log->AppendText(checked->readError.empty() ? "Check done\n" : "Check failed\n");
    Report(checked);
}

bool KifuConverter::ReadPage(const wxString& imagePath, wxString* chosenKifu)
{
    const wxScopedCharBuffer imageBuffer = imagePath.fn_str();
    const std::string imageName = imageBuffer.data() ? imageBuffer.data() : "";
    const wxString proposed =
        imageName.empty() ? wxString() : wxString(kifubesideimage(imageName).c_str(), *wxConvFileName);
    wxString kifuPath;
    if (!asksavepath(m_log->GetParent(), "Select the kifu to be saved", proposed,
                     "Kifu files (*.kifu)|*.kifu|All files(*.*)|*.*", kifuPath))
        return false;

    m_log->AppendText(wxString::Format("Reading %s...\n", imagePath));
    std::string kifuName;
    if (imageName.empty()) {
        wxLogError("can't open image %s", imagePath);
        m_log->AppendText("Reading failed\n");
        return false;
    }
    if (!chosenname(kifuPath, "kifu", "kifu", imagePath, kifuName)) {
        m_log->AppendText("Reading failed\n");
        return false;
    }
    ReadRequest request;
    request.images.push_back(imageName);
    request.kifuName = kifuName;
    ReadOutcome outcome;
    {
        wxBusyCursor reading;
        readpage(request, kifuName, outcome);
    }
    for (const std::string& line : outcome.errors)
        wxLogError("%s", wxString::FromUTF8(displaytext(line)));
    std::string error;
    const bool written = outcome.status != READ_NOTHING && writedraftfile(kifuName, outcome.kifu, error);
    if (!written) {
        if (!error.empty())
            wxLogError("%s", wxString::FromUTF8(displaytext(error)));
        m_log->AppendText("Reading failed\n");
        return false;
    }
    m_log->AppendText(wxString::Format("Found %d figure%s, %d doubt%s\n", outcome.figures,
                                       outcome.figures == 1 ? "" : "s", outcome.doubts,
                                       outcome.doubts == 1 ? "" : "s"));
    for (const std::string& line : outcome.messages)
        m_log->AppendText(logtext(line));
    if (chosenKifu)
        *chosenKifu = kifuPath;
    Report(readonce(kifuPath, kifuName.c_str(), nullptr).checked);
    return true;
}

void KifuConverter::LogReading(const std::string& file, const std::vector<KifuLogLine>& lines) const
{
    KifuLogSink* sink = kifulogsink();
    if (!sink)
        return;
    for (const KifuLogLine& line : lines) {
        replaylog({line}, *sink);
        // The log's "Error: ..." names no place: the line that kifu2sgf
        // prints, with the file's line and column, follows it.
        const bool placed = line.location.line > 0 || (line.hasNote && line.noteLocation.line > 0);
        if (line.level == KifuLogLevel::LEVEL_ERROR && placed) {
            std::string located;
            for (const std::string& printed : formatlogline(file, line))
                located += (located.empty() ? "" : "\n") + printed;
            m_log->AppendText(logtext(located));
        }
    }
}

void KifuConverter::Report(const DroppedDiagramPtr& checked)
{
    const DiagramFindings& findings = checked->findings;
    const wxScopedCharBuffer kifuName = checked->path.fn_str();
    const std::string file = kifuName.data() ? kifuName.data() : "";
    for (size_t i = 0; i < findings.first.size() && i < MAX_LOGGED_FINDINGS; ++i) {
        // A finding's lines, its error or warning and its notes, are one block.
        m_log->AppendFinding(logtext(formatlines(file, findings.first[i].lines)), checked, findings.first[i].number);
    }
    if (findings.total > MAX_LOGGED_FINDINGS)
        m_log->AppendText(wxString::Format("... and %zu more findings\n", findings.total - MAX_LOGGED_FINDINGS));
    if (m_onDiagram)
        m_onDiagram(checked);
}
