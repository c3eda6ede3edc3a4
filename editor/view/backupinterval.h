// The automatic-backup interval: "timeout.txt" in the program folder holds the minutes as a
// decimal number (a fraction allowed, "1.5"); the interval is minutes × 60000 ms, truncated.
#pragma once

// Reads the file into g_dBackupMinutes and g_nBackupInterval and returns the interval in ms.
// A missing, empty or non-numeric file gives 0 (the backup timer is then off).
int ReadBackupInterval();
