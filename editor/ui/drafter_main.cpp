// `Tebrix_Drafter`: the schematic editor. A start on a program folder whose editor is already
// running hands its drawings to that editor and ends. The command line is in
// editor/shell/commandline.h.
//
// The editor is for a person: where no display can be used and the caller chose no Qt
// platform, it says so in one line and ends with exit code 1, leaving nothing running. A wrong
// command line (an option it does not know, a print form without a drawing) gives the usage
// line and exit code 2 before anything else; "--help" gives the usage on standard output.
//
// The print forms print the drawings without a dialog, show no window and end. They print only
// when every drawing opened whole, and then all of them as one print: one PDF file, or one job
// per drawing on a printer. A PDF file is written whole or not at all: a print that fails leaves
// the file that was there (or none), and a name that is no regular file (a folder, a FIFO) is
// refused. They run in their own process even while an editor runs on the program folder, and
// need no screen (the offscreen platform when no display can be used, application.h); with
// nobody to answer, every message goes to standard error as one line "message: ...".
//
// Exit code of the print forms:
//   0  every drawing was read whole and printed whole;
//   1  nothing printed: a drawing that cannot be opened or is damaged, a settings file that
//      cannot serve (too large, unreadable), no such printer, a printer or PDF file that failed;
//   2  the command line is wrong (no drawing, "--print-to" without a printer, an option it does
//      not know);
//   3  printed, but parts of a drawing are missing from the libraries and were left out: the
//      parts are named on standard error, with the listed libraries that failed to load.
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProxyStyle>
#include <QWindow>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/shell/commandline.h"
#include "editor/ui/mainwindow.h"
#include "editor/ui/singleinstance.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/trace/trace.h"
#include "platform/ui/application.h"
#include "platform/ui/programwait.h"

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

// The style of the print forms, which show no window: no pictures for the buttons of a window's
// title bar, which are never drawn there. Each drawing window asks for them when it is made (its
// system menu), and Qt reads them from PNG files of its own by loading and asking every image
// format plugin it finds (GIF, ICO, JPEG), formats that the editor never reads.
class CPrintFormStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        switch (icon) {
            case SP_TitleBarMenuButton:
            case SP_TitleBarMinButton:
            case SP_TitleBarMaxButton:
            case SP_TitleBarCloseButton:
            case SP_TitleBarNormalButton:
            case SP_TitleBarShadeButton:
            case SP_TitleBarUnshadeButton:
            case SP_TitleBarContextHelpButton:
                return {};
            default:
                return QProxyStyle::standardIcon(icon, option, widget);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    using EKind = CDrafterCommandLine::EKind;
    const CDrafterCommandLine line =
        ParseDrafterCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (line.kind == EKind::Help || line.kind == EKind::Wrong) {
        std::fputs(kDrafterUsage, line.kind == EKind::Help ? stdout : stderr);
        return line.kind == EKind::Help ? 0 : 2;
    }
    std::optional<CPrintTarget> print;
    if (line.kind == EKind::Print) print = CPrintTarget{CPrintTarget::EKind::Default, {}};
    if (line.kind == EKind::PrintTo) print = CPrintTarget{CPrintTarget::EKind::Named, line.printer};

    // Qt sees only the program's name: every argument is ours, and a drawing's name is never
    // taken for one of Qt's options. The print forms show no window: they run without a screen.
    int qtArgc = argc > 0 ? 1 : 0;
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(
        qtArgc, argv, kDrafterProgram,
        print ? platform::ui::EScreen::NotNeeded : platform::ui::EScreen::Needed);
    if (!app) return 1;
    if (print) QApplication::setStyle(new CPrintFormStyle);
    QStringList files;
    for (const std::string& drawing : line.drawings)
        files << QFileInfo(QFile::decodeName(drawing.c_str())).absoluteFilePath();

    const QString server = CSingleInstance::ServerName(platform::fs::ProgramFolder());
    if (!print && CSingleInstance::HandOver(server, files)) return 0;

    CMainWindow window;
    CFirstExposeTrace exposeTrace(window);
    if (platform::trace::Enabled()) app->installEventFilter(&exposeTrace);
    CQarnApp editor(window, window, window.DocServices());
    window.Attach(editor);
    std::vector<std::string> paths;
    for (const QString& file : files) paths.push_back(file.toStdString());
    // A stop signal that came while the start-up waited for a program (the sweep, an unpacking)
    // ends the editor once the start-up has put back what it lent.
    if (print) {
        editor.InitInstance(paths, &*print);
        platform::ui::EndByStopSignal();
        return editor.ShellPrintExitCode();
    }

    CSingleInstance instance;
    instance.Listen(server, [&window](const QStringList& paths) { window.OpenFiles(paths); });
    const bool started = editor.InitInstance(paths);
    platform::ui::EndByStopSignal();
    if (!started) return 1;
    window.RunHeldCommands();
    return app->exec();
}
