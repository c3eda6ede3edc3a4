#include "platform/ui/displayprobe.h"

// libXdmcp declares its wrapping of XDM-AUTHORIZATION-1 data only where it is asked for, as the X
// library asks for it when it is built with it.
#define HASXDMAUTH
#include <X11/Xdmcp.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace platform::ui {

namespace {

// The TCP port of X display 0.
constexpr int kXTcpPortBase = 6000;
// The folder of the local X sockets.
constexpr const char* kXSocketBase = "/tmp/.X11-unix/X";
// The authorization protocol whose data the X library computes for each connection.
constexpr const char* kXdmAuthorization = "XDM-AUTHORIZATION-1";
// Its entry's data: 8 bytes the server compares, then the 8 bytes of the key; and what is
// presented, 24 bytes in 8-byte blocks.
constexpr std::size_t kXdmCompared = 8;
constexpr std::size_t kXdmEntrySize = 16;
constexpr std::size_t kXdmPresentedSize = 24;
// The number that stands for the connection's address in the first presentation of this process
// at a local socket or over IPv6. The X library counts its own local ones from 0 and presents
// 0xffffffff less that count; a server refuses a presentation it has seen before (for some 25
// minutes), so ours count from halfway, where neither the X library of this process, whose
// connection follows ours within the same second, nor its zeros over IPv6 ever come.
constexpr std::uint32_t kFirstOwnNonce = 0x80000000u;
// The answer to the connection setup: its first 8 bytes, and where a success holds the number of
// screens.
constexpr std::size_t kSetupHeaderSize = 8;
constexpr std::size_t kScreenCountOffset = 28;
// How long a local socket whose backlog is full waits before it is tried again.
constexpr int kBacklogRetryMilliseconds = 10;

// A connected socket to `address`, or none when it refuses or has not accepted by `deadline`.
// A local socket whose backlog is full is tried again until the deadline.
CDescriptor ConnectWithin(const CSocketAddress& address, CDeadline deadline) {
    for (;;) {
        CDescriptor socket(::socket(address.family, address.type | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                    address.protocol));
        if (!socket) return {};
        if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address.address),
                      address.length) == 0)
            return socket;
        if (errno == EINPROGRESS || errno == EINTR) {
            if (!(WaitFor(socket.Fd(), POLLOUT, deadline) & (POLLOUT | POLLERR | POLLHUP)))
                return {};
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
                return {};
            return socket;
        }
        if (errno != EAGAIN) return {};
        const int left = MillisecondsLeft(deadline);
        if (left == 0) return {};
        ::poll(nullptr, 0, left < kBacklogRetryMilliseconds ? left : kBacklogRetryMilliseconds);
    }
}

// The address of a Unix stream socket; none when the path does not fit.
std::optional<CSocketAddress> LocalAddress(const std::string& path, bool abstract) {
    CSocketAddress result;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and is not terminated.
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    std::memcpy(&result.address, &address, sizeof address);
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    result.family = AF_UNIX;
    result.type = SOCK_STREAM;
    return result;
}

CDescriptor ConnectLocal(const std::string& path, bool abstract, CDeadline deadline) {
    const std::optional<CSocketAddress> address = LocalAddress(path, abstract);
    return address ? ConnectWithin(*address, deadline) : CDescriptor();
}

// Sends all of `bytes` before `deadline`; false when the peer is gone or does not take them.
bool SendWithin(int fd, const std::string& bytes, CDeadline deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!(WaitFor(fd, POLLOUT, deadline) & POLLOUT)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// The next `count` bytes of the peer; none when they have not all come before `deadline` or the
// peer closed the connection first.
std::optional<std::string> ReceiveWithin(int fd, std::size_t count, CDeadline deadline) {
    std::string bytes(count, '\0');
    for (std::size_t received = 0; received < count;) {
        if (!(WaitFor(fd, POLLIN, deadline) & (POLLIN | POLLHUP | POLLERR))) return std::nullopt;
        const ssize_t n = ::recv(fd, bytes.data() + received, count - received, 0);
        if (n > 0) {
            received += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// The whole answer to the connection setup (see the header), asked in little-endian; none when
// it has not all come before `deadline`.
std::optional<std::string> SetupAnswerWithin(int fd, CDeadline deadline) {
    const std::optional<std::string> header = ReceiveWithin(fd, kSetupHeaderSize, deadline);
    if (!header) return std::nullopt;
    const std::size_t units = static_cast<unsigned char>((*header)[6]) |
                              static_cast<std::size_t>(static_cast<unsigned char>((*header)[7]))
                                  << 8;
    const std::optional<std::string> rest = ReceiveWithin(fd, 4 * units, deadline);
    if (!rest) return std::nullopt;
    return *header + *rest;
}

void PutLittle16(std::string& bytes, std::size_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// The X connection setup request, little-endian, with the authorization `name` and its `data`
// ("" and "": none).
std::string SetupRequest(const std::string& name, const std::string& data) {
    std::string request = "l";
    request += '\0';
    PutLittle16(request, 11);  // protocol major version
    PutLittle16(request, 0);   // minor version
    PutLittle16(request, name.size());
    PutLittle16(request, data.size());
    PutLittle16(request, 0);
    // The header is 12 bytes: each field is padded to 4 bytes from the start.
    request += name;
    request.append((4 - request.size() % 4) % 4, '\0');
    request += data;
    request.append((4 - request.size() % 4) % 4, '\0');
    return request;
}

// The XDM-AUTHORIZATION-1 data the X library presents with the entry's data `entry` on the
// connection `fd` (libxcb's compute_auth), but where its presentation would be the program's
// own: the entry's first 8 bytes; then 6 bytes for the connection: over IPv4 (also through a
// v4-mapped IPv6 address) its own address (getsockname) and port as they lie in the socket
// address; at a local socket, and over any other IPv6 address, a number of this process
// (0xffffffff less a count that goes up with each presentation) and the low 16 bits of its
// process id, each in network byte order; then the time in seconds, 32 bits in network byte
// order; zeros up to 24 bytes. All of it wrapped (XdmcpWrap, DES in chained blocks) with the
// entry's next 8 bytes as the key. None for a connection of another kind, where the X library
// presents no authorization.
//
// The server (XdmAuthorizationValidate) holds the first 4 of the 6 bytes against the peer's
// address over IPv4 only (a v4-mapped peer it takes as IPv4), and refuses a presentation whose
// compared bytes, 6 bytes and time equal those of one it has taken before. The program's own X
// library connects right after the check, within the same second, so the two must differ in the
// 6 bytes: over IPv4 they do by the port, for the check's connection is still open
// (CDisplayConnection) when the program connects; at a local socket the X library presents a
// count of its own, and over IPv6 six zero bytes, neither of which our number ever meets.
std::optional<std::string> XdmAuthorization(std::string entry, int fd) {
    // The X library reads 16 bytes of any entry, past the end of a shorter one; here the bytes it
    // lacks are zeros (a server takes no such entry as its own and refuses it either way).
    entry.resize(kXdmEntrySize, '\0');
    sockaddr_storage own{};
    socklen_t length = sizeof own;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length) != 0) return std::nullopt;
    unsigned char plain[kXdmPresentedSize] = {};
    std::memcpy(plain, entry.data(), kXdmCompared);
    std::size_t at = kXdmCompared;
    auto append = [&plain, &at](const void* bytes, std::size_t size) {
        std::memcpy(plain + at, bytes, size);
        at += size;
    };
    static std::atomic<std::uint32_t> nonce{kFirstOwnNonce};
    auto appendOwnNumber = [&append] {
        const std::uint32_t address = htonl(0xffffffffu - nonce++);
        const std::uint16_t port = htons(static_cast<std::uint16_t>(::getpid()));
        append(&address, 4);
        append(&port, 2);
    };
    switch (own.ss_family) {
        case AF_INET: {
            const auto& in = reinterpret_cast<const sockaddr_in&>(own);
            append(&in.sin_addr.s_addr, 4);
            append(&in.sin_port, 2);
            break;
        }
        case AF_INET6: {
            const auto& in6 = reinterpret_cast<const sockaddr_in6&>(own);
            if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) {
                append(in6.sin6_addr.s6_addr + 12, 4);
                append(&in6.sin6_port, 2);
            } else {
                appendOwnNumber();
            }
            break;
        }
        case AF_UNIX:
            appendOwnNumber();
            break;
        default:
            return std::nullopt;
    }
    const std::uint32_t now = htonl(static_cast<std::uint32_t>(std::time(nullptr)));
    append(&now, 4);
    auto* key = reinterpret_cast<unsigned char*>(entry.data() + kXdmCompared);
    XdmcpWrap(plain, key, plain, static_cast<int>(kXdmPresentedSize));
    return std::string(reinterpret_cast<const char*>(plain), kXdmPresentedSize);
}

// The authorization data the X library presents with `cookie` on the connection `fd`: a
// MIT-MAGIC-COOKIE-1 entry's own bytes, for XDM-AUTHORIZATION-1 what it computes; none where it
// presents no authorization.
std::optional<std::string> AuthorizationData(const CXCookie& cookie, int fd) {
    if (cookie.name == kXdmAuthorization) return XdmAuthorization(cookie.data, fd);
    return cookie.data;
}

// This host's name, the address of the local authority family; none when it cannot be had.
std::optional<std::string> HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return std::nullopt;
    return std::string(name);
}

// The authority family and address of a connection to `peer` (see the header).
std::optional<std::pair<std::uint16_t, std::string>> AuthorityAddress(const CSocketAddress& peer) {
    const unsigned char* v4 = nullptr;
    if (peer.family == AF_INET6) {
        const in6_addr& address = reinterpret_cast<const sockaddr_in6*>(&peer.address)->sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&address)) {
            v4 = address.s6_addr + 12;
        } else if (!IN6_IS_ADDR_LOOPBACK(&address)) {
            return std::pair{kXFamilyInternet6,
                             std::string(reinterpret_cast<const char*>(address.s6_addr), 16)};
        }
    } else if (peer.family == AF_INET) {
        v4 = reinterpret_cast<const unsigned char*>(
            &reinterpret_cast<const sockaddr_in*>(&peer.address)->sin_addr);
    }
    // 127.0.0.1 is this host; any other IPv4 address is kept by its bytes.
    if (v4 && !(v4[0] == 127 && v4[1] == 0 && v4[2] == 0 && v4[3] == 1))
        return std::pair{kXFamilyInternet, std::string(reinterpret_cast<const char*>(v4), 4)};
    const std::optional<std::string> host = HostName();
    if (!host) return std::nullopt;
    return std::pair{kXFamilyLocal, *host};
}

// Speaks the connection setup on `fd`, connected to `peer`, for the display `name`, and judges
// the whole answer. The entry of an authority file that gives its bytes once goes to `authority`.
EXAnswer Converse(int fd, const CSocketAddress& peer, const CXDisplayName& name,
                  const std::string& authorityFile, CDeadline deadline,
                  CXAuthorityCopy& authority) {
    std::optional<CXCookie> cookie;
    if (const auto address = AuthorityAddress(peer); address && !authorityFile.empty()) {
        CXCookieSearch search = FindXCookie(authorityFile, address->first, address->second,
                                            std::to_string(name.number), deadline);
        // The X library would still be reading the file.
        if (!search.ended) return EXAnswer::Silent;
        cookie = std::move(search.cookie);
        // Taken from a file that has it no longer, the entry is kept for the program's X library;
        // where it cannot be, that library presents none, and so do we.
        if (cookie && search.once) {
            authority = CXAuthorityCopy(cookie->entry);
            if (!authority.Held()) cookie.reset();
        }
    }
    std::optional<std::string> data;
    if (cookie) data = AuthorizationData(*cookie, fd);
    const std::string request = data ? SetupRequest(cookie->name, *data) : SetupRequest("", "");
    if (!SendWithin(fd, request, deadline)) return EXAnswer::Silent;
    const std::optional<std::string> answer = SetupAnswerWithin(fd, deadline);
    if (!answer) return EXAnswer::Silent;
    switch ((*answer)[0]) {
        case 1: {
            // The X library refuses a screen the server does not have.
            if (answer->size() <= kScreenCountOffset) return EXAnswer::Silent;
            const int screens = static_cast<unsigned char>((*answer)[kScreenCountOffset]);
            return name.screen >= 0 && name.screen < screens ? EXAnswer::Accepted
                                                             : EXAnswer::Silent;
        }
        case 0:  // failed
        case 2:  // authenticate: the X client library gives up there too
            return EXAnswer::Refused;
        default:
            return EXAnswer::Silent;
    }
}

// The addresses of a lookup's result, which it frees.
std::vector<CSocketAddress> Collect(addrinfo* list) {
    std::vector<CSocketAddress> addresses;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        CSocketAddress address;
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        address.family = a->ai_family;
        address.type = a->ai_socktype;
        address.protocol = a->ai_protocol;
        addresses.push_back(address);
    }
    ::freeaddrinfo(list);
    return addresses;
}

// The lookup's hints for the stream addresses of a display.
addrinfo StreamHints(int family) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    return hints;
}

// The addresses of `host` written as numbers, of `family`; none for a name. Nobody is asked.
std::optional<std::vector<CSocketAddress>> NumericAddresses(const std::string& host,
                                                            const std::string& service,
                                                            int family) {
    addrinfo numeric = StreamHints(family);
    numeric.ai_flags |= AI_NUMERICHOST;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, &list) != 0) return std::nullopt;
    return Collect(list);
}

}  // namespace

bool CXDisplayName::Local() const {
    return protocol == "unix" || host.empty() || host == "unix";
}

std::optional<CXDisplayName> ParseXDisplay(const std::string& display) {
    // The X library's parser takes an empty name for DISPLAY itself.
    if (display.empty()) return std::nullopt;
    char* host = nullptr;
    CXDisplayName name;
    if (!xcb_parse_display(display.c_str(), &host, &name.number, &name.screen)) return std::nullopt;
    name.host = host;
    std::free(host);
    // The parser gives no protocol; the X library's connect takes what comes before the last
    // "/".
    const std::string_view full(display.c_str());
    if (const std::size_t slash = full.rfind('/'); slash != std::string_view::npos)
        name.protocol = std::string(full.substr(0, slash));
    return name;
}

EXAnswer AskXDisplay(const std::string& display, const std::string& authorityFile,
                     CDeadline deadline, CAddressLookup lookup, CDisplayConnection* kept) {
    const std::optional<CXDisplayName> name = ParseXDisplay(display);
    if (!name) return EXAnswer::Silent;
    // Speaks on a connection and keeps it when the display serves us.
    auto converse = [&](CDescriptor socket, const CSocketAddress& peer) {
        CXAuthorityCopy authority;
        const EXAnswer answer =
            Converse(socket.Fd(), peer, *name, authorityFile, deadline, authority);
        if (answer == EXAnswer::Accepted && kept)
            *kept = CDisplayConnection(std::move(socket), std::move(authority));
        return answer;
    };
    // The X library's port is 16 bits: a larger display number wraps around.
    const int port =
        static_cast<std::uint16_t>(kXTcpPortBase + static_cast<unsigned>(name->number));
    auto overTcp = [&](const std::string& host) {
        std::optional<std::vector<CSocketAddress>> addresses;
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            addresses =
                NumericAddresses(host.substr(1, host.size() - 2), std::to_string(port), AF_INET6);
        else
            addresses = LookUpWithin(host, port, deadline, lookup);
        if (!addresses) return EXAnswer::Silent;
        for (const CSocketAddress& address : *addresses) {
            // The first address that takes the connection is the display, as for the X library.
            if (CDescriptor socket = ConnectWithin(address, deadline))
                return converse(std::move(socket), address);
            if (MillisecondsLeft(deadline) == 0) break;
        }
        return EXAnswer::Silent;
    };
    if (!name->Local()) {
        if (name->protocol && *name->protocol != "tcp" && *name->protocol != "inet" &&
            *name->protocol != "inet6")
            return EXAnswer::Silent;
        return overTcp(name->host);
    }
    if (name->protocol && *name->protocol != "unix") return EXAnswer::Silent;
    const std::string path = kXSocketBase + std::to_string(name->number);
    for (const bool abstract : {true, false}) {
        const std::optional<CSocketAddress> address = LocalAddress(path, abstract);
        if (!address) continue;
        if (CDescriptor socket = ConnectWithin(*address, deadline))
            return converse(std::move(socket), *address);
    }
    // ":N" alone, with no local socket, is looked for at this host's TCP port.
    if (!name->protocol && name->host.empty()) return overTcp("localhost");
    return EXAnswer::Silent;
}

bool WaylandAnswers(const std::string& path, CDeadline deadline) {
    const CDescriptor socket = ConnectLocal(path, false, deadline);
    if (!socket) return false;
    // wl_display@1.sync(new wl_callback@2): the compositor answers with wl_callback.done.
    const std::uint32_t sync[3] = {1, 12u << 16, 2};
    const std::string request(reinterpret_cast<const char*>(sync), sizeof sync);
    return SendWithin(socket.Fd(), request, deadline) &&
           ReceiveWithin(socket.Fd(), 1, deadline).has_value();
}

std::optional<std::vector<CSocketAddress>> LookUpWithin(const std::string& host, int port,
                                                        CDeadline deadline, CAddressLookup lookup) {
    const std::string service = std::to_string(port);
    // An address written as numbers is taken without asking anybody.
    if (auto numeric = NumericAddresses(host, service, AF_UNSPEC)) return numeric;

    // A name may take the resolver much longer than the deadline (a name server that does not
    // answer): it is looked up in a thread of its own that we stop waiting for at the deadline.
    // The thread owns its share of the result and ends when the lookup does. (The resolver reads
    // the environment as it starts, long before the variables that the program sets once the
    // choice is made, application.h.)
    struct CLookupState {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::optional<std::vector<CSocketAddress>> addresses;
    };
    const auto state = std::make_shared<CLookupState>();
    const addrinfo hints = StreamHints(AF_UNSPEC);
    try {
        std::thread([state, host, service, hints, lookup] {
            addrinfo* found = nullptr;
            std::optional<std::vector<CSocketAddress>> addresses;
            if (lookup(host.c_str(), service.c_str(), &hints, &found) == 0)
                addresses = Collect(found);
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->addresses = std::move(addresses);
            state->done = true;
            state->ended.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->ended.wait_until(lock, deadline, [&state] { return state->done; }))
        return std::nullopt;
    return std::move(state->addresses);
}

}  // namespace platform::ui
