// The floor for the application's start-up: the least wxWidgets program
// that shows a window of the same size, with nothing in it.

#include <wx/wx.h>

class MinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Minimal frame", wxPoint(50, 50), wxSize(450, 340));
        frame->Show(true);
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
