// A small disk for one part of a test: a file system in memory (tmpfs) of a few KiB mounted on a
// folder, in a mount namespace of the part's own, so that nothing outside the part ever sees it
// and it goes when the part has ended. For a write that meets a disk that is really full (ENOSPC
// from the kernel, not from a fault plan or a file-size limit).
//
//   const std::optional<std::string> said = tests::InOwnMounts([&]() -> std::string {
//       if (!tests::MountSmallDisk(folder / "OUT", 16384, tests::kNobody)) return "<no disk>";
//       ... lay the files, tests::FillDisk(folder / "OUT/filler"), run the program ...
//       return what was found;
//   });
//
// The part runs in a child process forked from the test (as tests::AsNobody does: only for a test
// process without threads of its own); what it returns comes back, and the child ends at once
// (_exit). Making a mount namespace and mounting need root: a test that is not gets nullopt and
// skips.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace tests {

// What `part` returned in a child process with a mount namespace of its own, in which no mount
// reaches back to the test's; nullopt when there is no such namespace for it (not root) or the
// child did not end by itself.
inline std::optional<std::string> InOwnMounts(const std::function<std::string()>& part) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(2);
        const std::string said = part();
        for (std::size_t at = 0; at < said.size();) {
            const ssize_t n = ::write(pipe[1], said.data() + at, said.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(3);
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    return said;
}

// Mounts a tmpfs of `bytes` bytes on the folder `folder` (inside InOwnMounts only), its top
// folder owned by the user and group `owner` with mode 0755. False when it cannot be mounted.
inline bool MountSmallDisk(const std::string& folder, std::size_t bytes, uid_t owner) {
    const std::string options = "size=" + std::to_string(bytes) +
                                ",mode=0755,uid=" + std::to_string(owner) +
                                ",gid=" + std::to_string(owner);
    return ::mount("tebrix-small-disk", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.c_str()) == 0;
}

// Writes the file `path` until its disk has no room left: true when the disk said so (ENOSPC).
inline bool FillDisk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'x');
    bool full = false;
    for (;;) {
        const ssize_t n = ::write(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            full = errno == ENOSPC;
            break;
        }
        // A short write is the last room there was; the next says so.
    }
    ::close(fd);
    return full;
}

}  // namespace tests
