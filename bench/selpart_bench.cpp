// Times the opening of the part selection dialog in a started editor (not a test; run by hand,
// outside CI):
//
//   selpart_bench [-folder PROGRAM-FOLDER] [-runs N]
//
// The editor is started on the program folder (default: the build's program folder, bin/ beside
// this program's folder) as Tebrix_Drafter starts without arguments: its start-up, libraries and
// the sheet-frame drawing, its main window shown. Then the part selection dialog is opened N
// times (default 10) as part placement opens it, with the main window as parent: each time
// timed from before its construction to the end of its first exposure on the screen, which paints
// it (lists, preview), and closed again. The first opening is printed apart: it pays for what Qt
// sets up once. The editor's window is left half a second to paint first. With TEBRIX_TRACE=1 the
// first opening also writes the trace line "part selection dialog shown", so that process_bench can
// time the whole process.
//
// Run it with QT_QPA_PLATFORM=offscreen (or on a display).
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/ui/mainwindow.h"
#include "editor/ui/selpartform.h"
#include "parts/partnumbering.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"
#include "platform/ui/application.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the first exposure of one window.
class CExposeWatch : public QObject {
public:
    explicit CExposeWatch(QWidget& widget) : m_widget(widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == m_widget.windowHandle() &&
            m_widget.windowHandle()->isExposed())
            m_bExposed = true;
        return false;
    }
    bool m_bExposed = false;

private:
    QWidget& m_widget;
};

// Runs the event loop until `widget` has been exposed (and so painted), at most 10 s.
bool WaitExposed(QWidget& widget, CExposeWatch& watch) {
    const Clock::time_point start = Clock::now();
    while (!watch.m_bExposed) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (Clock::now() - start > std::chrono::seconds(10)) return false;
    }
    // What the exposure queued (the first paint when it was not done at once).
    QCoreApplication::processEvents();
    (void)widget;
    return true;
}

double Ms(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-folder" && i + 1 < argc) {
            folder = argv[++i];
        } else if (arg == "-runs" && i + 1 < argc) {
            runs = std::clamp(std::atoi(argv[++i]), 1, 1000);
        } else {
            std::fprintf(stderr, "usage: selpart_bench [-folder PROGRAM-FOLDER] [-runs N]\n");
            return 2;
        }
    }
    if (folder.empty()) folder = platform::fs::ProgramFolder() + "../bin";
    folder = QFileInfo(QString::fromStdString(folder)).absoluteFilePath().toStdString() + "/";
    if (!QFileInfo(QString::fromStdString(folder + "LIB")).isDir()) {
        std::fprintf(stderr, "selpart_bench: %s is not a program folder\n", folder.c_str());
        return 2;
    }
    platform::fs::SetProgramFolderForTesting(folder);

    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, "Tebrix_Drafter");
    CMainWindow window;
    CQarnApp editor(window, window, window.DocServices());
    window.Attach(editor);
    const Clock::time_point started = Clock::now();
    CExposeWatch mainWatch(window);
    app->installEventFilter(&mainWatch);
    if (!editor.InitInstance({}) || !WaitExposed(window, mainWatch)) {
        std::fprintf(stderr, "selpart_bench: the editor did not start\n");
        return 1;
    }
    app->removeEventFilter(&mainWatch);
    std::printf("editor started and shown:   %8.2f ms\n", Ms(started));
    // As a user would, the dialog is opened once the window has been painted and the window
    // system has taken its picture: half a second of the event loop.
    for (const Clock::time_point settle = Clock::now();
         Clock::now() - settle < std::chrono::milliseconds(500);)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    CPartNumbering numbering;
    std::vector<double> later;
    for (int run = 0; run <= runs; ++run) {
        const Clock::time_point t = Clock::now();
        CSelPart model(numbering);
        CSelPartForm form(model, &window);
        CExposeWatch watch(form);
        app->installEventFilter(&watch);
        form.show();
        if (!WaitExposed(form, watch)) {
            std::fprintf(stderr, "selpart_bench: the dialog was not shown\n");
            return 1;
        }
        const double ms = Ms(t);
        app->removeEventFilter(&watch);
        form.hide();
        if (run == 0) {
            platform::trace::Trace("part selection dialog shown", "main()");
            std::printf("first opening:              %8.2f ms\n", ms);
        } else {
            later.push_back(ms);
        }
    }
    std::sort(later.begin(), later.end());
    std::printf("later openings (%d):        median %8.2f ms, min %8.2f ms, max %8.2f ms\n", runs,
                later[later.size() / 2], later.front(), later.back());
    return 0;
}
