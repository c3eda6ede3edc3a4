#include "platform/fs/wholefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "platform/fs/diskfaults.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/jobnames.h"
#include "platform/fs/paths.h"

namespace platform::fs {

namespace {

constexpr std::string_view kTempPrefix = ".tebrix-save-";
// mkstemp replaces exactly these six characters.
constexpr std::size_t kTempSuffixLength = 6;

std::string FolderWithSlash(const std::string& folder) {
    if (folder.empty()) return "./";
    return folder.back() == '/' ? folder : folder + "/";
}

bool IsAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsTempName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempSuffixLength) return false;
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
    for (char c : name.substr(kTempPrefix.size()))
        if (!IsAlnum(c)) return false;
    return true;
}

// The start of the name of a temporary set aside (CWholeFileWrite::SetAside) by a process of
// this system: ".tebrix-save-<system>", followed by "-<process id>-XXXXXX" (jobnames.h). Empty
// where the system cannot be told: then nothing is set aside, and no such name is judged.
std::string HeldPrefix() {
    const std::string& system = ProcessIdSystem();
    return system.empty() ? std::string() : std::string(kTempPrefix) + system;
}

// Six letters or digits, as mkstemp makes them.
std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string suffix(kTempSuffixLength, 'X');
    for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

// Renames `from` to `to` unless something is there already (false with EEXIST then).
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot rename so: the name is looked at first.
    if (errno != EINVAL) return false;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The links a write follows before it gives up, as the kernel's own limit.
constexpr int kMostLinks = 40;

// Where a name lies: the folder that holds it (whatever path leads there) and its name in that
// folder. A rename onto the one replaces the other.
struct CPlace {
    dev_t device;
    ino_t folder;
    std::string name;
    bool operator==(const CPlace&) const = default;
};

std::optional<CPlace> PlaceOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return std::nullopt;
    return CPlace{st.st_dev, st.st_ino, FileName(path)};
}

// How a path is written, as one string for every way of writing it: made absolute from the current
// folder, with "//" and "/./" taken out. Nothing is looked up: a folder link stays a part of it,
// so "DRW/tmp.drw" is never written as "tmp.drw", whatever "DRW" leads to.
std::string Spelling(const std::string& path) {
    const std::string whole = !path.empty() && path[0] == '/' ? path : CurrentFolder() + path;
    std::string spelled;
    std::size_t start = 0;
    while (start <= whole.size()) {
        std::size_t end = whole.find('/', start);
        if (end == std::string::npos) end = whole.size();
        const std::string_view part(whole.data() + start, end - start);
        if (!part.empty() && part != ".") {
            spelled += '/';
            spelled += part;
        }
        start = end + 1;
    }
    return spelled.empty() ? "/" : spelled;
}

// True when a folder that holds `path` is a symbolic link: one below the program folder for a
// name in it ("DRW" -> "." makes "DRW/tmp.drw" the hand-over "tmp.drw"), else any on its way.
bool ReachedThroughFolderLink(const std::string& path) {
    const std::string folder = Spelling(FolderOf(path));
    const std::string base = Spelling(ProgramFolder());
    if (folder == base) return false;
    std::size_t start = 1;
    if (folder.compare(0, base.size() + 1, base + "/") == 0) start = base.size() + 1;
    while (start < folder.size()) {
        std::size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        struct stat st;
        if (::lstat(folder.substr(0, end).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return true;
        start = end + 1;
    }
    return false;
}

// Where `path` lies after the links of its folders: the folder as the file system resolves it
// and the name; `path` itself when the folder cannot be resolved.
std::string ThroughFolders(const std::string& path) {
    const std::string folder = FolderOf(path);
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return (resolved == "/" ? resolved : resolved + "/") + FileName(path);
}

// True when `name` is the suite's fixed file `fixed` itself, as it is written: at its place in the
// program folder; or, for a settings file, which is taken from the current folder when one is
// there (letter case aside), at either place. So the settings of both folders are one kind and
// may rightly be one file; "DRW/tmp.drw" is never the hand-over "tmp.drw".
bool IsFixedFile(const std::string& name, std::string_view fixed) {
    if (Spelling(name) == Spelling(InProgramFolder(fixed))) return true;
    for (const char* settings : kSettingsFileNames) {
        if (fixed != settings || !EqualsNoCase(FileName(name), settings)) continue;
        const std::string folder = Spelling(FolderOf(name));
        return folder == Spelling(ProgramFolder()) || folder == Spelling(CurrentFolder());
    }
    return false;
}

// True when `lands` is where the fixed file `fixed` lies, after that file's own links.
bool LiesWhereFixedFileLies(const CPlace& lands, std::string_view fixed) {
    const std::optional<std::string> there = WriteTarget(InProgramFolder(fixed));
    return there && PlaceOf(*there) == lands;
}

// True when `target`, where the name `name` leads, is where a fixed file of the suite of another
// kind than `name` lies, after that file's own links: "DRW/tmp.drw" -> "../tmp.drw" would remove
// the hand-over when a drawing is opened, "OUT/abc.partpart" -> "abc.net" would put a parts list
// in place of the netlist. The fixed file that `name` itself is does not count.
bool IsAnotherSuiteFile(const std::string& name, const std::string& target) {
    const std::optional<CPlace> lands = PlaceOf(target);
    if (!lands) return false;
    const auto liesThere = [&](std::string_view fixed) {
        return !IsFixedFile(name, fixed) && LiesWhereFixedFileLies(*lands, fixed);
    };
    return std::any_of(std::begin(kSuiteFileNames), std::end(kSuiteFileNames), liesThere) ||
           std::any_of(std::begin(kFixedFileNames), std::end(kFixedFileNames), liesThere);
}

// Where a link under an own name must not lead: where another of the suite's fixed files lies,
// a library, a drawing, or a suite's file of another name than the link's own.
bool LandsOnProtected(const std::string& name, const std::string& target) {
    if (IsAnotherSuiteFile(name, target)) return true;
    const std::string file = FileName(target);
    // A file of the link's own name is that file kept elsewhere ("tmp.drw" -> "../else/tmp.drw",
    // a backup "back_x.LB3" -> a folder of backups), whatever its extension.
    if (EqualsNoCase(file, FileName(name))) return false;
    for (const char* ext : {".LB3", ".LIB", ".drw", ".cmp"}) {
        if (HasExtension(target, ext)) return true;
    }
    for (const char* suite : kSuiteFileNames) {
        if (EqualsNoCase(file, FileName(suite))) return true;
    }
    return false;
}

// The permissions an ordinary new file gets (mkstemp makes 0600).
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Gives the temporary `fd` what the file it replaces was (`old`): its owner and group where
// this user may set them, and its permission bits. A group that cannot be kept gets only the
// bits everybody has.
void TakeOver(int fd, const struct stat& old) {
    mode_t mode = old.st_mode & 0777;
    struct stat mine;
    if (fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && mine.st_gid != old.st_gid) {
        mode = (mode & ~static_cast<mode_t>(070)) | ((mode & 07) << 3);
    }
    fchmod(fd, mode);
}

}  // namespace

namespace detail {

bool WriteAll(int fd, const std::string& path, std::string_view bytes) {
    const std::size_t room = DiskAllows(EDiskStep::Write, path, bytes.size());
    const bool cut = room < bytes.size();
    if (cut) bytes = bytes.substr(0, room);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (cut) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

int OpenForWrite(const std::string& path, int flags) {
    if (DiskAllows(EDiskStep::Create, path, 0) == 0) {
        errno = EACCES;
        return -1;
    }
    // Something that is no regular file is not opened at all (opening a device may act on it),
    // and what is there when the open comes is checked again; a FIFO is opened without waiting.
    // An exclusive create opens nothing that is there: it says that something is.
    struct stat st;
    if (!(flags & O_EXCL) && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd =
        ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace detail

std::optional<std::string> WriteTarget(const std::string& path) {
    std::string current = path;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        struct stat st;
        // A name that is not there (a new file), or that is no link, is the target itself.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::error_code error;
        const std::string link = std::filesystem::read_symlink(current, error).string();
        if (error || link.empty()) return std::nullopt;
        current = link[0] == '/' ? link : FolderOf(current) + link;
    }
    errno = ELOOP;
    return std::nullopt;
}

CWriteTarget FindWriteTarget(const std::string& path, EWriteName name) {
    std::optional<std::string> resolved = WriteTarget(path);
    if (!resolved) return {path, ETargetFault::Loop};
    CWriteTarget target{std::move(*resolved), ETargetFault::None};
    struct stat st;
    if (::lstat(target.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        target.fault = ETargetFault::NotRegular;
    } else if (name == EWriteName::Own && (target.path != path || ReachedThroughFolderLink(path)) &&
               LandsOnProtected(path, target.path)) {
        target.fault = ETargetFault::Protected;
    }
    return target;
}

std::optional<std::string> WriteRefusal(const std::string& path, EWriteName name) {
    const CWriteTarget target = FindWriteTarget(path, name);
    switch (target.fault) {
        case ETargetFault::None:
            return std::nullopt;
        case ETargetFault::Loop:
            return LinkLoopMessage(path);
        case ETargetFault::NotRegular:
            return NotRegularFileMessage(path, target.path);
        case ETargetFault::Protected:
            // Carried by a folder link alone, the name is named with where its folders lead.
            return ProtectedLinkMessage(path, WhereWriteLands(path));
    }
    return std::nullopt;
}

std::string WhereWriteLands(const std::string& path) {
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return path;
    if (*target != path) return *target;
    return ReachedThroughFolderLink(path) ? ThroughFolders(path) : path;
}

bool LandsOnFixedFile(const std::string& path, std::string_view fixed) {
    const std::optional<std::string> target = WriteTarget(path);
    if (!target) return false;
    const std::optional<CPlace> lands = PlaceOf(*target);
    return lands && LiesWhereFixedFileLies(*lands, fixed);
}

bool CanPutInPlace(const std::string& target) {
    const std::string named = FolderOf(target);
    const std::string folder = named.empty() ? std::string(".") : named;
    // The folder takes the temporary and the rename: it is there, this user may write and search
    // in it (access also says no for an immutable folder and a read-only file system), and it is
    // not append-only, which keeps every name it holds.
    struct statx dir;
    if (!IsFolder(folder) || ::access(folder.c_str(), W_OK | X_OK) != 0 ||
        ::statx(AT_FDCWD, folder.c_str(), 0, STATX_MODE | STATX_UID, &dir) != 0 ||
        (dir.stx_attributes & dir.stx_attributes_mask & STATX_ATTR_APPEND) != 0)
        return false;
    struct statx file;
    if (::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_UID, &file) != 0)
        return true;  // nothing there to replace
    // A file that is immutable or append-only is never renamed over.
    if ((file.stx_attributes & file.stx_attributes_mask &
         (STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND)) != 0)
        return false;
    // In a folder with the sticky bit ("/tmp"), only the file's owner, the folder's owner or root
    // may replace it.
    const uid_t me = ::geteuid();
    return (dir.stx_mode & S_ISVTX) == 0 || me == 0 || file.stx_uid == me || dir.stx_uid == me;
}

std::optional<std::string> PlaceRefusal(const std::string& path, EWriteName name) {
    if (std::optional<std::string> refusal = WriteRefusal(path, name)) return refusal;
    const CWriteTarget target = FindWriteTarget(path, name);
    if (CanPutInPlace(target.path)) return std::nullopt;
    return CannotWriteFileMessage(path, target.path);
}

std::string WriteFailureMessage(const std::string& path, EWriteName name) {
    return WriteRefusal(path, name).value_or(CannotWriteFileMessage(path));
}

std::string WriteFailureMessage(const std::string& path, EWriteName name, int error) {
    return WithWriteErrorReason(WriteFailureMessage(path, name), error);
}

int RemoveStaleTemporaries(const std::string& folder) {
    const std::string base = FolderWithSlash(folder);
    const std::string held = HeldPrefix();
    int removed = 0;
    for (const std::string& name : ListFolder(base)) {
        const std::string path = base + name;
        // A temporary set aside goes once the process of its name has ended; only a regular
        // file of that name, by its name.
        if (!held.empty() && JobIsGone(JobOfName(name, held))) {
            struct stat st;
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && RemoveName(path))
                ++removed;
            continue;
        }
        if (!IsTempName(name)) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st;
        // A temporary being written is locked by its writer; only an unlocked one is stale. It
        // goes by its name: a sweep never follows a link.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            RemoveName(path)) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

bool IsWriterTemporary(std::string_view name) {
    if (IsTempName(name)) return true;
    // The system is 16 hexadecimal digits (jobnames.h), then the job's part of the name.
    constexpr std::size_t kSystem = 16;
    if (name.size() < kTempPrefix.size() + kSystem ||
        name.substr(0, kTempPrefix.size()) != kTempPrefix)
        return false;
    for (char c : name.substr(kTempPrefix.size(), kSystem))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return JobOfName(name, name.substr(0, kTempPrefix.size() + kSystem)) > 0;
}

std::optional<std::string> HoldByLink(const std::string& file) {
    const std::string held = HeldPrefix();
    if (held.empty()) {
        errno = ENOTSUP;
        return std::nullopt;
    }
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    const std::string base = FolderWithSlash(FolderOf(file));
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string name = base + JobName(held, RandomSuffix());
        if (detail::DiskAllows(EDiskStep::Create, name, 0) == 0) {
            errno = EACCES;
            return std::nullopt;
        }
        if (::link(file.c_str(), name.c_str()) == 0) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool PutHeldBack(const std::string& held, const std::string& file) {
    if (detail::DiskAllows(EDiskStep::Rename, file, 0) == 0) {
        errno = EACCES;
        return false;
    }
    // Still the one file under both names (nothing was put in place): a rename would leave both.
    struct stat kept, there;
    if (::lstat(held.c_str(), &kept) == 0 && ::lstat(file.c_str(), &there) == 0 &&
        kept.st_dev == there.st_dev && kept.st_ino == there.st_ino) {
        ReleaseHeld(held);
        return true;
    }
    return ::rename(held.c_str(), file.c_str()) == 0;
}

void ReleaseHeld(const std::string& held) {
    ::unlink(held.c_str());
}

CWholeFileWrite::CWholeFileWrite(const std::string& target, EWriteName name, CSweptFolders* swept) {
    CWriteTarget found = FindWriteTarget(target, name);
    m_fault = found.fault;
    if (m_fault != ETargetFault::None) {
        errno = m_error = m_fault == ETargetFault::Loop ? ELOOP : EINVAL;
        return;
    }
    m_target = std::move(found.path);
    const std::string base = FolderWithSlash(FolderOf(m_target));
    if (!swept || swept->insert(base).second) RemoveStaleTemporaries(base);
    Open(base);
    if (m_fd < 0) m_error = errno ? errno : EIO;
}

void CWholeFileWrite::Open(const std::string& base) {
    if (detail::DiskAllows(EDiskStep::Create, m_target, 0) == 0) {
        errno = EACCES;
        return;
    }
    struct stat old;
    const bool replaces = ::stat(m_target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Another program's clean-up may remove a new temporary in the moment before it is
    // locked; a temporary found unlinked after locking is made again.
    for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
        std::string name = base + std::string(kTempPrefix) + std::string(kTempSuffixLength, 'X');
        std::vector<char> buffer(name.begin(), name.end());
        buffer.push_back('\0');
        const int fd = mkostemp(buffer.data(), O_CLOEXEC);
        if (fd < 0) return;
        std::string temp(buffer.data());
        const int lockFd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (lockFd >= 0 && flock(lockFd, LOCK_EX) == 0 && fstat(lockFd, &st) == 0 &&
            st.st_nlink > 0) {
            m_replaces = replaces;
            if (replaces)
                TakeOver(fd, old);
            else
                fchmod(fd, NewFileMode());
            m_fd = fd;
            m_lockFd = lockFd;
            m_temp = std::move(temp);
            return;
        }
        const int error = errno;
        ::close(fd);
        if (lockFd >= 0) ::close(lockFd);
        ::unlink(temp.c_str());
        errno = error;
    }
}

CWholeFileWrite::~CWholeFileWrite() {
    Discard();
}

bool CWholeFileWrite::Write(std::string_view bytes) {
    if (m_fd < 0 || m_failed) return false;
    if (!detail::WriteAll(m_fd, m_target, bytes)) Failed();
    return !m_failed;
}

bool CWholeFileWrite::SetMode(mode_t mode) {
    if (m_fd < 0 || m_failed) return false;
    if (fchmod(m_fd, mode & 0777) == 0) return true;
    NoteError();
    return false;
}

bool CWholeFileWrite::SetTimes(const timespec& accessed, const timespec& modified) {
    const timespec times[2] = {accessed, modified};
    if (m_fd < 0 || m_failed) return false;
    if (futimens(m_fd, times) == 0) return true;
    NoteError();
    return false;
}

bool CWholeFileWrite::Finish(bool sync) {
    if (m_fd < 0) return m_finished;
    bool ok = !m_failed;
    if (ok && sync && fsync(m_fd) != 0) {
        NoteError();
        ok = false;
    }
    if (::close(m_fd) != 0) {
        NoteError();
        ok = false;
    }
    m_fd = -1;
    m_failed = !ok;
    m_finished = ok;
    return ok;
}

bool CWholeFileWrite::SetAside(bool sync) {
    if (!Finish(sync)) return false;
    const std::string held = HeldPrefix();
    // Set aside already, or a system whose process ids cannot be told: the lock stays.
    if (m_lockFd < 0 || held.empty()) return true;
    const std::string base = FolderWithSlash(FolderOf(m_temp));
    std::string suffix = m_temp.substr(m_temp.size() - kTempSuffixLength);
    // Under the name of another temporary set aside by this process (its letters came round
    // again), the next try takes other letters.
    for (int attempt = 0; attempt < 8; ++attempt, suffix = RandomSuffix()) {
        const std::string aside = base + JobName(held, suffix);
        if (detail::DiskAllows(EDiskStep::Rename, aside, 0) == 0) {
            errno = EACCES;
            break;
        }
        // Renamed while it is locked, so that no sweep takes it between the two names.
        if (RenameNoReplace(m_temp, aside)) {
            m_temp = aside;
            ::close(m_lockFd);
            m_lockFd = -1;
            return true;
        }
        if (errno != EEXIST) break;
    }
    NoteError();
    m_failed = true;
    m_finished = false;
    return false;
}

bool CWholeFileWrite::Commit(bool sync) {
    bool ok = Finish(sync);
    if (ok) {
        if (detail::DiskAllows(EDiskStep::Rename, m_target, 0) == 0) {
            errno = EACCES;
            ok = false;
        } else {
            ok = ::rename(m_temp.c_str(), m_target.c_str()) == 0;
        }
        if (!ok) NoteError();
    }
    if (ok) m_temp.clear();
    Discard();
    if (!ok) errno = m_error;
    return ok;
}

void CWholeFileWrite::Failed() {
    NoteError();
    m_failed = true;
}

void CWholeFileWrite::NoteError() {
    if (m_error == 0) m_error = errno ? errno : EIO;
}

void CWholeFileWrite::Discard() {
    // What failed is what the caller reads in errno after a failure; taking the temporary away
    // does not change it.
    const int error = errno;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // The temporary goes before its lock is released, so no other program takes it for stale.
    if (!m_temp.empty() && detail::DiskAllows(EDiskStep::Remove, m_temp, 0) != 0)
        ::unlink(m_temp.c_str());
    m_temp.clear();
    if (m_lockFd >= 0) ::close(m_lockFd);
    m_lockFd = -1;
    m_finished = false;
    errno = error;
}

}  // namespace platform::fs
