// The automatic-backup interval of "timeout.txt", which the editor's interval dialog writes and
// the editor and the library editor read: minutes as decimal text, a fraction allowed ("1.5"),
// read as far as the number goes ("2.5min" is 2.5 minutes) after blanks and an optional "+".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform::text {

// Only the start of the file is meaningful: the number and what may follow it, at most this many
// bytes.
inline constexpr std::size_t kBackupIntervalTextBytes = 255;
// Neither editor reads a larger "timeout.txt": a larger file is no interval file (no backup).
inline constexpr std::size_t kBackupIntervalFileLimit = 1u << 16;

// The interval in milliseconds (minutes × 60000, truncated); nullopt for no backup: no number,
// not finite, or less than 1 ms (0 and negative minutes). Beyond what a timer takes it is held
// at INT_MAX ms (about 24.8 days).
std::optional<int> BackupIntervalMs(std::string_view minutesText);

}  // namespace platform::text
