/*
 * Turns the minutes text of the backup interval into a millisecond count after skipping leading
 * white space and one "+".
 */
#include "platform/text/backupinterval.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace platform::text {

std::optional<int> BackupIntervalMs(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                               text[i] == '\n' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    // std::from_chars accepts no leading plus sign, so one is stepped over here.
    if (i < text.size() && text[i] == '+') ++i;
    double minutes = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), minutes,
                                        std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(minutes)) return std::nullopt;
    const double ms = minutes * 60000.0;
    // Negated so that zero, negative minutes and anything under 1 ms give nullopt: "0.00001"
    // minutes is 0.6 ms.
    if (!(ms >= 1.0)) return std::nullopt;
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

}  // namespace platform::text
