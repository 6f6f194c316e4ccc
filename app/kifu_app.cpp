#include "kifu_app.h"

#include "kifu_frame.h"
#include "kifu_version.h"

bool KifuApp::OnInit()
{
    // wxApp::OnInit is left out on purpose: it would parse the command line.
    wxString title(KIFU_NAME);
    KifuFrame* frame = new KifuFrame(title, wxPoint(50, 50), wxSize(450, 340), wxDEFAULT_FRAME_STYLE);
    frame->Show(true);
    return true;
}
