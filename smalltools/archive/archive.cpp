#include "smalltools/archive/archive.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "drawing/qarnfile.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"
#include "smalltools/archive/zipdirectory.h"

namespace smalltools {

namespace fs = platform::fs;

namespace {

bool IsExecutable(const std::string& path) {
    return !path.empty() && !fs::IsFolder(path) && ::access(path.c_str(), X_OK) == 0;
}

// The archive path of "cmpname.txt", decoded. Empty with `message` set on failure.
std::string ArchivePath(std::string& message) {
    const std::string handOver = fs::InProgramFolder(kHandOverName);
    auto lines = fs::ReadLines(handOver);
    if (!lines || lines->empty()) {
        message = fs::CannotReadFileMessage(handOver);
        return {};
    }
    auto path = fs::FromFilePath((*lines)[0]);
    if (!path || path->empty()) {
        message = "ファイル " + handOver + " に圧縮ファイル名がありません。";
        return {};
    }
    return *path;
}

// Removes an earlier file of the job under its fixed name, where its links lead. "" when it is
// gone (or was never there); else why it stays: a name whose link leads onto what the suite keeps
// (the hand-over "tmp.drw" for "POST/tmp.drw" -> "../tmp.drw"), or that is no regular file, is
// named with where it leads, and nothing is removed.
std::string RemoveEarlier(const std::string& path) {
    if (const std::optional<std::string> refusal = fs::WriteRefusal(path, fs::EWriteName::Own))
        return *refusal;
    if (!fs::Exists(path) || fs::RemoveFile(path)) return {};
    return fs::CannotRemoveFileMessage(path);
}

std::string RunArchiver(const std::vector<std::string>& args, int& exitCode) {
    std::string archiver = FindArchiver();
    if (archiver.empty()) return "圧縮プログラム 7z が見つかりません。";
    platform::process::StartOptions options;
    options.workingFolder = fs::ProgramFolder();
    options.stdinFromDevNull = true;
    exitCode = platform::process::RunAndWait(archiver, args, options);
    return {};
}

// The drawing reader takes no larger file, so an archive that would unpack to more holds no
// drawing the editor could open: it is refused before anything is unpacked.
constexpr std::uint64_t kMaxUnpackedBytes = CQarnFile::kMaxFileBytes;
// The largest archive read: such a drawing stored without compression, with room for headers.
constexpr std::size_t kMaxArchiveBytes = CQarnFile::kMaxFileBytes + (1u << 20);

// Why an entry is refused, in brackets after the message that the archive cannot be unpacked.
std::string UnsafeEntryReason(const ZipUnsafeEntry& entry) {
    switch (entry.why) {
        case ZipUnsafeEntry::EWhy::Absolute:
            return "(項目 " + entry.name + " は絶対パスです)";
        case ZipUnsafeEntry::EWhy::ParentFolder:
            return "(項目 " + entry.name + " は上位フォルダを指す .. を含みます)";
        case ZipUnsafeEntry::EWhy::Link:
            return "(項目 " + entry.name + " はシンボリックリンクです)";
    }
    return {};
}

}  // namespace

std::string FindArchiver() {
    std::string local = fs::InProgramFolder("7z");
    if (IsExecutable(local)) return local;
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) continue;
        std::string candidate = folder + "/7z";
        if (IsExecutable(candidate)) return candidate;
    }
    return {};
}

std::vector<std::string> PackArguments() {
    return {"a", "-tzip", kArchiveWorkCopy, std::string("./") + kPackingFolder + "/*"};
}

std::vector<std::string> UnpackArguments() {
    return {"x", "-tzip", std::string("-o") + kPackingFolder, kArchiveWorkCopy, "-y"};
}

std::string PackDrawing() {
    std::string message;
    const std::string target = ArchivePath(message);
    if (target.empty()) return message;
    const std::string drawing = fs::InProgramFolder(kPackingDrawing);
    if (!fs::Exists(drawing)) return "圧縮する回路図 " + drawing + " がありません。";
    const std::string work = fs::InProgramFolder(kArchiveWorkCopy);
    message = RemoveEarlier(work);
    if (!message.empty()) return message;
    int exitCode = -1;
    message = RunArchiver(PackArguments(), exitCode);
    if (!message.empty()) return message;
    if (exitCode != 0 || !fs::Exists(work))
        return "回路図を圧縮できませんでした。(7z 終了コード " + std::to_string(exitCode) + ")";
    // The target is replaced whole or not at all: an older archive there stays when it fails.
    const std::optional<std::string> archive = fs::ReadFile(work, kMaxArchiveBytes);
    if (!archive) return fs::CannotReadFileMessage(work);
    // The archive goes under the name the user chose, through links wherever they lead.
    if (!fs::ReplaceFile(target, *archive, fs::EWriteName::Given))
        return "圧縮ファイル " + target + " に書き込めません。";
    return {};
}

std::string UnpackDrawing() {
    std::string message;
    const std::string source = ArchivePath(message);
    if (source.empty()) return message;
    // Nothing is removed before every file the job removes may be removed: a link of one onto
    // what the suite keeps stops the job with all of them as they were.
    const std::string work = fs::InProgramFolder(kArchiveWorkCopy);
    const std::string drawing = fs::InProgramFolder(kPackingDrawing);
    const std::string nested = fs::InProgramFolder(kNestedPackingDrawing);
    for (const std::string& path : {work, drawing, nested})
        if (const std::optional<std::string> refusal = fs::WriteRefusal(path, fs::EWriteName::Own))
            return *refusal;
    // A drawing left from an earlier run must never pass for this archive's.
    for (const std::string& path : {work, drawing, nested}) {
        message = RemoveEarlier(path);
        if (!message.empty()) return message;
    }
    const std::optional<std::string> archive = fs::ReadFile(source, kMaxArchiveBytes);
    if (!archive) return "圧縮ファイル " + source + " を読めません。";
    const std::string cannotUnpack = "圧縮ファイル " + source + " を展開できませんでした。";
    // What the archive would unpack to, from its own directory (read here with bounds, not taken
    // from the archiver's listing).
    const std::optional<ZipDirectorySummary> directory = ReadZipDirectory(*archive);
    if (!directory) return cannotUnpack + "(ZIP ファイルではないか、壊れています)";
    // Nothing may be unpacked outside "POST", whatever the installed archiver would make of it.
    if (directory->unsafe) return cannotUnpack + UnsafeEntryReason(*directory->unsafe);
    const std::uint64_t unpacked = directory->unpackedBytes;
    if (unpacked > kMaxUnpackedBytes)
        return cannotUnpack + "(展開後 " + std::to_string(unpacked) +
               " バイトは回路図として大きすぎます)";
    // Written whole or not at all: no partial work copy is left when the disk is full.
    if (!fs::WriteFile(work, *archive)) return fs::CannotWriteFileMessage(work);
    int exitCode = -1;
    message = RunArchiver(UnpackArguments(), exitCode);
    if (!message.empty()) return message;
    if (exitCode != 0) return cannotUnpack + "(7z 終了コード " + std::to_string(exitCode) + ")";
    auto name = UnpackedDrawingName(source);
    if (!name) return "圧縮ファイル名 " + source + " に拡張子がありません。";
    const std::string found = fs::Exists(drawing) ? drawing : nested;
    if (!fs::Exists(found))
        return "圧縮ファイル " + source + " に回路図 " + fs::FileName(kPackingDrawing) +
               " がありません。";
    const std::string folder = fs::ResolveCase(fs::InProgramFolder(kDrawingFolder));
    if (!fs::MakeFolders(folder)) return fs::CannotMakeFolderMessage(folder);
    const std::string target = folder + "/" + *name;
    const std::optional<std::string> bytes = fs::ReadFile(found, CQarnFile::kMaxFileBytes);
    if (!bytes) return fs::CannotReadFileMessage(found);
    // The drawing under that name is replaced whole or not at all (the editor has asked before
    // it replaces one), through its links wherever they lead.
    if (!fs::ReplaceFile(target, *bytes, fs::EWriteName::Given))
        return "回路図 " + target + " に書き込めません。";
    return {};
}

}  // namespace smalltools
