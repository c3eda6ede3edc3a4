// Asking a display whether it will serve us, within a deadline: the questions behind the choice
// of a platform without a screen (headlessplatform.h). Free of Qt.
//
// A display counts only when it answers. A server that accepts the connection and then says
// nothing (a hung X server, one stopped with SIGSTOP, a forwarding whose far end has stopped)
// would hold the window system's own connect for ever, so the X display is asked the way the
// window system asks it, and the answer is waited for only until the deadline:
//
//   X11: the connection setup request, little-endian (12 bytes: "l", 0, protocol major 11 and
//   minor 0 as 16-bit numbers, the lengths of the authorization name and data, 2 bytes of
//   padding; then the name and the data, each padded to 4 bytes). The first byte of the
//   server's answer: 1 success, 0 failed, 2 authenticate (the reason follows both). The request
//   carries the cookie that the X client library presents for the connection: the entry of the
//   authority file (XAUTHORITY, else ~/.Xauthority) whose family, address and display number
//   match it, the first "XDM-AUTHORIZATION-1" entry before the first "MIT-MAGIC-COOKIE-1" one.
//   The family and address are those of the connection's peer: a local socket and the loopback
//   address 127.0.0.1 or ::1 are "local" (family 256) with this host's name as address, another
//   IPv4 address family 0 with its 4 bytes, another IPv6 address family 6 with its 16 bytes
//   (a v4-mapped one as IPv4); family 65535 matches any. An entry's display number is decimal
//   text, an empty one matches any display. The file holds entries one after another, each of
//   a 16-bit big-endian family and four counted fields (a 16-bit big-endian length, then the
//   bytes): address, display number, name, data.
//
//   Wayland: the request wl_display.sync (object 1, opcode 0, size 12, new object 2, in this
//   host's byte order), to which a compositor answers at once.
//
// A display of another host is named by a host name that must be looked up first; the lookup
// counts within the same deadline and is left behind, in a thread of its own that ends when the
// lookup does, if it does not end in time.
#pragma once

#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

using CDeadline = std::chrono::steady_clock::time_point;

// The deadline `milliseconds` from now.
CDeadline DeadlineIn(int milliseconds);

// What an X display answers to our connection setup.
enum class EXAnswer {
    // Success: the display serves us.
    Accepted,
    // It answered "failed" or "authenticate": it does not serve us (no cookie, a wrong one).
    Refused,
    // Nothing: no such display, no connection, no answer before the deadline, no X answer.
    Silent,
};

// A connection to a display, closed when it goes. The connection of an X display that served us
// is kept while the program makes its own: an X server whose last client goes starts anew,
// which would keep the program's connection waiting.
class CDisplayConnection {
public:
    CDisplayConnection() = default;
    explicit CDisplayConnection(int fd) : m_fd(fd) {}
    ~CDisplayConnection();
    CDisplayConnection(CDisplayConnection&& other) noexcept;
    CDisplayConnection& operator=(CDisplayConnection&& other) noexcept;
    CDisplayConnection(const CDisplayConnection&) = delete;
    CDisplayConnection& operator=(const CDisplayConnection&) = delete;

    bool Open() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The address lookup (getaddrinfo's signature), replaceable for tests.
using CAddressLookup = int (*)(const char* host, const char* service, const addrinfo* hints,
                               addrinfo** result);

// An X display name "host:N" or "host:N.screen" (also "tcp/host:N", "[::1]:N", ":N"): its host
// ("" for ":N"; brackets and "tcp/" taken off) and its display number N (digits).
struct CXDisplayName {
    std::string host;
    std::string number;
    // The display is of this machine through its local socket: no host, or the host "unix".
    bool Local() const { return host.empty() || host == "unix"; }
};

// None for a name of another form.
std::optional<CXDisplayName> SplitXDisplay(const std::string& display);

// Asks the X display `display` with the cookie of the authority file `authorityFile` ("": none)
// and waits for its answer until `deadline`. A local display is reached through the abstract
// socket "@/tmp/.X11-unix/XN", else the file "/tmp/.X11-unix/XN"; another through TCP port
// 6000 + N of its host, looked up with `lookup`, each address in turn until one accepts the
// connection. The connection of a display that accepts us goes to `kept` when one is given,
// else it is closed.
EXAnswer AskXDisplay(const std::string& display, const std::string& authorityFile,
                     CDeadline deadline, CAddressLookup lookup = &::getaddrinfo,
                     CDisplayConnection* kept = nullptr);

// True when a Wayland compositor at the socket `path` answers a round trip before `deadline`.
bool WaylandAnswers(const std::string& path, CDeadline deadline);

// A cookie of the authority file: its name ("MIT-MAGIC-COOKIE-1") and its bytes.
struct CXCookie {
    std::string name;
    std::string data;
};

// The family of an authority entry for a local connection.
constexpr std::uint16_t kXFamilyLocal = 256;

// The cookie the X client library presents for a connection whose peer is of `family` at
// `address` (bytes; this host's name for the local family) to display `number` ("0"): none
// when the file cannot be read or holds no such entry.
std::optional<CXCookie> FindXCookie(const std::string& authorityFile, std::uint16_t family,
                                    const std::string& address, const std::string& number);

// One address of a lookup.
struct CSocketAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = 0;
    int type = 0;
    int protocol = 0;
};

// The stream addresses of `host` at `port`, looked up before `deadline`: a numeric host at
// once, a name with `lookup` in a thread of its own. None when the lookup fails or has not
// ended by the deadline; it then goes on by itself and its result is dropped.
std::optional<std::vector<CSocketAddress>> LookUpWithin(const std::string& host, int port,
                                                        CDeadline deadline,
                                                        CAddressLookup lookup = &::getaddrinfo);

}  // namespace platform::ui
