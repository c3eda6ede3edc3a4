// `Tebrix_Drafter`: the schematic editor. A start on a program folder whose editor is already
// running hands its drawings to that editor and ends.
//
//   Tebrix_Drafter [drawing ...]
//   Tebrix_Drafter --print drawing ...               print on the printer of the settings
//   Tebrix_Drafter --print-to <printer> drawing ...  print on that printer ("x.pdf": a PDF file)
//
// The print forms print the drawings without a dialog, show no window and end. They print only
// when every drawing opened whole, and then all of them as one print: one PDF file, or one job
// per drawing on a printer. A PDF file is written whole or not at all: a print that fails leaves
// the file that was there (or none), and a name that is no regular file (a folder, a FIFO) is
// refused. They run in their own process even while an editor runs on the program folder, and
// need no screen (the offscreen platform when no display can be reached, application.h); with
// nobody to answer, every message goes to standard error as one line "message: ...".
//
// Exit code of the print forms:
//   0  every drawing was read whole and printed whole;
//   1  nothing printed: a drawing that cannot be opened or is damaged, a settings file that
//      cannot serve (too large, unreadable), no such printer, a printer or PDF file that failed;
//   2  the command line is wrong (no drawing, or "--print-to" without a printer);
//   3  printed, but parts of a drawing are missing from the libraries and were left out: the
//      parts are named on standard error, with the listed libraries that failed to load.
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "editor/ui/mainwindow.h"
#include "editor/ui/singleinstance.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"
#include "platform/ui/application.h"

namespace {

// With the debug trace on, one line when the main window is first exposed (on the screen) and
// its first picture painted, so that the time from start to window can be taken from outside.
class CFirstExposeTrace : public QObject {
public:
    explicit CFirstExposeTrace(QWidget& window) : m_window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle() &&
            m_window.windowHandle()->isExposed()) {
            qApp->removeEventFilter(this);
            // The expose paints the window; the line follows once it has been handled.
            QMetaObject::invokeMethod(
                qApp, [] { platform::trace::Trace("main window shown", "main()"); },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& m_window;
};

}  // namespace

int main(int argc, char** argv) {
    // The print forms show no window: they run without a screen too.
    const bool printing = argc > 1 && std::string_view(argv[1]).starts_with("--print");
    std::unique_ptr<QApplication> app =
        platform::ui::MakeApplication(argc, argv, kDrafterProgram, printing);
    QStringList files;
    const QStringList args = QCoreApplication::arguments();
    std::optional<CPrintTarget> print;
    qsizetype first = 1;
    if (args.size() > 1 && args[1] == "--print") {
        print = CPrintTarget{CPrintTarget::EKind::Default, {}};
        first = 2;
    } else if (args.size() > 2 && args[1] == "--print-to") {
        print = CPrintTarget{CPrintTarget::EKind::Named, args[2].toStdString()};
        first = 3;
    }
    // A print form without a drawing, or an option of its own making.
    if ((print && first >= args.size()) ||
        (!print && args.size() > 1 && args[1].startsWith("--print"))) {
        std::fprintf(stderr, "usage: Tebrix_Drafter [--print | --print-to <printer>] drawing...\n");
        return 2;
    }
    for (qsizetype i = first; i < args.size(); ++i) files << QFileInfo(args[i]).absoluteFilePath();

    const QString server = CSingleInstance::ServerName(platform::fs::ProgramFolder());
    if (!print && CSingleInstance::HandOver(server, files)) return 0;

    CMainWindow window;
    CFirstExposeTrace exposeTrace(window);
    if (platform::trace::Enabled()) app->installEventFilter(&exposeTrace);
    CQarnApp editor(window, window, window.DocServices());
    window.Attach(editor);
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    if (print) {
        editor.InitInstance(paths, &*print);
        return editor.ShellPrintExitCode();
    }

    CSingleInstance instance;
    instance.Listen(server, [&window](const QStringList& paths) { window.OpenFiles(paths); });
    if (!editor.InitInstance(paths)) return 1;
    return app->exec();
}
