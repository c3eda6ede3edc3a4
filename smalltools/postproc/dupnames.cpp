#include "smalltools/postproc/dupnames.h"

#include <cerrno>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/ui/messagebox.h"
#include "smalltools/postproc/sjistext.h"
#include "smalltools/postproc/wpad.h"

namespace smalltools {

std::string DuplicateNameList(const std::vector<std::string>& records) {
    std::string out = platform::text::Sjis("<< 部品名重複リスト >>") + "\r\n";
    for (const std::string& record : records) {
        // ";" (0x3B) is never the trail byte of a double-byte character.
        std::size_t first = record.find(';');
        std::string name = record.substr(0, first);
        std::string second, rest;
        if (first != std::string::npos) {
            std::size_t next = record.find(';', first + 1);
            second = record.substr(
                first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
            if (next != std::string::npos) rest = record.substr(next + 1);
        }
        out += "\r\n" + name + "\r\n" + TrimLeft(second) + "\r\n" + Trim(rest) + "\r\n";
    }
    return out;
}

namespace {

// Adds one record to the collected ones, whole or not at all: the file is written anew with the
// records so far and the new one, so a full disk never leaves a record cut short. A file that
// is there but cannot be read is left alone. Returns the exit code.
int AddRecord(const std::string& collected, const std::string& record) {
    namespace fs = platform::fs;
    std::string records;
    if (auto old = fs::ReadFile(collected)) {
        records = std::move(*old);
    } else if (fs::Exists(collected)) {
        platform::ui::MessageBox(fs::CannotReadFileMessage(collected));
        return 1;
    }
    if (!fs::WriteFile(collected, records + record + "\r\n")) {
        platform::ui::MessageBox(fs::WriteFailureMessage(collected, fs::EWriteName::Own, errno));
        return 1;
    }
    return 0;
}

// Writes the list of the collected records and shows it; the collected records go once the list
// holds them. No file of records yet gives the list without records. Returns the exit code.
int ListRecords(const std::string& collected) {
    namespace fs = platform::fs;
    std::vector<std::string> records;
    if (auto lines = fs::ReadLines(collected)) {
        records = std::move(*lines);
    } else if (fs::Exists(collected)) {
        platform::ui::MessageBox(fs::CannotReadFileMessage(collected));
        return 1;
    }
    const std::string list = fs::InProgramFolder(kDupNamesList);
    if (!fs::WriteFile(list, DuplicateNameList(records))) {
        platform::ui::MessageBox(fs::WriteFailureMessage(list, fs::EWriteName::Own, errno));
        return 1;
    }
    // The list stays for the viewer, which may open it after this program has ended.
    Wpad(list);
    fs::RemoveFile(collected);
    return 0;
}

}  // namespace

int ListDuplicateNames() {
    namespace fs = platform::fs;
    const std::string handOver = fs::InProgramFolder(kDupNamesHandOver);
    const std::string collected = fs::InProgramFolder(kDupNamesRecords);
    auto lines = fs::ReadLines(handOver);
    if (!lines || lines->empty()) {
        platform::ui::MessageBox(fs::CannotReadFileMessage(handOver));
        fs::RemoveFile(handOver);
        return 1;
    }
    const std::string& line = (*lines)[0];
    const int result =
        line.compare(0, 4, "pppp") == 0 ? ListRecords(collected) : AddRecord(collected, Trim(line));
    fs::RemoveFile(handOver);
    return result;
}

}  // namespace smalltools
