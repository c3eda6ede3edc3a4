#include "nettools/ui/shellhost.h"

#include <QApplication>
#include <QCursor>

#include "platform/fs/paths.h"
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
    m_lastExit.reset();
    if (!platform::ui::IsUnattended()) return platform::process::StartInProgramFolder(name);
    // A program that is not there (or cannot be run) is not started; one that is there and
    // ends abnormally was started and ended with -1.
    if (!platform::process::CanStartInProgramFolder(name)) return false;
    m_lastExit = platform::process::RunInProgramFolder(name);
    return true;
}

void CShellHost::Pause(int milliseconds) {
    if (platform::ui::IsUnattended()) return;  // what was started has ended already
    platform::process::Pause(milliseconds);
}

bool CShellHost::WriteSettings(const std::vector<CSettingValue>& values) {
    std::vector<platform::CProfileEntry> entries;
    for (const CSettingValue& v : values) entries.emplace_back(v.setting, v.value);
    return m_settings.SetAll(entries);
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
