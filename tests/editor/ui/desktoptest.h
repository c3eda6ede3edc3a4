// The desktop around a window test: the real dialogs of the desktop shown (not answered from
// the answers file) and answered from inside their own event loops, and a window manager that
// does not hand the keyboard to a window merely because it appeared.
//
// CModalAnswer and formtest::WhenShown (formtest.h) both answer a modal form from inside its
// loop, for different tests. WhenShown fills the next form of a type once and is gone: the form
// tests open one known form of the program, and the answer outlives the call that set it up.
// CModalAnswer watches for as long as it lives, for tests of a whole window whose command may
// open other dialogs too (the desktop's print and file dialogs among them): every modal dialog
// that shows meanwhile is answered or closed and named, so that such a test neither waits for a
// click nor passes over a dialog it did not expect.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/unsetvariables.h"

namespace desktoptest {

// While it lives the program is attended: dialogs show instead of taking their answers from
// the answers file (TEBRIX_UNATTENDED is put back afterwards).
class CAttended : public tests::CUnsetVariables {
public:
    CAttended() : CUnsetVariables({"TEBRIX_UNATTENDED"}) {}
};

// While it lives, answers every modal dialog that opens, from inside its event loop: the first
// of type Form with `answer` (closed afterwards when the answer left it open), every other one
// by closing it, noted in Unexpected(), so that a test never waits for a click.
template <class Form>
class CModalAnswer {
public:
    explicit CModalAnswer(std::function<void(Form&)> answer) : m_answer(std::move(answer)) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    bool Answered() const { return m_bAnswered; }
    const std::vector<std::string>& Unexpected() const { return m_unexpected; }

private:
    void Tick() {
        if (m_bBusy) return;  // an event loop of the answer
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        auto* form = qobject_cast<Form*>(dialog);
        if (!form || m_bAnswered) {
            m_unexpected.emplace_back(dialog->metaObject()->className());
            dialog->reject();
            return;
        }
        m_bAnswered = true;
        m_bBusy = true;
        m_answer(*form);
        m_bBusy = false;
        if (form->isVisible()) form->reject();
    }

    std::function<void(Form&)> m_answer;
    QTimer m_timer;
    bool m_bAnswered = false;
    bool m_bBusy = false;
    std::vector<std::string> m_unexpected;
};

// While it lives, a window that appears does not take the keyboard from the window that has
// it, as with a window manager that prevents focus stealing or with none at all: the window
// gets it only when the program asks for it (QWidget::activateWindow) after showing it.
//
// The headless platform activates every window it shows. That activation is posted while the
// window shows; right after, this hands the activation back to the window that had it, and an
// activation the program asks for after the show comes after both.
class CNoFocusStealing : public QObject {
public:
    CNoFocusStealing() { qApp->installEventFilter(this); }
    ~CNoFocusStealing() override { qApp->removeEventFilter(this); }
    CNoFocusStealing(const CNoFocusStealing&) = delete;
    CNoFocusStealing& operator=(const CNoFocusStealing&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShowToParent || !watched->isWidgetType()) return false;
        auto* shown = static_cast<QWidget*>(watched);
        if (!shown->isWindow() || (shown->windowType() & Qt::Popup) == Qt::Popup) return false;
        QWidget* active = QApplication::activeWindow();
        if (active && active != shown && active->windowHandle())
            active->windowHandle()->requestActivate();
        return false;
    }
};

}  // namespace desktoptest
