#include "platform/ui/dialoganswers.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/trace/trace.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

// An answers file is a short script of a test; anything larger is not one.
constexpr std::size_t kAnswersLimit = 1u << 20;

// Says that the answers file `path` cannot give the dialog of the moment its answer, and why;
// the dialog then goes on as with no line left.
void SayNoAnswer(const std::string& path, std::string_view why) {
    platform::trace::WriteMessageLine("ファイル " + path + " " + std::string(why) +
                                      "ため、TEBRIX_DIALOG_ANSWERS の応答を使えません。");
}

// Why the answers file `path`, which could not be read, gives no answer; nothing where there is
// no such file, which is a file without a line left.
void SayUnread(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) SayNoAnswer(path, "を読めない");
        return;
    }
    if (!S_ISREG(st.st_mode))
        SayNoAnswer(path, platform::fs::kNotRegularFileReason);
    else if (static_cast<std::uintmax_t>(st.st_size) > kAnswersLimit)
        SayNoAnswer(path, "は大きすぎる");
    else
        SayNoAnswer(path, "を読めない");
}

}  // namespace

std::optional<std::string> TakeDialogAnswer() {
    if (!IsUnattended()) return std::nullopt;
    const char* name = std::getenv("TEBRIX_DIALOG_ANSWERS");
    if (name == nullptr || *name == '\0') return std::nullopt;
    const std::string path = name;
    std::optional<std::string> bytes = platform::fs::ReadFile(path, kAnswersLimit);
    if (!bytes) {
        SayUnread(path);
        return std::nullopt;
    }
    if (bytes->empty()) return std::nullopt;
    std::size_t end = bytes->find('\n');
    std::string line = bytes->substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string rest = end == std::string::npos ? std::string() : bytes->substr(end + 1);
    // A line is given only once it is off the file: when the rest cannot be written back (a
    // full disk, a folder this user may not write: the file is replaced beside itself), no answer
    // is given, so the same answer never reaches two dialogs; they behave as unattended instead,
    // each after a line that says so.
    if (!platform::fs::ReplaceFile(path, rest, platform::fs::EWriteName::Given)) {
        SayNoAnswer(path, "に書き込めない");
        return std::nullopt;
    }
    return line;
}

bool AcceptsPrintDialog(const std::string& line) {
    return !line.empty() && !platform::fs::EqualsNoCase(line, "cancel");
}

}  // namespace platform::ui
