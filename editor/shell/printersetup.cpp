#include "editor/shell/printersetup.h"

#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

namespace {

constexpr char kSection[] = "PrinterSetupInfo";

// Names are stored as CP932 text; one that CP932 cannot hold is stored empty.
std::string Stored(const std::string& name) {
    return platform::fs::ToFilePath(name).value_or("");
}

std::string Read(const platform::Profile& profile, const char* key) {
    const std::string stored = profile.GetString(kSection, key, "");
    return platform::fs::FromFilePath(stored).value_or("");
}

}  // namespace

void CPrinterChoice::RestorePrinterSetup(bool forceDefaults) {
    const bool heldBefore = m_bHeld;
    if (m_bHeld && !forceDefaults) return;
    m_setup = m_host.DefaultPrinter();
    m_bHeld = true;
    if (heldBefore || forceDefaults) return;
    // The first use after start-up: the choice of the last run, as far as it still applies.
    const std::string device = Read(m_profile, "Device");
    if (!device.empty() && m_host.PrinterExists(device)) {
        m_setup.m_strDevice = device;
        m_setup.m_strDriver = Read(m_profile, "Driver");
        m_setup.m_strOutput = Read(m_profile, "Output");
    }
    const int orientation = m_profile.GetInt(kSection, "Orientation", 0);
    m_setup.m_nOrientation =
        orientation == kOrientationPortrait ? kOrientationPortrait : kOrientationLandscape;
    const int paper = m_profile.GetInt(kSection, "PaperSize", 0);
    if (paper != 0) m_setup.m_nPaperSize = paper;
}

void CPrinterChoice::SavePrinterSetup() {
    if (!m_bHeld) return;
    m_profile.WriteString(kSection, "Driver", Stored(m_setup.m_strDriver));
    m_profile.WriteString(kSection, "Device", Stored(m_setup.m_strDevice));
    m_profile.WriteString(kSection, "Output", Stored(m_setup.m_strOutput));
    m_profile.WriteInt(kSection, "Orientation", m_setup.m_nOrientation);
    m_profile.WriteInt(kSection, "PaperSize", m_setup.m_nPaperSize);
}
