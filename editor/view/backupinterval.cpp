#include "editor/view/backupinterval.h"

#include <string>

#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/backupinterval.h"

namespace {

// Only the start of the file is meaningful: the number and what may follow it.
constexpr std::size_t kTimeoutBytes = 255;
// A larger file is no interval file: it is not read whole.
constexpr std::size_t kTimeoutFileLimit = 1u << 16;

}  // namespace

int BackupIntervalFromText(std::string_view text) {
    return platform::text::BackupIntervalMs(text.substr(0, kTimeoutBytes)).value_or(0);
}

int ReadBackupInterval() {
    const std::string text =
        platform::fs::ReadFile(platform::fs::InProgramFolder(kBackupIntervalFile),
                               kTimeoutFileLimit)
            .value_or(std::string());
    return BackupIntervalFromText(text);
}
