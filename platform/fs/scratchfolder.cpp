#include "platform/fs/scratchfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/fs/diskfaults.h"
#include "platform/fs/jobnames.h"

namespace platform::fs {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// New folders tried before a job gives up on having one.
constexpr int kMakeAttempts = 10;

// Removes every entry of the open folder `fd` but its sub-folders, whose names it returns; a
// link goes as a link. `ok` is cleared when something stays.
std::vector<std::string> RemoveAllButFolders(int fd, bool& ok) {
    std::vector<std::string> folders;
    const int listed = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* folder = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!folder) {
        if (listed >= 0) ::close(listed);
        ok = false;
        return folders;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            folders.push_back(name);
        } else if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) {
            ok = false;
        }
    }
    ::closedir(folder);
    return folders;
}

// Opens the folder `name` of the open folder `fd` to be emptied, never following a link. A folder
// copied or unpacked with the mode of its original (0500, 0000) would keep its owner from
// listing it or removing what it holds: it is given its owner's read, write and search first,
// through a handle of the very folder taken without following a link (O_PATH), so that a folder
// swapped for a link fails here and never has what the link leads to changed. -1 when it cannot
// be opened.
int OpenToEmpty(int fd, const std::string& name) {
    const int handle = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) return -1;
    struct stat st;
    if (::fstat(handle, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU) {
        // The handle opens nothing: its folder's mode is set through its name in /proc.
        const std::string self = "/proc/self/fd/" + std::to_string(handle);
        (void)::chmod(self.c_str(), (st.st_mode & 07777) | S_IRWXU);
    }
    const int opened = ::openat(handle, ".", kFolderFlags);
    ::close(handle);
    return opened;
}

// Removes all below the folder open at `fd` (a descriptor of our own, closed here). Only the
// folder being emptied is held open (a deep tree needs no descriptor per level); the way back up
// is ".." of that folder, taken only when it is the very folder that was left, so a folder moved
// meanwhile ends the walk rather than carrying it elsewhere. No step follows a link. Each folder
// below is given its owner's read, write and search before it is opened (OpenToEmpty).
bool EmptyFolder(int fd) {
    struct CLevel {
        dev_t device;
        ino_t inode;
        std::string name;  // in the folder above
        std::vector<std::string> folders;
        std::size_t next = 0;
    };
    if (fd < 0) return false;
    bool ok = true;
    std::vector<CLevel> levels;
    auto enter = [&](std::string name) {
        struct stat st;
        if (::fstat(fd, &st) != 0) st = {};
        levels.push_back({st.st_dev, st.st_ino, std::move(name), RemoveAllButFolders(fd, ok)});
    };
    enter({});
    while (!levels.empty()) {
        CLevel& level = levels.back();
        if (level.next < level.folders.size()) {
            std::string name = level.folders[level.next++];
            const int child = OpenToEmpty(fd, name);
            if (child < 0) {
                ok = false;
                continue;
            }
            ::close(fd);
            fd = child;
            enter(std::move(name));
            continue;
        }
        if (levels.size() == 1) break;
        const CLevel& above = levels[levels.size() - 2];
        const int parent = ::openat(fd, "..", kFolderFlags);
        struct stat st;
        if (parent < 0 || ::fstat(parent, &st) != 0 || st.st_dev != above.device ||
            st.st_ino != above.inode) {
            if (parent >= 0) ::close(parent);
            ::close(fd);
            return false;
        }
        ::close(fd);
        fd = parent;
        const std::string name = std::move(level.name);
        levels.pop_back();
        if (::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    }
    ::close(fd);
    return ok;
}

// A closing "/" would have an open follow a link of that name.
std::string WithoutClosingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Removes the folder `path` (not a link to one) and all below it.
bool RemoveFolderTree(const std::string& path) {
    const std::string folder = WithoutClosingSlash(path);
    const int fd = ::open(folder.c_str(), kFolderFlags);
    if (fd < 0) return false;
    const bool emptied = EmptyFolder(fd);
    return ::rmdir(folder.c_str()) == 0 && emptied;
}

// Removes the folders "<prefix>-<pid>-XXXXXX" of `base` that certainly belong to jobs that are
// gone: folders of our own user (never a link of that name, nor what it leads to), whose process
// no longer runs, and whose lock nobody holds (a live job of another process id namespace, where
// the number means another process, still holds it). Each is removed while its lock is ours.
void RemoveFoldersOfDeadJobs(const std::string& base, std::string_view prefix) {
    const int folder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    std::vector<std::string> names;
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (DIR* entries = listed >= 0 ? ::fdopendir(listed) : nullptr) {
        while (const dirent* entry = ::readdir(entries))
            if (JobOfName(entry->d_name, prefix) > 0) names.emplace_back(entry->d_name);
        ::closedir(entries);
    } else if (listed >= 0) {
        ::close(listed);
    }
    for (const std::string& name : names) {
        const int job = ::openat(folder, name.c_str(), kFolderFlags);
        if (job < 0) continue;
        struct stat st;
        if (::fstat(job, &st) == 0 && st.st_uid == ::geteuid() &&
            JobIsGone(JobOfName(name, prefix)) && ::flock(job, LOCK_EX | LOCK_NB) == 0) {
            if (EmptyFolder(::fcntl(job, F_DUPFD_CLOEXEC, 0)))
                ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        }
        ::close(job);
    }
    ::close(folder);
}

}  // namespace

std::string CScratchFolder::TemporaryFolder() {
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp && *temp ? temp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

std::optional<CScratchFolder> CScratchFolder::Make(std::string_view prefix, std::string* pattern) {
    const std::string base = TemporaryFolder();
    const std::string folder = base == "/" ? base : base + "/";
    const std::string named = folder + JobName(prefix, "XXXXXX");
    if (pattern) *pattern = named;
    if (detail::DiskAllows(EDiskStep::MakeFolder, named, 0) == 0) return std::nullopt;
    RemoveFoldersOfDeadJobs(folder, prefix);
    // Between mkdtemp and the lock, a job of another process id namespace, where our number
    // names no process, may take the new folder for a killed job's, lock it and remove it. The
    // folder is the job's only once it is locked and still the very folder of that name; else
    // another one is made.
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        std::string tried = named;
        if (!::mkdtemp(tried.data())) return std::nullopt;
        const int lock = ::open(tried.c_str(), kFolderFlags);
        if (lock < 0) {
            if (errno == ENOENT) continue;  // removed already
            // Left unlocked it could be taken for a killed job's: it goes, and no folder is had.
            ::rmdir(tried.c_str());
            return std::nullopt;
        }
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            const bool taken = errno == EWOULDBLOCK;
            ::close(lock);
            if (taken) continue;  // its remover holds it
            // A file system without locks: no job can lock a folder to remove it either.
            return CScratchFolder(tried + "/", -1);
        }
        struct stat held, there;
        if (::fstat(lock, &held) == 0 && held.st_nlink > 0 && ::lstat(tried.c_str(), &there) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino)
            return CScratchFolder(tried + "/", lock);
        ::close(lock);
    }
    return std::nullopt;
}

CScratchFolder::CScratchFolder(CScratchFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {})), m_lock(std::exchange(other.m_lock, -1)) {}

CScratchFolder::~CScratchFolder() {
    if (m_path.empty()) return;
    // Emptied through the descriptor that holds the lock: the very folder made, whatever its
    // name leads to by now; the lock goes with the folder.
    if (m_lock >= 0) {
        if (EmptyFolder(::fcntl(m_lock, F_DUPFD_CLOEXEC, 0)))
            ::rmdir(WithoutClosingSlash(m_path).c_str());
        ::close(m_lock);
    } else {
        RemoveFolderTree(m_path);
    }
}

}  // namespace platform::fs
