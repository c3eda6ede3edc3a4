// `CNetToolApp`: the start of every net-output, check and parts-list program. It chooses the
// settings file "Tebrix_PartNet.INI" (the current folder's when one opens there, else the one
// beside the program), creates the program's dialog, passes it a file name given on the command
// line and runs it; the program ends when the dialog closes.
//
// Before any work, the settings are checked: when "Tebrix_PartNet.INI" or the
// "Tebrix_Drafter.INI" that the libraries are listed in cannot serve (far larger than any
// settings file, or there but unreadable: platform::Profile::Problem), the program shows the
// message naming the file and ends with exit code 1, having read and written nothing else.
//
// With TEBRIX_UNATTENDED=1 a dialog that would wait for the user is not shown: the program says
// on standard error, in one message line, that nobody can press Execute (and names its twin
// that runs at once, where there is one), and ends with exit code 1. The exit codes of all
// these programs are those of ExitCodeOf (nettooldlg.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "nettools/ui/netprogram.h"
#include "nettools/ui/nettooldlg.h"
#include "platform/profile/profile.h"

namespace nettools {

class CNetToolApp {
public:
    using DialogFactory =
        std::function<std::unique_ptr<CNetToolDlg>(const CNetToolProgram&, platform::Profile&)>;

    explicit CNetToolApp(const CNetToolProgram& program);
    const std::string& SettingsPath() const { return m_settings.Path(); }
    int Run(int argc, char** argv, const DialogFactory& makeDialog);

    // Why the settings cannot serve, as a message naming the file; none when they can.
    std::optional<std::string> SettingsProblem() const;
    // The line for a dialog left waiting where nobody can answer it (UTF-8): `stopped` when the
    // job of a program that runs at once stopped before its work.
    static std::string NobodyToAnswer(const CNetToolProgram& program, bool stopped);

private:
    const CNetToolProgram& m_program;
    platform::Profile m_settings;
};

}  // namespace nettools
