#include "platform/ui/headlessplatform.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace platform::ui {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display number of a local X display (":N", "unix:N", either with ".screen"); "" for a
// remote or unreadable one.
std::string LocalDisplayNumber(const std::string& display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos) return "";
    const std::string host = display.substr(0, colon);
    if (!host.empty() && host != "unix") return "";
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "";
    return number;
}

bool IsLocalDisplay(const std::string& display) {
    return !LocalDisplayNumber(display).empty();
}

bool LocalDisplayAnswers(const std::string& display) {
    const std::string socket = "/tmp/.X11-unix/X" + LocalDisplayNumber(display);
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
        if (!IsLocalDisplay(environment.display)) return "xcb;offscreen";
        if (LocalDisplayAnswers(environment.display)) return "";
    }
    if (WaylandAnswers(environment)) return "wayland;offscreen";
    return "offscreen";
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
