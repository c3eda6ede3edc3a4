#include "nettools/ui/shellhost.h"

#include <QApplication>
#include <QCursor>

#include "platform/process/process.h"
#include "platform/ui/messagebox.h"

namespace nettools {

Answer CShellHost::Message(std::string_view text, Icon icon, Buttons buttons) {
    // A box must not sit under the wait cursor.
    const bool cursor = m_waiting && QApplication::instance();
    if (cursor) QApplication::restoreOverrideCursor();
    const Answer answer = platform::ui::MessageBox(text, buttons, icon, 0, m_parent);
    if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    // The jobs know Ok, Yes and No: a box closed otherwise counts as Ok.
    return answer == Answer::Cancel ? Answer::Ok : answer;
}

bool CShellHost::StartProgram(const std::string& name) {
    return platform::process::StartInProgramFolder(name);
}

void CShellHost::Pause(int milliseconds) {
    platform::process::Pause(milliseconds);
}

bool CShellHost::WriteSettingInt(std::string_view section, std::string_view key, int value) {
    return m_settings.WriteInt(section, key, value);
}

void CShellHost::BeginWaitCursor() {
    if (m_waiting++ == 0 && QApplication::instance()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CShellHost::EndWaitCursor() {
    if (m_waiting > 0 && --m_waiting == 0 && QApplication::instance()) {
        QApplication::restoreOverrideCursor();
    }
}

}  // namespace nettools
