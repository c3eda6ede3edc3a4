#include "platform/ui/programwait.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/process/caughtstopsignals.h"
#include "platform/process/process.h"
#include "platform/ui/waiting.h"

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
        if (!qApp) return;
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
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

// One wait for a started program: whether it has ended, and the stop that a stop signal asks
// for (TERM at once, KILL once the grace has passed).
class CWait {
public:
    CWait(process::CWaitedProgram& running, const process::CCaughtStopSignals& caught)
        : m_running(running), m_caught(caught) {}

    // Looks whether the program has ended; true once it has.
    bool Look() {
        if (!m_exit) m_exit = m_running.Ended();
        return m_exit.has_value();
    }
    // Takes what the signal descriptor tells, and starts the stop where a stop signal came.
    void TakeSignals() {
        char bytes[64];
        if (m_caught.Descriptor() >= 0)
            while (::read(m_caught.Descriptor(), bytes, sizeof bytes) > 0) {
            }
        if (m_stopped || !StopSignalTaken() || Look()) return;
        m_stopped = true;
        m_running.Signal(SIGTERM);
        m_killAt = DeadlineIn(kStopGraceMilliseconds);
    }
    // Milliseconds until the program is to be killed (-1: not to be), killing it once due.
    int UntilKill() {
        if (!m_killAt) return -1;
        const int left = MillisecondsLeft(*m_killAt);
        if (left > 0) return left;
        m_running.Signal(SIGKILL);
        m_killAt.reset();
        return -1;
    }
    // What the wait gives, once the program has ended.
    int Result() const { return m_stopped ? process::kStoppedBySignal : *m_exit; }

private:
    process::CWaitedProgram& m_running;
    const process::CCaughtStopSignals& m_caught;
    std::optional<int> m_exit;
    bool m_stopped = false;
    std::optional<CDeadline> m_killAt;
};

// The wait with the event loop running, for a program whose windows show.
void ServeUntilTheEnd(CWait& wait, int ended, int signalled) {
    CInputHold hold;
    QEventLoop loop;
    const auto step = [&] {
        wait.TakeSignals();
        const int untilKill = wait.UntilKill();
        if (wait.Look()) loop.quit();
        return untilKill;
    };
    std::optional<QSocketNotifier> endedNotifier, signalNotifier;
    if (ended >= 0) {
        endedNotifier.emplace(ended, QSocketNotifier::Read);
        QObject::connect(&*endedNotifier, &QSocketNotifier::activated, &loop, step);
    }
    if (signalled >= 0) {
        signalNotifier.emplace(signalled, QSocketNotifier::Read);
        QObject::connect(&*signalNotifier, &QSocketNotifier::activated, &loop, step);
    }
    // The grace of a stop, and, without a descriptor for either, a look now and then.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, step);
    tick.start(ended >= 0 && signalled >= 0 ? 250 : 50);
    step();
    if (!wait.Look()) loop.exec();
}

// The wait without an event loop, for a program that shows no window: its events (a window
// readied for a screen it never reaches, a drawing handed over before the start-up is done) keep
// until its own loop runs, as they would without a wait.
void WaitUntilTheEnd(CWait& wait, int ended, int signalled) {
    for (;;) {
        wait.TakeSignals();
        const int untilKill = wait.UntilKill();
        if (wait.Look()) return;
        pollfd watched[2] = {{ended, POLLIN, 0}, {signalled, POLLIN, 0}};
        const bool both = ended >= 0 && signalled >= 0;
        ::poll(watched, 2, both ? untilKill : (untilKill < 0 || untilKill > 50 ? 50 : untilKill));
    }
}

}  // namespace

int RunServed(const std::string& program, const std::vector<std::string>& args) {
    if (StopSignalTaken()) return process::kStoppedBySignal;
    // Caught before the start: a stop from now on takes the program along.
    process::CCaughtStopSignals caught;
    const std::unique_ptr<process::CWaitedProgram> running =
        process::CWaitedProgram::Start(program, args);
    if (!running) return -1;
    CWait wait(*running, caught);
    bool shown = false;
    if (qApp)
        for (const QWidget* window : QApplication::topLevelWidgets())
            shown = shown || window->isVisible();
    if (shown)
        ServeUntilTheEnd(wait, running->EndedDescriptor(), caught.Descriptor());
    else
        WaitUntilTheEnd(wait, running->EndedDescriptor(), caught.Descriptor());
    return wait.Result();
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
