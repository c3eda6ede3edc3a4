#include "editor/view/backupinterval.h"

#include <charconv>
#include <cmath>
#include <string>

#include "drawing/editorglobals.h"
#include "editor/view/viewglobals.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace {

constexpr char kTimeoutFile[] = "timeout.txt";
// Only the start of the file is meaningful: the number and what may follow it.
constexpr std::size_t kTimeoutBytes = 255;

// The decimal number at the start of the text after blanks, as the C library reads it but
// independent of the locale; 0 when there is none.
double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                               text[i] == '\n' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    double value = 0.0;
    const char* first = text.data() + i;
    const auto result = std::from_chars(first, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

}  // namespace

int ReadBackupInterval() {
    const std::string text =
        platform::fs::ReadFile(platform::fs::InProgramFolder(kTimeoutFile), 1u << 20)
            .value_or(std::string());
    g_dBackupMinutes = LeadingNumber(std::string_view(text).substr(0, kTimeoutBytes));
    const double ms = g_dBackupMinutes * 1000.0 * 60.0;
    // Out of the range of a timer interval (or negative): no backup.
    g_nBackupInterval = ms >= 1.0 && ms < 2147483647.0 ? static_cast<int>(ms) : 0;
    return g_nBackupInterval;
}
