#include "nettools/ui/nettoolapp.h"

#include <QApplication>

#include "nettools/core/librarytable.h"
#include "nettools/core/outputguard.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

namespace nettools {

CNetToolApp::CNetToolApp(const CNetToolProgram& program)
    : m_program(program), m_settings(platform::ChooseSettingsFile(kNetToolSettingsFile)) {}

std::optional<std::string> CNetToolApp::SettingsProblem() const {
    if (auto problem = m_settings.Problem()) return problem;
    // The libraries are listed in the editor's settings beside "tmp.drw".
    const std::string drawing = platform::fs::InProgramFolder(kHandOverDrawing);
    return platform::Profile(CLibraryTable::SettingsFileFor(drawing)).Problem();
}

std::string CNetToolApp::NobodyToAnswer(const CNetToolProgram& program, bool stopped) {
    if (stopped) {
        return program.name +
               ": 処理を行わずに止まりました。ダイアログで操作する人がいないため、終了します。";
    }
    std::string text = program.name + ": 「実行」を押す人がいないため、何もせずに終了します。";
    if (!program.atOnceTwin.empty()) {
        text += "すぐに実行する " + program.atOnceTwin + " を使ってください。";
    }
    return text;
}

int CNetToolApp::Run(int argc, char** argv, const DialogFactory& makeDialog) {
    auto app = platform::ui::MakeApplication(argc, argv, m_program.name);
    if (const std::optional<std::string> problem = SettingsProblem()) {
        platform::ui::MessageBox(*problem, platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation);
        return ExitCodeOf(EJobEnd::Stopped);
    }
    // A file name on the command line only reaches the dialog's combos; every job reads
    // "tmp.drw" whatever it says. It is taken as its bytes (Qt's own options are gone from
    // `argv` by now): a name that is not UTF-8, or that holds a line break, cannot be carried to
    // the output and its hand-over, and is refused before anything is written.
    std::string commandLineFile;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-') {
            commandLineFile = argv[i];
            break;
        }
    }
    if (m_program.takesCommandLineName && !commandLineFile.empty()) {
        if (const auto why = COutputGuard::UncarriableName(commandLineFile)) {
            platform::ui::MessageBox(*why, platform::ui::Buttons::Ok,
                                     platform::ui::Icon::Exclamation);
            return ExitCodeOf(EJobEnd::Stopped);
        }
    } else {
        commandLineFile.clear();
    }
    std::unique_ptr<CNetToolDlg> dialog = makeDialog(m_program, m_settings);
    dialog->SetCommandLineFile(commandLineFile);
    if (dialog->Start()) return dialog->ExitCode();
    if (platform::ui::IsUnattended()) {
        platform::ui::MessageBox(NobodyToAnswer(m_program, m_program.runsAtOnce));
        return ExitCodeOf(EJobEnd::Stopped);
    }
    dialog->exec();
    return dialog->ExitCode();
}

}  // namespace nettools
