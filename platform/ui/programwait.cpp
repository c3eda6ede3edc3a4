#include "platform/ui/programwait.h"

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <optional>

#include "platform/process/caughtstopsignals.h"
#include "platform/process/process.h"

namespace platform::ui {

namespace {

int g_waits = 0;  // waits going on (one, unless a wait's own event starts another)

// What a person does to a window: none of it reaches the windows while a program is waited for.
bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            return true;
        default:
            return false;
    }
}

// While it lives: the wait cursor, and no input nor a close asked by the desktop reaches a window.
// Painting, exposure, resizing and the desktop's own questions go on.
class CInputHold : public QObject {
public:
    CInputHold() {
        ++g_waits;
        if (qApp) {
            qApp->installEventFilter(this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ~CInputHold() override {
        if (qApp) {
            QApplication::restoreOverrideCursor();
            qApp->removeEventFilter(this);
        }
        --g_waits;
    }
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        if (IsInput(event->type())) return true;
        // The desktop's close button: the window stays; the person may close it after the wait.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

int RunServed(const std::string& program, const std::vector<std::string>& args) {
    if (StopSignalTaken()) return process::kStoppedBySignal;
    // Caught before the start: a stop from now on takes the program along.
    process::CCaughtStopSignals caught;
    const std::unique_ptr<process::CWaitedProgram> running =
        process::CWaitedProgram::Start(program, args);
    if (!running) return -1;

    CInputHold hold;
    QEventLoop loop;
    std::optional<int> exit;
    bool stopped = false;
    const auto look = [&] {
        if (!exit) exit = running->Ended();
        if (exit) loop.quit();
    };
    const auto stop = [&] {
        char bytes[64];
        if (caught.Descriptor() >= 0)
            while (::read(caught.Descriptor(), bytes, sizeof bytes) > 0) {
            }
        if (stopped || !StopSignalTaken()) return;
        look();
        if (exit) return;
        stopped = true;
        running->Signal(SIGTERM);
        QTimer::singleShot(kStopGraceMilliseconds, &loop, [&] { running->Signal(SIGKILL); });
    };
    std::optional<QSocketNotifier> ended;
    std::optional<QSocketNotifier> signalled;
    QTimer poll;
    if (running->EndedDescriptor() >= 0) {
        ended.emplace(running->EndedDescriptor(), QSocketNotifier::Read);
        QObject::connect(&*ended, &QSocketNotifier::activated, &loop, look);
    }
    if (caught.Descriptor() >= 0) {
        signalled.emplace(caught.Descriptor(), QSocketNotifier::Read);
        QObject::connect(&*signalled, &QSocketNotifier::activated, &loop, stop);
    }
    // Without a descriptor for either, they are looked at now and then.
    if (!ended || !signalled) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            stop();
            look();
        });
        poll.start(50);
    }
    stop();
    look();
    if (!exit) loop.exec();
    return stopped ? process::kStoppedBySignal : *exit;
}

bool WaitingForProgram() {
    return g_waits > 0;
}

bool StopSignalTaken() {
    return process::CCaughtStopSignals::Caught() != 0;
}

void EndByStopSignal() {
    process::EndByCaughtSignal();
}

}  // namespace platform::ui
