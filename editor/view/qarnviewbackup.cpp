// The automatic backup of timer 4: the libraries of the settings file and the drawing.
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "editor/view/backupinterval.h"
#include "editor/view/qarnview.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

namespace fs = platform::fs;

namespace {

constexpr char kDrawingBackupFolder[] = "Back/DRW";
// The backup of a drawing that has no file yet.
constexpr char kUntitledBackupName[] = "untitled.drw";

// The library file of a [Library] value: the value up to and including its first ".LB3" or
// ".LIB" (any letter case); empty when it names neither.
std::string LibraryFileOfValue(const std::string& value) {
    for (std::size_t i = 0; i + 4 <= value.size(); ++i) {
        const std::string_view ext(value.data() + i, 4);
        if (fs::EqualsNoCase(ext, ".LB3") || fs::EqualsNoCase(ext, ".LIB"))
            return value.substr(0, i + 4);
    }
    return {};
}

// Every library of the settings file is copied, whether or not it loaded.
void BackUpLibraries() {
    const platform::Profile profile(platform::ChooseSettingsFile(kEditorSettingsFile));
    const std::string folder = fs::ResolveCase(fs::InProgramFolder(kLibraryBackupFolder));
    bool folderMade = false;
    for (int i = 0; i < kPartLibSlots; ++i) {
        const std::string file = LibraryFileOfValue(profile.Get(kLibraryList, i));
        if (file.empty()) continue;
        const std::optional<std::string> decoded = fs::FromFilePath(file);
        if (!decoded) continue;
        const std::string source = fs::ResolveForeignPath(*decoded);
        if (!fs::Exists(source)) continue;
        if (!folderMade && !(folderMade = fs::MakeFolders(folder))) return;
        // A copy that fails is skipped without a word; the backup before it stays whole.
        (void)fs::CopyFile(source, folder + "/" + kBackupPrefix + fs::FileName(source));
    }
}

}  // namespace

void CQarnView::AutoBackup() {
    BackUpLibraries();
    // Mid-operation the drawing is in no state worth keeping, and a dialog may hold pointers
    // into it; the next interval catches up.
    const bool busy = m_capture.m_bCapture || m_host.MouseCaptured() || m_host.ModalDialogOpen();
    if (!busy && m_host.HasFocus()) {
        const std::string folder = fs::ResolveCase(fs::InProgramFolder(kDrawingBackupFolder));
        // A drawing saved since the view was made without a name given to the view (the
        // document's own save) goes by its file's name.
        std::string name = m_strFileName;
        if (name.empty()) name = fs::FileName(m_host.GetDocumentPath());
        if (name.empty()) name = kUntitledBackupName;
        // A backup that cannot be written is skipped without a word, as the libraries' are.
        if (fs::MakeFolders(folder))
            (void)m_doc.WriteCopy(folder + "/" + kBackupPrefix + name,
                                  CQarnDoc::ECopyForm::Drawing);
    }
    m_options.m_nBackupInterval = ReadBackupInterval();
    m_timers.SetTimer(TIMER_BACKUP, m_options.m_nBackupInterval);
}
