#include "dnd_file.h"

#include <memory>
#include <new>

#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "kifu2sgf.h"
#include "kifu_log.h"
#include "picture_file.h"
#include "picture_text.h"

namespace {

const char KIFU_EXTENSION[] = ".kifu";
const size_t KIFU_EXTENSION_LENGTH = 5;

// The last five characters are ".kifu" in any case of its ASCII letters.
// IsAscii keeps out characters that a wide case folding maps to ASCII ones
// (the Kelvin sign to k, say).
bool iskifupath(const wxString& path)
{
    wxString tail = path.Right(KIFU_EXTENSION_LENGTH);
    return tail.IsAscii() && tail.IsSameAs(KIFU_EXTENSION, false);
}

} // namespace

DnDFile::DnDFile(wxTextCtrl* textCtrl, DiagramHandler onDiagram)
    : m_textCtrl(textCtrl), m_onDiagram(std::move(onDiagram))
{
}

bool DnDFile::OnDropFiles(wxCoord, wxCoord, const wxArrayString& filenames)
{
    size_t count = filenames.GetCount();
    for (size_t n = 0; n < count; n++) {
        const wxString& kifuPath = filenames[n];
        if (!iskifupath(kifuPath)) {
            m_textCtrl->AppendText(wxString::Format("%s is not a kifu file\n", kifuPath));
            continue;
        }

        wxString sgfPath = kifuPath.Left(kifuPath.length() - KIFU_EXTENSION_LENGTH) + ".sgf";
        wxFileDialog dialog(m_textCtrl->GetParent(), "Select the SGF to be saved", "", sgfPath,
                            "SGF files (*.sgf)|*.sgf|All files(*.*)|*.*", wxFD_SAVE);
        if (dialog.ShowModal() != wxID_OK)
            continue;
        wxString chosenPath = dialog.GetPath();

        m_textCtrl->AppendText(wxString::Format("Parsing %s...\n", kifuPath));
        // The file system's bytes: wx's file-name conversion gives back exactly
        // the bytes that the toolkit decoded, invalid sequences included.
        const wxScopedCharBuffer kifuName = kifuPath.fn_str();
        const wxScopedCharBuffer sgfName = chosenPath.fn_str();
        bool converted = false;
        if (!kifuName.data())
            wxLogError("can't open kifu file %s", kifuPath);
        else if (!sgfName.data())
            wxLogError("can't open sgf file %s", chosenPath);
        else
            converted = kifu2sgf(kifuName.data(), sgfName.data());
        m_textCtrl->AppendText(converted ? "Conversion done\n" : "Conversion failed\n");
        if (converted)
            CheckDiagram(kifuPath, kifuName.data());
    }
    return true;
}

// Reads the converted file again, silently (the conversion has said all
// there is to say about the reading), and logs the check's findings.
void DnDFile::CheckDiagram(const wxString& kifuPath, const char* kifuName)
{
    auto dropped = std::make_shared<DroppedDiagram>();
    dropped->path = kifuPath;
    KifuLogSink* sink = setkifulogsink(nullptr);
    bool read = false;
    try {
        std::string after;
        read = readkifufile(kifuName, dropped->diagram, &after);
        if (read)
            dropped->findings = diagramfindings(dropped->diagram, MAX_PICTURE_FINDINGS, after);
    } catch (const std::bad_alloc&) {
        read = false;
    }
    setkifulogsink(sink);
    if (!read)
        return;

    const DiagramFindings& findings = dropped->findings;
    wxString lines;
    for (size_t i = 0; i < findings.first.size() && i < MAX_LOGGED_FINDINGS; ++i)
        lines += wxString::FromUTF8(displaytext(findings.first[i].text)) + "\n";
    if (findings.total > MAX_LOGGED_FINDINGS)
        lines += wxString::Format("... and %zu more findings\n", findings.total - MAX_LOGGED_FINDINGS);
    if (!lines.empty())
        m_textCtrl->AppendText(lines);
    if (m_onDiagram)
        m_onDiagram(dropped);
}
