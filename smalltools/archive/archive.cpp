#include "smalltools/archive/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include "drawing/packingcheck.h"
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

// Why an earlier file of the job under its fixed name may not be removed where its links lead: a
// name whose link leads onto what the suite keeps (the hand-over "tmp.drw" for "POST/tmp.drw" ->
// "../tmp.drw"), or that is no regular file, is named with where it leads; a file there that its
// folder does not let this user remove (CanPutInPlace: the folder's write and search permission,
// an immutable or append-only folder or file, a read-only file system, the owner rule of a sticky
// folder) is named. None where it may go or is not there.
std::optional<std::string> RemovalRefusal(const std::string& path) {
    if (std::optional<std::string> refusal = fs::WriteRefusal(path, fs::EWriteName::Own))
        return refusal;
    const std::string there = fs::FindWriteTarget(path, fs::EWriteName::Own).path;
    struct stat st;
    if (::lstat(there.c_str(), &st) != 0 || fs::CanPutInPlace(there)) return std::nullopt;
    return fs::CannotRemoveFileMessage(path);
}

// Removes an earlier file of the job under its fixed name, where its links lead (RemovalRefusal
// has found that it may go). "" when it is gone (or was never there), else why it stays.
std::string RemoveEarlier(const std::string& path) {
    if (const std::optional<std::string> refusal = fs::WriteRefusal(path, fs::EWriteName::Own))
        return *refusal;
    if (!fs::Exists(path) || fs::RemoveFile(path)) return {};
    return fs::CannotRemoveFileMessage(path);
}

// Files a job puts in place together. Each is written whole beside its name (platform/fs/
// wholefile.h), completed there and set aside: it holds no descriptor while it waits, so a job
// writes as many files as an archive holds under any limit of open files. Only once every one is
// written does the job remove the earlier files it removes and put these in place, one rename
// each, in the order written. So a write that fails (a disk that fills, a folder that takes no
// new file) leaves every earlier file as it was. What was written and not put in place goes with
// the object. Each folder is swept of stale temporaries once, before the first file written there.
class CFilesTogether {
public:
    // Writes `bytes` beside `path` (under `name`); `complete`, when given, gives the file what it
    // needs besides (its mode, its times) after its bytes; then the file is completed, flushed to
    // the disk with `sync`. "" or the message that names the file: `failure`, or, where that is
    // empty, why the writer refused it or that it cannot be written; where the reason lies not in
    // the file (a full disk, a quota, too many open files), it follows in brackets. The same
    // message is given when it cannot be put in place.
    std::string Write(const std::string& path, fs::EWriteName name, std::string_view bytes,
                      bool sync, std::string failure = {},
                      const std::function<bool(fs::CWholeFileWrite&)>& complete = {}) {
        auto write = std::make_unique<fs::CWholeFileWrite>(path, name, &m_swept);
        const bool written = write->IsOpen() && write->Write(bytes) &&
                             (!complete || complete(*write)) && write->SetAside(sync);
        m_files.push_back({std::move(write), path, name, std::move(failure)});
        return written ? std::string() : Failure(m_files.back());
    }
    // Puts every file written in place. "" or the message of the first that could not be put in
    // place: those before it are in place, it and those after it are not.
    std::string PutInPlace() {
        for (CFile& file : m_files)
            if (!file.write->Commit(false)) return Failure(file);
        return {};
    }
    // Takes away what was written and not put in place.
    void Discard() { m_files.clear(); }

private:
    struct CFile {
        std::unique_ptr<fs::CWholeFileWrite> write;
        std::string path;
        fs::EWriteName name;
        std::string failure;
    };
    static std::string Failure(const CFile& file) {
        return fs::WithWriteErrorReason(
            file.failure.empty() ? fs::WriteFailureMessage(file.path, file.name) : file.failure,
            file.write->Error());
    }
    fs::CSweptFolders m_swept;
    std::vector<CFile> m_files;
};

// What a job says when a write into its own folder (`message`, which names the file or folder
// there) has failed, with errno as the write left it: that the temporary folder is full where it
// is (TemporaryFolderFullMessage; the file was not at fault, and is gone with the job's folder by
// the time the line is read), else `message`, with the reason where it lies not in the file.
std::string JobFolderWriteFailure(const std::string& failed, const std::string& message) {
    const int error = errno;
    return TemporaryFolderFullMessage(failed, error)
        .value_or(fs::WithWriteErrorReason(message, error));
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

// Gives `to` the permission bits and times of `st`: what the archiver stores of a file or folder
// besides its contents, and what it gives back as it unpacks. The job is whole without them, so a
// failure here is no failure of the job.
void KeepModeAndTimes(const std::string& to, const struct stat& st) {
    const timespec times[2] = {st.st_atim, st.st_mtim};
    (void)::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    (void)::chmod(to.c_str(), st.st_mode & 0777);
}

// Copies what packing takes from the folder `from` (`contents`, drawing/packingcontents.h: files
// through their links, folders, never a file of the suite's whole-file writer) into the new
// folder `to` (both ending in "/") for the archiver: each folder made, each file by its contents
// with its permission bits and times, and each folder given its bits and times once what it holds
// is copied. Each folder read is swept first of what a stopped whole-file write left there
// (platform/fs/wholefile.h, RemoveStaleTemporaries: by name, never through a link; what a job
// that still runs holds stays), so that what a killed job set aside goes with the next job that
// reads its folder as with one that writes there. "" or the message; `stopped` (stopped after the
// entry copied last) when a stop signal the program holds has come.
class CPackingCopy {
public:
    // `tooMuch` is said of a file grown past what an archive may unpack to since it was found.
    CPackingCopy(std::string tooMuch, std::string stopped)
        : m_tooMuch(std::move(tooMuch)), m_stopped(std::move(stopped)) {}

    std::string Copy(const CPackingContents& contents, const std::string& from,
                     const std::string& to) {
        fs::RemoveStaleTemporaries(from);
        for (const CPackingContents::CEntry& entry : contents.Entries()) {
            if (platform::process::StopSignalArrived()) return m_stopped;
            std::string message = CopyEntry(entry, from + entry.name, to + entry.name);
            if (!message.empty()) return message;
        }
        // The deepest first: a folder's time changes while what it holds is copied, and a folder
        // of mode 0500 takes nothing more.
        const std::vector<CPackingContents::CEntry>& entries = contents.Entries();
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            if (entry->folder) KeepModeAndTimes(to + entry->name, entry->st);
        return {};
    }

private:
    std::string CopyEntry(const CPackingContents::CEntry& entry, const std::string& from,
                          const std::string& to) {
        if (entry.folder) {
            fs::RemoveStaleTemporaries(from);
            if (!fs::MakeFolders(to))
                return JobFolderWriteFailure(kNotPackedMessage, fs::CannotMakeFolderMessage(to));
            return {};
        }
        const std::optional<std::string> bytes =
            fs::ReadFile(from, static_cast<std::size_t>(CPackingContents::MostBytes() - m_bytes));
        if (!bytes) {
            // A file gone since it was found is no more of what "POST" holds.
            struct stat st;
            if (::stat(from.c_str(), &st) != 0)
                return errno == ENOENT ? std::string() : fs::CannotReadFileMessage(from);
            const bool grown =
                static_cast<std::uint64_t>(st.st_size) > CPackingContents::MostBytes() - m_bytes;
            return grown ? m_tooMuch : fs::CannotReadFileMessage(from);
        }
        m_bytes += bytes->size();
        // Each folder of the copy is swept once, not once for each of its files.
        fs::CWholeFileWrite write(to, fs::EWriteName::Own, &m_swept);
        if (!write.Write(*bytes) || !write.Commit(false))
            return JobFolderWriteFailure(kNotPackedMessage, fs::CannotWriteFileMessage(to));
        KeepModeAndTimes(to, entry.st);
        return {};
    }

    std::string m_tooMuch;
    std::string m_stopped;
    fs::CSweptFolders m_swept;
    std::uint64_t m_bytes = 0;
};

// What a job says when the archiver failed (`exitCode`, or it made no archive) in the job's
// `folder`: that the temporary folder is full where that folder has no room left for the most
// the archiver could have made there (`most`): it failed for want of room, whatever it removed
// again (TemporaryFolderFullMessage); else its exit code.
std::string ArchiverFailure(const std::string& failed, int exitCode,
                            const fs::CScratchFolder& folder, std::uint64_t most) {
    if (!fs::HasRoomFor(folder.Path(), most)) {
        if (std::optional<std::string> full = TemporaryFolderFullMessage(failed, errno))
            return *full;
    }
    return failed + "(7z 終了コード " + std::to_string(exitCode) + ")";
}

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

// A path without its closing "/" (but "/" itself).
std::string WithoutClosingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Why a folder that unpacking needs cannot be there: something there that is no folder (after
// its links), a name that cannot be looked up (a loop of links), or, where it is missing, a
// nearest folder on its way that is there but takes no new folder (CanPutInPlace of the first
// one missing: write and search permission, not immutable or append-only, a file system that is
// not read-only). None where it is a folder or can be made.
std::optional<std::string> FolderRefusal(const std::string& path) {
    const std::string whole = WithoutClosingSlash(path);
    struct stat st;
    if (::stat(whole.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::nullopt;
    } else if (errno == ENOENT) {
        // The first folder missing on its way, and the folder that holds it.
        for (std::string missing = whole;;) {
            const std::string folder = WithoutClosingSlash(fs::FolderOf(missing));
            if (folder.empty()) break;
            if (::stat(folder.c_str(), &st) == 0) {
                if (S_ISDIR(st.st_mode) && fs::CanPutInPlace(missing)) return std::nullopt;
                break;
            }
            if (errno != ENOENT) break;
            missing = folder;
        }
    }
    return fs::CannotMakeFolderMessage(path);
}

// Makes the folder `path` and those missing on its way, adding each it made to `made` (the outer
// first). False when one cannot be made.
bool MakeFolderNoting(const std::string& path, std::vector<std::string>& made) {
    const std::string whole = WithoutClosingSlash(path);
    for (std::size_t i = 1; i <= whole.size(); ++i) {
        if (i < whole.size() && whole[i] != '/') continue;
        const std::string part = whole.substr(0, i);
        if (fs::IsFolder(part)) continue;
        if (!fs::MakeFolders(part)) return false;
        made.push_back(part);
    }
    return true;
}

// Removes the folders a job made (the inner first) once it has failed: empty again, since what
// it wrote into them was never put in place.
void RemoveMadeFolders(const std::vector<std::string>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
}

// Why what the archiver unpacked into the work folder's "POST" cannot go to the same places below
// the program folder's (`to`): "POST" or one of its folders cannot be there (FolderRefusal), one
// of the files cannot be written or put in place (PlaceRefusal; in a folder the job makes, only
// the writer's refusal counts), or an earlier file that goes (`removed`) may not be removed.
// "" when all may go.
std::string UnpackedRefusal(const std::string& to, const CUnpacked& unpacked,
                            const std::vector<std::string>& removed) {
    if (const std::optional<std::string> refusal = FolderRefusal(to)) return *refusal;
    for (const std::string& folder : unpacked.folders)
        if (const std::optional<std::string> refusal = FolderRefusal(to + folder)) return *refusal;
    for (const std::string& file : unpacked.files) {
        const std::string path = to + file;
        const std::optional<std::string> refusal =
            fs::IsFolder(fs::FolderOf(path)) ? fs::PlaceRefusal(path, fs::EWriteName::Own)
                                             : fs::WriteRefusal(path, fs::EWriteName::Own);
        if (refusal) return *refusal;
    }
    for (const std::string& path : removed)
        if (const std::optional<std::string> refusal = RemovalRefusal(path)) return *refusal;
    return {};
}

// Writes one unpacked file (`from`, as 7z made it) beside `to` through the suite's writer under
// an own name: where a link of the name leads, the link kept. It gets the time 7z gave it, the
// archive's, and its permission bits, the archive's under the umask; a file that is there at the
// end of a link of its name keeps its own permission bits, group and owner, as every file the
// suite writes through a link.
std::string WriteUnpackedFile(CFilesTogether& files, const std::string& from,
                              const std::string& to) {
    struct stat st;
    const std::optional<std::string> bytes = fs::ReadFile(from, kMaxUnpackedBytes);
    if (!bytes || ::stat(from.c_str(), &st) != 0) return fs::CannotReadFileMessage(from);
    return files.Write(to, fs::EWriteName::Own, *bytes, false, {},
                       [&st, &to](fs::CWholeFileWrite& write) {
                           const bool throughLink = write.Target() != to;
                           if (!(throughLink && write.Replaces()) && !write.SetMode(st.st_mode))
                               return false;
                           return write.SetTimes(st.st_atim, st.st_mtim);
                       });
}

// Gives the folders that unpacking made below the program folder's "POST" (`to`) the permission
// bits and times 7z gave them in the work folder's (`from`), once what they hold is in place; a
// folder that was there keeps what it was. The deepest first: a folder's times change while what
// it holds is still being put in place.
void KeepModesOfMadeFolders(const std::string& from, const std::string& to,
                            const std::vector<std::string>& made) {
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
        if (folder->compare(0, to.size(), to) != 0) continue;
        struct stat st;
        if (::stat((from + folder->substr(to.size())).c_str(), &st) == 0)
            KeepModeAndTimes(*folder, st);
    }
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
    const std::string failed = kNotPackedMessage;
    // Nothing of the program folder or the target changes before the archive is made: the files
    // the job writes are found writable and placeable first, what "POST" holds packable and the
    // temporary folder roomy enough, as the editor finds them before it hands the drawing over,
    // and a job that stops before the end leaves them as they were.
    std::optional<fs::CScratchFolder> scratch;
    CPackingContents contents;
    message = PackingRefusal(target, std::nullopt, &scratch, &contents);
    if (!message.empty()) return message;
    const std::string packing = fs::InProgramFolder(kPackingFolder) + "/";
    const std::string copy = *scratch / kPackingFolder;
    if (!fs::MakeFolders(copy))
        return JobFolderWriteFailure(failed, fs::CannotMakeFolderMessage(copy));
    CPackingCopy packingCopy(failed + "(フォルダ " + fs::InProgramFolder(kPackingFolder) +
                                 " の中身が多すぎるか、大きすぎます)",
                             failed + std::string(kStopped));
    message = packingCopy.Copy(contents, packing, copy + "/");
    if (!message.empty()) return message;
    // A drawing that is no regular file (a FIFO of that name) was not copied, so not read.
    if (!fs::Exists(*scratch / kPackingDrawing)) return fs::CannotReadFileMessage(drawing);
    int exitCode = -1;
    message = RunArchiver(PackArguments(), scratch->Path(), exitCode);
    if (!message.empty()) return message;
    if (platform::process::StopSignalArrived()) return failed + std::string(kStopped);
    const std::string made = *scratch / kArchiveWorkCopy;
    // An archive that found no room beside the copy (more than the least that was found room
    // for) makes the archiver fail: the temporary folder is then named as full.
    if (exitCode != 0 || !fs::Exists(made))
        return ArchiverFailure(failed, exitCode, *scratch, contents.MostArchiveBytes());
    const std::optional<std::string> archive = fs::ReadFile(made, kMaxArchiveBytes);
    if (!archive) return fs::CannotReadFileMessage(made);
    // The work copy of the program folder, where its link leads, and the target, under the name
    // the user chose, through links wherever they lead: both written whole, and put in place only
    // when both are, so that a disk that fills leaves each as it was.
    CFilesTogether files;
    message =
        files.Write(fs::InProgramFolder(kArchiveWorkCopy), fs::EWriteName::Own, *archive, false);
    if (message.empty())
        message = files.Write(target, fs::EWriteName::Given, *archive, true,
                              "圧縮ファイル " + target + " に書き込めません。");
    if (!message.empty()) return message;
    return files.PutInPlace();
}

std::string UnpackDrawing() {
    std::string message;
    const std::string source = ArchivePath(message);
    if (source.empty()) return message;
    // Nothing of the program folder is removed or written before every file the job removes or
    // writes may be: the links of the earlier files and the work copy are asked here, the archive
    // is unpacked in the job's own folder, and every file unpacked, the folders they need, the
    // earlier files that go and the drawing of "DRW" are asked before the first write. A refusal
    // names the file and leaves all as it was.
    const std::string work = fs::InProgramFolder(kArchiveWorkCopy);
    const std::string drawing = fs::InProgramFolder(kPackingDrawing);
    const std::string nested = fs::InProgramFolder(kNestedPackingDrawing);
    for (const std::string& path : {work, drawing, nested})
        if (const std::optional<std::string> refusal = fs::WriteRefusal(path, fs::EWriteName::Own))
            return *refusal;
    if (const std::optional<std::string> refusal = fs::PlaceRefusal(work, fs::EWriteName::Own))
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
    std::optional<fs::CScratchFolder> scratch = MakeArchiveJobFolder(message);
    if (!scratch) return message;
    const std::string copy = *scratch / kArchiveWorkCopy;
    if (!fs::WriteFile(copy, *archive))
        return JobFolderWriteFailure(cannotUnpack, fs::CannotWriteFileMessage(copy));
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
    // The drawing goes into "DRW" where the archive holds one (at its top, or in its "POST"),
    // from what 7z unpacked.
    const std::string below = fs::FileName(kPackingDrawing);
    const std::string nestedBelow = std::string(kPackingFolder) + "/" + below;
    const bool drawingComes = name && (holds(below) || holds(nestedBelow));
    // A drawing left from an earlier run must never pass for this archive's: what the archive
    // does not replace goes.
    std::vector<std::string> removed;
    if (!holds(below)) removed.push_back(drawing);
    if (!holds(nestedBelow)) removed.push_back(nested);
    message = UnpackedRefusal(to, unpacked, removed);
    if (!message.empty()) return message;
    if (drawingComes) {
        if (const std::optional<std::string> refusal = FolderRefusal(folder)) return *refusal;
        const std::optional<std::string> refusal =
            fs::IsFolder(folder) ? fs::PlaceRefusal(target, fs::EWriteName::Given)
                                 : fs::WriteRefusal(target, fs::EWriteName::Given);
        if (refusal) return *refusal;
    }

    if (platform::process::StopSignalArrived()) return cannotUnpack + std::string(kStopped);
    // Every file is written whole beside its place first: "SSS.ZIP", the files unpacked, the
    // drawing of "DRW". Where one cannot be written (a disk that fills), nothing is put in place,
    // nothing is removed, and the folders made for them go again.
    std::vector<std::string> made;
    CFilesTogether files;
    message = [&]() -> std::string {
        // "POST" itself too, as the archiver made it where it was missing.
        const auto cannotMake = [](const std::string& path) {
            return fs::WithWriteErrorReason(fs::CannotMakeFolderMessage(path), errno);
        };
        if (!MakeFolderNoting(to, made)) return cannotMake(to);
        for (const std::string& sub : unpacked.folders)
            if (!MakeFolderNoting(to + sub, made)) return cannotMake(to + sub);
        if (drawingComes && !MakeFolderNoting(folder, made)) return cannotMake(folder);
        std::string failure = files.Write(work, fs::EWriteName::Own, *archive, false,
                                          fs::CannotWriteFileMessage(work));
        for (auto file = unpacked.files.begin(); failure.empty() && file != unpacked.files.end();
             ++file)
            failure = WriteUnpackedFile(files, from + *file, to + *file);
        if (failure.empty() && drawingComes) {
            const std::string unpackedDrawing = from + (holds(below) ? below : nestedBelow);
            const std::optional<std::string> bytes =
                fs::ReadFile(unpackedDrawing, CQarnFile::kMaxFileBytes);
            if (!bytes) return fs::CannotReadFileMessage(unpackedDrawing);
            // The drawing under that name is replaced whole or not at all (the editor has asked
            // before it replaces one), through its links wherever they lead.
            failure = files.Write(target, fs::EWriteName::Given, *bytes, true,
                                  "回路図 " + target + " に書き込めません。");
        }
        return failure;
    }();
    if (!message.empty()) {
        files.Discard();
        RemoveMadeFolders(made);
        return message;
    }
    for (const std::string& path : removed) {
        message = RemoveEarlier(path);
        if (!message.empty()) {
            files.Discard();
            RemoveMadeFolders(made);
            return message;
        }
    }
    message = files.PutInPlace();
    if (!message.empty()) return message;
    KeepModesOfMadeFolders(from, to, made);
    if (!name) return "圧縮ファイル名 " + source + " に拡張子がありません。";
    if (!drawingComes)
        return "圧縮ファイル " + source + " に回路図 " + fs::FileName(kPackingDrawing) +
               " がありません。";
    return {};
}

}  // namespace smalltools
