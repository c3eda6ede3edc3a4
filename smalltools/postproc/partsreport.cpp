#include "smalltools/postproc/partsreport.h"

#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/ui/messagebox.h"
#include "smalltools/postproc/sjistext.h"
#include "smalltools/postproc/wpad.h"

namespace smalltools {

namespace {

// Column layout of the report (in characters): references start in column 20 after three
// blanks and a 16-character name field; a same-name line is padded to 103.
constexpr std::size_t kIndent = 3;
constexpr std::size_t kNameField = 16;
constexpr std::size_t kLongName = 15;  // names longer than this leave the name field
constexpr std::size_t kNameCut = 99;
constexpr std::size_t kRefCutExtra = 34;  // new-name reference cut: name length + 34
constexpr std::size_t kSameRefCut = 84;
constexpr std::size_t kSameLineLength = 103;

constexpr const char* kEol = "\r\n";

}  // namespace

std::string CPartsReport::NewNameLine(const std::string& name, const std::string& ref) {
    std::size_t n = CharCount(name);
    std::string line(kIndent, ' ');
    if (n <= kLongName) {
        line += name + std::string(kNameField - n, ' ') + CutChars(ref, n + kRefCutExtra);
    } else {
        line += CutChars(name, kNameCut) + "  " + ref;
    }
    return TrimRight(line);
}

std::string CPartsReport::SameNameLine(const std::string& name, const std::string& ref) {
    std::size_t n = CharCount(name);
    if (n > kLongName) return std::string(kIndent + n + 2, ' ') + ref;
    std::string line = std::string(kIndent + kNameField, ' ') + CutChars(ref, kSameRefCut);
    std::size_t length = CharCount(line);
    if (length < kSameLineLength) line += std::string(kSameLineLength - length, ' ');
    return line;
}

std::optional<std::string> CPartsReport::Build(const std::vector<std::string>& partsLines) {
    // Group by the text before the first blank (exact bytes), keeping file order.
    std::vector<std::vector<const std::string*>> groups;
    std::unordered_map<std::string, std::size_t> groupOf;
    for (const std::string& line : partsLines) {
        std::size_t blank = line.find(' ');
        if (blank == std::string::npos) return std::nullopt;
        auto [it, added] = groupOf.try_emplace(line.substr(0, blank), groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(&line);
    }

    std::string out;
    for (const char* header :
         {"", " /*  Tebrix Drafter Parts List  */ ", "", " /* Parts Name  Ref Name */"})
        out += std::string(header) + kEol;

    std::unordered_set<std::string> written;
    for (const auto& group : groups) {
        bool first = true;
        for (const std::string* line : group) {
            std::size_t blank = line->find(' ');
            std::string name = Trim(line->substr(0, blank));
            std::string ref = Trim(line->substr(blank + 1));
            if (first) {
                // Every part name opens with an empty line, even when none of its references
                // is left to list.
                out += kEol;
                if (written.insert(ref).second) out += NewNameLine(name, ref) + kEol;
                first = false;
            } else if (written.insert(ref).second) {
                out += SameNameLine(name, ref) + kEol;
            }
        }
    }
    return out;
}

int BuildPartsReport() {
    namespace fs = platform::fs;
    enum { kWritten = 0, kNothingHandedOver = 1, kFileFailed = 2, kNoPartsList = 3 };
    auto fail = [](const std::string& what, int exitCode) {
        platform::ui::MessageBox("ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ\n" + what);
        return exitCode;
    };
    const std::string handOver = fs::InProgramFolder(kResultHandOver);
    auto handOverLines = fs::ReadLines(handOver);
    if (!handOverLines) {
        return fail(fs::CannotReadFileMessage(handOver),
                    fs::Exists(handOver) ? kFileFailed : kNothingHandedOver);
    }
    auto report = handOverLines->empty() ? std::nullopt : fs::FromFilePath((*handOverLines)[0]);
    if (!report || report->empty()) return fail(fs::UnreadablePathMessage(handOver), kFileFailed);
    const std::string partsFile = *report + "part";
    auto parts = fs::ReadLines(partsFile);
    if (!parts) return fail(fs::CannotReadFileMessage(partsFile), kFileFailed);
    auto text = CPartsReport::Build(*parts);
    if (!text) return fail("ファイル " + partsFile + " は部品表ではありません。", kNoPartsList);
    // The input it consumes must be one that may go (a removal goes where a write would) before
    // the report replaces the earlier one: a refusal leaves the earlier report whole.
    for (const std::string& used : {handOver, partsFile}) {
        if (auto refusal = fs::WriteRefusal(used, fs::EWriteName::Own))
            return fail(*refusal, kFileFailed);
    }
    if (!fs::WriteFile(*report, *text))
        return fail(fs::WriteFailureMessage(*report, fs::EWriteName::Own, errno), kFileFailed);
    for (const std::string& used : {handOver, partsFile}) {
        if (!fs::RemoveFile(used)) return fail(fs::CannotRemoveFileMessage(used), kFileFailed);
    }
    Wpad(*report);
    return kWritten;
}

}  // namespace smalltools
