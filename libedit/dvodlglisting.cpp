// The main dialog's listing buttons: "全ﾗｲﾌﾞﾗﾘ印刷" lists every library of the schematic editor's
// settings file, "指定ﾗｲﾌﾞﾗﾘ印刷" one library chosen in a file dialog; both write
// "work/list.txt" (libedit/liblisting.h) and start `list`, which shows it. Each library is read
// into the listing library, so the library being edited is not touched.
#include <cerrno>

#include "libedit/dvodlg.h"
#include "libedit/liblisting.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/text/cp932.h"

using libedit::Buttons;
using libedit::Icon;

namespace {

// The message of a library that cannot be read (its path, UTF-8).
std::string ReadErrorMessage(const std::string& path) {
    return "ﾌｧｲﾙﾘｰﾄﾞｴﾗｰ : " + path + "  ";
}

}  // namespace

bool CDvoDlg::StartListing() {
    // The listing file starts empty, whatever happens next.
    const std::string path = platform::fs::InProgramFolder(kListReport);
    platform::fs::MakeFolders(platform::fs::FolderOf(path));
    platform::fs::RemoveFile(path);
    if (!platform::fs::WriteFile(path, "")) {
        Ask(platform::fs::WithWriteErrorReason(
                "ファイル " + std::string(kListReport) + " を作れません。", errno),
            Buttons::Ok, Icon::Exclamation);
        return false;
    }
    return true;
}

bool CDvoDlg::WriteListing(const std::string& text) {
    if (platform::fs::WriteFile(platform::fs::InProgramFolder(kListReport), text)) return true;
    Ask(platform::fs::WithWriteErrorReason(platform::fs::CannotWriteFileMessage(kListReport),
                                           errno),
        Buttons::Ok, Icon::Exclamation);
    return false;
}

void CDvoDlg::ShowListing(const std::string& text) {
    m_ListData.RemoveAll();
    if (!WriteListing(text)) return;
    if (!m_Host.StartProgram(kListProgram))
        Ask(std::string(kProgramStartFailed) + "(" + kListProgram + ")", Buttons::Ok,
            Icon::Exclamation);
}

bool CDvoDlg::ListLibrary(std::string& text, const std::string& value, bool chosen) {
    const auto path = libedit::LibraryPath(value);
    const std::string shown = path ? platform::fs::ToFilePath(*path).value_or(value) : value;
    text += libedit::ListingLibraryHead(shown, chosen);
    bool read = false;
    if (path) {
        const std::string file = platform::fs::ResolveCase(*path);
        read = IsTextLibrary(file) ? m_ListData.ReadLb3(file) : m_ListData.ReadQxLibrary(file);
    }
    if (!read) {
        // What was listed so far stays in the file; `list` is not started.
        m_ListData.RemoveAll();
        Ask(ReadErrorMessage(platform::text::Cp932ToUtf8(shown)), Buttons::Ok, Icon::Exclamation);
        WriteListing(text);
        return false;
    }
    text += libedit::ListingLibraryBody(m_ListData);
    return true;
}

void CDvoDlg::OnPrintAllLibraries(int) {
    if (!StartListing()) return;
    // A missing settings file lists nothing (and is not created).
    const std::string settingsPath = platform::fs::InProgramFolder(kEditorSettingsFile);
    std::string settings;
    if (platform::fs::Exists(settingsPath)) {
        auto bytes = platform::fs::ReadFile(settingsPath);
        if (!bytes) {
            Ask(platform::fs::CannotReadFileMessage(kEditorSettingsFile), Buttons::Ok,
                Icon::Exclamation);
            return;
        }
        settings = std::move(*bytes);
    }
    std::string text;
    if (const auto values = libedit::LibraryValues(settings)) {
        text = libedit::ListingTitle();
        for (const std::string& value : *values)
            if (!ListLibrary(text, value, false)) return;
    }
    ShowListing(text);
}

void CDvoDlg::OnPrintChosenLibraries(int) {
    if (!StartListing()) return;
    libedit::SFileDialog dialog;
    dialog.folder = platform::fs::InProgramFolder(kLibraryFolder);
    dialog.fileName = "*.LB3";
    const auto choice = AskPath(dialog);
    if (!choice) return;
    const auto value = platform::fs::ToFilePath(choice->path);
    if (!value) {
        Ask(ReadErrorMessage(choice->path), Buttons::Ok, Icon::Exclamation);
        return;
    }
    std::string text = libedit::ListingTitle();
    if (!ListLibrary(text, *value, true)) return;
    ShowListing(text);
}
