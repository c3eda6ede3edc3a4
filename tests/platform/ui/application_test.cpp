// The application of a program without a screen: the platform it comes up on, how long it waits for
// a display (an editor as a person would), the lines it writes while Qt tries a display, and the
// life of a window that only shows something (ShowUntilClosed), with and without the unattended
// switch.
#include "platform/ui/application.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/files.h"
#include "platform/ui/headlessplatform.h"
#include "platform/ui/messagebox.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"
#include "tests/common/xserver.h"
#include "tests/platform/ui/displaytesting.h"

namespace ui = platform::ui;
using tests::CFakeDisplay;
using tests::CListener;
using tests::Eventually;
using tests::kNoLongerThanTheBudget;
using tests::SecondsSince;

namespace {

// The variables that choose the platform, cleared for one test and put back afterwards, and a
// runtime folder of the test's own (mode 0700): the application would otherwise name one of the
// user's for the rest of the process where none is set.
class CEnvironment : public tests::CUnsetVariables {
public:
    CEnvironment()
        : CUnsetVariables({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "TEBRIX_UNATTENDED",
                           "TEBRIX_NO_DISPLAY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"}) {
        ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
    }

    // XDG_RUNTIME_DIR as the test set it, without the last "/".
    std::string RuntimeFolder() const {
        const std::string& path = m_runtime.Path();
        return path.substr(0, path.size() - 1);
    }

private:
    CTempFolder m_runtime{"tebrix-runtime"};
};

std::unique_ptr<QApplication> MakeTestApplication(ui::EScreen screen) {
    static int argc = 1;
    static char name[] = "tebrix_test";
    static char* argv[] = {name, nullptr};
    return ui::MakeApplication(argc, argv, "tebrix_test", screen);
}

// With no display to use, every run that may go without a person comes up on the offscreen
// platform instead of aborting; the platform that the caller set is kept; the platform variable
// that programs started later see is the one the program was given, and they are told that
// the displays cannot be used (TEBRIX_NO_DISPLAY), so that they do not ask again. A run whose
// windows nobody can see has nobody to answer its questions: it and every program it starts
// run unattended.
TEST(MakeApplication, RunsWithoutAScreenAndThenAsksNobody) {
    using ui::EScreen;
    CFakeDisplay refusing(CFakeDisplay::CLocalX{7900 + ::getpid() % 100},
                          CFakeDisplay::EAnswer::XFailed);
    ASSERT_GE(refusing.Display(), 0);
    CFakeDisplay hung(CFakeDisplay::CLocalX{refusing.Display() + 1}, CFakeDisplay::EAnswer::Silent);
    ASSERT_GE(hung.Display(), 0);
    // It serves the check, which holds its connection, and refuses the application's own with a
    // reason that the X library writes on standard error.
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{hung.Display() + 1},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    struct Case {
        const char* what;
        bool unattended;
        EScreen screen;
        const char* callersPlatform;  // nullptr: not set
        std::string display;
        const char* platform;
        std::string mark;  // what the programs started later are told; "<unset>": nothing
    } cases[] = {
        {"unattended", true, EScreen::NotNeeded, nullptr, "", "offscreen",
         "unreachable DISPLAY= WAYLAND_DISPLAY="},
        {"a program that may run without a person", false, EScreen::NotNeeded, nullptr, "",
         "offscreen", "unreachable DISPLAY= WAYLAND_DISPLAY="},
        {"a display that never answers", false, EScreen::NotNeeded, nullptr, hung.LocalName(),
         "offscreen", "unreachable DISPLAY=" + hung.LocalName() + " WAYLAND_DISPLAY="},
        {"a display that refuses us", false, EScreen::NotNeeded, nullptr, refusing.LocalName(),
         "offscreen", "refused DISPLAY=" + refusing.LocalName() + " WAYLAND_DISPLAY="},
        {"a display that serves the check and refuses Qt", false, EScreen::NotNeeded, nullptr,
         checkOnly.LocalName(), "offscreen",
         "unreachable DISPLAY=" + checkOnly.LocalName() + " WAYLAND_DISPLAY="},
        {"the caller's platform", true, EScreen::NotNeeded, "minimal", "", "minimal", "<unset>"},
        {"an editor on the caller's offscreen platform", false, EScreen::Needed, "offscreen",
         refusing.LocalName(), "offscreen", "<unset>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEnvironment environment;
        if (c.unattended) ::setenv("TEBRIX_UNATTENDED", "1", 1);
        if (c.callersPlatform) ::setenv("QT_QPA_PLATFORM", c.callersPlatform, 1);
        if (!c.display.empty()) ::setenv("DISPLAY", c.display.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(c.screen);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), c.platform);
        const char* left = ::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(left ? std::string(left) : "<unset>",
                  c.callersPlatform ? c.callersPlatform : "<unset>");
        const char* mark = ::getenv("TEBRIX_NO_DISPLAY");
        EXPECT_EQ(mark ? std::string(mark) : "<unset>", c.mark);
        EXPECT_TRUE(ui::IsUnattended());
    }
}

// A program for a person never runs where nobody sees it: with no display to use (none to
// reach, one that refuses us, one that Qt cannot use after the check took it; one that never
// answers, after a person's wait: tests/data/scripted_display_test.cpp) and no platform chosen by
// the caller it says so in one line, naming why, and makes no application, unattended or not. Told
// by the program that started it that its displays cannot be used, it says so without asking them,
// and names the variable that told it.
TEST(MakeApplication, AProgramForAPersonDoesNotStartWithoutAScreen) {
    const tests::CUnservedDisplay goneForwarding("127.0.0.1", 6000 + ::getpid() % 1000);
    ASSERT_GE(goneForwarding.Display(), 0);
    const std::string gone = "localhost:" + std::to_string(goneForwarding.Display()) + ".0";
    CFakeDisplay refusing(CFakeDisplay::CLocalX{7950 + ::getpid() % 100},
                          CFakeDisplay::EAnswer::XFailed);
    ASSERT_GE(refusing.Display(), 0);
    CFakeDisplay served(CFakeDisplay::CLocalX{refusing.Display() + 1},
                        CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(served.Display(), 0);
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{served.Display() + 1},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    // The lines, and those of a verdict that the program was told.
    auto unreachable = [](const std::string& tried, const std::string& told = "") {
        return "message: tebrix_test: " + told + "画面に接続できないため、起動しません（" + tried +
               "）。\n";
    };
    auto refused = [](const std::string& tried, const std::string& told = "") {
        return "message: tebrix_test: " + told + "画面が接続を拒否したため、起動しません（" +
               tried + "）。\n";
    };
    const std::string told = "TEBRIX_NO_DISPLAY によると";
    struct Case {
        const char* what;
        bool unattended;
        std::string display;
        std::string wayland;
        std::string mark;
        std::string line;
    } cases[] = {
        {"no display at all", false, "", "", "",
         unreachable("DISPLAY も WAYLAND_DISPLAY もありません")},
        {"unattended", true, "", "", "", unreachable("DISPLAY も WAYLAND_DISPLAY もありません")},
        {"a forwarded display that has gone away", false, gone, "", "",
         unreachable("DISPLAY=" + gone)},
        {"a display that refuses us", false, refusing.LocalName(), "", "",
         refused("DISPLAY=" + refusing.LocalName())},
        {"and no compositor", true, refusing.LocalName(), "wayland-none", "",
         refused("DISPLAY=" + refusing.LocalName())},
        // Qt cannot use the display after all.
        {"a display that serves the check and refuses Qt", false, checkOnly.LocalName(), "", "",
         unreachable("DISPLAY=" + checkOnly.LocalName())},
        {"told that the display cannot be reached", false, served.LocalName(), "",
         "unreachable DISPLAY=" + served.LocalName() + " WAYLAND_DISPLAY=",
         unreachable("DISPLAY=" + served.LocalName(), told)},
        {"told that the display refused", true, served.LocalName(), "",
         "refused DISPLAY=" + served.LocalName() + " WAYLAND_DISPLAY=",
         refused("DISPLAY=" + served.LocalName(), told)},
        {"told that no display at all can be reached", false, "", "",
         "unreachable DISPLAY= WAYLAND_DISPLAY=",
         unreachable("DISPLAY も WAYLAND_DISPLAY もありません", told)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.display.empty() ? "" : " " + c.display));
        CEnvironment environment;
        if (c.unattended) ::setenv("TEBRIX_UNATTENDED", "1", 1);
        if (!c.display.empty()) ::setenv("DISPLAY", c.display.c_str(), 1);
        if (!c.wayland.empty()) ::setenv("WAYLAND_DISPLAY", c.wayland.c_str(), 1);
        if (!c.mark.empty()) ::setenv("TEBRIX_NO_DISPLAY", c.mark.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(app);
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
        EXPECT_EQ(errors, c.line);
        EXPECT_EQ(::getenv("QT_QPA_PLATFORM"), nullptr);
    }
    EXPECT_EQ(served.Clients(), 0) << "a display the program was told of was asked";
}

// While Qt tries platforms that it then gives up (a compositor that answered the check and is gone
// when Qt connects, an X display that serves the check and refuses Qt), what Qt, the X library and
// libwayland say about them is no line of the program's, whatever its category or level, but
// Qt's other lines are still written on standard error: one Qt writes before it tries a platform
// (a rounding policy of scale factors it does not know) and one after it has taken one (a runtime
// folder that others may read). Neither leaves anything in Qt for the applications made after it.
TEST(MakeApplication, QtsOtherLinesStayWhileADisplayIsTried) {
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{8050 + ::getpid() % 100},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    CEnvironment environment;
    CFakeDisplay compositor(environment.RuntimeFolder() + "/wayland-once", false,
                            CFakeDisplay::EAnswer::Wayland);
    ASSERT_TRUE(compositor.Listening());
    tests::CUnsetVariables unset({"QT_SCALE_FACTOR_ROUNDING_POLICY"});
    ::setenv("DISPLAY", checkOnly.LocalName().c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-once", 1);
    ASSERT_EQ(ui::ChooseDisplay(ui::CurrentDisplayEnvironment()).platform, "wayland;xcb;offscreen");
    ASSERT_TRUE(Eventually([&] { return checkOnly.OpenClients() == 0; }));
    compositor.TakeOneMore();
    ::setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "bogus", 1);
    ASSERT_EQ(::chmod(environment.RuntimeFolder().c_str(), 0755), 0);
    ::testing::internal::CaptureStderr();
    auto app = MakeTestApplication(ui::EScreen::NotNeeded);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(app);
    EXPECT_EQ(QApplication::platformName().toStdString(), "offscreen");
    EXPECT_EQ(compositor.Clients(), 2) << "the two checks";
    EXPECT_EQ(checkOnly.Clients(), 3) << "the two checks and Qt";
    EXPECT_EQ(errors,
              "Unknown scale factor rounding policy: bogus. Supported values are: Round, Ceil, "
              "Floor, RoundPreferFloor, PassThrough.\n"
              "QStandardPaths: wrong permissions on runtime directory " +
                  environment.RuntimeFolder() + ", 0755 instead of 0700\n");
}

// What the libraries write on standard error themselves while Qt tries a display that it then gives
// up (here while the X platform registers its logging category, as an X display that serves the
// check refuses Qt) is no line of the program's, but a sanitizer's line among it is: it still
// reaches standard error, in its place before Qt's lines that follow. The X platform registers its
// category once in a process, so the test runs in a process of its own, this test program started
// again for it alone.
TEST(MakeApplication, ASanitizersLineStaysAmongThoseOfAPlatformGivenUp) {
    constexpr const char* kAlone = "TEBRIX_TEST_IN_A_PROCESS_OF_ITS_OWN";
    if (!::getenv(kAlone)) {
        const tests::CSetVariable alone(kAlone, "1");
        const std::string self = std::filesystem::canonical("/proc/self/exe").string();
        FILE* run = ::popen(("exec '" + self +
                             "' --gtest_filter=MakeApplication."
                             "ASanitizersLineStaysAmongThoseOfAPlatformGivenUp 2>&1")
                                .c_str(),
                            "r");
        ASSERT_NE(run, nullptr);
        std::string said;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;)
            said.append(buffer, n);
        EXPECT_EQ(::pclose(run), 0) << said;
        return;
    }
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{8150 + ::getpid() % 100},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    CEnvironment environment;
    tests::CUnsetVariables unset({"QT_SCALE_FACTOR_ROUNDING_POLICY"});
    ::setenv("DISPLAY", checkOnly.LocalName().c_str(), 1);
    ::setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "bogus", 1);
    ASSERT_EQ(ui::ChooseDisplay(ui::CurrentDisplayEnvironment()).platform, "xcb;offscreen");
    ASSERT_TRUE(Eventually([&] { return checkOnly.OpenClients() == 0; }));
    static QLoggingCategory::CategoryFilter qtsOwn = nullptr;
    qtsOwn = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (qtsOwn) qtsOwn(category);
        // Once, as the category is made: filters are applied again whenever one is installed.
        static bool written = false;
        if (written || std::string_view(category->categoryName()) != "qt.qpa.xcb") return;
        written = true;
        const std::string lines =
            "a library's complaint about the display\n"
            "==4242==a sanitizer's note\n"
            "more of the library's complaint\n";
        (void)!::write(STDERR_FILENO, lines.data(), lines.size());
    });
    ::testing::internal::CaptureStderr();
    auto app = MakeTestApplication(ui::EScreen::NotNeeded);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    QLoggingCategory::installFilter(qtsOwn);
    ASSERT_TRUE(app);
    EXPECT_EQ(QApplication::platformName().toStdString(), "offscreen");
    EXPECT_EQ(errors,
              "Unknown scale factor rounding policy: bogus. Supported values are: Round, Ceil, "
              "Floor, RoundPreferFloor, PassThrough.\n"
              "==4242==a sanitizer's note\n");
}

// Beside an X display that serves us, a compositor that is not there (a name without a socket or
// whose server is gone, WAYLAND_DISPLAY set and empty, the session type alone with nothing at
// "wayland-0") is never tried, and one that answered the check and is gone when Qt connects is
// given up without a word: the program takes the X display, and standard error holds nothing of
// Qt's, libwayland's or the X library's.
TEST(MakeApplication, TakesTheXDisplayQuietlyBesideACompositorThatIsNotThere) {
    CTempFolder folder("tebrix-xserver");
    tests::CXServerWithCookie x(folder.Path(), std::string(16, '\x3a'));
    ASSERT_TRUE(x.Written());
    if (x.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& authority = x.AuthorityFile();
    tests::CCookieXServer& server = x.Server();
    CEnvironment environment;
    const std::string runtime = environment.RuntimeFolder();
    CListener gone(runtime + "/wayland-gone", false);
    gone.Stop();
    struct Case {
        const char* what;
        const char* wayland;  // WAYLAND_DISPLAY; nullptr: unset
        const char* session;  // XDG_SESSION_TYPE; nullptr: unset
        bool once;            // a compositor at "wayland-once" answers the check only
    } cases[] = {
        {"a name without a socket", "wayland-none", nullptr, false},
        {"a socket whose server is gone", "wayland-gone", nullptr, false},
        {"a path without a socket", "/nonexistent/wayland-0", nullptr, false},
        {"set and empty", "", nullptr, false},
        {"a Wayland session without a compositor", nullptr, "wayland", false},
        {"a compositor that answered the check only", "wayland-once", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tests::CUnsetVariables unset({"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XAUTHORITY"});
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("XAUTHORITY", authority.c_str(), 1);
        if (c.wayland) ::setenv("WAYLAND_DISPLAY", c.wayland, 1);
        if (c.session) ::setenv("XDG_SESSION_TYPE", c.session, 1);
        std::optional<CFakeDisplay> compositor;
        if (c.once) {
            compositor.emplace(runtime + "/wayland-once", false, CFakeDisplay::EAnswer::Wayland);
            ASSERT_TRUE(compositor->Listening());
            compositor->TakeOneMore();
        }
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::NotNeeded);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), "xcb");
        if (compositor) {
            EXPECT_EQ(compositor->Clients(), 1) << "the check";
        }
    }
}

// A program for a person takes the X display that the X library would take, with the cookie the
// X library finds: at the head of an authority file over 1 MiB, and in a pipe, whose entry the
// check has read and the program's own X library then reads from the check's copy. The
// authority variable is the caller's again once the application is made.
TEST(MakeApplication, AProgramForAPersonTakesTheDisplayWithTheCookieOfAnyFile) {
    CTempFolder folder("tebrix-xserver");
    const std::string cookie = "\x0f\x1e\x2d\x3c\x4b\x5a\x69\x78\x87\x96\xa5\xb4\xc3\xd2\xe1\xf0";
    // The cookie is for every display number: the server chooses its own.
    const std::string entry =
        tests::XAuthorityEntry(256, tests::ThisHostName(), "", "MIT-MAGIC-COOKIE-1", cookie);
    const std::string authority = folder.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(authority, entry));
    tests::CCookieXServer server(authority, folder.Path() + "xvfb.log");
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string big = folder.Path() + "big.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(big, entry + tests::XAuthorityEntriesOfOtherHosts("")));
    const tests::CWrittenPipe pipe(entry);
    ASSERT_NE(pipe.Name(), "");

    for (const std::string& file : {big, pipe.Name()}) {
        SCOPED_TRACE(file);
        CEnvironment environment;
        tests::CUnsetVariables unset({"XAUTHORITY"});
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("XAUTHORITY", file.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), "xcb");
        const char* left = ::getenv("XAUTHORITY");
        EXPECT_EQ(left ? std::string(left) : "<unset>", file);
    }
}

// A display slow to answer (an X server stopped for 3 s, as on a busy machine; a stand-in that
// answers its check 3 s late) is what a person waits for: an editor says once, when 2 s have
// passed, that it waits for the display, naming it, and then takes it (the X server; the stand-in
// is asked again by Qt, and refuses it, so that the editor says it cannot use it). An editor whose
// display answers at once says nothing of a wait. A program that may run without a person keeps
// its short wait: it does not take the stand-in's late answer and goes on offscreen. It used to
// be the short wait for all: the editor did not start.
TEST(MakeApplication, AnEditorWaitsForASlowDisplayAndSaysSoOnce) {
    CFakeDisplay slow(CFakeDisplay::CLocalX{8550 + ::getpid() % 100},
                      CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(slow.Display(), 0);
    slow.ServeOneAtATime();
    slow.AnswerAfter(3000);
    const std::string waits = "message: tebrix_test: 画面の応答を待っています（DISPLAY=";
    {
        SCOPED_TRACE("an editor, the stand-in");
        CEnvironment environment;
        ::setenv("DISPLAY", slow.LocalName().c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  waits + slow.LocalName() +
                      "）。\nmessage: tebrix_test: 画面に接続できないため、起動しません（DISPLAY=" +
                      slow.LocalName() + "）。\n");
        EXPECT_FALSE(app);
        EXPECT_EQ(slow.Clients(), 2) << "its late answer was taken and Qt asked";
    }
    {
        SCOPED_TRACE("a program that may run without a person, the stand-in");
        CEnvironment environment;
        ::setenv("DISPLAY", slow.LocalName().c_str(), 1);
        const int before = slow.Clients();
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::NotNeeded);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), "offscreen");
        EXPECT_EQ(slow.Clients() - before, 1) << "the check only";
    }

    CTempFolder folder("tebrix-xserver");
    tests::CXServerWithCookie x(folder.Path(), std::string(16, '\x5c'));
    ASSERT_TRUE(x.Written());
    if (x.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& authority = x.AuthorityFile();
    tests::CCookieXServer& server = x.Server();
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "an editor, the X server stopped for 3 s" : "an editor at once");
        CEnvironment environment;
        tests::CUnsetVariables unset({"XAUTHORITY"});
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("XAUTHORITY", authority.c_str(), 1);
        std::thread resume;
        if (stopped) {
            server.Pause();
            resume = std::thread([&server] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                server.Resume();
            });
        }
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        if (resume.joinable()) resume.join();
        EXPECT_EQ(errors, stopped ? waits + server.Display() + "）。\n" : "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), "xcb");
    }
}

// A window that only shows something: with someone to see it, it is shown before its load and
// the program runs until it is closed; unattended its load runs, it is never shown and the
// program goes on at once.
TEST(ShowUntilClosed, ShowsTheWindowOnlyToSomeone) {
    CEnvironment environment;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto app = MakeTestApplication(ui::EScreen::NotNeeded);
    QWidget window;
    std::optional<bool> shownAtLoad;

    ::setenv("TEBRIX_UNATTENDED", "1", 1);
    // Were the window shown and its loop run, it is closed after a while: the test then fails
    // instead of waiting for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, &QWidget::close);
    guard.start(5000);
    EXPECT_EQ(ui::ShowUntilClosed(window, [&] { shownAtLoad = window.isVisible(); }), 0);
    guard.stop();
    EXPECT_EQ(shownAtLoad, false);
    EXPECT_FALSE(window.isVisible());

    ::unsetenv("TEBRIX_UNATTENDED");
    shownAtLoad.reset();
    const int result = ui::ShowUntilClosed(window, [&] {
        shownAtLoad = window.isVisible();
        QTimer::singleShot(0, &window, &QWidget::close);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shownAtLoad, true);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
