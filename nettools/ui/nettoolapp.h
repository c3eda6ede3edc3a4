// `CNetToolApp`: the start of every net-output, check and parts-list program. It chooses the
// settings file "Tebrix_PartNet.INI" (the current folder's when one opens there, else the one
// beside the program), creates the program's dialog, passes it a file name given on the command
// line and runs it; the program ends when the dialog closes.
//
// With TEBRIX_UNATTENDED=1 a dialog that would wait for the user is not shown: the program ends
// at once with exit code 1. The exit code of a program that runs at once says how its job ended
// (see the program's dialog).
#pragma once

#include <functional>
#include <memory>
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

private:
    const CNetToolProgram& m_program;
    platform::Profile m_settings;
};

}  // namespace nettools
