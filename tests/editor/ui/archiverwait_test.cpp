// The editor waits for the packing programs with its windows served: while the real `compress`
// and `uncompress` work (their archiver a stand-in that works until the test lets it go), the
// drawing windows repaint and a command that comes meanwhile waits for the end. A stop of the
// editor meanwhile takes the packing along and puts the lent files back: a stop signal ends
// `compress` (and its archiver) first, then the editor by that signal; a SIGKILL takes them along.
// The stops run in a process of their own (this test program started again for that test alone),
// since they end it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/shell/commandids.h"
#include "editor/ui/childframe.h"
#include "editor/ui/mainwindow.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"
#include "platform/ui/programwait.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/workingprogram.h"
#include "tests/editor/ui/editorwindowtest.h"

namespace {

namespace fs = platform::fs;

// Set in the process of its own: the program folder of the test's part there.
constexpr const char* kPart = "TEBRIX_TEST_ARCHIVER_PART";

// Lays out a program folder for the editor's packing: the real `compress` and `uncompress`, a
// sweep that ends at once, the sample drawing as "DRW/plan.drw", and an archiver "7z" that says
// its process id in "7z.pid", then works until a line comes on the FIFO "7z.release" and hands
// over to the real 7z.
void LayOutPackingFolder(const std::string& prog) {
    for (const char* sub : {"DRW", "LIB", "CMP", "POST"}) ASSERT_TRUE(fs::MakeFolders(prog + sub));
    for (const char* name : {"compress", "uncompress"}) ASSERT_TRUE(AddBuiltProgram(prog, name));
    ASSERT_TRUE(fs::WriteFile(prog + "tmpsweep", "#!/bin/sh\nexit 0\n"));
    ASSERT_TRUE(fs::WriteFile(prog + "7z",
                              "#!/bin/sh\n"
                              "echo $$ > \"$0.part\" && mv \"$0.part\" \"$0.pid\"\n"
                              "read line <> \"$0.release\"\n"
                              "exec /usr/bin/7z \"$@\"\n"));
    for (const char* name : {"tmpsweep", "7z"}) ASSERT_EQ(::chmod((prog + name).c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((prog + "7z.release").c_str(), 0600), 0);
    ASSERT_TRUE(fs::CopyFile(std::string(TEBRIX_DATA) + "DRW/sample.drw", prog + "DRW/plan.drw"));
}

// Lets the archiver of the folder go on, once it works; false while it has not started.
bool LetTheArchiverGo(const std::string& prog) {
    return tests::LetGo(prog + "7z.release", prog + "7z.pid");
}

class ArchiverWait : public EditorWindowTest {
protected:
    void PrepareProgramFolder() override { LayOutPackingFolder(m_prog); }
};

// While `compress` works, the drawing window repaints and the tool bar command given meanwhile
// waits; the packing then ends as before, and the held command runs after it.
TEST_F(ArchiverWait, TheWindowIsServedWhileCompressWorksAndACommandWaitsForTheEnd) {
    const tests::CLetGoAfterAMinute watchdog(m_prog + "7z.release", m_prog + "7z.pid");
    ASSERT_TRUE(m_app->InitInstance({m_prog + "DRW/plan.drw"}));
    QApplication::processEvents();
    ASSERT_TRUE(fs::WriteFile(m_temp.Path() + "answers.txt", m_prog + "CMP/plan\n"));
    ::setenv("TEBRIX_DIALOG_ANSWERS", (m_temp.Path() + "answers.txt").c_str(), 1);
    m_window->UpdateCommandUi();
    QWidget* view = m_window->ActiveFrame();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_window->ToolBar(), nullptr);
    const bool toolBarShown = m_window->ToolBar()->isVisible();

    bool waiting = false, painted = false, toolBarKept = false;
    int paints = 0;
    struct CPaints : QObject {
        int* count;
        explicit CPaints(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++*count;
            return false;
        }
    } counter(&paints);
    view->installEventFilter(&counter);
    QTimer::singleShot(0, qApp, [&] {
        waiting = platform::ui::WaitingForProgram();
        m_window->RouteCommand(ids::ID_VIEW_TOOLBAR);
        const int before = paints;
        view->update();
        tests::Repeat([&] {
            if (paints == before) return false;
            painted = true;
            toolBarKept = m_window->ToolBar()->isVisible() == toolBarShown;
            return LetTheArchiverGo(m_prog);
        });
    });
    m_window->RouteCommand(ids::ID_FILE_COMPRESS_SAVE);

    EXPECT_TRUE(waiting);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(toolBarKept);
    EXPECT_TRUE(fs::Exists(m_prog + "CMP/plan.cmp"));
    EXPECT_FALSE(platform::ui::WaitingForProgram());
    // The held command, once the packing is done.
    QApplication::processEvents();
    EXPECT_NE(m_window->ToolBar()->isVisible(), toolBarShown);
}

// The test's part in a process of its own: the editor on the program folder `prog`, which packs
// its drawing ("pack") or opens "CMP/plan.cmp" ("unpack"), then goes on serving its window. It
// says on standard error when its event loop gives up on it.
int EditorPart(const std::string& prog, const std::string& command) {
    fs::SetProgramFolderForTesting(prog);
    CMainWindow window;
    CQarnApp editor(window, window, window.DocServices());
    window.Attach(editor);
    if (!editor.InitInstance(command == "pack" ? std::vector<std::string>{prog + "DRW/plan.drw"}
                                               : std::vector<std::string>{prog + "CMP/plan.cmp"}))
        return 3;
    QApplication::processEvents();
    platform::ui::EndByStopSignal();
    if (command == "pack") window.RouteCommand(ids::ID_FILE_COMPRESS_SAVE);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    std::fprintf(stderr, "the editor was not ended\n");
    return 0;
}

// The editor stopped while it waits for `compress` or `uncompress`: a stop signal ends the packing
// program and its archiver at once, the lent "POST/tmp.drw" and "cmpname.txt" are back (the very
// files), no archive is made, and the editor ends by the signal. A SIGKILL of the editor takes the
// packing program and its archiver along, and no archive comes later. Nothing is left running.
TEST(ArchiverStop, AStopOfTheEditorTakesItsPackingAlongAndPutsTheLentFilesBack) {
    if (const char* part = ::getenv(kPart))
        std::exit(EditorPart(part, ::getenv("TEBRIX_TEST_COMMAND")));
    ASSERT_TRUE(tests::CanWatchDescendants());
    const struct {
        const char* what;
        const char* command;
        int signal;
        bool putBack;  // the lent files come back (a SIGKILL leaves them as the editor left them)
    } cases[] = {
        {"packing, SIGTERM", "pack", SIGTERM, true},
        {"packing, SIGHUP", "pack", SIGHUP, true},
        {"packing, SIGKILL", "pack", SIGKILL, false},
        {"unpacking, SIGTERM", "unpack", SIGTERM, true},
        {"unpacking, SIGKILL", "unpack", SIGKILL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CTempFolder temp("tebrix-archiver-stop");
        const std::string prog = temp.Path() + "prog/";
        LayOutPackingFolder(prog);
        if (HasFatalFailure()) return;
        const std::string earlierDrawing = "the earlier drawing to pack";
        const std::string earlierName = "the earlier name";
        ASSERT_TRUE(fs::WriteFile(prog + "POST/tmp.drw", earlierDrawing));
        ASSERT_TRUE(fs::WriteFile(prog + "cmpname.txt", earlierName));
        struct stat drawingBefore {};
        ASSERT_EQ(::stat((prog + "POST/tmp.drw").c_str(), &drawingBefore), 0);
        // To unpack: the sample packed by the real 7z.
        if (std::string(c.command) == "unpack") {
            const std::string packing = temp.Path() + "packing/";
            ASSERT_TRUE(fs::MakeFolders(packing));
            ASSERT_TRUE(
                fs::CopyFile(std::string(TEBRIX_DATA) + "DRW/sample.drw", packing + "tmp.drw"));
            platform::process::StartOptions quiet;
            quiet.workingFolder = packing;
            quiet.outputsToDevNull = true;
            ASSERT_EQ(platform::process::RunAndWait(
                          "/usr/bin/7z", {"a", "-tzip", prog + "CMP/plan.cmp", "tmp.drw"}, quiet),
                      0);
        }
        // The name to pack to, or the answer to the question whether the unpacked drawing may
        // replace "DRW/plan.drw".
        ASSERT_TRUE(fs::WriteFile(temp.Path() + "answers.txt", std::string(c.command) == "pack"
                                                                   ? prog + "CMP/plan\n"
                                                                   : "yes\n"));

        tests::CProgramRun run;
        run.program = std::filesystem::canonical("/proc/self/exe").string();
        run.args = {"--gtest_filter=ArchiverStop.*"};
        run.errorsFile = temp.Path() + "errors.txt";
        run.set = {{kPart, prog},
                   {"TEBRIX_TEST_COMMAND", c.command},
                   {"TEBRIX_DIALOG_ANSWERS", temp.Path() + "answers.txt"}};
        run.graceSeconds = 2;
        tests::CRunningProgram running(run);
        std::optional<std::string> archiver;
        for (int i = 0; i < 6000 && !(archiver = fs::ReadFile(prog + "7z.pid")); ++i)
            ::usleep(10000);
        ASSERT_TRUE(archiver) << "the archiver never started";
        // The archiver's parent is the packing program, whose parent is the editor.
        const auto parentOf = [](long pid) {
            const std::string stat =
                fs::ReadFile("/proc/" + std::to_string(pid) + "/stat").value_or(")  0 0");
            long parent = 0;
            std::sscanf(stat.substr(stat.rfind(')') + 2).c_str(), "%*c %ld", &parent);
            return parent;
        };
        const long editor = parentOf(parentOf(std::atol(archiver->c_str())));
        ASSERT_GT(editor, 1);
        ASSERT_EQ(::kill(static_cast<pid_t>(editor), c.signal), 0);
        const tests::CProgramResult& result = running.Wait();

        EXPECT_EQ(result.signal, c.signal) << result.errors;
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        EXPECT_EQ(result.errors.find("the editor was not ended"), std::string::npos)
            << result.errors;
        // No archive and no unpacked drawing came, then or later.
        EXPECT_FALSE(std::string(c.command) == "pack" && fs::Exists(prog + "CMP/plan.cmp"));
        EXPECT_TRUE(fs::ReadFile(prog + "DRW/plan.drw") ==
                    fs::ReadFile(std::string(TEBRIX_DATA) + "DRW/sample.drw"))
            << "an unpacked drawing came";
        if (!c.putBack) continue;
        EXPECT_EQ(fs::ReadFile(prog + "cmpname.txt"), earlierName);
        EXPECT_TRUE(fs::ReadFile(prog + "POST/tmp.drw") == earlierDrawing) << "a new drawing";
        struct stat drawingAfter {};
        ASSERT_EQ(::stat((prog + "POST/tmp.drw").c_str(), &drawingAfter), 0);
        EXPECT_EQ(drawingAfter.st_ino, drawingBefore.st_ino);
        for (const char* folder : {"", "POST"})
            for (const std::string& name : fs::ListFolder(prog + folder))
                EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << folder << "/" << name;
    }
}

}  // namespace
