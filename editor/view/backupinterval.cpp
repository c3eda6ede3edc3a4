/*
 * Gives the automatic-backup interval in milliseconds from the text of the program folder's
 * interval file.
 */
#include "editor/view/backupinterval.h"

#include <string>

#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/backupinterval.h"

int BackupIntervalFromText(std::string_view text) {
    // An unreadable text yields no value, which becomes 0.
    return platform::text::BackupIntervalMs(
               text.substr(0, platform::text::kBackupIntervalTextBytes))
        .value_or(0);
}

int ReadBackupInterval() {
    // A missing or unreadable file gives an empty text and so an interval of 0.
    const std::string text =
        platform::fs::ReadFile(platform::fs::InProgramFolder(kBackupIntervalFile),
                               platform::text::kBackupIntervalFileLimit)
            .value_or(std::string());
    return BackupIntervalFromText(text);
}
