// Asking a display whether it will serve us, within a deadline: the questions behind the choice
// of a platform without a screen (headlessplatform.h). Free of Qt.
//
// A display counts only when it answers. A server that accepts the connection and then says
// nothing, or not all of its answer (a hung X server, one stopped with SIGSTOP, a forwarding
// whose far end has stopped) would hold the window system's own connect for ever, so the X
// display is asked the way the X library asks it, and the answer is waited for only until the
// deadline:
//
//   X11: the display name is read by the X library's own parser (libxcb's xcb_parse_display:
//   "[protocol/][host]:N[.screen]"), and the connection goes where the X library makes it
//   (AskXDisplay). There the connection setup request, little-endian (12 bytes: "l", 0, protocol
//   major 11 and minor 0 as 16-bit numbers, the lengths of the authorization name and data, 2
//   bytes of padding; then the name and the data, each padded to 4 bytes). The server's answer:
//   8 bytes, the first 1 success, 0 failed, 2 authenticate, bytes 6-7 the length of the rest in
//   4-byte units (in the byte order asked for); the rest of a success holds at byte 28 of the
//   whole answer the number of screens. The request carries the authorization that the X library
//   presents for the connection, from the entry it finds (xauthority.h): the family and address
//   of the connection's peer are those of a local socket and of the loopback address 127.0.0.1
//   or ::1 "local" (family 256) with this host's name as address, another IPv4 address family 0
//   with its 4 bytes, another IPv6 address family 6 with its 16 bytes (a v4-mapped one as IPv4);
//   the display number is written in decimal. An entry "MIT-MAGIC-COOKIE-1" is presented with
//   its bytes; an entry "XDM-AUTHORIZATION-1" with the 24 bytes the X library computes from it
//   for each connection (the connection's own IPv4 address and port, and the time, wrapped with
//   the entry's key: libxcb's compute_auth), so that the display judges us as it judges the X
//   library. Where the X library's bytes for the connection would be those the program's own
//   connection presents right after ours (at a local socket, where it presents a count of its
//   own, and over IPv6 other than v4-mapped, where it presents zeros), bytes the server does not
//   hold against the connection, a number of this process stands in their place: a server
//   refuses a presentation it has seen before.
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

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/waiting.h"
#include "platform/ui/xauthority.h"

namespace platform::ui {

// What an X display answers to our connection setup.
enum class EXAnswer {
    // Success, whole, with the screen asked for: the display serves us.
    Accepted,
    // It answered "failed" or "authenticate": it does not serve us (no cookie, a wrong one, a
    // protocol it does not take).
    Refused,
    // Nothing that serves us: a name the X library does not take, no such display, no
    // connection, no whole answer before the deadline (nor the authority file read by then), no
    // X answer, or a success without the screen asked for.
    Silent,
};

// What the check of the X display that served us keeps while the program makes its own
// connection: the connection itself (an X server whose last client goes starts anew, which
// would keep the program's connection waiting), and, where the authority file gave its bytes
// once and the check took them, the entry it found (xauthority.h), for the program's X library.
class CDisplayConnection {
public:
    CDisplayConnection() = default;
    CDisplayConnection(CDescriptor connection, CXAuthorityCopy authority)
        : m_connection(std::move(connection)), m_authority(std::move(authority)) {}

    bool Open() const { return static_cast<bool>(m_connection); }
    // The authority file for the program's X library in place of its own ("": its own).
    std::string AuthorityFile() const { return m_authority.Path(); }

private:
    CDescriptor m_connection;
    CXAuthorityCopy m_authority;
};

// The address lookup (getaddrinfo's signature), replaceable for tests.
using CAddressLookup = int (*)(const char* host, const char* service, const addrinfo* hints,
                               addrinfo** result);

// An X display name as the X library reads it: "[protocol/][host]:N[.screen]".
struct CXDisplayName {
    // What comes before the last "/" ("unix", "tcp", "inet", "inet6"); none without a "/".
    std::optional<std::string> protocol;
    std::string host;  // "" for ":N"
    int number = 0;
    int screen = 0;
    // The X library looks for the display at this host's local socket, not over TCP: with the
    // protocol "unix", no host or the host "unix" (another protocol then goes nowhere).
    bool Local() const;
};

// None for a name the X library does not take.
std::optional<CXDisplayName> ParseXDisplay(const std::string& display);

// Asks the X display `display` with the cookie of the authority file `authorityFile` ("": none)
// and waits for its whole answer until `deadline`, going where the X library goes:
//   - a local display through the abstract socket "@/tmp/.X11-unix/XN", else the file
//     "/tmp/.X11-unix/XN", else, for ":N" alone (no protocol, no host), TCP at "localhost";
//   - another through TCP port 6000 + N (16 bits) of its host (protocol none, "tcp", "inet" or
//     "inet6"; a host in brackets is an IPv6 address written as numbers, and only that),
//     looked up with `lookup`, each address in turn until one accepts the connection;
//   - a protocol the X library does not know for the display's kind goes nowhere.
// The connection of a display that serves us goes to `kept` when one is given, with the entry
// of an authority file that gave its bytes once; else it is closed.
EXAnswer AskXDisplay(const std::string& display, const std::string& authorityFile,
                     CDeadline deadline, CAddressLookup lookup = &::getaddrinfo,
                     CDisplayConnection* kept = nullptr);

// True when a Wayland compositor at the socket `path` answers a round trip before `deadline`.
bool WaylandAnswers(const std::string& path, CDeadline deadline);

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
