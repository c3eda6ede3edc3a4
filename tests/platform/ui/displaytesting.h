// What the tests of a program's display share: a socket that listens and says nothing, the
// measure of a wait, and a condition waited for.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

namespace tests {

// A Unix stream socket that listens at a path or an abstract name while it lives. Stop() closes
// it and leaves a socket file behind, as a display server that died does.
class CListener {
public:
    CListener(const std::string& path, bool abstract) : m_path(path), m_abstract(abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        m_listening = m_fd >= 0 &&
                      ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                      ::listen(m_fd, 4) == 0;
    }
    ~CListener() {
        Stop();
        if (!m_abstract) ::unlink(m_path.c_str());
    }
    CListener(const CListener&) = delete;
    CListener& operator=(const CListener&) = delete;

    bool Listening() const { return m_listening; }
    void Stop() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_path;
    bool m_abstract;
    int m_fd = -1;
    bool m_listening = false;
};

// The budget of the choice and something more: a choice that ends later has waited for a
// display beyond it.
inline constexpr double kNoLongerThanTheBudget = 10.0;

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// True once `condition` holds, within a few seconds.
template <typename F>
bool Eventually(F condition) {
    for (int i = 0; i < 100 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return condition();
}

}  // namespace tests
