#include "smalltools/archive/archive.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"

namespace smalltools {

namespace fs = platform::fs;

namespace {

constexpr const char* kWorkCopy = "SSS.ZIP";
constexpr const char* kPackedDrawing = "POST/tmp.drw";
// Where an archive that holds "POST/tmp.drw" (made with the folder kept) leaves its drawing.
constexpr const char* kNestedDrawing = "POST/POST/tmp.drw";

bool IsExecutable(const std::string& path) {
    return !path.empty() && !fs::IsFolder(path) && ::access(path.c_str(), X_OK) == 0;
}

// The archive path of "cmpname.txt", decoded. Empty with `message` set on failure.
std::string ArchivePath(std::string& message) {
    const std::string handOver = fs::InProgramFolder("cmpname.txt");
    auto lines = fs::ReadLines(handOver);
    if (!lines || lines->empty()) {
        message = "ファイル " + handOver + " を読めません。";
        return {};
    }
    auto path = fs::FromFilePath((*lines)[0]);
    if (!path || path->empty()) {
        message = "ファイル " + handOver + " に圧縮ファイル名がありません。";
        return {};
    }
    return *path;
}

bool RemoveIfThere(const std::string& path) {
    return !fs::Exists(path) || fs::RemoveFile(path);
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

// Copies without ever leaving a half-written target: the old file stays when it fails.
bool CopyReplacing(const std::string& from, const std::string& to) {
    auto bytes = fs::ReadFile(from);
    return bytes && fs::ReplaceFile(to, *bytes);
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
    return {"a", "-tzip", kWorkCopy, "./POST/*"};
}

std::vector<std::string> UnpackArguments() {
    return {"x", "-tzip", "-oPOST", kWorkCopy, "-y"};
}

std::string PackDrawing() {
    std::string message;
    const std::string target = ArchivePath(message);
    if (target.empty()) return message;
    const std::string drawing = fs::InProgramFolder(kPackedDrawing);
    if (!fs::Exists(drawing)) return "圧縮する回路図 " + drawing + " がありません。";
    const std::string work = fs::InProgramFolder(kWorkCopy);
    if (!RemoveIfThere(work)) return "ファイル " + work + " を削除できません。";
    int exitCode = -1;
    message = RunArchiver(PackArguments(), exitCode);
    if (!message.empty()) return message;
    if (exitCode != 0 || !fs::Exists(work))
        return "回路図を圧縮できませんでした。(7z 終了コード " + std::to_string(exitCode) + ")";
    if (!CopyReplacing(work, target)) return "圧縮ファイル " + target + " に書き込めません。";
    return {};
}

std::string UnpackDrawing() {
    std::string message;
    const std::string source = ArchivePath(message);
    if (source.empty()) return message;
    const std::string work = fs::InProgramFolder(kWorkCopy);
    if (!RemoveIfThere(work)) return "ファイル " + work + " を削除できません。";
    if (!fs::CopyFile(source, work)) return "圧縮ファイル " + source + " を読めません。";
    // A drawing left from an earlier run must never pass for this archive's.
    const std::string drawing = fs::InProgramFolder(kPackedDrawing);
    const std::string nested = fs::InProgramFolder(kNestedDrawing);
    if (!RemoveIfThere(drawing) || !RemoveIfThere(nested))
        return "ファイル " + drawing + " を削除できません。";
    int exitCode = -1;
    message = RunArchiver(UnpackArguments(), exitCode);
    if (!message.empty()) return message;
    if (exitCode != 0)
        return "圧縮ファイル " + source + " を展開できませんでした。(7z 終了コード " +
               std::to_string(exitCode) + ")";
    auto name = UnpackedDrawingName(source);
    if (!name) return "圧縮ファイル名 " + source + " に拡張子がありません。";
    std::string unpacked = fs::Exists(drawing) ? drawing : nested;
    if (!fs::Exists(unpacked)) return "圧縮ファイル " + source + " に回路図 tmp.drw がありません。";
    const std::string folder = fs::ResolveCase(fs::InProgramFolder("DRW"));
    if (!fs::MakeFolders(folder)) return "フォルダ " + folder + " を作れません。";
    const std::string target = folder + "/" + *name;
    if (!CopyReplacing(unpacked, target)) return "回路図 " + target + " に書き込めません。";
    return {};
}

}  // namespace smalltools
