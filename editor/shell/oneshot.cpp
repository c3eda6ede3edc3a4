#include "editor/shell/oneshot.h"

#include <filesystem>

#include "editor/shell/editordoc.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/handovercopy.h"
#include "editor/shell/qarnapp.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/fs/wholefile.h"

namespace fs = platform::fs;
using platform::interaction::Buttons;
using platform::interaction::Icon;

namespace {

// The close of every run that hands nothing over.
constexpr std::string_view kNothingHandedOver = "ネット出力には何も引き渡していません。";
// What a hand-over leaves out with the parts missing from the libraries.
constexpr std::string_view kNotHandedOver = "ネット出力に引き渡していません。";

}  // namespace

int RunOneShotAssignment(CQarnApp& app, COneShotHost& host, const std::vector<std::string>& files) {
    // Without its settings the drawing would be read without libraries: nothing to hand over.
    if (const std::optional<std::string> problem = app.Profile().Problem()) {
        host.Message(*problem + std::string(kNothingHandedOver), Buttons::Ok, Icon::Exclamation);
        return kAssignExitNothingHandedOver;
    }
    // Without the launcher nothing can be handed on: the run says so before it asks for a drawing
    // or writes anything, as a start that fails.
    if (!host.CanStartProgram(kPickerCProgram)) {
        host.Message(kShellStartFailed);
        return kAssignExitNothingHandedOver;
    }
    if (!app.InitOneShot(files)) return kAssignExitNothingHandedOver;
    // No starting folder: the dialog starts in the current one.
    const std::optional<std::string> chosen =
        host.OpenFileDialog("回路図ファイルを指定する", "", kDrawingFileFilter);
    if (!chosen) {
        // A person who cancels asks for nothing. A script whose dialog got no answer is told.
        if (!host.IsUnattended()) return kAssignExitOk;
        host.Message("回路図ファイルが指定されませんでした。" + std::string(kNothingHandedOver),
                     Buttons::Ok, Icon::Exclamation);
        return kAssignExitNothingHandedOver;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*chosen, error);
    const std::string path = error ? *chosen : absolute.lexically_normal().string();

    // The launcher names its output after this path, which goes into one-line hand-over files.
    if (path.find_first_of("\r\n") != std::string::npos) {
        host.Message("ファイル名 " + path + " は改行を含むため使えません。" +
                         std::string(kNothingHandedOver),
                     Buttons::Ok, Icon::Exclamation);
        return kAssignExitNothingHandedOver;
    }
    const std::optional<std::string> name = fs::ToFilePath(path);
    if (!name) {
        host.Message("ファイル名 " + path + " はシフトJISで書けないため使えません。" +
                         std::string(kNothingHandedOver),
                     Buttons::Ok, Icon::Exclamation);
        return kAssignExitNothingHandedOver;
    }

    // Only a drawing read whole goes on: one that cannot be read, or was read only up to its
    // damage, has said so and is not handed over.
    CEditorDoc* doc = app.OpenDocumentFile(path);
    if (!doc || doc->IsReadInPart()) {
        host.Message("図面ファイル " + path +
                         (doc ? " は壊れているため、" : " を読み込めなかったため、") +
                         std::string(kNothingHandedOver),
                     Buttons::Ok, Icon::Exclamation);
        return kAssignExitNothingHandedOver;
    }
    if (const std::optional<CHandOverFailure> failed =
            WriteHandOver(*doc, CQarnDoc::ECopyForm::HandOverPages, *name)) {
        host.Message(HandOverFailureMessage(*failed) + std::string(kNothingHandedOver), Buttons::Ok,
                     Icon::Exclamation);
        return kAssignExitNotWritten;
    }
    if (!host.StartProgram(kPickerCProgram)) {
        host.Message(kShellStartFailed);
        return kAssignExitNothingHandedOver;
    }
    if (host.StartedProgramExit() != 0) return kAssignExitNothingHandedOver;
    host.Pause(50);
    // A script is not told "done" for netlists without the parts the libraries lack (a person
    // has been shown their list, "abc.txt", as the opening shows it).
    if (!host.IsUnattended()) return kAssignExitOk;
    const std::vector<std::string> leftOut = app.PartsLeftOutMessages({doc}, kNotHandedOver);
    for (const std::string& line : leftOut) host.Message(line);
    return leftOut.empty() ? kAssignExitOk : kAssignExitPartsLeftOut;
}
