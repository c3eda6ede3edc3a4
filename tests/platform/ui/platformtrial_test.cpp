// Where Qt ends the process while it tries a display of its list of platforms (platformtrial.h):
// by a signal as by an exit, the program says which display it could not use and, needing no
// screen, starts anew without it; an end by a signal that is not Qt's while it tries a display
// stays what it was. Each case runs in a process of its own (this test program started again for
// that test alone), since it ends that process.
#include "platform/ui/platformtrial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/fs/files.h"
#include "platform/ui/application.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/xserver.h"

namespace ui = platform::ui;
using tests::CFakeDisplay;

namespace {

// Set in the process of its own: what the test's part there is.
constexpr const char* kPart = "TEBRIX_TEST_TRIAL_PART";

// The application of a test's part, on the platform the program chooses (tests run on the one
// tests/common/testhome.cpp sets).
std::unique_ptr<QApplication> MakeTestApplication(ui::EScreen screen) {
    ::unsetenv("QT_QPA_PLATFORM");
    static int argc = 1;
    static char name[] = "tebrix_test";
    static char* argv[] = {name, nullptr};
    return ui::MakeApplication(argc, argv, "tebrix_test", screen);
}

// A test's part: its application made as an editor's (`screen` Needed) or as a program's that needs
// no screen, then "made on <platform>" on standard error.
void MakeAndSayPlatform(ui::EScreen screen) {
    const std::unique_ptr<QApplication> app = MakeTestApplication(screen);
    std::fprintf(stderr, "made on %s\n", QGuiApplication::platformName().toUtf8().constData());
}

// The same for the part named `part`: an editor's for "editor", else a program's.
void MakeAndSayPlatformOf(std::string_view part) {
    MakeAndSayPlatform(part == "editor" ? ui::EScreen::Needed : ui::EScreen::NotNeeded);
}

// The test `test` of this program in a process of its own, running its part `part` on the X
// display `display`, as a script runs a program: no other display, no platform chosen.
tests::CProgramResult RunAlone(const std::string& test, const std::string& part,
                               const std::string& display,
                               const std::vector<std::pair<std::string, std::string>>& more = {}) {
    const CTempFolder scratch("tebrix-trial");
    ::mkdir((scratch.Path() + "runtime").c_str(), 0700);
    tests::CProgramRun run;
    run.program = std::filesystem::canonical("/proc/self/exe").string();
    run.args = {"--gtest_filter=PlatformTrial." + test};
    run.errorsFile = scratch.Path() + "errors.txt";
    run.unset = {"QT_QPA_PLATFORM",   "WAYLAND_DISPLAY",  "TEBRIX_NO_DISPLAY", "XDG_SESSION_TYPE",
                 "TEBRIX_UNATTENDED", "QT_LOGGING_RULES", "XAUTHORITY"};
    run.set = {
        {kPart, part}, {"DISPLAY", display}, {"XDG_RUNTIME_DIR", scratch.Path() + "runtime"}};
    run.set.insert(run.set.end(), more.begin(), more.end());
    return tests::RunProgram(run);
}

// A filter of Qt's logging categories that does `what` as the category `name` is made, once.
void AsCategoryIsMade(const char* name, void (*what)()) {
    static QLoggingCategory::CategoryFilter qtsOwn = nullptr;
    static const char* s_name = nullptr;
    static void (*s_what)() = nullptr;
    s_name = name;
    s_what = what;
    qtsOwn = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (qtsOwn) qtsOwn(category);
        if (std::string_view(category->categoryName()) == s_name) s_what();
    });
}

// Qt ends the process by an abort (a fatal line of its own: Qt 6.4's X platform has one, "no
// screens available") while it tries the X display that the check found: what it and the X
// library said of that display still reaches standard error, its fatal line last, and the program
// adds its own line, naming the display. A program that needs no
// screen then starts anew (the same test program, the same test) without asking the display, on
// the offscreen platform; an editor for a person ends with 1. It used to end by SIGABRT with
// Qt's line alone.
TEST(PlatformTrial, QtsAbortWhileItTriesTheXDisplayEndsAsItsExitDoes) {
    if (const char* part = ::getenv(kPart)) {
        if (const char* mark = ::getenv(ui::kNoDisplayVariable)) {
            // Started anew.
            auto app = MakeTestApplication(ui::EScreen::NotNeeded);
            std::fprintf(stderr, "started anew on %s, %s=%s\n",
                         QGuiApplication::platformName().toUtf8().constData(),
                         ui::kNoDisplayVariable, mark);
            return;
        }
        AsCategoryIsMade("qt.qpa.xcb", [] { qFatal("QXcbConnection: no screens available"); });
        MakeAndSayPlatformOf(part);
        return;
    }
    // It serves the check, which holds its connection, and refuses Qt's own: without the abort
    // Qt would go on to the offscreen platform.
    CFakeDisplay x(CFakeDisplay::CLocalX{8250 + ::getpid() % 100}, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    x.ServeOneAtATime();
    const std::string display = "DISPLAY=" + x.LocalName();
    // What Qt and the X library said of the display before the end: the reason the display gave
    // the X library for refusing Qt's connection, and Qt's fatal line.
    const std::string fatal =
        std::string(CFakeDisplay::kNoAuthorization) + "\nQXcbConnection: no screens available\n";
    const struct {
        const char* part;
        int exitCode;
        std::string errors;
    } cases[] = {
        {"program", 0,
         fatal + "message: tebrix_test: 画面に接続できないため、画面なしで続けます（" + display +
             "）。\nstarted anew on offscreen, TEBRIX_NO_DISPLAY=unreachable " + display +
             " WAYLAND_DISPLAY=\n"},
        {"editor", 1,
         fatal + "message: tebrix_test: 画面に接続できないため、起動しません（" + display +
             "）。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const int before = x.Clients();
        const tests::CProgramResult result =
            RunAlone("QtsAbortWhileItTriesTheXDisplayEndsAsItsExitDoes", c.part, x.LocalName());
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        EXPECT_EQ(x.Clients() - before, 2) << "the check and Qt, and nothing asked anew";
    }
}

// An X display that serves the check and then stalls Qt's own connection (never answers it, or
// answers with bytes of no X answer, as a server of another protocol would) holds Qt in the X
// library, which waits for the answer without end. What is left of the program's wait bounds it:
// then the program ends as where Qt ends the process while it tries the display, says which
// display it could not use and, needing no screen, starts anew on the offscreen platform without
// asking the display again. It used to wait for ever.
TEST(PlatformTrial, QtsConnectionThatStallsIsGivenUpAsQtsEnd) {
    if (::getenv(kPart)) {
        if (const char* mark = ::getenv(ui::kNoDisplayVariable)) {
            auto app = MakeTestApplication(ui::EScreen::NotNeeded);
            std::fprintf(stderr, "started anew on %s, %s=%s\n",
                         QGuiApplication::platformName().toUtf8().constData(),
                         ui::kNoDisplayVariable, mark);
            return;
        }
        MakeAndSayPlatform(ui::EScreen::NotNeeded);
        return;
    }
    const struct {
        const char* what;
        std::optional<std::string> answer;
    } cases[] = {
        {"never answers", std::nullopt},
        {"answers another protocol", std::string("HTTP/1.1 400 Bad Request\r\n\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CFakeDisplay x(CFakeDisplay::CLocalX{8650 + ::getpid() % 100},
                       CFakeDisplay::EAnswer::XSuccess);
        ASSERT_GE(x.Display(), 0);
        x.StallAnother(c.answer);
        const std::string display = "DISPLAY=" + x.LocalName();
        const tests::CProgramResult result =
            RunAlone("QtsConnectionThatStallsIsGivenUpAsQtsEnd", "program", x.LocalName());
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.errors,
                  "message: tebrix_test: 画面に接続できないため、画面なしで続けます（" + display +
                      "）。\nstarted anew on offscreen, TEBRIX_NO_DISPLAY=unreachable " + display +
                      " WAYLAND_DISPLAY=\n");
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        EXPECT_EQ(x.Clients(), 2) << "the check and Qt, and nothing asked anew";
    }
}

// Runs `run` (RunAlone's) in a thread of its own while the X display `x` is watched: once it has
// had `clients` more clients (the check, then Qt's own connection), the process of the last one
// is sent `signal`, after `beforeSignal` (where given) has been called with its process id.
// Whether it was sent goes to `sent`.
tests::CProgramResult RunAndSignal(const std::function<tests::CProgramResult()>& run,
                                   CFakeDisplay& x, int clients, int signal, bool& sent,
                                   const std::function<void(pid_t)>& beforeSignal = {}) {
    const int before = x.Clients();
    tests::CProgramResult result;
    std::thread running([&] { result = run(); });
    sent = false;
    for (int i = 0; i < 2000 && !sent; ++i) {
        if (x.Clients() - before >= clients) {
            const std::vector<pid_t> pids = x.ClientPids();
            if (pids.empty() || pids.back() <= 0) break;
            if (beforeSignal) beforeSignal(pids.back());
            sent = ::kill(pids.back(), signal) == 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    running.join();
    return result;
}

// What a run wrote but an editor's line that it waits for a slow display: on a loaded machine the
// signal may come after it.
std::string WithoutWaitingLine(const std::string& errors) {
    const std::string waiting = "message: tebrix_test: 画面の応答を待っています（";
    std::string kept;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with(waiting)) kept += line + "\n";
    return kept;
}

// A SIGSEGV or SIGABRT that another process sends (`kill -SEGV`, `kill -ABRT`) while Qt tries the
// X display is no end of Qt's: the program ends as that signal ends it (in the address
// sanitizer's build, a SIGSEGV as the sanitizer ends it, its report and exit code 1), says
// nothing of a display, and neither starts anew nor ends with 1 as Qt's end would. The display
// serves the check and never answers Qt's connection, so that the signal comes while Qt waits in
// it. It used to be taken for Qt's end: a program went on offscreen and ended with 0, an editor
// said its display line and ended with 1.
TEST(PlatformTrial, ASignalSentFromOutsideEndsTheProgramAsItDoes) {
    if (const char* part = ::getenv(kPart)) {
        MakeAndSayPlatformOf(part);
        return;
    }
    CFakeDisplay x(CFakeDisplay::CLocalX{8450 + ::getpid() % 100}, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    x.StallAnother();
    const struct {
        const char* part;
        int signal;
    } cases[] = {
        {"program", SIGSEGV},
        {"program", SIGABRT},
        {"editor", SIGSEGV},
        {"editor", SIGABRT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + ::strsignal(c.signal));
        bool sent = false;
        const tests::CProgramResult result = RunAndSignal(
            [&] {
                return RunAlone("ASignalSentFromOutsideEndsTheProgramAsItDoes", c.part,
                                x.LocalName());
            },
            x, 2, c.signal, sent);
        EXPECT_TRUE(sent) << "Qt did not connect";
        EXPECT_EQ(WithoutWaitingLine(result.errors).find("message:"), std::string::npos)
            << result.errors;
        EXPECT_EQ(result.errors.find("made on"), std::string::npos) << result.errors;
#if defined(__SANITIZE_ADDRESS__)
        if (c.signal == SIGSEGV) {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_NE(result.errors.find("ERROR: AddressSanitizer: SEGV"), std::string::npos)
                << result.errors;
            continue;
        }
#endif
        EXPECT_EQ(result.exitCode, -1) << "ended by the signal";
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's report of a SIGSEGV sent from outside may outlast the program's wait for the
// display (it reads the symbols of its stack, slow on a loaded machine; here it goes into a FIFO
// that nobody reads for 3 s). The end of that wait meanwhile is no end of Qt's: the report is
// whole and the program ends with its code 1, saying no display line and starting nothing anew.
// It used to be cut short by the display line, and a program then went on offscreen.
TEST(PlatformTrial, ASanitizersReportOfASignalSentFromOutsideOutlastsTheWaitForTheDisplay) {
    if (const char* part = ::getenv(kPart)) {
        MakeAndSayPlatformOf(part);
        return;
    }
    CFakeDisplay x(CFakeDisplay::CLocalX{8750 + ::getpid() % 100}, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    x.StallAnother();
    for (const char* part : {"program", "editor"}) {
        SCOPED_TRACE(part);
        // The sanitizer writes its report into "<log_path>.<process id>", opened as it begins.
        const CTempFolder reports("tebrix-report");
        const char* options = ::getenv("ASAN_OPTIONS");
        const std::pair<std::string, std::string> logPath = {
            "ASAN_OPTIONS",
            std::string(options ? options : "") + ":log_path=" + reports.Path() + "report"};
        std::string report;
        std::atomic<bool> ended = false;
        std::thread reading;
        bool sent = false;
        const tests::CProgramResult result = RunAndSignal(
            [&] {
                return RunAlone(
                    "ASanitizersReportOfASignalSentFromOutsideOutlastsTheWaitForTheDisplay", part,
                    x.LocalName(), {logPath});
            },
            x, 2, SIGSEGV, sent,
            [&](pid_t pid) {
                const std::string fifo = reports.Path() + "report." + std::to_string(pid);
                if (::mkfifo(fifo.c_str(), 0600) != 0) return;
                reading = std::thread([&report, &ended, fifo] {
                    std::this_thread::sleep_for(std::chrono::seconds(3));
                    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    for (char buffer[4096]; fd >= 0;) {
                        const bool over = ended;
                        const ssize_t n = ::read(fd, buffer, sizeof buffer);
                        if (n > 0) {
                            report.append(buffer, static_cast<std::size_t>(n));
                            continue;
                        }
                        if (over) break;
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    if (fd >= 0) ::close(fd);
                });
            });
        ended = true;
        if (reading.joinable()) reading.join();
        EXPECT_TRUE(sent) << "Qt did not connect";
        EXPECT_EQ(result.exitCode, 1) << result.errors;
        EXPECT_NE(report.find("SUMMARY: AddressSanitizer: SEGV"), std::string::npos) << report;
        EXPECT_EQ(WithoutWaitingLine(result.errors).find("message:"), std::string::npos)
            << result.errors;
        EXPECT_EQ(result.errors.find("made on"), std::string::npos) << result.errors;
    }
}
#endif

// A crash while Qt has not yet begun on a display (here in a filter of the program's own as Qt
// makes its category of platform reports) is no end of Qt's while it tries a display: it stays a
// crash (ended by the signal; in the sanitizer's build, its whole report and its exit code), and
// the program says nothing of a display.
TEST(PlatformTrial, ACrashBeforeADisplayIsTriedStaysACrash) {
    if (::getenv(kPart)) {
        AsCategoryIsMade("qt.qpa.plugin", [] {
            // Not null, which the undefined-behaviour check would catch first.
            *reinterpret_cast<volatile int*>(std::uintptr_t{16}) = 1;
        });
        MakeAndSayPlatform(ui::EScreen::NotNeeded);
        return;
    }
    CFakeDisplay x(CFakeDisplay::CLocalX{8350 + ::getpid() % 100}, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    const tests::CProgramResult result =
        RunAlone("ACrashBeforeADisplayIsTriedStaysACrash", "crash", x.LocalName());
    EXPECT_EQ(result.errors.find("message:"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("made on"), std::string::npos) << result.errors;
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("ERROR: AddressSanitizer: SEGV on unknown address"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("SUMMARY: AddressSanitizer: SEGV"), std::string::npos)
        << result.errors;
#else
    EXPECT_EQ(result.exitCode, -1) << "ended by the signal";
#endif
}

}  // namespace

// The wait for Qt's own connection runs from Qt's start on the display's platform to its report
// that it has taken it, with the program's wait anew: a display that answered its check late
// (here a real X server stopped for 1.2 s) and a start that is slow once Qt is on its way there
// (the X platform held 1.2 s as it begins, as on a busy machine) together take longer than the
// check's 2 s, and the program uses the display all the same, without a word. It used to give
// the display up as one that stalls Qt's connection, say so and start anew without it.
TEST(PlatformTrial, ALateCheckAndASlowStartOfQtAreNoStall) {
    if (::getenv(kPart)) {
        if (::getenv(ui::kNoDisplayVariable)) {
            std::fprintf(stderr, "started anew\n");
            return;
        }
        AsCategoryIsMade("qt.qpa.xcb",
                         [] { std::this_thread::sleep_for(std::chrono::milliseconds(1200)); });
        MakeAndSayPlatform(ui::EScreen::NotNeeded);
        return;
    }
    CTempFolder folder("tebrix-xserver");
    tests::CXServerWithCookie x(folder.Path(), std::string(16, '\x5c'));
    ASSERT_TRUE(x.Written());
    if (x.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& authority = x.AuthorityFile();
    tests::CCookieXServer& server = x.Server();
    server.Pause();
    std::thread resume([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        server.Resume();
    });
    const tests::CProgramResult result =
        RunAlone("ALateCheckAndASlowStartOfQtAreNoStall", "program", server.Display(),
                 {{"XAUTHORITY", authority}});
    resume.join();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "made on xcb\n");
}
