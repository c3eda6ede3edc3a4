// The automatic-backup interval: "timeout.txt" in the program folder holds the minutes as a
// decimal number (a fraction allowed, "1.5"); the interval is minutes × 60000 ms, truncated.
// The file is written by the backup-interval dialog and read by the editing view, the
// part-creation command and the library editor.
#pragma once

#include <string_view>

// The interval that the text gives, in ms (the editor keeps it in
// CEditorOptions::m_nBackupInterval). No number, 0 or less gives 0: no backup. An interval beyond
// what a timer takes is held at the longest one (about 24.8 days). Only the first 255 bytes count.
int BackupIntervalFromText(std::string_view text);
// Reads "timeout.txt" (a missing file is not created and gives 0) and returns
// BackupIntervalFromText of its text.
int ReadBackupInterval();
