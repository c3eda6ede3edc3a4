// A real file system of a given size for a part of a test: a tmpfs of N KiB, mounted in a mount
// namespace of a child process of its own, so that nothing of it reaches the test's namespace or
// outlives the child. For the jobs that must meet a temporary folder that fills (its size counts
// in whole pages of 4 KiB, as the tmpfs stores files).
//
// Mounting needs root (tests run as root here and in CI); where the namespace or the mount cannot
// be had, the result says so and the test skips the case with a line that says why.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace tests {

// Runs `part` in a child process with a tmpfs of `kib` KiB mounted on the folder `at` (which must
// be there; the child's mounts are private, so the test sees `at` as it was) and gives back what
// `part` returned. nullopt when the child could not have its namespace or its tmpfs (not root),
// or did not end by itself. What `part` starts (a program) runs in the same namespace.
inline std::optional<std::string> InSmallTmpfs(const std::string& at, unsigned kib,
                                               const std::function<std::string()>& part) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
    const std::string options = "size=" + std::to_string(kib) + "k,mode=0777";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(2);
        const std::string said = part();
        for (std::size_t done = 0; done < said.size();) {
            const ssize_t n = ::write(pipe[1], said.data() + done, said.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(3);
            done += static_cast<std::size_t>(n);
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

}  // namespace tests
