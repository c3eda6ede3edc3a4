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
// The part runs in a child process forked from the test (childpart.h). Making a mount namespace and
// mounting need root: a test that is not gets nullopt and skips.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "tests/common/childpart.h"

namespace tests {

// Makes the mounts of this process its own: a mount namespace in which no mount reaches back to
// the test's. False where there is no such namespace for it (not root).
inline bool OwnMounts() {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// What `part` returned in a child process with a mount namespace of its own; nullopt when there
// is no such namespace for it (not root) or the child did not end by itself.
inline std::optional<std::string> InOwnMounts(const std::function<std::string()>& part) {
    return InChildProcess(&OwnMounts, part);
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

// Runs `part` in a child process with a tmpfs of `kib` KiB (mode 0777) mounted on the folder `at`
// (which must be there; the child's mounts are its own, so the test sees `at` as it was) and gives
// back what `part` returned: for the jobs that must meet a folder that fills (its size counts in
// whole pages of 4 KiB, as the tmpfs stores files). nullopt when the child could not have its
// namespace or its tmpfs (not root), or did not end by itself. What `part` starts (a program)
// runs in the same namespace.
inline std::optional<std::string> InSmallTmpfs(const std::string& at, unsigned kib,
                                               const std::function<std::string()>& part) {
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0777";
    return InChildProcess(
        [&] {
            return OwnMounts() && ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
        },
        part);
}

}  // namespace tests
