#include "smalltools/archive/archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "drawing/qarnfile.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/scratchfolder.h"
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

// The job's own folder, where the archiver works. nullopt with `message` set when none can be
// made.
std::optional<fs::CScratchFolder> MakeWorkFolder(std::string& message) {
    std::string pattern;
    std::optional<fs::CScratchFolder> folder = fs::CScratchFolder::Make("tebrix-archive", &pattern);
    if (!folder) message = fs::CannotMakeFolderMessage(pattern);
    return folder;
}

// Runs the archiver in `folder`, the job's own: what it makes or unpacks there reaches the
// program folder only through the suite's writer, so a link of a fixed name stays a link and is
// written where it leads. Its banner, progress and complaints go nowhere a script reads; its
// exit code is what the job reports.
std::string RunArchiver(const std::vector<std::string>& args, const std::string& folder,
                        int& exitCode) {
    std::string archiver = FindArchiver();
    if (archiver.empty()) return "圧縮プログラム 7z が見つかりません。";
    platform::process::StartOptions options;
    options.workingFolder = folder;
    options.stdinFromDevNull = true;
    options.outputsToDevNull = true;
    exitCode = platform::process::RunAndWait(archiver, args, options);
    return {};
}

// The drawing reader takes no larger file, so an archive that would unpack to more holds no
// drawing the editor could open: it is refused before anything is unpacked.
constexpr std::uint64_t kMaxUnpackedBytes = CQarnFile::kMaxFileBytes;
// The largest archive read: such a drawing stored without compression, with room for headers.
constexpr std::size_t kMaxArchiveBytes = CQarnFile::kMaxFileBytes + (1u << 20);
// What packing copies from "POST" at most: the bytes an archive may unpack to (more would be
// refused by the unpacking), and a bounded number of files and folders, folders nested to a
// bounded depth, so that folder links that lead into each other many times over cannot make
// the copy endless.
constexpr std::size_t kMostPackedEntries = 10000;
constexpr int kMostPackedDepth = 32;

struct CFolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const CFolderId&) const = default;
};

// Copies what the folder `from` holds into the new folder `to` (both ending in "/") for the
// archiver: a regular file by its contents (read through its links, so that a linked drawing
// is packed as the drawing it leads to, never as a link entry, which the unpacking refuses),
// with its permission bits and times; a folder as a folder, followed through a link unless it
// is one of the folders being copied (`m_open`), which would loop. Anything else (a FIFO, a
// socket, a device, a link that leads nowhere) is left out, never opened. "" or the message.
class CPackingCopy {
public:
    explicit CPackingCopy(std::string tooMuch) : m_tooMuch(std::move(tooMuch)) {}

    std::string Copy(const std::string& from, const std::string& to, int depth) {
        struct stat self;
        DIR* listed = ::opendir(from.c_str());
        if (!listed || ::fstat(::dirfd(listed), &self) != 0) {
            if (listed) ::closedir(listed);
            return fs::CannotReadFileMessage(from);
        }
        ::closedir(listed);
        m_open.push_back({self.st_dev, self.st_ino});
        for (const std::string& name : fs::ListFolder(from)) {
            std::string message = CopyEntry(from + name, to + name, depth);
            if (!message.empty()) return message;
        }
        m_open.pop_back();
        return {};
    }

private:
    std::string CopyEntry(const std::string& from, const std::string& to, int depth) {
        struct stat st;
        if (::stat(from.c_str(), &st) != 0) return {};
        if (S_ISDIR(st.st_mode)) {
            for (const CFolderId& open : m_open)
                if (open == CFolderId{st.st_dev, st.st_ino}) return {};
            if (depth >= kMostPackedDepth || ++m_entries > kMostPackedEntries) return m_tooMuch;
            if (!fs::MakeFolders(to)) return fs::CannotMakeFolderMessage(to);
            return Copy(from + "/", to + "/", depth + 1);
        }
        if (!S_ISREG(st.st_mode)) return {};
        const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
        if (++m_entries > kMostPackedEntries || size > kMaxUnpackedBytes - m_bytes)
            return m_tooMuch;
        const std::optional<std::string> bytes =
            fs::ReadFile(from, static_cast<std::size_t>(kMaxUnpackedBytes - m_bytes));
        if (!bytes) return fs::CannotReadFileMessage(from);
        m_bytes += bytes->size();
        if (!fs::WriteFile(to, *bytes)) return fs::CannotWriteFileMessage(to);
        // What the archiver stores of the file besides its bytes, as it would have found it;
        // the archive is whole without them, so a failure here is no failure of the job.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        (void)::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
        (void)::chmod(to.c_str(), st.st_mode & 0777);
        return {};
    }

    std::string m_tooMuch;
    std::vector<CFolderId> m_open;
    std::size_t m_entries = 0;
    std::uint64_t m_bytes = 0;
};

// The files and folders the archiver unpacked below `folder` (ending in "/"), relative to it,
// parents before what they hold. Nothing is followed: the unpacking refused link entries
// before, and anything else the archiver could have made is no file of the archive's.
struct CUnpacked {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};
CUnpacked ListUnpacked(const std::string& folder) {
    CUnpacked found;
    std::vector<std::string> pending{""};
    while (!pending.empty()) {
        const std::string relative = pending.back();
        pending.pop_back();
        for (const std::string& name : fs::ListFolder(folder + relative)) {
            struct stat st;
            if (::lstat((folder + relative + name).c_str(), &st) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                found.folders.push_back(relative + name);
                pending.push_back(relative + name + "/");
            } else if (S_ISREG(st.st_mode)) {
                found.files.push_back(relative + name);
            }
        }
    }
    return found;
}

// Puts what the archiver unpacked into the work folder's "POST" (`from`) into the program
// folder's (`to`), each file at the same place through the suite's writer under an own name:
// written where a link of its name leads, the link kept. Every write is asked first: a link
// onto what the suite keeps (or onto no regular file) stops the job, with its line, before
// anything is written.
std::string PlaceUnpacked(const std::string& from, const std::string& to) {
    const CUnpacked unpacked = ListUnpacked(from);
    for (const std::string& file : unpacked.files)
        if (const std::optional<std::string> refusal =
                fs::WriteRefusal(to + file, fs::EWriteName::Own))
            return *refusal;
    // "POST" itself too, as the archiver made it where it was missing.
    if (!fs::MakeFolders(to)) return fs::CannotMakeFolderMessage(to);
    for (const std::string& folder : unpacked.folders)
        if (!fs::MakeFolders(to + folder)) return fs::CannotMakeFolderMessage(to + folder);
    for (const std::string& file : unpacked.files) {
        const std::optional<std::string> bytes = fs::ReadFile(from + file, kMaxUnpackedBytes);
        if (!bytes) return fs::CannotReadFileMessage(from + file);
        if (!fs::WriteFile(to + file, *bytes, fs::EWriteName::Own))
            return fs::WriteFailureMessage(to + file, fs::EWriteName::Own);
    }
    return {};
}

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
    std::optional<fs::CScratchFolder> scratch = MakeWorkFolder(message);
    if (!scratch) return message;
    const std::string packing = fs::InProgramFolder(kPackingFolder) + "/";
    const std::string copy = *scratch / kPackingFolder;
    if (!fs::MakeFolders(copy)) return fs::CannotMakeFolderMessage(copy);
    message =
        CPackingCopy("回路図を圧縮できませんでした。(フォルダ " +
                     fs::InProgramFolder(kPackingFolder) + " の中身が多すぎるか、大きすぎます)")
            .Copy(packing, copy + "/", 0);
    if (!message.empty()) return message;
    // A drawing that is no regular file (a FIFO of that name) was not copied, so not read.
    if (!fs::Exists(*scratch / kPackingDrawing)) return fs::CannotReadFileMessage(drawing);
    int exitCode = -1;
    message = RunArchiver(PackArguments(), scratch->Path(), exitCode);
    if (!message.empty()) return message;
    const std::string made = *scratch / kArchiveWorkCopy;
    if (exitCode != 0 || !fs::Exists(made))
        return "回路図を圧縮できませんでした。(7z 終了コード " + std::to_string(exitCode) + ")";
    const std::optional<std::string> archive = fs::ReadFile(made, kMaxArchiveBytes);
    if (!archive) return fs::CannotReadFileMessage(made);
    // The work copy of the program folder, where its link leads.
    if (!fs::WriteFile(work, *archive)) return fs::WriteFailureMessage(work);
    // The target is replaced whole or not at all: an older archive there stays when it fails.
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
    std::optional<fs::CScratchFolder> scratch = MakeWorkFolder(message);
    if (!scratch) return message;
    const std::string copy = *scratch / kArchiveWorkCopy;
    if (!fs::WriteFile(copy, *archive)) return fs::CannotWriteFileMessage(copy);
    int exitCode = -1;
    message = RunArchiver(UnpackArguments(), scratch->Path(), exitCode);
    if (!message.empty()) return message;
    if (exitCode != 0) return cannotUnpack + "(7z 終了コード " + std::to_string(exitCode) + ")";
    message =
        PlaceUnpacked(*scratch / kPackingFolder + "/", fs::InProgramFolder(kPackingFolder) + "/");
    if (!message.empty()) return message;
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
