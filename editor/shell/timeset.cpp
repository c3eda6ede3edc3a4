/*
 * Load reads the backup-interval file from the program folder into the UTF-8 field. Apply turns
 * the field back into CP932, derives m_nInterval from those bytes and writes them to the file.
 */
#include "editor/shell/timeset.h"

#include "editor/view/backupinterval.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/backupinterval.h"
#include "platform/text/cp932.h"

namespace fs = platform::fs;

void CTimeSet::Load() {
    std::string bytes = fs::ReadFile(fs::InProgramFolder(kBackupIntervalFile),
                                     platform::text::kBackupIntervalFileLimit)
                            .value_or(std::string());
    // The bytes are cut to the text limit before conversion.
    if (bytes.size() > platform::text::kBackupIntervalTextBytes)
        bytes.resize(platform::text::kBackupIntervalTextBytes);
    m_strMinutes = platform::text::Cp932ToUtf8(bytes);
}

bool CTimeSet::Apply() {
    // A field that CP932 cannot hold is used and written as its UTF-8 bytes.
    const std::string bytes = platform::text::Utf8ToCp932(m_strMinutes).value_or(m_strMinutes);
    m_nInterval = BackupIntervalFromText(bytes);
    return fs::WriteFile(fs::InProgramFolder(kBackupIntervalFile), bytes);
}
