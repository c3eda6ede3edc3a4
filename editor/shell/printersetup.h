// The printer the editor prints on, and its persistence in [PrinterSetupInfo] of the editor's
// settings (editor/shell/shellsettings.h): Driver, Device and Output (names), Orientation
// (1 portrait, 2 landscape) and PaperSize (the paper code of the settings: 8 A3, 9 A4, 11 A5,
// 12 B4, 13 B5, 1 Letter, 5 Legal, 3 Tabloid; 0 for none stored).
#pragma once

#include <string>

namespace platform {
class Profile;
}

struct CPrinterSetup {
    std::string m_strDriver;
    std::string m_strDevice;  // the printer's name (UTF-8)
    std::string m_strOutput;
    int m_nOrientation = 2;
    int m_nPaperSize = 0;

    friend bool operator==(const CPrinterSetup&, const CPrinterSetup&) = default;
};

inline constexpr int kOrientationPortrait = 1;
inline constexpr int kOrientationLandscape = 2;
inline constexpr int kPaperA4 = 9;

// The printers of the desktop, as the application needs them.
class CPrinterHost {
public:
    virtual ~CPrinterHost() = default;
    // The desktop's default printer with its default paper; empty device when there is none.
    virtual CPrinterSetup DefaultPrinter() = 0;
    virtual bool PrinterExists(const std::string& device) = 0;
};

// The application's printer choice. The first use after start-up takes the stored choice:
// the stored printer when it still exists (else the default one), the stored orientation
// (landscape when none is stored) and the stored paper size when one is stored.
class CPrinterChoice {
public:
    CPrinterChoice(platform::Profile& profile, CPrinterHost& host)
        : m_profile(profile), m_host(host) {}

    bool HasPrinter() const { return m_bHeld; }
    const CPrinterSetup& Current() const { return m_setup; }
    // Makes sure a printer is held (force: take the default printer again).
    void RestorePrinterSetup(bool forceDefaults);
    // The paper and orientation of a PDF file, for which no printer is asked about: the held
    // choice's; before the first use, the stored orientation (landscape when none is stored)
    // and the stored paper (A4 when none is stored, as on a desktop without a default printer).
    CPrinterSetup FileSetup() const;
    // Takes a choice made in a dialog.
    void SetCurrent(const CPrinterSetup& setup) {
        m_setup = setup;
        m_bHeld = true;
    }
    // Writes the held choice to [PrinterSetupInfo]; nothing when none is held. False when a key
    // could not be written (the keys after it are not tried); the choice stays held.
    [[nodiscard]] bool SavePrinterSetup();
    // The message for a choice that could not be written, naming the settings file.
    std::string WriteFailureMessage() const;

private:
    // The stored orientation, and the stored paper when one is stored, onto `setup`.
    void TakeStoredPaper(CPrinterSetup& setup) const;

    platform::Profile& m_profile;
    CPrinterHost& m_host;
    CPrinterSetup m_setup;
    bool m_bHeld = false;
};
