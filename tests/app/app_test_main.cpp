// Runs the application's tests inside a real wxGTK application: the one
// KifuApp, started as the program starts it, on the X display of the
// environment (scripts/test.sh provides one with xvfb-run).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "kifu_app.h"

namespace {

const unsigned TEST_TIME_LIMIT = 60;

void ontimeout(int)
{
    const char message[] = "app_tests: error: a test ran out of time (a dialog nobody answered?)\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(1);
}

// A shown dialog would wait for a click forever; alarm() ends such a test.
class TimeLimit : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { alarm(TEST_TIME_LIMIT); }
    void OnTestEnd(const testing::TestInfo&) override { alarm(0); }
};

void onassert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion " << cond.utf8_str().data() << " in " << func.utf8_str().data() << ": "
        << msg.utf8_str().data();
}

bool hasdisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!hasdisplay()) {
        std::fprintf(stderr, "app_tests: error: no X display (DISPLAY is unset); run the tests with scripts/test.sh "
                             "or under xvfb-run -a\n");
        return 1;
    }

    // Time stamps and file names as a desktop session has them; no desktop
    // services (accessibility bus, settings daemon) to wait for.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GTK_A11Y", "none", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    std::signal(SIGALRM, ontimeout);
    testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit);
    wxSetAssertHandler(onassert);

    wxApp::SetInstance(new KifuApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "app_tests: error: can't start the GUI on display %s\n", std::getenv("DISPLAY"));
        return 1;
    }
    wxInitAllImageHandlers();
    int result = 1;
    if (wxTheApp->CallOnInit())
        result = RUN_ALL_TESTS();
    else
        std::fprintf(stderr, "app_tests: error: KifuApp::OnInit failed\n");
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
