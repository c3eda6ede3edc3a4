#include "editor/shell/oneshot.h"

#include <filesystem>

#include "editor/shell/editordoc.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/handovercopy.h"
#include "editor/shell/qarnapp.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"

namespace fs = platform::fs;

int RunOneShotAssignment(CQarnApp& app, COneShotHost& host, const std::vector<std::string>& files) {
    if (!app.InitOneShot(files)) return 1;
    // No starting folder: the dialog starts in the current one.
    const std::optional<std::string> chosen =
        host.OpenFileDialog("回路図ファイルを指定する", "", kDrawingFileFilter);
    if (!chosen) return 0;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*chosen, error);
    const std::string path = error ? *chosen : absolute.lexically_normal().string();

    // The launcher names its output after this path.
    const std::optional<std::string> bytes = fs::ToFilePath(path);
    if (!bytes) {
        host.Message("ファイル名 " + path + " はシフトJISで書けないため使えません。",
                     platform::interaction::Buttons::Ok, platform::interaction::Icon::Exclamation);
        return 1;
    }
    // A drawing that cannot be read has said why; nothing is handed over.
    CEditorDoc* doc = app.OpenDocumentFile(path);
    if (!doc) return 1;
    if (const std::optional<std::string> failed =
            WriteHandOver(*doc, CQarnDoc::ECopyForm::HandOverPages, *bytes)) {
        host.Message(platform::fs::CannotWriteFileMessage(*failed),
                     platform::interaction::Buttons::Ok, platform::interaction::Icon::Exclamation);
        return 1;
    }
    if (!host.StartProgram(kPickerCProgram)) {
        host.Message(kShellStartFailed);
        return 1;
    }
    host.Pause(50);
    return 0;
}
