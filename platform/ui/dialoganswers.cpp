#include "platform/ui/dialoganswers.h"

#include <cstdlib>
#include <string_view>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

// An answers file is a short script of a test; anything larger is not one.
constexpr std::size_t kAnswersLimit = 1u << 20;

}  // namespace

std::optional<std::string> TakeDialogAnswer() {
    if (!IsUnattended()) return std::nullopt;
    const char* name = std::getenv("TEBRIX_DIALOG_ANSWERS");
    if (name == nullptr || *name == '\0') return std::nullopt;
    const std::string path = name;
    std::optional<std::string> bytes = platform::fs::ReadFile(path, kAnswersLimit);
    if (!bytes || bytes->empty()) return std::nullopt;
    std::size_t end = bytes->find('\n');
    std::string line = bytes->substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string rest = end == std::string::npos ? std::string() : bytes->substr(end + 1);
    // A line is given only once it is off the file: when the rest cannot be written back (a
    // full disk, a read-only folder), no answer is given, so the same answer never reaches two
    // dialogs; they behave as unattended instead.
    if (!platform::fs::ReplaceFile(path, rest, platform::fs::EWriteName::Given))
        return std::nullopt;
    return line;
}

bool AcceptsPrintDialog(const std::string& line) {
    return !line.empty() && !platform::fs::EqualsNoCase(line, "cancel");
}

}  // namespace platform::ui
