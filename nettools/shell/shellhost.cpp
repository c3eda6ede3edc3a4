/*
 * CShellHost carries the job's host calls to Qt and the platform layer: message boxes, starting a
 * program from the program folder, pauses, integer settings and a wait cursor. `m_waiting` counts
 * nested Begin/End calls, so only the outermost pair changes the cursor, and Message lifts that
 * cursor while its box is open.
 */
#include "nettools/shell/shellhost.h"

#include <QApplication>
#include <QCursor>

#include "platform/process/process.h"
#include "platform/ui/messagebox.h"

namespace nettools {

EAnswer CShellHost::Message(std::string_view text, EIcon icon, EButtons buttons) {
    using namespace platform::ui;
    // A box must not sit under the wait cursor.
    const bool cursor = m_waiting && QApplication::instance();
    // The wait cursor is lifted only while the box is open and set again right after, so the depth
    // of Qt's override-cursor stack is the same before and after the message.
    if (cursor) QApplication::restoreOverrideCursor();
    const Answer answer =
        MessageBox(text, buttons == EButtons::YesNo ? Buttons::YesNo : Buttons::Ok,
                   icon == EIcon::Information ? Icon::Information : Icon::Exclamation, 0, m_parent);
    if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Any answer other than Yes or No, Ok included, comes back as EAnswer::Ok.
    switch (answer) {
        case Answer::Yes:
            return EAnswer::Yes;
        case Answer::No:
            return EAnswer::No;
        default:
            return EAnswer::Ok;
    }
}

bool CShellHost::StartProgram(const std::string& name) {
    return platform::process::StartInProgramFolder(name);
}

void CShellHost::Pause(int milliseconds) {
    platform::process::Pause(milliseconds);
}

void CShellHost::WriteSettingInt(std::string_view section, std::string_view key, int value) {
    m_settings.WriteInt(section, key, value);
}

void CShellHost::BeginWaitCursor() {
    // The count rises even without a QApplication, so a later EndWaitCursor stays balanced; only
    // the first of nested calls sets the cursor.
    if (m_waiting++ == 0 && QApplication::instance()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CShellHost::EndWaitCursor() {
    // An End without a matching Begin leaves the count at zero instead of going negative; only the
    // call that brings it to zero restores the cursor.
    if (m_waiting > 0 && --m_waiting == 0 && QApplication::instance()) {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace nettools
