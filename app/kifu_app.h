#ifndef KIFU_APP_H
#define KIFU_APP_H

#include <wx/app.h>

// The application: builds and shows the one main window. The command line
// is never parsed, so any arguments are ignored.
class KifuApp : public wxApp {
public:
    bool OnInit() override;
};

#endif
