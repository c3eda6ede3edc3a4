// The wait for another program with the windows served (programwait.h): they repaint while the
// program works, no input reaches them, and the wait ends with the program; a stop signal that
// comes meanwhile ends the program first, then the caller, by that signal, once the caller is
// done. The stops run in a process of their own (this test program started again for that test
// alone), since they end that process.
#include "platform/ui/programwait.h"

#include <QtTest/qtestspontaneevent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/process/process.h"
#include "platform/ui/messagebox.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/workingprogram.h"

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

// Set in the process of its own: the folder of the test's part there.
constexpr const char* kPart = "TEBRIX_TEST_WAIT_PART";

// Counts the events that reach a widget.
class CEventCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        ++m_counts[event->type()];
        return false;
    }
    int Count(QEvent::Type type) const {
        const auto found = m_counts.find(type);
        return found == m_counts.end() ? 0 : found->second;
    }

private:
    std::map<QEvent::Type, int> m_counts;
};

// A program that works until it is let go: run with the FIFO `release` as its $0, it reads a line
// from it, first saying its process id in `release.pid`. A TERM it gets is written to
// `release.term` (it then ends), unless `ignoresTerm`.
std::string WorkingProgram(bool ignoresTerm = false) {
    return std::string(ignoresTerm ? "trap '' TERM; "
                                   : "trap 'echo > \"$0.term\"; exit 1' TERM; ") +
           "echo $$ > \"$0.part\" && mv \"$0.part\" \"$0.pid\"; read line <> \"$0\"; exit 7";
}

TEST(ProgramWait, TheWindowIsServedAndHoldsItsInputUntilTheProgramEnds) {
    const CTempFolder temp("tebrix-wait");
    const std::string release = temp.Path() + "release";
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    const tests::CLetGoAfterAMinute watchdog(release, release + ".pid");
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CEventCounter counter;
    window.installEventFilter(&counter);

    bool waiting = false, waitCursor = false, painted = false;
    int paintsBefore = 0;
    QTimer::singleShot(0, qApp, [&] {
        waiting = ui::WaitingForProgram();
        waitCursor = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::keyClick(&window, Qt::Key_A);
        QTest::mouseClick(&window, Qt::LeftButton);
        // The desktop's close button.
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(&window, &close);
        paintsBefore = counter.Count(QEvent::Paint);
        window.update();
        // The window repaints while the program still works; then the program is let go.
        tests::Repeat([&] {
            if (counter.Count(QEvent::Paint) == paintsBefore) return false;
            painted = ::access((release + ".pid").c_str(), F_OK) == 0;
            return tests::LetGo(release, release + ".pid");
        });
    });
    EXPECT_EQ(ui::RunServed("/bin/sh", {"-c", WorkingProgram(), release}), 7);

    EXPECT_TRUE(waiting);
    EXPECT_TRUE(waitCursor);
    EXPECT_TRUE(painted);
    EXPECT_EQ(counter.Count(QEvent::KeyPress), 0);
    EXPECT_EQ(counter.Count(QEvent::MouseButtonPress), 0);
    EXPECT_EQ(counter.Count(QEvent::Close), 0);
    EXPECT_TRUE(window.isVisible());
    // After the wait, all is as before.
    EXPECT_FALSE(ui::WaitingForProgram());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(counter.Count(QEvent::KeyPress), 1);
    EXPECT_EQ(ui::RunServed(temp.Path() + "missing"), -1);
}

// The test's part in a process of its own: it waits for the working program of its folder, and
// once the wait has given way to a stop, tells what it found on standard error, says a message
// (which may not wait for anybody now), and ends by the stop signal.
int StopPart(const std::string& folder, bool ignoresTerm, bool shown) {
    QWidget window;
    if (shown) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 2;
    }
    const std::string release = folder + "release";
    const int code = ui::RunServed("/bin/sh", {"-c", WorkingProgram(ignoresTerm), release});
    std::fprintf(stderr, "wait gave %d, stopping %d, program %s\n", code, ui::StopSignalTaken(),
                 fs::Exists(release + ".term") ? "got TERM" : "got no TERM");
    // Shown, the box would wait for a click nobody gives.
    ::unsetenv("TEBRIX_UNATTENDED");
    ui::MessageBox("put back");
    ui::EndByStopSignal();
    std::fprintf(stderr, "not ended\n");
    return 0;
}

// A stop signal while the wait lasts, with a window shown (the event loop serves it) or none: the
// program gets TERM and ends (one that ignores TERM is killed after the grace), the wait gives
// kStoppedBySignal, the caller says what it has to say on standard error, and then ends by the
// very signal. A caller killed outright takes the program along.
TEST(ProgramWait, AStopSignalEndsTheProgramFirstThenTheCallerBySignal) {
    if (const char* part = ::getenv(kPart)) {
        std::exit(StopPart(part, ::getenv("TEBRIX_TEST_IGNORES_TERM") != nullptr,
                           ::getenv("TEBRIX_TEST_SHOWN") != nullptr));
    }
    ASSERT_TRUE(tests::CanWatchDescendants());
    const std::string stopped = std::to_string(platform::process::kStoppedBySignal);
    const struct {
        const char* what;
        int signal;
        bool ignoresTerm;
        bool shown;        // the part shows a window (its event loop runs while it waits)
        const char* said;  // what the part says on standard error; null: nothing (killed)
    } cases[] = {
        {"SIGTERM", SIGTERM, false, true, "program got TERM"},
        {"SIGTERM, no window", SIGTERM, false, false, "program got TERM"},
        {"SIGHUP", SIGHUP, false, true, "program got TERM"},
        {"SIGINT, no window", SIGINT, false, false, "program got TERM"},
        {"SIGTERM to a program that ignores TERM", SIGTERM, true, true, "program got no TERM"},
        {"SIGTERM to a program that ignores TERM, no window", SIGTERM, true, false,
         "program got no TERM"},
        {"SIGKILL", SIGKILL, false, true, nullptr},
        {"SIGKILL, no window", SIGKILL, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CTempFolder temp("tebrix-wait-stop");
        const std::string release = temp.Path() + "release";
        ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
        tests::CProgramRun run;
        run.program = std::filesystem::canonical("/proc/self/exe").string();
        run.args = {
            "--gtest_filter=ProgramWait.AStopSignalEndsTheProgramFirstThenTheCallerBySignal"};
        run.errorsFile = temp.Path() + "errors.txt";
        run.set = {{kPart, temp.Path()}};
        if (c.ignoresTerm) run.set.emplace_back("TEBRIX_TEST_IGNORES_TERM", "1");
        if (c.shown) run.set.emplace_back("TEBRIX_TEST_SHOWN", "1");
        run.graceSeconds = 2;
        tests::CRunningProgram running(run);
        std::optional<std::string> pid;
        for (int i = 0; i < 6000 && !(pid = fs::ReadFile(release + ".pid")); ++i) ::usleep(10000);
        ASSERT_TRUE(pid) << "the program never started";
        // The part's process is the program's parent.
        const std::string stat =
            fs::ReadFile("/proc/" + std::to_string(std::atol(pid->c_str())) + "/stat").value_or("");
        long parent = 0;
        ASSERT_EQ(std::sscanf(stat.substr(stat.rfind(')') + 2).c_str(), "%*c %ld", &parent), 1)
            << stat;
        ASSERT_EQ(::kill(static_cast<pid_t>(parent), c.signal), 0);
        const tests::CProgramResult& result = running.Wait();
        EXPECT_EQ(result.signal, c.signal) << result.errors;
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        if (c.said) {
            EXPECT_NE(result.errors.find("wait gave " + stopped + ", stopping 1, " + c.said + "\n" +
                                         "message: put back\n"),
                      std::string::npos)
                << result.errors;
        }
        EXPECT_EQ(result.errors.find("not ended"), std::string::npos) << result.errors;
    }
}

}  // namespace
