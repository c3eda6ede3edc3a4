// A display server of a test: it listens at a Unix socket (a path or an abstract name) or at the
// TCP port of an X display on a loopback address, takes every connection in a thread of its
// own, reads what the client says and answers as it is told, the way a server of that protocol
// frames its answer:
//
//   X11: it reads the connection setup request (12 bytes, little-endian "l" or big-endian "B":
//   the lengths of the authorization name and data at bytes 6 and 8, each field padded to 4
//   bytes) and answers in the byte order asked for: success (first byte 1, the protocol 11.0,
//   the length of the rest in 4-byte units, 8; then the fixed part of the server's description,
//   32 bytes, whose byte 20 (28 of the whole answer) is the number of screens, 1 unless told,
//   and no screen's description: a client that went on would find none) or failed (first byte
//   0, the reason's length, the protocol 11.0, the length of the padded reason in 4-byte units,
//   then the reason). With a cookie required it succeeds only for a request that carries
//   "MIT-MAGIC-COOKIE-1" with those bytes, and fails for any other. Told to, it sends only the
//   first bytes of its answer and then nothing (a server that stops halfway), refuses a client
//   while another that it served is still connected, or serves such a client as a real server
//   serves the X library and closes its connection at the first request the X library does not
//   make itself. It keeps what each request presented.
//   Wayland: it reads 12 bytes (one request without arguments beyond a new object) and answers
//   with 12 bytes (an event of the callback object 2).
//   Silent: it takes the connection, reads, and never answers (a hung server).
// Told to, an X server answers the check of a program late, or serves it and then stalls the
// program's own connection (never answers it, or answers bytes of no X answer).
// Told to, a server at a Unix socket takes one more connection and then refuses every other (a
// server that went away after it answered one client).
//
// Connections stay open until the client closes them or the server goes. Clients() counts the
// connections that said a request (12 bytes at least), so that a test sees how often the display
// was asked; a bare connection that says nothing (a test elsewhere looking for a free display
// number) is no client.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tests {

// An X authority file's entry as the file keeps it: a 16-bit big-endian family (256 local, 0
// IPv4, 6 IPv6, 65535 any), then address, display number, name and data, each a 16-bit
// big-endian length and the bytes.
inline std::string XAuthorityEntry(std::uint16_t family, const std::string& address,
                                   const std::string& number, const std::string& name,
                                   const std::string& data) {
    auto counted = [](const std::string& field) {
        return std::string{static_cast<char>(field.size() >> 8),
                           static_cast<char>(field.size() & 0xFF)} +
               field;
    };
    return std::string{static_cast<char>(family >> 8), static_cast<char>(family & 0xFF)} +
           counted(address) + counted(number) + counted(name) + counted(data);
}

// Entries of other hosts, more than 1 MiB of them, for display `number` ("" any): what a
// long-lived "~/.Xauthority" grows to.
inline std::string XAuthorityEntriesOfOtherHosts(const std::string& number) {
    std::string entries;
    for (int i = 0; entries.size() <= (1u << 20); ++i)
        entries += XAuthorityEntry(256, "host" + std::to_string(i), number, "MIT-MAGIC-COOKIE-1",
                                   std::string(16, 'o'));
    return entries;
}

// A pipe whose writer has written `bytes` and gone, named as a shell names it (XAUTHORITY=<(cat
// file) gives "/dev/fd/63"), while the object lives.
class CWrittenPipe {
public:
    explicit CWrittenPipe(const std::string& bytes) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        const bool written =
            ::write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(ends[1]);
        if (written)
            m_fd = ends[0];
        else
            ::close(ends[0]);
    }
    ~CWrittenPipe() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CWrittenPipe(const CWrittenPipe&) = delete;
    CWrittenPipe& operator=(const CWrittenPipe&) = delete;

    // "/dev/fd/N"; "" when the pipe could not be made.
    std::string Name() const { return m_fd >= 0 ? "/dev/fd/" + std::to_string(m_fd) : ""; }

private:
    int m_fd = -1;
};

// This host's name: the address of the local family in an authority file.
inline std::string ThisHostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

class CFakeDisplay {
public:
    enum class EAnswer {
        XSuccess,  // an X server that serves us (or checks the cookie: see RequireCookie)
        XFailed,   // an X server that refuses every client
        Wayland,   // a compositor
        Silent,    // a server that takes the connection and never says a word
    };

    // The reason an X server gives for a client without the cookie it wants.
    static constexpr const char* kNoAuthorization =
        "Authorization required, but no authorization protocol specified\n";

    // What an X connection setup request presented: the authorization's name and data, and the
    // client's address as the server sees it (for TCP its address and port).
    struct CRequest {
        std::string name;
        std::string data;
        sockaddr_storage client{};
    };

    // At a Unix socket.
    CFakeDisplay(const std::string& path, bool abstract, EAnswer answer)
        : m_answer(answer), m_path(abstract ? "" : path) {
        if (const int fd = ListenUnix(path, abstract); fd >= 0) Start(fd);
    }

    // At the abstract socket "@/tmp/.X11-unix/XN" of a local X display, N the first display
    // number from `from` on that nobody serves (no socket file, no lock file, the name free).
    // Unless told otherwise, the TCP ports where the X library looks for ":N" when its local
    // socket is not there (6000 + N at 127.0.0.1 and ::1) are held too, bound and never
    // listened at: nobody else can serve them while the object lives, also once it has stopped.
    struct CLocalX {
        int from;
        bool holdTcp = true;
    };
    CFakeDisplay(CLocalX at, EAnswer answer) : m_answer(answer) {
        for (int n = at.from; n < at.from + 1000 && m_listener < 0; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (::access(socket.c_str(), F_OK) == 0 || ::access(lock.c_str(), F_OK) == 0) continue;
            if (at.holdTcp && !HoldLoopbackPorts(n, m_held)) continue;
            if (const int fd = ListenUnix(socket, true); fd >= 0) {
                m_display = n;
                Start(fd);
            } else {
                ReleaseAll(m_held);
            }
        }
    }

    // Binds the TCP port 6000 + `n` at 127.0.0.1 and, where this host has it, ::1, into `held`;
    // false, holding nothing, when one is taken.
    static bool HoldLoopbackPorts(int n, std::vector<int>& held) {
        const auto port = htons(static_cast<std::uint16_t>(6000 + n));
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_port = port;
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in6 in6{};
        in6.sin6_family = AF_INET6;
        in6.sin6_port = port;
        in6.sin6_addr = in6addr_loopback;
        const int v4 = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (v4 >= 0) held.push_back(v4);
        if (v4 < 0 || ::bind(v4, reinterpret_cast<const sockaddr*>(&in), sizeof in) != 0) {
            ReleaseAll(held);
            return false;
        }
        const int v6 = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (v6 >= 0) held.push_back(v6);
        // No IPv6 loopback address: nothing to hold there.
        if (v6 >= 0 && ::bind(v6, reinterpret_cast<const sockaddr*>(&in6), sizeof in6) != 0 &&
            errno != EADDRNOTAVAIL) {
            ReleaseAll(held);
            return false;
        }
        return true;
    }
    static void ReleaseAll(std::vector<int>& held) {
        for (const int fd : held) ::close(fd);
        held.clear();
    }

    // At the TCP port 6000 + N of `address` ("127.0.0.1", "::1"), N the first display number
    // from `from` on whose port is free there.
    CFakeDisplay(const char* address, int from, EAnswer answer) : m_answer(answer) {
        const bool v6 = std::string(address).find(':') != std::string::npos;
        for (int n = from; n < from + 1000 && m_listener < 0; ++n) {
            const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const auto port = htons(static_cast<std::uint16_t>(6000 + n));
            sockaddr_in in{};
            in.sin_family = AF_INET;
            in.sin_port = port;
            sockaddr_in6 in6{};
            in6.sin6_family = AF_INET6;
            in6.sin6_port = port;
            const bool bound =
                v6 ? ::inet_pton(AF_INET6, address, &in6.sin6_addr) == 1 && fd >= 0 &&
                         ::bind(fd, reinterpret_cast<const sockaddr*>(&in6), sizeof in6) == 0
                   : ::inet_pton(AF_INET, address, &in.sin_addr) == 1 && fd >= 0 &&
                         ::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0;
            if (bound && ::listen(fd, 16) == 0) {
                m_display = n;
                Start(fd);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    ~CFakeDisplay() {
        Stop();
        ReleaseAll(m_held);
        if (!m_path.empty()) ::unlink(m_path.c_str());
    }
    CFakeDisplay(const CFakeDisplay&) = delete;
    CFakeDisplay& operator=(const CFakeDisplay&) = delete;

    bool Listening() const { return m_listener >= 0; }
    // The display number of a TCP server or a local X display; -1 when none could be taken.
    int Display() const { return m_display; }
    // The name of a local X display (":N").
    std::string LocalName() const { return ":" + std::to_string(m_display); }
    // The connections that have said a request so far.
    int Clients() const { return m_clients; }
    // Those of them still open (not closed by the client).
    int OpenClients() const { return m_openClients; }

    // From now on the X server succeeds only for a request with the cookie `data`.
    void RequireCookie(const std::string& data) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_cookie = data;
    }
    // From now on the X server says it has `screens` screens.
    void SetScreens(int screens) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_screens = screens;
    }
    // From now on the server sends only the first `bytes` bytes of each answer.
    void SendOnly(std::size_t bytes) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_sendOnly = bytes;
    }
    // From now on the X server refuses a client (as one without the cookie it wants) while
    // another that it served is still connected: a display that serves the check of a program,
    // which holds its connection, and refuses the program's own.
    void ServeOneAtATime() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_oneAtATime = true;
    }
    // From now on the X server serves a client that comes while another that it served is still
    // connected (the program's own connection after its check) as a real X server serves the X
    // library, and then goes: a whole description of one screen (24 bits, one TrueColor visual),
    // answers to the questions the X library asks as it connects (QueryExtension: not there;
    // GetProperty: no value; CreateGC has none), and the connection closed at the first other
    // request, the first of Qt's own (InternAtom): a display that dies, or is reset or killed, as
    // the program begins to use it.
    void BreakAnotherOnceConnected() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_breakAnother = true;
    }
    // From now on the X server answers a client that comes while none that it served is connected
    // (the check of a program) only `milliseconds` after its request: a display that is slow to
    // answer (a busy machine, a server stopped for a while, a slow forwarding).
    void AnswerAfter(int milliseconds) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_answerAfter = milliseconds;
    }
    // From now on the X server never answers a client that comes while another that it served is
    // still connected (the program's own connection after its check): a display that stalls the
    // program's connection. With `bytes`, it answers that client with them instead, and then
    // nothing.
    void StallAnother(std::optional<std::string> bytes = std::nullopt) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stallAnother = true;
        m_anotherAnswer = std::move(bytes);
    }
    // The process ids of the clients that have said a request so far, in order (at a Unix socket;
    // 0 where the peer is not known).
    std::vector<pid_t> ClientPids() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_clientPids;
    }
    // From now on the server takes one more connection and then refuses every other, its socket
    // still there: a display (a compositor) that answers the check of a program and is gone when
    // Qt connects. For a Unix socket only.
    void TakeOneMore() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_oneMore = true;
    }
    // From now on the server takes one more connection and answers it, and closes every later
    // one as soon as it has taken it: a compositor that answers the check of a program and dies as
    // Qt connects.
    void CloseAfterOneMore() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_closeAfter = m_accepted + 1;
    }
    // The X requests said so far, in order.
    std::vector<CRequest> Requests() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

    // The server goes: its connections close and nobody listens any more (a socket file stays
    // behind, as a server that died leaves it).
    void Stop() {
        if (m_thread.joinable()) {
            const char stop = 's';
            (void)!::write(m_stop[1], &stop, 1);
            m_thread.join();
        }
        for (int* fd : {&m_stop[0], &m_stop[1], &m_listener}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

private:
    // A socket listening at `path` (an abstract name when `abstract`), or -1.
    static int ListenUnix(const std::string& path, bool abstract) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        if (path.size() + offset >= sizeof address.sun_path) return -1;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            ::listen(fd, 16) == 0)
            return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }

    void Start(int listener) {
        if (::pipe2(m_stop, O_CLOEXEC) != 0) {
            ::close(listener);
            return;
        }
        m_listener = listener;
        m_thread = std::thread([this] { Serve(); });
    }

    void Serve() {
        std::map<int, std::string> clients;  // what each client has said so far
        std::map<int, bool> answered;
        std::map<int, bool> asked;
        std::map<int, sockaddr_storage> addresses;
        std::map<int, bool> served;  // the clients that were answered with success
        // The clients served as the X library is (BreakAnotherOnceConnected): the bytes of theirs
        // taken so far and the number of their last request.
        std::map<int, std::pair<std::size_t, std::uint16_t>> talking;
        bool listening = true;
        for (;;) {
            std::vector<pollfd> waits = {{m_stop[0], POLLIN, 0},
                                         {listening ? m_listener : -1, POLLIN, 0}};
            for (const auto& [fd, said] : clients) waits.push_back({fd, POLLIN, 0});
            if (::poll(waits.data(), waits.size(), -1) < 0) continue;
            if (waits[0].revents) break;
            if (waits[1].revents & POLLIN) {
                sockaddr_storage address{};
                socklen_t length = sizeof address;
                const int fd = ::accept4(m_listener, reinterpret_cast<sockaddr*>(&address), &length,
                                         SOCK_CLOEXEC);
                bool close = false;
                if (fd >= 0) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_accepted;
                    close = m_closeAfter && m_accepted > *m_closeAfter;
                }
                if (close) {
                    ::close(fd);
                } else if (fd >= 0) {
                    clients[fd];
                    answered[fd] = false;
                    asked[fd] = false;
                    addresses[fd] = address;
                    served[fd] = false;
                    // A Unix socket shut for reading refuses connections and stays listed.
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    if (m_oneMore) {
                        ::shutdown(m_listener, SHUT_RD);
                        listening = false;
                    }
                }
            }
            for (std::size_t i = 2; i < waits.size(); ++i) {
                if (!waits[i].revents) continue;
                const int fd = waits[i].fd;
                char buffer[512];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                const auto drop = [&] {
                    if (asked[fd]) --m_openClients;
                    ::close(fd);
                    clients.erase(fd);
                    answered.erase(fd);
                    asked.erase(fd);
                    addresses.erase(fd);
                    served.erase(fd);
                    talking.erase(fd);
                };
                if (n <= 0) {
                    drop();
                    continue;
                }
                clients[fd].append(buffer, static_cast<std::size_t>(n));
                if (!asked[fd] && clients[fd].size() >= 12) {
                    ucred peer{};
                    socklen_t size = sizeof peer;
                    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) peer.pid = 0;
                    {
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        m_clientPids.push_back(peer.pid);
                    }
                    asked[fd] = true;
                    ++m_clients;
                    ++m_openClients;
                }
                if (!answered[fd]) {
                    const bool another =
                        std::any_of(served.begin(), served.end(),
                                    [](const auto& client) { return client.second; });
                    std::optional<std::string> answer = Answer(clients[fd], addresses[fd], another);
                    if (!answer) continue;
                    answered[fd] = true;
                    std::optional<int> after;
                    {
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        if (another && m_stallAnother) {
                            if (m_anotherAnswer)
                                (void)!::send(fd, m_anotherAnswer->data(), m_anotherAnswer->size(),
                                              MSG_NOSIGNAL);
                            continue;
                        }
                        if (!another) after = m_answerAfter;
                    }
                    // Late, unless the server is told to go meanwhile.
                    if (after) {
                        pollfd stop{m_stop[0], POLLIN, 0};
                        if (::poll(&stop, 1, *after) > 0) break;
                    }
                    served[fd] = (*answer)[0] == '\x01';
                    {
                        const std::lock_guard<std::mutex> lock(m_mutex);
                        if (m_sendOnly) answer->resize(std::min(*m_sendOnly, answer->size()));
                        if (m_breakAnother && another && served[fd])
                            talking[fd] = {SetupRequestLength(clients[fd]), 0};
                    }
                    (void)!::send(fd, answer->data(), answer->size(), MSG_NOSIGNAL);
                }
                if (talking.count(fd) && !AnswerTheXLibrary(fd, clients[fd], talking[fd])) drop();
            }
        }
        for (const auto& [fd, said] : clients) ::close(fd);
    }

    // The length of a whole X connection setup request that `said` begins with.
    static std::size_t SetupRequestLength(const std::string& said) {
        const auto number = [&](std::size_t at) {
            const unsigned first = static_cast<unsigned char>(said[at]);
            const unsigned second = static_cast<unsigned char>(said[at + 1]);
            return static_cast<std::size_t>(said[0] == 'l' ? first | second << 8
                                                           : first << 8 | second);
        };
        return 12 + (number(6) + 3) / 4 * 4 + (number(8) + 3) / 4 * 4;
    }

    // A number of `bytes` bytes in the byte order a client asked for.
    static std::string XNumber(std::uint32_t value, int bytes, bool little) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (little ? i : bytes - 1 - i);
            out += static_cast<char>((value >> shift) & 0xFF);
        }
        return out;
    }

    // Answers the whole requests that a client served as the X library is has said since `taken`
    // (the bytes taken and the number of the last request): the questions the X library asks as
    // it connects; false, to close the connection, at any other.
    static bool AnswerTheXLibrary(int fd, const std::string& said,
                                  std::pair<std::size_t, std::uint16_t>& taken) {
        const bool little = said[0] == 'l';
        const auto number = [little](std::uint32_t value, int bytes) {
            return XNumber(value, bytes, little);
        };
        auto& [at, sequence] = taken;
        while (said.size() >= at + 4) {
            const unsigned first = static_cast<unsigned char>(said[at + 2]);
            const unsigned second = static_cast<unsigned char>(said[at + 3]);
            const std::size_t length = 4u * (little ? first | second << 8 : first << 8 | second);
            if (length == 0) return false;
            if (said.size() < at + length) return true;
            const unsigned char opcode = static_cast<unsigned char>(said[at]);
            at += length;
            ++sequence;
            std::string reply;
            switch (opcode) {
                case 98:  // QueryExtension: not there
                case 20:  // GetProperty: no such property
                    reply =
                        "\x01" + std::string(1, '\0') + number(sequence, 2) + std::string(28, '\0');
                    break;
                case 55:  // CreateGC: no reply
                    continue;
                default:
                    return false;
            }
            (void)!::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        }
        return true;
    }

    // A whole description of the server, as a real X server gives it: one screen of 1024 x 768
    // pixels at 24 bits with one TrueColor visual, and the formats of depths 1 and 24.
    static std::string WholeSetup(bool little) {
        const auto number = [little](std::uint32_t value, int bytes) {
            return XNumber(value, bytes, little);
        };
        const auto bytes = [](std::initializer_list<int> values) {
            std::string out;
            for (const int v : values) out += static_cast<char>(v);
            return out;
        };
        const std::string vendor("Tebrix test\0", 12);  // 11 bytes and their padding
        std::string rest = number(0, 4) + number(0x00200000, 4) + number(0x001FFFFF, 4) +
                           number(0, 4) + number(11, 2) + number(0xFFFF, 2) +
                           // screens, formats, byte and bit orders, scanline unit and pad,
                           // keycodes, padding
                           bytes({1, 2, 0, 0, 32, 32, 8, 255, 0, 0, 0, 0}) + vendor;
        rest += bytes({1, 1, 32, 0, 0, 0, 0, 0}) + bytes({24, 32, 32, 0, 0, 0, 0, 0});
        // The screen: root window, colormap, white and black pixels, event masks, size in pixels
        // and millimetres, installed maps, root visual, backing stores, save unders, root depth
        // and two depths.
        rest += number(0x100, 4) + number(0x20, 4) + number(0xFFFFFF, 4) + number(0, 4) +
                number(0, 4) + number(1024, 2) + number(768, 2) + number(271, 2) + number(203, 2) +
                number(1, 2) + number(1, 2) + number(0x21, 4) + bytes({0, 0, 24, 2});
        rest += bytes({24, 0}) + number(1, 2) + number(0, 4);
        rest += number(0x21, 4) + bytes({4, 8}) + number(256, 2) + number(0xFF0000, 4) +
                number(0xFF00, 4) + number(0xFF, 4) + number(0, 4);
        rest += bytes({1, 0}) + number(0, 2) + number(0, 4);
        return bytes({1, 0}) + number(11, 2) + number(0, 2) +
               number(static_cast<std::uint32_t>(rest.size() / 4), 2) + rest;
    }

    // The answer to what a client at `client` has said so far, while another client that was
    // served is connected or not; none while it has not said all of its request, or for a server
    // that does not answer.
    std::optional<std::string> Answer(const std::string& said, const sockaddr_storage& client,
                                      bool anotherServed) {
        switch (m_answer) {
            case EAnswer::Silent:
                return std::nullopt;
            case EAnswer::Wayland:
                if (said.size() < 12) return std::nullopt;
                return Word32(2) + Word32(12u << 16) + Word32(1);
            case EAnswer::XSuccess:
            case EAnswer::XFailed:
                break;
        }
        if (said.size() < 12) return std::nullopt;
        const bool little = said[0] == 'l';
        auto number = [&](std::size_t at) {
            const unsigned first = static_cast<unsigned char>(said[at]);
            const unsigned second = static_cast<unsigned char>(said[at + 1]);
            return static_cast<std::size_t>(little ? first | second << 8 : first << 8 | second);
        };
        const std::size_t nameLength = number(6);
        const std::size_t dataLength = number(8);
        auto padded = [](std::size_t n) { return (n + 3) / 4 * 4; };
        if (said.size() < 12 + padded(nameLength) + padded(dataLength)) return std::nullopt;
        const std::string name = said.substr(12, nameLength);
        const std::string data = said.substr(12 + padded(nameLength), dataLength);
        bool serves = m_answer == EAnswer::XSuccess;
        int screens = 1;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back({name, data, client});
            if (m_cookie) serves = serves && name == "MIT-MAGIC-COOKIE-1" && data == *m_cookie;
            if (m_oneAtATime && anotherServed) serves = false;
            if (serves && m_breakAnother && anotherServed) return WholeSetup(little);
            screens = m_screens;
        }
        // A 16-bit number in the byte order the client asked for.
        auto number16 = [little](std::size_t value) {
            const char low = static_cast<char>(value & 0xFF);
            const char high = static_cast<char>((value >> 8) & 0xFF);
            return little ? std::string{low, high} : std::string{high, low};
        };
        if (serves) {
            std::string success = "\x01";
            success += '\0';
            success += number16(11) + number16(0) + number16(8);
            // Release, resource id base and mask, motion buffer size, vendor length and maximum
            // request length; then the number of screens at byte 28.
            std::string fixed(32, '\0');
            fixed[20] = static_cast<char>(screens);
            return success + fixed;
        }
        const std::string reason = kNoAuthorization;
        std::string failed;
        failed += '\0';
        failed += static_cast<char>(reason.size());
        failed += number16(11) + number16(0);
        failed += number16(padded(reason.size()) / 4);
        failed += reason;
        failed.append(padded(reason.size()) - reason.size(), '\0');
        return failed;
    }

    static std::string Word32(std::uint32_t value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }

    const EAnswer m_answer;
    const std::string m_path;  // the socket file to remove; "" for TCP and abstract names
    int m_listener = -1;
    int m_display = -1;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_clients{0};
    std::atomic<int> m_openClients{0};
    std::mutex m_mutex;
    std::optional<std::string> m_cookie;
    int m_screens = 1;
    std::optional<std::size_t> m_sendOnly;
    bool m_oneAtATime = false;
    bool m_breakAnother = false;
    bool m_oneMore = false;
    int m_accepted = 0;                // connections taken so far
    std::optional<int> m_closeAfter;   // the connections taken before the server closes them
    std::optional<int> m_answerAfter;  // milliseconds before the check is answered
    bool m_stallAnother = false;
    std::optional<std::string> m_anotherAnswer;
    std::vector<pid_t> m_clientPids;
    std::vector<CRequest> m_requests;
    std::vector<int> m_held;  // the TCP ports of a local display, held
    std::thread m_thread;
};

// A display nobody serves while the object lives: its address is taken (bound) and never
// listened at, so that a connection to it is refused and no server elsewhere can take it
// meanwhile (a number found free by a connection may be taken by a test running beside).
class CUnservedDisplay {
public:
    // The TCP port 6000 + N of `address`, N the first number from `from` on that is free.
    CUnservedDisplay(const char* address, int from) {
        for (int n = from; n < from + 1000 && m_fd < 0; ++n) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in in{};
            in.sin_family = AF_INET;
            in.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
            if (::inet_pton(AF_INET, address, &in.sin_addr) == 1 && fd >= 0 &&
                ::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0) {
                m_fd = fd;
                m_display = n;
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    // The abstract socket of a local X display, N the first number from `at.from` on that has
    // no socket file, no lock file and a free name, with its TCP ports unless told otherwise (as
    // CFakeDisplay holds them).
    explicit CUnservedDisplay(CFakeDisplay::CLocalX at) {
        for (int n = at.from; n < at.from + 1000 && m_fd < 0; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (::access(socket.c_str(), F_OK) == 0 || ::access(lock.c_str(), F_OK) == 0) continue;
            if (at.holdTcp && !CFakeDisplay::HoldLoopbackPorts(n, m_held)) continue;
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, socket.data(), socket.size());
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socket.size());
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
                m_fd = fd;
                m_display = n;
            } else {
                if (fd >= 0) ::close(fd);
                CFakeDisplay::ReleaseAll(m_held);
            }
        }
    }
    ~CUnservedDisplay() {
        if (m_fd >= 0) ::close(m_fd);
        CFakeDisplay::ReleaseAll(m_held);
    }
    CUnservedDisplay(const CUnservedDisplay&) = delete;
    CUnservedDisplay& operator=(const CUnservedDisplay&) = delete;

    // The display number; -1 when none could be taken.
    int Display() const { return m_display; }

private:
    int m_fd = -1;
    int m_display = -1;
    std::vector<int> m_held;
};

}  // namespace tests
