#include "smalltools/postproc/dupnames.h"

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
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
// is there but cannot be read is left alone.
bool AddRecord(const std::string& collected, const std::string& record) {
    namespace fs = platform::fs;
    std::string records;
    if (auto old = fs::ReadFile(collected)) {
        records = std::move(*old);
    } else if (fs::Exists(collected)) {
        return false;
    }
    return fs::WriteFile(collected, records + record + "\r\n");
}

}  // namespace

int ListDuplicateNames() {
    namespace fs = platform::fs;
    const std::string handOver = fs::InProgramFolder("libd.tmp");
    const std::string collected = fs::InProgramFolder("dupnames.tmp");
    auto lines = fs::ReadLines(handOver);
    if (!lines || lines->empty()) {
        platform::ui::MessageBox(fs::CannotReadFileMessage(handOver));
        fs::RemoveFile(handOver);
        return 1;
    }
    const std::string& line = (*lines)[0];
    int result = 0;
    if (line.compare(0, 4, "pppp") == 0) {
        const std::string list = fs::InProgramFolder("dupnames10.tmp");
        std::vector<std::string> records =
            fs::ReadLines(collected).value_or(std::vector<std::string>{});
        if (fs::WriteFile(list, DuplicateNameList(records))) {
            Wpad(list);
            fs::RemoveFile(collected);
        } else {
            platform::ui::MessageBox(fs::CannotWriteFileMessage(list));
            result = 1;
        }
    } else if (!AddRecord(collected, Trim(line))) {
        platform::ui::MessageBox(fs::CannotWriteFileMessage(collected));
        result = 1;
    }
    fs::RemoveFile(handOver);
    return result;
}

}  // namespace smalltools
