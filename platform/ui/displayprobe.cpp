#include "platform/ui/displayprobe.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/fs/files.h"

namespace platform::ui {

namespace {

using Clock = std::chrono::steady_clock;

// The TCP port of X display 0.
constexpr int kXTcpPortBase = 6000;
// The folder of the local X sockets.
constexpr const char* kXSocketBase = "/tmp/.X11-unix/X";
// The authorization protocols the X client library knows, in its order of preference.
constexpr const char* kXdmAuthorization = "XDM-AUTHORIZATION-1";
constexpr const char* kMitMagicCookie = "MIT-MAGIC-COOKIE-1";
// The authority family that matches every address.
constexpr std::uint16_t kXFamilyWild = 65535;
constexpr std::uint16_t kXFamilyInternet = 0;
constexpr std::uint16_t kXFamilyInternet6 = 6;
// More of an authority file than this is not read: a real one holds a few entries.
constexpr std::size_t kAuthorityFileLimit = 1 << 20;
// How long a local socket whose backlog is full waits before it is tried again.
constexpr int kBacklogRetryMilliseconds = 10;

// Milliseconds left until `deadline`: 0 once it has passed.
int MillisecondsLeft(CDeadline deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// A socket, closed when it goes.
class CSocket {
public:
    CSocket() = default;
    explicit CSocket(int fd) : m_fd(fd) {}
    ~CSocket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CSocket(CSocket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    CSocket& operator=(CSocket&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    int Fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // The descriptor, no longer closed here.
    int Release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Waits for `events` on `fd` until `deadline`: the events that came, 0 when none came in time
// (a deadline that has passed still takes what is there already).
short WaitFor(int fd, short events, CDeadline deadline) {
    for (;;) {
        pollfd wait{fd, events, 0};
        const int ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 ? wait.revents : 0;
    }
}

// A connected socket to `address`, or none when it refuses or has not accepted by `deadline`.
// A local socket whose backlog is full is tried again until the deadline.
CSocket ConnectWithin(const CSocketAddress& address, CDeadline deadline) {
    for (;;) {
        CSocket socket(::socket(address.family, address.type | SOCK_NONBLOCK | SOCK_CLOEXEC,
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

CSocket ConnectLocal(const std::string& path, bool abstract, CDeadline deadline) {
    const std::optional<CSocketAddress> address = LocalAddress(path, abstract);
    return address ? ConnectWithin(*address, deadline) : CSocket();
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

// The first byte of the peer's answer; none when nothing came before `deadline` or the peer
// closed the connection without a word.
std::optional<unsigned char> FirstByteWithin(int fd, CDeadline deadline) {
    for (;;) {
        if (!(WaitFor(fd, POLLIN, deadline) & (POLLIN | POLLHUP | POLLERR))) return std::nullopt;
        unsigned char byte = 0;
        const ssize_t n = ::recv(fd, &byte, 1, 0);
        if (n == 1) return byte;
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        return std::nullopt;
    }
}

void PutLittle16(std::string& bytes, std::size_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

// The X connection setup request, little-endian, with `cookie` or no authorization.
std::string SetupRequest(const std::optional<CXCookie>& cookie) {
    const std::string name = cookie ? cookie->name : "";
    const std::string data = cookie ? cookie->data : "";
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

// Speaks the connection setup on `fd`, connected to `peer`, and reads the first byte of the
// answer.
EXAnswer Converse(int fd, const CSocketAddress& peer, const std::string& number,
                  const std::string& authorityFile, CDeadline deadline) {
    std::optional<CXCookie> cookie;
    if (const auto address = AuthorityAddress(peer); address && !authorityFile.empty())
        cookie = FindXCookie(authorityFile, address->first, address->second, number);
    // The X client library would answer an XDM-AUTHORIZATION-1 entry with a computed
    // authenticator that we do not make: a refusal of the request without it says nothing of
    // what the library would be told, so then any answer counts as the display's.
    const bool judged = !cookie || cookie->name == kMitMagicCookie;
    if (!judged) cookie.reset();
    if (!SendWithin(fd, SetupRequest(cookie), deadline)) return EXAnswer::Silent;
    const std::optional<unsigned char> answer = FirstByteWithin(fd, deadline);
    if (!answer) return EXAnswer::Silent;
    switch (*answer) {
        case 1:
            return EXAnswer::Accepted;
        case 0:  // failed
        case 2:  // authenticate: the X client library gives up there too
            return judged ? EXAnswer::Refused : EXAnswer::Accepted;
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

// Reads the big-endian numbers and counted fields of an authority file; every read is
// bounded by the bytes there are.
class CAuthorityReader {
public:
    explicit CAuthorityReader(const std::string& bytes) : m_bytes(bytes) {}
    bool AtEnd() const { return m_at >= m_bytes.size(); }
    bool Number(std::uint16_t& value) {
        if (m_bytes.size() - m_at < 2) return false;
        value = static_cast<std::uint16_t>(static_cast<unsigned char>(m_bytes[m_at]) << 8 |
                                           static_cast<unsigned char>(m_bytes[m_at + 1]));
        m_at += 2;
        return true;
    }
    bool Counted(std::string& field) {
        std::uint16_t length = 0;
        if (!Number(length) || m_bytes.size() - m_at < length) return false;
        field = m_bytes.substr(m_at, length);
        m_at += length;
        return true;
    }

private:
    const std::string& m_bytes;
    std::size_t m_at = 0;
};

}  // namespace

CDeadline DeadlineIn(int milliseconds) {
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

std::optional<CXDisplayName> SplitXDisplay(const std::string& display) {
    std::string name = display;
    const bool tcp = name.rfind("tcp/", 0) == 0;
    if (tcp) name.erase(0, 4);
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    std::string number = name.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    // Nine digits at most: no display has more, and the number stays an int.
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::string host = name.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    CXDisplayName result{host, number};
    // "tcp/" names a display of a host.
    if (tcp && result.Local()) return std::nullopt;
    return result;
}

CDisplayConnection::~CDisplayConnection() {
    if (m_fd >= 0) ::close(m_fd);
}

CDisplayConnection::CDisplayConnection(CDisplayConnection&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

CDisplayConnection& CDisplayConnection::operator=(CDisplayConnection&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
}

EXAnswer AskXDisplay(const std::string& display, const std::string& authorityFile,
                     CDeadline deadline, CAddressLookup lookup, CDisplayConnection* kept) {
    // Speaks on a connection and keeps it when the display serves us.
    auto converse = [&](CSocket socket, const CSocketAddress& peer, const std::string& number) {
        const EXAnswer answer = Converse(socket.Fd(), peer, number, authorityFile, deadline);
        if (answer == EXAnswer::Accepted && kept) *kept = CDisplayConnection(socket.Release());
        return answer;
    };
    const std::optional<CXDisplayName> name = SplitXDisplay(display);
    if (!name) return EXAnswer::Silent;
    const int number = std::stoi(name->number);
    // The authority file and the socket name take the number as the X library writes it.
    const std::string decimal = std::to_string(number);
    if (name->Local()) {
        const std::string path = kXSocketBase + decimal;
        for (const bool abstract : {true, false}) {
            const std::optional<CSocketAddress> address = LocalAddress(path, abstract);
            if (!address) continue;
            if (CSocket socket = ConnectWithin(*address, deadline))
                return converse(std::move(socket), *address, decimal);
        }
        return EXAnswer::Silent;
    }
    if (number > 65535 - kXTcpPortBase) return EXAnswer::Silent;
    const std::optional<std::vector<CSocketAddress>> addresses =
        LookUpWithin(name->host, kXTcpPortBase + number, deadline, lookup);
    if (!addresses) return EXAnswer::Silent;
    for (const CSocketAddress& address : *addresses) {
        // The first address that takes the connection is the display, as for the X library.
        if (CSocket socket = ConnectWithin(address, deadline))
            return converse(std::move(socket), address, decimal);
        if (MillisecondsLeft(deadline) == 0) break;
    }
    return EXAnswer::Silent;
}

bool WaylandAnswers(const std::string& path, CDeadline deadline) {
    const CSocket socket = ConnectLocal(path, false, deadline);
    if (!socket) return false;
    // wl_display@1.sync(new wl_callback@2): the compositor answers with wl_callback.done.
    const std::uint32_t sync[3] = {1, 12u << 16, 2};
    const std::string request(reinterpret_cast<const char*>(sync), sizeof sync);
    return SendWithin(socket.Fd(), request, deadline) &&
           FirstByteWithin(socket.Fd(), deadline).has_value();
}

std::optional<CXCookie> FindXCookie(const std::string& authorityFile, std::uint16_t family,
                                    const std::string& address, const std::string& number) {
    // Read whole, as every file of ours: a FIFO or a device in its place is not waited on, and
    // a file beyond the limit is none.
    const std::optional<std::string> bytes =
        platform::fs::ReadFile(authorityFile, kAuthorityFileLimit);
    if (!bytes) return std::nullopt;
    CAuthorityReader reader(*bytes);
    std::optional<CXCookie> best;
    bool bestIsXdm = false;
    while (!reader.AtEnd() && !bestIsXdm) {
        std::uint16_t entryFamily = 0;
        std::string entryAddress, entryNumber, name, data;
        // An entry cut off ends the file, as for the X library.
        if (!reader.Number(entryFamily) || !reader.Counted(entryAddress) ||
            !reader.Counted(entryNumber) || !reader.Counted(name) || !reader.Counted(data))
            break;
        const bool addressMatches = family == kXFamilyWild || entryFamily == kXFamilyWild ||
                                    (entryFamily == family && entryAddress == address);
        if (!addressMatches || !(entryNumber.empty() || entryNumber == number)) continue;
        if (name == kXdmAuthorization) {
            best = CXCookie{name, data};
            bestIsXdm = true;
        } else if (name == kMitMagicCookie && !best) {
            best = CXCookie{name, data};
        }
    }
    return best;
}

std::optional<std::vector<CSocketAddress>> LookUpWithin(const std::string& host, int port,
                                                        CDeadline deadline, CAddressLookup lookup) {
    const std::string service = std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    // An address written as numbers is taken without asking anybody.
    addrinfo numeric = hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, &list) == 0) return Collect(list);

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
