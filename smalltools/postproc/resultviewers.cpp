/*
 * Finds the result file named in the hand-over file and shows it through Wpad. ShowFromHandOver
 * reads and deletes the hand-over and maps its first line through a target function. Each
 * program's target rule is one of the public functions. The exit code is 0 only when Wpad reports
 * success.
 */
#include "smalltools/postproc/resultviewers.h"

#include <functional>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/ui/messagebox.h"
#include "smalltools/postproc/sjistext.h"
#include "smalltools/postproc/wpad.h"

namespace smalltools {

namespace {

// Matched case-sensitively and only at the very end of the line, with nothing trimmed first.
constexpr std::string_view kMentorMark = "-mentor";

// The path without its extension when that extension is ".net" in any letter case.
std::optional<std::string> StemOfNet(std::string_view path) {
    if (!platform::fs::HasExtension(path, ".net")) return std::nullopt;
    // Drops exactly four bytes, the length of ".net", which HasExtension has just confirmed.
    // Example: "a/b.NET" gives "a/b".
    return std::string(path.substr(0, path.size() - 4));
}

int ShowFromHandOver(const std::function<std::string(std::string_view)>& target) {
    const std::string handOver = platform::fs::InProgramFolder(kResultHandOver);
    auto lines = platform::fs::ReadLines(handOver);
    // A hand-over that cannot be read is left in place; one with an undecodable path is deleted.
    if (!lines || lines->empty()) {
        platform::ui::MessageBox(platform::fs::CannotReadFileMessage(handOver));
        return 1;
    }
    auto path = platform::fs::FromFilePath((*lines)[0]);
    if (!path) {
        platform::ui::MessageBox(platform::fs::UnreadablePathMessage(handOver));
        platform::fs::RemoveFile(handOver);
        return 1;
    }
    // Deleted before the viewer starts, so a viewer failure still uses up the hand-over.
    platform::fs::RemoveFile(handOver);
    return Wpad(target(*path)) ? 0 : 1;
}

}  // namespace

std::string NetlistTarget(std::string_view line) {
    // Example: "x.net-mentor" gives "x.net"; "c.net" gives "c.ascnet".
    if (line.size() >= kMentorMark.size() &&
        line.substr(line.size() - kMentorMark.size()) == kMentorMark)
        return Trim(line.substr(0, line.size() - kMentorMark.size()));
    auto stem = StemOfNet(line);
    return (stem ? *stem : std::string(line)) + ".ascnet";
}

std::string TelesisTarget(std::string_view line) {
    // The line is returned as it stands, so the extension keeps its letter case on disk.
    if (StemOfNet(line)) return std::string(line);
    return std::string(line) + ".net";
}

int ShowNetlist() {
    return ShowFromHandOver(NetlistTarget);
}

int ShowTelesisNetlist() {
    return ShowFromHandOver(TelesisTarget);
}

int ShowListFile() {
    return Wpad(platform::fs::InProgramFolder(kListReport)) ? 0 : 1;
}

}  // namespace smalltools
