/*
 * Keeps the editor's printer choice and moves it between memory and the stored printer settings.
 * RestorePrinterSetup fills the held choice from the desktop default and, on the first use only,
 * from the stored values. FileSetup gives paper and orientation without asking about any printer,
 * and SavePrinterSetup writes the held choice back. Names are converted on the way out and back
 * in, and a name that cannot be converted becomes empty.
 */
#include "editor/shell/printersetup.h"

#include "editor/shell/shellsettings.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

namespace {

using namespace editorsettings;

// Names are stored as CP932 text; one that CP932 cannot hold is stored empty.
std::string Stored(const std::string& name) {
    return platform::fs::ToFilePath(name).value_or("");
}

std::string Read(const platform::Profile& profile, const platform::CStringSetting& setting) {
    const std::string stored = profile.Get(setting);
    // A stored name that cannot be converted reads as empty, which RestorePrinterSetup treats as
    // no stored device.
    return platform::fs::FromFilePath(stored).value_or("");
}

}  // namespace

void CPrinterChoice::RestorePrinterSetup(bool forceDefaults) {
    const bool heldBefore = m_bHeld;
    // Once a choice is held, including one made in a dialog, later calls without force keep it.
    if (m_bHeld && !forceDefaults) return;
    m_setup = m_host.DefaultPrinter();
    m_bHeld = true;
    // A forced restore, or any later one, takes the plain default and does not read the stored
    // values again.
    if (heldBefore || forceDefaults) return;
    // The first use after start-up: the choice of the last run, as far as it still applies.
    const std::string device = Read(m_profile, kPrinterDevice);
    // A stored printer is used only while it still exists. Otherwise the default stays, but the
    // stored paper and orientation are still applied below.
    if (!device.empty() && m_host.PrinterExists(device)) {
        m_setup.m_strDevice = device;
        m_setup.m_strDriver = Read(m_profile, kPrinterDriver);
        m_setup.m_strOutput = Read(m_profile, kPrinterOutput);
    }
    TakeStoredPaper(m_setup);
}

CPrinterSetup CPrinterChoice::FileSetup() const {
    if (m_bHeld) return m_setup;
    CPrinterSetup setup;
    setup.m_nPaperSize = kPaperA4;
    TakeStoredPaper(setup);
    return setup;
}

void CPrinterChoice::TakeStoredPaper(CPrinterSetup& setup) const {
    const int orientation = m_profile.Get(kPrinterOrientation);
    // Any stored value other than portrait's 1, such as 0 or 3, gives landscape.
    setup.m_nOrientation =
        orientation == kOrientationPortrait ? kOrientationPortrait : kOrientationLandscape;
    const int paper = m_profile.Get(kPrinterPaperSize);
    // 0 means no paper is stored, so the setup keeps its paper: the default printer's, or A4 in
    // FileSetup.
    if (paper != 0) setup.m_nPaperSize = paper;
}

bool CPrinterChoice::SavePrinterSetup() {
    // With nothing held there is nothing to write, and this counts as success.
    if (!m_bHeld) return true;
    return m_profile.SetAll({{kPrinterDriver, Stored(m_setup.m_strDriver)},
                             {kPrinterDevice, Stored(m_setup.m_strDevice)},
                             {kPrinterOutput, Stored(m_setup.m_strOutput)},
                             {kPrinterOrientation, m_setup.m_nOrientation},
                             {kPrinterPaperSize, m_setup.m_nPaperSize}});
}

std::string CPrinterChoice::WriteFailureMessage() const {
    return m_profile.WriteFailureMessage();
}
