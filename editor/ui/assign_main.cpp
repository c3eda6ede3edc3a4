// `Tebrix_Assign`: the one-shot build of the editor. It asks for a drawing of any folder,
// hands it to net output through the launcher `pickerc` and ends; its window is never shown
// and it registers nothing with the desktop.
#include <QApplication>
#include <QFileInfo>
#include <memory>

#include "editor/shell/oneshot.h"
#include "editor/ui/mainwindow.h"
#include "platform/fs/programnames.h"
#include "platform/process/process.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/programwait.h"

namespace {

class COneShotQtHost : public COneShotHost {
public:
    platform::interaction::Answer Message(std::string_view text,
                                          platform::interaction::Buttons buttons,
                                          platform::interaction::Icon icon) override {
        return platform::ui::MessageBox(text, buttons, icon, 0, nullptr);
    }
    std::optional<std::string> OpenFileDialog(std::string_view title, const std::string& folder,
                                              std::string_view filter) override {
        // The main frame is hidden: the dialog has no parent window.
        return platform::ui::OpenFileDialog(title, folder, filter, nullptr);
    }
    std::optional<std::string> SaveFileDialog(std::string_view, const std::string&,
                                              std::string_view, std::string_view,
                                              const platform::interaction::NameRefusal&) override {
        return std::nullopt;
    }
    bool CanStartProgram(const std::string& name) const override {
        return platform::process::CanStartInProgramFolder(name);
    }
    bool StartProgram(const std::string& name) override {
        if (!platform::ui::IsUnattended()) return platform::process::StartInProgramFolder(name);
        m_startedExit = platform::process::RunInProgramFolder(name);
        return m_startedExit >= 0;
    }
    int StartedProgramExit() const override { return m_startedExit; }
    void Pause(int milliseconds) override { platform::process::Pause(milliseconds); }
    bool IsUnattended() const override { return platform::ui::IsUnattended(); }

private:
    int m_startedExit = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<QApplication> app = platform::ui::MakeApplication(argc, argv, kAssignProgram);
    std::vector<std::string> files;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i)
        files.push_back(QFileInfo(args[i]).absoluteFilePath().toStdString());

    int result = 1;
    {
        CMainWindow window;
        CQarnApp editor(window, window, window.DocServices());
        window.Attach(editor);
        COneShotQtHost host;
        result = RunOneShotAssignment(editor, host, files);
    }
    // A stop signal that came while it waited for the unpacker ends it, once the unpacker's
    // files are back.
    platform::ui::EndByStopSignal();
    return result;
}
