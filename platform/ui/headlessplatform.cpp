#include "platform/ui/headlessplatform.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform::ui {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An X display name "host:N" or "host:N.screen": its host ("" for ":N") and its display
// number N (digits).
struct CXDisplay {
    std::string host;
    std::string number;
};

// None for a name of another form.
std::optional<CXDisplay> SplitDisplay(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return CXDisplay{display.substr(0, colon), number};
}

// How long a display of another host may take to accept a connection.
constexpr int kRemoteProbeMilliseconds = 2000;
// The TCP port of X display 0.
constexpr int kXTcpPortBase = 6000;

// The local X display (":N", "unix:N", either with ".screen") that `display` names, if any.
std::optional<CXDisplay> LocalDisplay(const std::string& display) {
    std::optional<CXDisplay> split = SplitDisplay(display);
    if (split && !split->host.empty() && split->host != "unix") return std::nullopt;
    return split;
}

bool LocalDisplayAnswers(const CXDisplay& display) {
    const std::string socket = "/tmp/.X11-unix/X" + display.number;
    return SocketAnswers(socket, true) || SocketAnswers(socket, false);
}

bool WaylandAnswers(const CDisplayEnvironment& environment) {
    const std::string& name = environment.waylandDisplay;
    if (name.empty()) return false;
    if (name[0] == '/') return SocketAnswers(name, false);
    if (environment.runtimeFolder.empty()) return false;
    return SocketAnswers(environment.runtimeFolder + "/" + name, false);
}

}  // namespace

CDisplayEnvironment CurrentDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
            Variable("XDG_RUNTIME_DIR")};
}

std::string HeadlessPlatform(const CDisplayEnvironment& environment) {
    if (!environment.qpaPlatform.empty()) return "";
    if (!environment.display.empty()) {
        if (const std::optional<CXDisplay> local = LocalDisplay(environment.display)) {
            if (LocalDisplayAnswers(*local)) return "";
        } else if (TcpDisplayAnswers(environment.display, kRemoteProbeMilliseconds)) {
            return "xcb;offscreen";
        }
    }
    if (WaylandAnswers(environment)) return "wayland;offscreen";
    return "offscreen";
}

bool TcpDisplayAnswers(const std::string& display, int milliseconds) {
    std::optional<CXDisplay> split =
        SplitDisplay(display.rfind("tcp/", 0) == 0 ? display.substr(4) : display);
    if (!split || split->host.empty() || split->host == "unix" || split->number.size() > 4)
        return false;
    std::string host = split->host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const int port = kXTcpPortBase + std::stoi(split->number);
    if (port > 65535) return false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* addresses = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0)
        return false;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool answers = false;
    for (const addrinfo* a = addresses; a && !answers; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            answers = true;
        } else if (errno == EINPROGRESS) {
            // Waits for the connection until the deadline; the first address may take it all.
            for (;;) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now());
                if (left.count() <= 0) break;
                pollfd wait{fd, POLLOUT, 0};
                const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
                if (ready < 0 && errno == EINTR) continue;
                int error = 0;
                socklen_t length = sizeof error;
                answers = ready > 0 &&
                          ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                          error == 0;
                break;
            }
        }
        ::close(fd);
    }
    ::freeaddrinfo(addresses);
    return answers;
}

bool SocketAnswers(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and is not terminated.
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int result;
    do result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
    while (result != 0 && errno == EINTR);
    const bool answers = result == 0 || errno == EAGAIN;
    ::close(fd);
    return answers;
}

}  // namespace platform::ui
