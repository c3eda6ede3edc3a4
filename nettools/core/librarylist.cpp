/*
 * Finds the editor settings file for a drawing and reads its library list from that file.
 * LoadLibraries passes the list to LoadLibraryList, which fills the slots.
 */
#include "nettools/core/librarytable.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"

namespace nettools {

std::string CLibraryTable::SettingsFileFor(const std::string& drawingPath) {
    const std::string beside = platform::fs::FolderOf(drawingPath) + kEditorSettingsFile;
    // A folder with that name beside the drawing does not count, so the program folder's file is
    // used instead.
    if (platform::fs::Exists(beside) && !platform::fs::IsFolder(beside)) return beside;
    return platform::fs::InProgramFolder(kEditorSettingsFile);
}

std::vector<std::string> CLibraryTable::ReadLibraryList(const std::string& drawingPath) {
    const platform::Profile settings(SettingsFileFor(drawingPath));
    std::vector<std::string> values;
    for (int i = 0; i < kSlots; ++i) {
        std::string value = settings.Get(kLibraryList, i);
        // Reading stops at the first empty value, so a gap in the keys hides every key after it.
        if (value.empty()) break;
        values.push_back(std::move(value));
    }
    return values;
}

bool CLibraryTable::LoadLibraries(const std::string& drawingPath, bool usePwrSym,
                                  CNetToolHost& host) {
    return LoadLibraryList(ReadLibraryList(drawingPath), usePwrSym, host);
}

}  // namespace nettools
