#include "smalltools/archive/archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "drawing/qarnfile.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/scratchfolder.h"
#include "platform/fs/wholefile.h"
#include "platform/process/heldstopsignals.h"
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
// exit code is what the job reports. It never outlives the job: killed with it, or ended at
// once by a stop signal the program holds (heldstopsignals.h), which then stops the job.
std::string RunArchiver(const std::vector<std::string>& args, const std::string& folder,
                        int& exitCode) {
    std::string archiver = FindArchiver();
    if (archiver.empty()) return "圧縮プログラム 7z が見つかりません。";
    platform::process::StartOptions options;
    options.workingFolder = folder;
    options.stdinFromDevNull = true;
    options.outputsToDevNull = true;
    options.endsWithCaller = true;
    exitCode = platform::process::RunAndWait(archiver, args, options);
    return {};
}

// What a job says when a stop signal came while it worked (the signal, released, then ends the
// program as it would have, so that this is seen only where the signal is handled).
constexpr std::string_view kStopped = "(中止されました)";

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

// Gives `to` the permission bits and times of `st`: what the archiver stores of a file or folder
// besides its contents, and what it gives back as it unpacks. The job is whole without them, so a
// failure here is no failure of the job.
void KeepModeAndTimes(const std::string& to, const struct stat& st) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    (void)::chmod(to.c_str(), st.st_mode & 0777);
}

// Copies what the folder `from` holds into the new folder `to` (both ending in "/") for the
// archiver: a regular file by its contents (read through its links, so that a linked drawing
// is packed as the drawing it leads to, never as a link entry, which the unpacking refuses),
// with its permission bits and times; a folder as a folder, followed through a link unless it
// is one of the folders being copied (`m_open`), which would loop, and given its permission bits
// and times once what it holds is copied. Anything else (a FIFO, a socket, a device, a link that
// leads nowhere) is left out, never opened. "" or the message; `m_stopped` (stopped after the
// entry copied last) when a stop signal the program holds has come.
class CPackingCopy {
public:
    CPackingCopy(std::string tooMuch, std::string stopped)
        : m_tooMuch(std::move(tooMuch)), m_stopped(std::move(stopped)) {}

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
            if (platform::process::StopSignalArrived()) return m_stopped;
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
            std::string message = Copy(from + "/", to + "/", depth + 1);
            if (message.empty()) KeepModeAndTimes(to, st);
            return message;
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
        KeepModeAndTimes(to, st);
        return {};
    }

    std::string m_tooMuch;
    std::string m_stopped;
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

// Why a folder that unpacking needs cannot be made: something there that is no folder (after
// its links), or a name that cannot be looked up (a loop of links). None where it is a folder or
// missing.
std::optional<std::string> FolderRefusal(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 ? S_ISDIR(st.st_mode) : errno == ENOENT) return std::nullopt;
    return fs::CannotMakeFolderMessage(path);
}

// Why what the archiver unpacked into the work folder's "POST" (`from`) cannot go to the same
// places below the program folder's (`to`): "POST" or one of its folders cannot be made, or one
// of the files cannot be written (a link onto what the suite keeps, or onto no regular file).
// "" when all may go.
std::string UnpackedRefusal(const std::string& to, const CUnpacked& unpacked) {
    if (const std::optional<std::string> refusal = FolderRefusal(to)) return *refusal;
    for (const std::string& folder : unpacked.folders)
        if (const std::optional<std::string> refusal = FolderRefusal(to + folder)) return *refusal;
    for (const std::string& file : unpacked.files)
        if (const std::optional<std::string> refusal =
                fs::WriteRefusal(to + file, fs::EWriteName::Own))
            return *refusal;
    return {};
}

// Writes one unpacked file (`from`, as 7z made it) to `to` through the suite's writer under an
// own name: where a link of the name leads, the link kept. It gets the time 7z gave it, the
// archive's, and its permission bits, the archive's under the umask; a file that is there at
// the end of a link of its name keeps its own permission bits, group and owner, as every file
// the suite writes through a link.
std::string PlaceUnpackedFile(const std::string& from, const std::string& to) {
    struct stat st;
    const std::optional<std::string> bytes = fs::ReadFile(from, kMaxUnpackedBytes);
    if (!bytes || ::stat(from.c_str(), &st) != 0) return fs::CannotReadFileMessage(from);
    fs::CWholeFileWrite write(to, fs::EWriteName::Own);
    const bool throughLink = write.Target() != to;
    bool ok = write.IsOpen() && write.Write(*bytes);
    if (ok && !(throughLink && write.Replaces())) ok = write.SetMode(st.st_mode);
    ok = ok && write.SetTimes(st.st_atim, st.st_mtim) && write.Commit(false);
    return ok ? std::string() : fs::WriteFailureMessage(to, fs::EWriteName::Own);
}

// Puts what the archiver unpacked into the work folder's "POST" (`from`) into the program
// folder's (`to`), each file at the same place (PlaceUnpackedFile); UnpackedRefusal has found
// that all may go. A folder the job makes gets the permission bits and times 7z gave it once
// what it holds is in place; a folder that was there keeps what it was.
std::string PlaceUnpacked(const std::string& from, const std::string& to,
                          const CUnpacked& unpacked) {
    // "POST" itself too, as the archiver made it where it was missing.
    if (!fs::MakeFolders(to)) return fs::CannotMakeFolderMessage(to);
    std::vector<std::string> made;
    for (const std::string& folder : unpacked.folders) {
        struct stat st;
        const bool there = ::lstat((to + folder).c_str(), &st) == 0;
        if (!fs::MakeFolders(to + folder)) return fs::CannotMakeFolderMessage(to + folder);
        if (!there) made.push_back(folder);
    }
    for (const std::string& file : unpacked.files) {
        const std::string message = PlaceUnpackedFile(from + file, to + file);
        if (!message.empty()) return message;
    }
    // The deepest first: a folder's times change while what it holds is still being made.
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
        struct stat st;
        if (::stat((from + *folder).c_str(), &st) == 0) KeepModeAndTimes(to + *folder, st);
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
    const std::string failed = "回路図を圧縮できませんでした。";
    // Nothing of the program folder or the target changes before the archive is made: the files
    // the job writes are found writable first, and a job that stops before the end leaves them as
    // they were.
    const std::string work = fs::InProgramFolder(kArchiveWorkCopy);
    if (const std::optional<std::string> refusal = fs::WriteRefusal(work, fs::EWriteName::Own))
        return *refusal;
    if (const std::optional<std::string> refusal = fs::WriteRefusal(target, fs::EWriteName::Given))
        return *refusal;
    std::optional<fs::CScratchFolder> scratch = MakeWorkFolder(message);
    if (!scratch) return message;
    const std::string packing = fs::InProgramFolder(kPackingFolder) + "/";
    const std::string copy = *scratch / kPackingFolder;
    if (!fs::MakeFolders(copy)) return fs::CannotMakeFolderMessage(copy);
    message = CPackingCopy(failed + "(フォルダ " + fs::InProgramFolder(kPackingFolder) +
                               " の中身が多すぎるか、大きすぎます)",
                           failed + std::string(kStopped))
                  .Copy(packing, copy + "/", 0);
    if (!message.empty()) return message;
    // A drawing that is no regular file (a FIFO of that name) was not copied, so not read.
    if (!fs::Exists(*scratch / kPackingDrawing)) return fs::CannotReadFileMessage(drawing);
    int exitCode = -1;
    message = RunArchiver(PackArguments(), scratch->Path(), exitCode);
    if (!message.empty()) return message;
    if (platform::process::StopSignalArrived()) return failed + std::string(kStopped);
    const std::string made = *scratch / kArchiveWorkCopy;
    if (exitCode != 0 || !fs::Exists(made))
        return failed + "(7z 終了コード " + std::to_string(exitCode) + ")";
    const std::optional<std::string> archive = fs::ReadFile(made, kMaxArchiveBytes);
    if (!archive) return fs::CannotReadFileMessage(made);
    // The work copy of the program folder, where its link leads, replaced whole.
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
    // Nothing of the program folder is removed or written before every file the job removes or
    // writes may be: the earlier files it removes are asked here, the archive is unpacked in the
    // job's own folder, and every file unpacked, the folders they need and the drawing of "DRW"
    // are asked before the first removal. A refusal names the file and leaves all as it was.
    const std::string work = fs::InProgramFolder(kArchiveWorkCopy);
    const std::string drawing = fs::InProgramFolder(kPackingDrawing);
    const std::string nested = fs::InProgramFolder(kNestedPackingDrawing);
    for (const std::string& path : {work, drawing, nested})
        if (const std::optional<std::string> refusal = fs::WriteRefusal(path, fs::EWriteName::Own))
            return *refusal;
    const std::optional<std::string> archive = fs::ReadFile(source, kMaxArchiveBytes);
    if (!archive) return "圧縮ファイル " + source + " を読めません。";
    const std::string cannotUnpack = "圧縮ファイル " + source + " を展開できませんでした。";
    // What the archive would unpack to, from its own directory (read here with bounds, not taken
    // from the archiver's listing).
    const std::optional<ZipDirectorySummary> directory = ReadZipDirectory(*archive);
    if (!directory) return cannotUnpack + "(ZIP ファイルではないか、壊れています)";
    // Nothing may be unpacked outside "POST", whatever the installed archiver would make of it.
    if (directory->unsafe) return cannotUnpack + UnsafeEntryReason(*directory->unsafe);
    const std::uint64_t unpackedBytes = directory->unpackedBytes;
    if (unpackedBytes > kMaxUnpackedBytes)
        return cannotUnpack + "(展開後 " + std::to_string(unpackedBytes) +
               " バイトは回路図として大きすぎます)";
    std::optional<fs::CScratchFolder> scratch = MakeWorkFolder(message);
    if (!scratch) return message;
    const std::string copy = *scratch / kArchiveWorkCopy;
    if (!fs::WriteFile(copy, *archive)) return fs::CannotWriteFileMessage(copy);
    int exitCode = -1;
    message = RunArchiver(UnpackArguments(), scratch->Path(), exitCode);
    if (!message.empty()) return message;
    if (platform::process::StopSignalArrived()) return cannotUnpack + std::string(kStopped);
    if (exitCode != 0) return cannotUnpack + "(7z 終了コード " + std::to_string(exitCode) + ")";

    const std::string from = *scratch / kPackingFolder + "/";
    const std::string to = fs::InProgramFolder(kPackingFolder) + "/";
    const CUnpacked unpacked = ListUnpacked(from);
    const std::optional<std::string> name = UnpackedDrawingName(source);
    const auto holds = [&unpacked](std::string_view file) {
        return std::find(unpacked.files.begin(), unpacked.files.end(), file) !=
               unpacked.files.end();
    };
    const std::string folder = fs::ResolveCase(fs::InProgramFolder(kDrawingFolder));
    const std::string target = name ? folder + "/" + *name : std::string();
    // The drawing goes into "DRW" where the archive holds one (at its top, or in its "POST").
    const std::string below = fs::FileName(kPackingDrawing);
    const bool drawingComes =
        name && (holds(below) || holds(std::string(kPackingFolder) + "/" + below));
    message = UnpackedRefusal(to, unpacked);
    if (!message.empty()) return message;
    if (drawingComes) {
        if (const std::optional<std::string> refusal = FolderRefusal(folder)) return *refusal;
        if (const std::optional<std::string> refusal =
                fs::WriteRefusal(target, fs::EWriteName::Given))
            return *refusal;
    }

    if (platform::process::StopSignalArrived()) return cannotUnpack + std::string(kStopped);
    // A drawing left from an earlier run must never pass for this archive's.
    for (const std::string& path : {work, drawing, nested}) {
        message = RemoveEarlier(path);
        if (!message.empty()) return message;
    }
    // Written whole or not at all: no partial work copy is left when the disk is full.
    if (!fs::WriteFile(work, *archive)) return fs::CannotWriteFileMessage(work);
    message = PlaceUnpacked(from, to, unpacked);
    if (!message.empty()) return message;
    if (!name) return "圧縮ファイル名 " + source + " に拡張子がありません。";
    const std::string found = fs::Exists(drawing) ? drawing : nested;
    if (!fs::Exists(found))
        return "圧縮ファイル " + source + " に回路図 " + fs::FileName(kPackingDrawing) +
               " がありません。";
    if (!fs::MakeFolders(folder)) return fs::CannotMakeFolderMessage(folder);
    const std::optional<std::string> bytes = fs::ReadFile(found, CQarnFile::kMaxFileBytes);
    if (!bytes) return fs::CannotReadFileMessage(found);
    // The drawing under that name is replaced whole or not at all (the editor has asked before
    // it replaces one), through its links wherever they lead.
    if (!fs::ReplaceFile(target, *bytes, fs::EWriteName::Given))
        return "回路図 " + target + " に書き込めません。";
    return {};
}

}  // namespace smalltools
