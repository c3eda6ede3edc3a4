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
    // The line is used up even when the file cannot be rewritten: better one answer lost than
    // the same answer given to every dialog.
    if (!platform::fs::ReplaceFile(path, rest)) platform::fs::WriteFile(path, rest);
    return line;
}

bool AcceptsPrintDialog(const std::string& line) {
    return !line.empty() && !platform::fs::EqualsNoCase(line, "cancel");
}

}  // namespace platform::ui
