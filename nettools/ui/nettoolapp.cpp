#include "nettools/ui/nettoolapp.h"

#include <QApplication>

#include "nettools/core/netsettings.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

namespace nettools {

CNetToolApp::CNetToolApp(const CNetToolProgram& program)
    : m_program(program),
      m_settings(platform::ChooseSettingsFile(netsettings::kNetToolSettingsFile)) {}

int CNetToolApp::Run(int argc, char** argv, const DialogFactory& makeDialog) {
    auto app = platform::ui::MakeApplication(argc, argv, m_program.name);
    // A file name on the command line only reaches the dialog's combos; every job reads
    // "tmp.drw" whatever it says.
    std::string commandLineFile;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (!args[i].startsWith('-')) {
            commandLineFile = args[i].toStdString();
            break;
        }
    }
    std::unique_ptr<CNetToolDlg> dialog = makeDialog(m_program, m_settings);
    dialog->SetCommandLineFile(commandLineFile);
    if (dialog->Start()) return dialog->ExitCode();
    if (platform::ui::IsUnattended()) return 1;  // nobody to press a button
    dialog->exec();
    return dialog->ExitCode();
}

}  // namespace nettools
