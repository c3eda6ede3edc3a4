/*
 * Implements the file services on POSIX calls. Whole-file writes go through CWholeFileWrite;
 * in-place writes and removals first resolve the name's links with FindWriteTarget, and each disk
 * change asks detail::DiskAllows before acting. Reads are bounded by a byte limit and refuse
 * non-regular files. Text helpers add CR before LF on write and strip CR LF or LF on read.
 * Wildcard sweeps list a folder and remove matching names without following links.
 */
#include "platform/fs/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>

#include "platform/fs/diskfaults.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"

namespace platform::fs {

namespace {

// A write in place, where the name's links lead (a file of the suite's own).
bool WriteWithFlags(const std::string& path, std::string_view bytes, int flags) {
    // A refused target sets EINVAL, since no system call failed to give errno a value.
    const CWriteTarget target = FindWriteTarget(path, EWriteName::Own);
    if (target.fault != ETargetFault::None) {
        errno = EINVAL;
        return false;
    }
    const int fd = detail::OpenForWrite(target.path, flags);
    if (fd < 0) return false;
    bool ok = detail::WriteAll(fd, path, bytes);
    // A failing close can report a deferred write error, so it also makes the result false.
    if (::close(fd) != 0) ok = false;
    return ok;
}

// Commit runs only after a successful Write; sync is true for ReplaceFile and false for WriteFile.
bool WriteWhole(const std::string& path, std::string_view bytes, bool sync, EWriteName name) {
    CWholeFileWrite file(path, name);
    return file.Write(bytes) && file.Commit(sync);
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path, std::size_t limit) {
    // Opened without blocking, so that a FIFO or a device is refused below instead of waiting
    // for a writer that never comes; on a regular file the flag changes nothing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    // A file that is larger than the bound already is refused without reading it.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // An interrupted read is retried; any other read error gives nullopt.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // Checked per chunk as well, since the file may grow after fstat: with limit 100, 90 bytes
        // read and a 20-byte chunk, the result is nullopt.
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            ::close(fd);
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool WriteFile(const std::string& path, std::string_view bytes, EWriteName name) {
    return WriteWhole(path, bytes, false, name);
}

bool AppendFile(const std::string& path, std::string_view bytes) {
    return WriteWithFlags(path, bytes, O_APPEND);
}

bool OverwriteStart(const std::string& path, std::string_view bytes) {
    return WriteWithFlags(path, bytes, 0);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, EWriteName name) {
    return WriteWhole(path, bytes, true, name);
}

std::string ToCrLf(std::string_view text) {
    std::string out;
    // One extra byte per 16 is only a guess at the CR count; more simply grows the string.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Every LF gets a CR before it, even one already preceded by CR, so "\r\n" becomes
        // "\r\r\n".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool WriteTextFile(const std::string& path, std::string_view text, EWriteName name) {
    return WriteFile(path, ToCrLf(text), name);
}

std::vector<std::string> SplitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty input gives no lines and a final LF adds no empty line: "a\r\nb\n" gives "a" and "b".
    while (start < bytes.size()) {
        std::size_t nl = bytes.find('\n', start);
        std::size_t end = nl == std::string_view::npos ? bytes.size() : nl;
        std::size_t cut = end;
        // Only the one CR right before the LF is dropped; a CR elsewhere stays in the line.
        if (cut > start && bytes[cut - 1] == '\r') --cut;
        lines.emplace_back(bytes.substr(start, cut - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    auto bytes = ReadFile(path);
    if (!bytes) return std::nullopt;
    return SplitLines(*bytes);
}

CreateResult CreateExclusive(const std::string& path) {
    // The file is closed at once; only whether the create succeeded matters, and EEXIST maps to
    // AlreadyThere.
    int fd = detail::OpenForWrite(path, O_EXCL);
    if (fd >= 0) {
        ::close(fd);
        return CreateResult::Created;
    }
    return errno == EEXIST ? CreateResult::AlreadyThere : CreateResult::Failed;
}

bool RemoveFile(const std::string& path, EWriteName name) {
    const CWriteTarget target = FindWriteTarget(path, name);
    if (target.fault != ETargetFault::None) {
        // A link loop gives ELOOP and every other refusal EPERM, so the caller can choose the
        // message.
        errno = target.fault == ETargetFault::Loop ? ELOOP : EPERM;
        return false;
    }
    // The plan is asked about the resolved target, the name unlink then removes.
    if (detail::DiskAllows(EDiskStep::Remove, target.path, 0) == 0) {
        errno = EACCES;
        return false;
    }
    return ::unlink(target.path.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to, EWriteName name) {
    auto bytes = ReadFile(from);
    return bytes && ReplaceFile(to, *bytes, name);
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // Iterative match with one back-track point for "*".
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    // An empty folder means the current one; a folder that cannot be opened gives an empty list.
    if (DIR* d = opendir(folder.empty() ? "." : folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoveName(const std::string& path) {
    struct stat st;
    // lstat looks at the name itself, so a link to a folder is not taken as a folder.
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (detail::DiskAllows(EDiskStep::Remove, path, 0) == 0) {
        errno = EACCES;
        return false;
    }
    // unlink never follows a link and never removes a folder, whatever came there meanwhile.
    return ::unlink(path.c_str()) == 0;
}

int RemoveMatching(const std::string& folder, std::string_view pattern,
                   std::vector<std::string>* failed) {
    int count = 0;
    // The base always ends in a slash so that a listed name can be appended directly.
    std::string base = folder.empty() ? std::string("./") : folder;
    if (base.back() != '/') base += '/';
    for (const std::string& n : ListFolder(base)) {
        if (!MatchesWildcard(n, pattern)) continue;
        // RemoveName sets EISDIR for a folder; that and ENOENT (the name already gone) are not
        // reported as failures.
        if (RemoveName(base + n)) {
            ++count;
        } else if (failed && errno != ENOENT && errno != EISDIR) {
            // A folder of that name is no stray file (a link to one is a name like any other).
            failed->push_back(n);
        }
    }
    return count;
}

bool HasRoomFor(const std::string& folder, std::uint64_t bytes) {
    // A trailing slash is added for the plan's path; an empty folder stays empty and the open uses
    // ".".
    const std::string path = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (detail::DiskAllows(EDiskStep::Create, path, 0) == 0) {
        errno = EACCES;
        return false;
    }
    // O_TMPFILE makes an unnamed file that goes away on close, so the probe leaves nothing behind.
    const int fd =
        ::open(path.empty() ? "." : path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // A file system that makes no file without a name cannot be asked.
    if (fd < 0) return errno == EOPNOTSUPP || errno == EISDIR;
    bool ok = true;
    // A plan that grants fewer bytes than asked counts as a full disk.
    if (detail::DiskAllows(EDiskStep::Write, path, bytes) < bytes) {
        errno = ENOSPC;
        ok = false;
    } else if (bytes > 0 && ::fallocate(fd, 0, 0, static_cast<off_t>(bytes)) != 0) {
        // When fallocate is unsupported, the folder counts as having room because it cannot tell;
        // ENOSPC or EDQUOT give false.
        ok = errno == EOPNOTSUPP;
    }
    // errno is kept across close so the caller reads the probe's reason.
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    std::string p = Slashes(path);
    // Each prefix before a slash, then the whole path, is made in turn: "a/b/c" makes "a", "a/b",
    // "a/b/c". Starting at 1 keeps a leading slash from giving an empty prefix.
    for (std::size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            if (IsFolder(part)) continue;
            if (detail::DiskAllows(EDiskStep::MakeFolder, part, 0) == 0) {
                errno = EACCES;
                return false;
            }
            // EEXIST is not a failure because the name may have appeared after IsFolder; the final
            // IsFolder(p) decides the result.
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    }
    return IsFolder(p);
}

}  // namespace platform::fs
