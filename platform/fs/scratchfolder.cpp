#include "platform/fs/scratchfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/fs/diskfaults.h"

namespace platform::fs {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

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

// Removes the folder `path` (not a link to one) and all below it. Only the folder being emptied is
// held open (a deep tree needs no descriptor per level); the way back up is ".." of that folder,
// taken only when it is the very folder that was left, so a folder moved meanwhile ends the walk
// rather than carrying it elsewhere. No step follows a link.
bool RemoveFolderTree(std::string path) {
    // A closing "/" would have the open follow a link of that name.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    struct CLevel {
        dev_t device;
        ino_t inode;
        std::string name;  // in the folder above
        std::vector<std::string> folders;
        std::size_t next = 0;
    };
    int fd = ::open(path.c_str(), kFolderFlags);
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
            const int child = ::openat(fd, name.c_str(), kFolderFlags);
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
    return ::rmdir(path.c_str()) == 0 && ok;
}

}  // namespace

std::optional<CScratchFolder> CScratchFolder::Make(std::string_view prefix, std::string* pattern) {
    const char* temp = std::getenv("TMPDIR");
    std::string base = temp && *temp ? temp : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    std::string tried = (base == "/" ? base : base + "/") + std::string(prefix) + "-XXXXXX";
    if (pattern) *pattern = tried;
    if (detail::DiskAllows(EDiskStep::MakeFolder, tried, 0) == 0) return std::nullopt;
    if (!::mkdtemp(tried.data())) return std::nullopt;
    return CScratchFolder(tried + "/");
}

CScratchFolder::CScratchFolder(CScratchFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, {})) {}

CScratchFolder::~CScratchFolder() {
    if (!m_path.empty()) RemoveFolderTree(m_path);
}

}  // namespace platform::fs
