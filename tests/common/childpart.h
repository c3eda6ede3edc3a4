// A part of a test run in a child process of its own, forked from the test: the child first makes
// itself what the part needs (another user, mounts of its own), then runs the part, and what the
// part returns comes back to the test; the child then ends at once (_exit), cleaning up nothing
// of the test's. A failed expectation inside the part would be lost with the child: the part says
// in its result what it found, and the test judges that. Only for a test process without threads
// of its own (no Qt application, no thread started), as for any fork that goes on without exec.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

namespace tests {

// What `part` returned in the child, once `prepare` has made the child what the part needs;
// nullopt when `prepare` failed (false) or the child did not end by itself.
inline std::optional<std::string> InChildProcess(const std::function<bool()>& prepare,
                                                 const std::function<std::string()>& part) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (!prepare()) ::_exit(2);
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

}  // namespace tests
