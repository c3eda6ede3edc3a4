// The net tools' core talks to the program through CNetToolHost; this is the desktop side:
// message boxes (with the unattended switch), program starts from the program folder, pauses,
// the wait cursor and the settings file "Tebrix_PartNet.INI".
//
// Programs started: with a person at the screen a started program (a viewer, `list`, `riziv`,
// the drawing check) runs on by itself, detached, and the job pauses as it always has to let it
// come up. Run from a script (the unattended switch, also taken when no screen can be used)
// the job waits for each program it starts, so that nothing of the job runs after it has ended
// (no viewer writing to the script's standard error, no reader of a hand-over file that a next
// job replaces); the exit code is kept for the job (LastProgramExit) and the pauses, which
// served only to let a program come up, are skipped. This host is the one place the net,
// check and parts-list programs start programs.
#pragma once

#include <optional>

#include "nettools/core/nettoolhost.h"
#include "platform/profile/profile.h"

class QWidget;

namespace nettools {

class CShellHost : public CNetToolHost {
public:
    CShellHost(platform::Profile& settings, QWidget* parent)
        : m_settings(settings), m_parent(parent) {}

    Answer Message(std::string_view text, Icon icon, Buttons buttons) override;
    bool StartProgram(const std::string& name) override;
    std::optional<int> LastProgramExit() const override { return m_lastExit; }
    void Pause(int milliseconds) override;
    bool WriteSettings(const std::vector<CSettingValue>& values) override;
    std::string SettingsWriteReason() const override { return m_settings.WriteFailureReason(); }
    std::string SettingsPath() const override { return m_settings.Path(); }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    platform::Profile& m_settings;
    QWidget* m_parent;
    int m_waiting = 0;
    std::optional<int> m_lastExit;
};

}  // namespace nettools
