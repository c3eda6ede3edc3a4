// The net tools' core talks to the program through CNetToolHost; this is the desktop side:
// message boxes (with the unattended switch), program starts from the program folder, pauses,
// the wait cursor and the settings file "Tebrix_PartNet.INI".
#pragma once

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
    void Pause(int milliseconds) override;
    bool WriteSettingInt(std::string_view section, std::string_view key, int value) override;
    std::string SettingsPath() const override { return m_settings.Path(); }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    platform::Profile& m_settings;
    QWidget* m_parent;
    int m_waiting = 0;
};

}  // namespace nettools
