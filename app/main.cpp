/*
 * Makes KifuApp the application class and provides the program's entry point.
 */
#include "kifu_app.h"

wxIMPLEMENT_APP(KifuApp);
