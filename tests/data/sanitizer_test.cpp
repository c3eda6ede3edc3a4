// The sanitizer build's programs and leaks inside system libraries: a leak that only a system
// library the suite does not own makes (libdbus-1 on an X display, libwayland-client on a Wayland
// desktop), and a block that a library loaded at run time keeps until it is unloaded (EGL's
// software driver on a Wayland desktop), leave a program's exit code and standard error as they
// are, and a leak of our own still fails it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "samplefolder.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/weston.h"
#include "tests/common/xserver.h"

namespace {

// The probe's run that makes the leaks `leaks`, its standard error into the file `errors`; to be
// changed before it starts.
tests::CProgramRun ProbeRun(const std::vector<std::string>& leaks, const std::string& errors) {
    tests::CProgramRun run;
    run.program = TEBRIX_LEAK_PROBE;
    run.args = leaks;
    run.errorsFile = errors;
    // The sanitizer's settings of the developer's shell are not the build's.
    run.unset = {"ASAN_OPTIONS", "LSAN_OPTIONS"};
    return run;
}

tests::CProgramResult RunProbe(const std::vector<std::string>& leaks, const std::string& errors) {
    return tests::RunProgram(ProbeRun(leaks, errors));
}

// A run of the probe that made a leak of our own failed for that leak alone: what came beside it
// was suppressed or no leak.
void ExpectOurLeakAlone(const tests::CProgramResult& run) {
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("SUMMARY: AddressSanitizer: 1032 byte(s) leaked in 1 "
                              "allocation(s)."),
              std::string::npos)
        << run.errors;
}

TEST(SanitizerBuild, OnlyLeaksOfSystemLibrariesAreSuppressed) {
    const CTempFolder scratch("tebrix-leaks");
    const struct {
        std::vector<std::string> leaks;
        bool fails;
    } cases[] = {
        {{}, false},
        {{"dbus"}, false},
        {{"wayland"}, false},
        {{"dbus", "wayland"}, false},
        {{"unloaded"}, false},
        {{"dbus", "wayland", "unloaded"}, false},
        {{"own"}, true},
        {{"dbus", "own"}, true},
        {{"wayland", "own"}, true},
        {{"unloaded", "own"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.leaks));
        const tests::CProgramResult run = RunProbe(c.leaks, scratch.Path() + "errors.txt");
        ASSERT_NE(run.exitCode, 77) << "libdbus-1, libwayland-client or the probe's library is not "
                                       "there";
        if (!c.fails) {
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.errors, "");
            continue;
        }
        // Our leak alone is listed: the libraries' stay suppressed beside it.
        ExpectOurLeakAlone(run);
    }
}

// A program of the suite on a real X display, where Qt's D-Bus connection leaves its buffer:
// it ends as it would without the sanitizer.
TEST(SanitizerBuild, AProgramOnAnXDisplayEndsAsItWould) {
    const CTempFolder scratch("tebrix-leaks-x");
    tests::CXServerWithCookie x(scratch.Path(), std::string(16, '\x5a'));
    ASSERT_TRUE(x.Written());
    if (x.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& authority = x.AuthorityFile();
    tests::CCookieXServer& server = x.Server();
    CTempProgramFolder folder("tebrix-leaks-program");
    ASSERT_TRUE(folder.AddProgram("pickera"));

    tests::CProgramRun run;
    run.program = folder / "pickera";
    run.folder = folder.Path();
    run.errorsFile = scratch.Path() + "errors.txt";
    run.unset = {"ASAN_OPTIONS", "LSAN_OPTIONS", "WAYLAND_DISPLAY", "TEBRIX_NO_DISPLAY"};
    run.set = {{"DISPLAY", server.Display()},
               {"XAUTHORITY", authority},
               {"QT_QPA_PLATFORM", "xcb"},
               {"TEBRIX_UNATTENDED", "1"}};
    const tests::CProgramResult result = tests::RunProgram(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "");
}

// Programs of the suite on a real Wayland desktop (weston without a screen), where Qt's Wayland
// platform leaves the proxies of the compositor's globals and EGL's software driver, loaded for a
// window, is unloaded as the application ends: the net programs that run at once, and the viewers
// they start, end as they would (their job done, their closing line alone), and so does the probe
// that shows a window; the probe's leak of our own beside all of that still fails it.
TEST(SanitizerBuild, ProgramsOnAWaylandDesktopEndAsTheyWould) {
    const CTempFolder scratch("tebrix-leaks-wayland");
    const tests::CWeston weston(scratch.Path());
    if (!weston.Installed()) GTEST_SKIP() << "weston is not installed here";
    ASSERT_TRUE(weston.Answers()) << weston.Log();
    CTempProgramFolder folder("tebrix-leaks-wayland-program");
    for (const char* program : {"Tebrix_WireA2", "Tebrix_WireT2", "Tebrix_WireB2", "netlist",
                                "viewtel", "list", "wireshow", "report"})
        ASSERT_TRUE(folder.AddProgram(program)) << program;
    tests::HandOverSample(folder);
    const std::vector<std::pair<std::string, std::string>> desktop = {
        {"WAYLAND_DISPLAY", tests::CWeston::Socket()},
        {"XDG_RUNTIME_DIR", weston.RuntimeFolder()},
        {"QT_QPA_PLATFORM", "wayland"},
        {"TEBRIX_UNATTENDED", "1"}};
    // What the developer's shell may set and a desktop's session does not.
    const std::vector<std::string> shellsOwn = {"ASAN_OPTIONS",     "LSAN_OPTIONS",
                                                "DISPLAY",          "TEBRIX_NO_DISPLAY",
                                                "XDG_SESSION_TYPE", "TEBRIX_DIALOG_ANSWERS"};

    for (const char* program : {"Tebrix_WireA2", "Tebrix_WireT2", "Tebrix_WireB2"}) {
        SCOPED_TRACE(program);
        tests::CProgramRun run;
        run.program = folder / program;
        run.folder = folder.Path();
        run.errorsFile = scratch.Path() + "errors.txt";
        run.unset = shellsOwn;
        run.set = desktop;
        const tests::CProgramResult result = tests::RunProgram(run);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, tests::kNetlistDone);
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
    }
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "with a leak of our own" : "window alone");
        tests::CProgramRun run = ProbeRun({"window"}, scratch.Path() + "errors.txt");
        if (own) run.args.push_back("own");
        run.unset = shellsOwn;
        run.set = desktop;
        const tests::CProgramResult result = tests::RunProgram(run);
        if (own) {
            ExpectOurLeakAlone(result);
            continue;
        }
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors, "");
    }
}

}  // namespace
