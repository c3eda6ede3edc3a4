// The questions to the displays (displayprobe.h) and the X authority file as the X library reads it
// (xauthority.h): where an X display is asked, with what, and within the budget.
#include "platform/ui/displayprobe.h"

// libXdmcp declares its unwrapping of XDM-AUTHORIZATION-1 data only where it is asked for.
#define HASXDMAUTH
#include <X11/Xauth.h>
#include <X11/Xdmcp.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/files.h"
#include "platform/ui/headlessplatform.h"
#include "platform/ui/xauthority.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"
#include "tests/common/xserver.h"
#include "tests/platform/ui/displaytesting.h"

namespace ui = platform::ui;
using tests::CFakeDisplay;
using tests::CListener;
using tests::Eventually;
using tests::kNoLongerThanTheBudget;
using tests::SecondsSince;

namespace {

// Whether the X library itself (libxcb, under the X library of Qt and of every X client)
// connects to `display` and finds there the screen asked for.
bool XLibraryConnects(const std::string& display) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

// A display is asked where the X library asks it, under every name the X library takes
// ("[protocol/][host]:N[.screen]"), and a name it does not take is no display: the protocol
// "unix" and the host "unix" or none mean the local socket, and ":N" alone falls back on this
// host's TCP port; another host is asked over TCP (the protocol none, "tcp", "inet" or "inet6"),
// in brackets only by an IPv6 address; the screen must be one the server has. Each answer is held
// against libxcb's own connection to the same display, which must agree.
TEST(AskXDisplay, GoesWhereTheXLibraryGoes) {
    using EAnswer = CFakeDisplay::EAnswer;
    using ui::EXAnswer;
    CTempFolder folder("tebrix-xnames");
    tests::CUnsetVariables unset({"DISPLAY", "XAUTHORITY"});
    // No cookie for the X library either: the servers ask for none.
    ::setenv("XAUTHORITY", (folder.Path() + "none").c_str(), 1);

    const int base = 8100 + ::getpid() % 400;
    // A display at this host's TCP port alone: nobody serves its local socket.
    CFakeDisplay tcp("127.0.0.1", base, EAnswer::XSuccess);
    ASSERT_GE(tcp.Display(), 0);
    const tests::CUnservedDisplay noLocal(CFakeDisplay::CLocalX{tcp.Display(), false});
    ASSERT_EQ(noLocal.Display(), tcp.Display()) << "the local socket of the TCP display is taken";
    CFakeDisplay one(CFakeDisplay::CLocalX{tcp.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(one.Display(), 0);
    CFakeDisplay two(CFakeDisplay::CLocalX{one.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(two.Display(), 0);
    two.SetScreens(2);
    const std::string n1 = std::to_string(one.Display());
    const std::string n2 = std::to_string(two.Display());
    const std::string t = std::to_string(tcp.Display());

    const EXAnswer yes = EXAnswer::Accepted, no = EXAnswer::Silent;
    struct Case {
        std::string display;
        EXAnswer answer;
        bool xLibrary;  // the X library connects
    };
    std::vector<Case> cases = {
        {":" + n1, yes, true},
        {":" + n1 + ".0", yes, true},
        {":0" + n1, yes, true},
        {":+" + n1, yes, true},
        {":" + n1 + ".1", no, false},
        {":" + n2 + ".1", yes, true},
        {":" + n2 + ".2", no, false},
        {":" + n1 + ".abc", no, false},
        {":" + n1 + ".", no, false},
        {":" + n1 + ".0.0", no, false},
        {":" + n1 + "x", no, false},
        // The X library connects and takes -1 as its screen, which Qt cannot use.
        {":" + n1 + ".-1", no, true},
        {"unix:" + n1, yes, true},
        {"unix:" + n1 + ".1", no, false},
        {"unix/:" + n1, yes, true},
        {"unix/unix:" + n1, yes, true},
        {"unix/localhost:" + n1, yes, true},
        {"tcp/:" + n1, no, false},
        {"inet/:" + n1, no, false},
        {"other/:" + n1, no, false},
        {"/tmp/.X11-unix/X" + n1, no, false},
        {":" + t, yes, true},
        {"unix:" + t, no, false},
        {"unix/:" + t, no, false},
        {"unix/localhost:" + t, no, false},
        {"localhost:" + t, yes, true},
        {"localhost:" + t + ".0", yes, true},
        {"localhost:" + t + ".1", no, false},
        {"127.0.0.1:" + t, yes, true},
        {"tcp/localhost:" + t, yes, true},
        {"inet/localhost:" + t, yes, true},
        {"inet6/127.0.0.1:" + t, yes, true},
        {"other/localhost:" + t, no, false},
        {"[127.0.0.1]:" + t, no, false},
        {"[localhost]:" + t, no, false},
        // The port is 16 bits.
        {"localhost:" + std::to_string(tcp.Display() + 65536), yes, true},
        {"nonsense", no, false},
    };
    // IPv6, where this host has its loopback address.
    CFakeDisplay v6("::1", base, EAnswer::XSuccess);
    if (v6.Display() >= 0) {
        const std::string v = std::to_string(v6.Display());
        cases.push_back({"inet6/[::1]:" + v, yes, true});
        cases.push_back({"[::1]:" + v, yes, true});
        cases.push_back({"::1:" + v, yes, true});
        cases.push_back({"tcp/[::1]:" + v + ".1", no, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(ui::AskXDisplay(c.display, "", ui::DeadlineIn(ui::kDisplayCheckMilliseconds)),
                  c.answer);
        EXPECT_EQ(XLibraryConnects(c.display), c.xLibrary) << "the X library";
    }
}

// The X display is asked with the cookie the X library would present: the entry of the
// authority file for the connection's family, address and display number. A server that wants
// a cookie serves a client that presents it and refuses one that does not, so a cookie missing
// or wrong shows as a refusal where the server would have served the X library.
TEST(AskXDisplay, PresentsTheCookieOfTheAuthorityFile) {
    using EAnswer = CFakeDisplay::EAnswer;
    using ui::EXAnswer;
    const std::string cookie = std::string("\x01\x23\x45\x67\x89\xab\xcd\xef", 8) + "01234567";
    const std::string wrong(16, 'w');
    const std::string mit = "MIT-MAGIC-COOKIE-1";
    const std::string host = tests::ThisHostName();
    const std::uint16_t local = 256, internet = 0, wild = 65535;

    const int base = 7300 + ::getpid() % 500;
    CFakeDisplay socketDisplay(CFakeDisplay::CLocalX{base}, EAnswer::XSuccess);
    ASSERT_GE(socketDisplay.Display(), 0);
    socketDisplay.RequireCookie(cookie);
    // 127.0.0.1 is this host (the local family); 127.0.0.2 is kept by its address.
    CFakeDisplay loopback("127.0.0.1", base, EAnswer::XSuccess);
    ASSERT_GE(loopback.Display(), 0);
    loopback.RequireCookie(cookie);
    CFakeDisplay other("127.0.0.2", base, EAnswer::XSuccess);
    ASSERT_GE(other.Display(), 0) << "no loopback address 127.0.0.2";
    other.RequireCookie(cookie);
    const std::string unixNumber = std::to_string(socketDisplay.Display());
    const std::string loopbackNumber = std::to_string(loopback.Display());
    const std::string otherNumber = std::to_string(other.Display());
    const std::string otherAddress("\x7f\x00\x00\x02", 4);

    CTempFolder folder("tebrix-xauth");
    struct Case {
        const char* what;
        std::string display;
        std::optional<std::string> file;  // none: no such file
        EXAnswer answer;
    } cases[] = {
        {"no authority file", socketDisplay.LocalName(), std::nullopt, EXAnswer::Refused},
        {"an empty authority file", socketDisplay.LocalName(), "", EXAnswer::Refused},
        {"the local entry of the display", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber, mit, cookie), EXAnswer::Accepted},
        {"with a screen number", socketDisplay.LocalName() + ".0",
         tests::XAuthorityEntry(local, host, unixNumber, mit, cookie), EXAnswer::Accepted},
        {"the entry of another display", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber + "1", mit, cookie), EXAnswer::Refused},
        {"an entry of every display", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, "", mit, cookie), EXAnswer::Accepted},
        {"the entry of another host", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host + "x", unixNumber, mit, cookie), EXAnswer::Refused},
        {"an entry of every address", socketDisplay.LocalName(),
         tests::XAuthorityEntry(wild, "", unixNumber, mit, cookie), EXAnswer::Accepted},
        {"the right entry after the entries of others", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber + "1", mit, wrong) +
             tests::XAuthorityEntry(internet, otherAddress, unixNumber, mit, wrong) +
             tests::XAuthorityEntry(local, host, unixNumber, mit, cookie),
         EXAnswer::Accepted},
        {"the first matching entry is the one presented", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber, mit, wrong) +
             tests::XAuthorityEntry(local, host, unixNumber, mit, cookie),
         EXAnswer::Refused},
        {"an entry of another protocol is not presented as a cookie", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber, "OTHER-PROTOCOL-1", cookie),
         EXAnswer::Refused},
        {"an authority file over 1 MiB whose first entry is the display's",
         socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber, mit, cookie) +
             tests::XAuthorityEntriesOfOtherHosts(unixNumber),
         EXAnswer::Accepted},
        {"the display's entry after more than 1 MiB of others", socketDisplay.LocalName(),
         tests::XAuthorityEntriesOfOtherHosts(unixNumber) +
             tests::XAuthorityEntry(local, host, unixNumber, mit, cookie),
         EXAnswer::Accepted},
        {"an entry cut off ends the file", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber, mit, cookie).substr(0, 30),
         EXAnswer::Refused},
        // The X library presents this entry, not the cookie, and a server that takes only the
        // cookie refuses it.
        {"an XDM-AUTHORIZATION-1 entry ends the search", socketDisplay.LocalName(),
         tests::XAuthorityEntry(local, host, unixNumber, mit, cookie) +
             tests::XAuthorityEntry(local, host, unixNumber, "XDM-AUTHORIZATION-1", cookie),
         EXAnswer::Refused},
        {"a display of 127.0.0.1 takes the local entry", "127.0.0.1:" + loopbackNumber,
         tests::XAuthorityEntry(local, host, loopbackNumber, mit, cookie), EXAnswer::Accepted},
        {"and so does localhost", "localhost:" + loopbackNumber + ".0",
         tests::XAuthorityEntry(local, host, loopbackNumber, mit, cookie), EXAnswer::Accepted},
        {"a display of another address takes the entry of its address", "127.0.0.2:" + otherNumber,
         tests::XAuthorityEntry(local, host, otherNumber, mit, wrong) +
             tests::XAuthorityEntry(internet, otherAddress, otherNumber, mit, cookie),
         EXAnswer::Accepted},
        {"not the local entry", "127.0.0.2:" + otherNumber,
         tests::XAuthorityEntry(local, host, otherNumber, mit, cookie), EXAnswer::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder.Path() + "Xauthority";
        ::unlink(file.c_str());
        if (c.file) {
            ASSERT_TRUE(platform::fs::WriteFile(file, *c.file));
        }
        EXPECT_EQ(ui::AskXDisplay(c.display, file, ui::DeadlineIn(ui::kDisplayCheckMilliseconds)),
                  c.answer);
    }
}

// What an XDM-AUTHORIZATION-1 presentation holds, unwrapped with the key it was wrapped with.
struct CXdmPresentation {
    std::string compared;  // the entry's first 8 bytes
    std::string address;   // 4 bytes, as they lie in the socket address
    std::string port;      // 2 bytes, the same
    std::uint32_t time = 0;
    std::string rest;  // 6 bytes
};

CXdmPresentation UnwrapXdm(const std::string& data, const std::string& key) {
    unsigned char wrapped[24] = {};
    unsigned char wrapper[8] = {};
    unsigned char plain[24] = {};
    std::memcpy(wrapped, data.data(), std::min<std::size_t>(data.size(), 24));
    std::memcpy(wrapper, key.data(), std::min<std::size_t>(key.size(), 8));
    XdmcpUnwrap(wrapped, wrapper, plain, 24);
    const std::string bytes(reinterpret_cast<const char*>(plain), 24);
    CXdmPresentation presented{bytes.substr(0, 8), bytes.substr(8, 4), bytes.substr(12, 2), 0,
                               bytes.substr(18, 6)};
    for (int i = 14; i < 18; ++i) presented.time = presented.time << 8 | plain[i];
    return presented;
}

// An XDM-AUTHORIZATION-1 entry (16 bytes: 8 that the server compares, then the key) is presented
// as the X library computes it for each connection: 24 bytes that, unwrapped with the key, hold
// the compared bytes, the connection's own address and port (over IPv4, also through a v4-mapped
// IPv6 address, as they lie in the socket address; at a local socket a number and this process's
// id in its low 16 bits, in network byte order), the time in seconds (32 bits, network byte order)
// and 6 zero bytes. Each presentation is held against the X library's own to the same display,
// made while the check's connection is still open as the program makes it, field by field, and
// never equals it: a server refuses a presentation it has seen before. Over TCP the two differ in
// their port; at a local socket in their number; over IPv6, where the X library presents 6 zero
// bytes and the server compares nothing, ours holds a number and the process id there as at a
// local socket. The numbers are all different. An entry shorter than 16 bytes lacks what the
// server would need: the missing bytes are zeros.
TEST(AskXDisplay, PresentsAnXdmEntryAsTheXLibraryComputesIt) {
    using EAnswer = CFakeDisplay::EAnswer;
    const std::string xdm = "XDM-AUTHORIZATION-1";
    const std::string compared("\x11\x22\x33\x44\x55\x66\x77\x88", 8);
    const std::string key("\x00\x9a\xbc\xde\xf0\x12\x34\x56", 8);
    CTempFolder folder("tebrix-xdm");
    tests::CUnsetVariables unset({"XAUTHORITY"});

    const int base = 8300 + ::getpid() % 400;
    CFakeDisplay local(CFakeDisplay::CLocalX{base}, EAnswer::XSuccess);
    ASSERT_GE(local.Display(), 0);
    CFakeDisplay v4("127.0.0.1", base, EAnswer::XSuccess);
    ASSERT_GE(v4.Display(), 0);
    CFakeDisplay v6("::1", base, EAnswer::XSuccess);
    enum class EKind { Local, V4, V6 };
    struct Case {
        const char* what;
        CFakeDisplay* display;
        std::string name;
        EKind kind;
        std::string data;      // the entry's data
        bool xLibrary = true;  // the X library's presentation is held against ours
    };
    const std::string v4Number = std::to_string(v4.Display());
    std::vector<Case> cases = {
        {"a local socket", &local, local.LocalName(), EKind::Local, compared + key},
        {"a local socket, again", &local, local.LocalName(), EKind::Local, compared + key},
        {"IPv4", &v4, "127.0.0.1:" + v4Number, EKind::V4, compared + key},
        {"a v4-mapped IPv6 address", &v4, "[::ffff:127.0.0.1]:" + v4Number, EKind::V4,
         compared + key},
        // The X library would read past these entries.
        {"an entry without its key", &local, local.LocalName(), EKind::Local,
         compared + key.substr(0, 3), false},
        {"an entry shorter than its compared bytes", &local, local.LocalName(), EKind::Local,
         compared.substr(0, 5), false},
    };
    if (v6.Display() >= 0) {
        const std::string v6Number = std::to_string(v6.Display());
        cases.push_back({"IPv6", &v6, "[::1]:" + v6Number, EKind::V6, compared + key});
        cases.push_back({"IPv6, again", &v6, "inet6/[::1]:" + v6Number, EKind::V6, compared + key});
    }
    const std::string file = folder.Path() + "Xauthority";
    ::setenv("XAUTHORITY", file.c_str(), 1);
    const std::uint16_t pid = htons(static_cast<std::uint16_t>(::getpid()));
    const std::string ourId(reinterpret_cast<const char*>(&pid), 2);
    std::vector<std::string> numbers;  // of the presentations at a local socket and ours over IPv6
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(platform::fs::WriteFile(
            file, tests::XAuthorityEntry(256, tests::ThisHostName(), "", xdm, c.data)));
        const std::size_t before = c.display->Requests().size();
        const auto since = static_cast<std::uint32_t>(std::time(nullptr));
        {
            ui::CDisplayConnection kept;
            EXPECT_EQ(ui::AskXDisplay(c.name, file, ui::DeadlineIn(ui::kDisplayCheckMilliseconds),
                                      &::getaddrinfo, &kept),
                      ui::EXAnswer::Accepted);
            if (c.xLibrary) XLibraryConnects(c.name);
        }
        const auto until = static_cast<std::uint32_t>(std::time(nullptr));
        const std::vector<CFakeDisplay::CRequest> requests = c.display->Requests();
        ASSERT_EQ(requests.size(), before + (c.xLibrary ? 2 : 1));

        std::string padded = c.data;
        padded.resize(16, '\0');
        std::vector<CXdmPresentation> presented;
        for (std::size_t r = before; r < requests.size(); ++r) {
            const bool ours = r == before;
            SCOPED_TRACE(ours ? "ours" : "the X library's");
            const CFakeDisplay::CRequest& request = requests[r];
            EXPECT_EQ(request.name, xdm);
            ASSERT_EQ(request.data.size(), 24u);
            const CXdmPresentation p = UnwrapXdm(request.data, padded.substr(8));
            EXPECT_EQ(p.compared, padded.substr(0, 8));
            EXPECT_EQ(p.rest, std::string(6, '\0'));
            EXPECT_GE(p.time, since);
            EXPECT_LE(p.time, until);
            switch (c.kind) {
                case EKind::Local:
                    EXPECT_EQ(p.port, ourId);
                    numbers.push_back(p.address);
                    break;
                case EKind::V4: {
                    // The server sees the client at the address and port it presents.
                    const auto& client = reinterpret_cast<const sockaddr_in&>(request.client);
                    EXPECT_EQ(p.address,
                              std::string(reinterpret_cast<const char*>(&client.sin_addr), 4));
                    EXPECT_EQ(p.port,
                              std::string(reinterpret_cast<const char*>(&client.sin_port), 2));
                    break;
                }
                case EKind::V6:
                    if (ours) {
                        EXPECT_EQ(p.port, ourId);
                        numbers.push_back(p.address);
                    } else {
                        EXPECT_EQ(p.address + p.port, std::string(6, '\0'));
                    }
                    break;
            }
            presented.push_back(p);
        }
        if (presented.size() == 2) {
            EXPECT_NE(presented[0].address + presented[0].port,
                      presented[1].address + presented[1].port)
                << "ours is the X library's";
        }
    }
    // No number is presented twice, nor zeros.
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), numbers.size());
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), std::string(4, '\0')), 0);
}

// A real X server judges an XDM-AUTHORIZATION-1 entry as it judges the X library's: one that
// knows the entry's key (its authority file holds the entry) serves us at its local socket and
// over TCP, also when the X library then connects within the same second; one that does not
// know it (a wrong key; a server that takes only the cookie, where the X library presents the
// entry that ends its search and not the cookie before it) refuses us, there and over TCP. Each
// answer is held against libxcb's own connection with the same authority file.
TEST(AskXDisplay, AnXdmEntryIsJudgedByTheXServerAsTheXLibraryIs) {
    using ETcp = tests::CCookieXServer::ETcp;
    const std::string host = tests::ThisHostName();
    const std::string mit = "MIT-MAGIC-COOKIE-1", xdm = "XDM-AUTHORIZATION-1";
    const std::string cookie = "\x21\x43\x65\x87\xa9\xcb\xed\x0f\x10\x32\x54\x76\x98\xba\xdc\xfe";
    // 8 bytes the server compares, then the key, whose first byte a server wants 0.
    const std::string entry("\x5a\x4b\x3c\x2d\x1e\x0f\x01\x02\x00\x13\x57\x9b\xdf\x24\x68\xac", 16);
    const std::string otherKey =
        entry.substr(0, 8) + std::string("\x00\x31\x75\xb9\xfd\x42\x86\xca", 8);
    // For every display number: the servers choose their own.
    const std::string mitEntry = tests::XAuthorityEntry(256, host, "", mit, cookie);
    const std::string xdmEntry = tests::XAuthorityEntry(256, host, "", xdm, entry);
    CTempFolder folder("tebrix-xdm-server");
    auto written = [&folder](const std::string& name, const std::string& bytes) {
        const std::string path = folder.Path() + name;
        EXPECT_TRUE(platform::fs::WriteFile(path, bytes));
        return path;
    };
    const std::string keyed = written("keyed.xauth", mitEntry + xdmEntry);
    const std::string cookieOnly = written("cookie.xauth", mitEntry);
    tests::CCookieXServer knowsKey(keyed, folder.Path() + "keyed.log", ETcp::Listen);
    if (knowsKey.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    tests::CCookieXServer takesCookie(cookieOnly, folder.Path() + "cookie.log", ETcp::Listen);
    ASSERT_NE(takesCookie.Display(), "");
    const std::string theEntry = written("entry.xauth", xdmEntry);
    const std::string wrongKey =
        written("wrong.xauth", tests::XAuthorityEntry(256, host, "", xdm, otherKey));
    const std::string cookieThenEntry = written("both.xauth", mitEntry + xdmEntry);

    using ui::EXAnswer;
    struct Case {
        std::string display;
        std::string file;
        EXAnswer answer;
    } cases[] = {
        {knowsKey.Display(), theEntry, EXAnswer::Accepted},
        {"localhost" + knowsKey.Display(), theEntry, EXAnswer::Accepted},
        {"127.0.0.1" + knowsKey.Display(), theEntry, EXAnswer::Accepted},
        {knowsKey.Display(), wrongKey, EXAnswer::Refused},
        {"127.0.0.1" + knowsKey.Display(), wrongKey, EXAnswer::Refused},
        {takesCookie.Display(), cookieOnly, EXAnswer::Accepted},
        {takesCookie.Display(), cookieThenEntry, EXAnswer::Refused},
        {"localhost" + takesCookie.Display(), cookieThenEntry, EXAnswer::Refused},
        {"127.0.0.1" + takesCookie.Display(), cookieThenEntry, EXAnswer::Refused},
    };
    tests::CUnsetVariables unset({"XAUTHORITY"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display + " with " + c.file);
        ::setenv("XAUTHORITY", c.file.c_str(), 1);
        EXPECT_EQ(ui::AskXDisplay(c.display, c.file, ui::DeadlineIn(ui::kDisplayCheckMilliseconds)),
                  c.answer);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(XLibraryConnects(c.display), c.answer == EXAnswer::Accepted) << "the X library";
        ::testing::internal::GetCapturedStderr();
    }
}

// True where this host has the IPv6 loopback address.
bool HasIpv6Loopback() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Over IPv6 the X library presents 6 zero bytes of an XDM-AUTHORIZATION-1 entry where its address
// would be, and a real X server compares nothing there but refuses a presentation it has seen
// before: the check's presentation followed within the same second by the X library's own (the
// program's connection after the check's, which is still open) must still leave the X library's
// one the server has not seen. Both are taken, for the names of the display at the IPv6 loopback
// address; where the two do not fall in one second, they are tried again in the next.
TEST(AskXDisplay, AnXdmDisplayOverIpv6TakesTheXLibraryRightAfterTheCheck) {
    if (!HasIpv6Loopback()) GTEST_SKIP() << "this host has no IPv6 loopback address";
    const std::string xdm = "XDM-AUTHORIZATION-1";
    // 8 bytes the server compares, then the key, whose first byte a server wants 0.
    const std::string entry("\x6a\x5b\x4c\x3d\x2e\x1f\x03\x04\x00\x24\x68\xac\xf0\x35\x79\xbd", 16);
    CTempFolder folder("tebrix-xdm-ipv6");
    const std::string serverFile = folder.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(
        serverFile, tests::XAuthorityEntry(256, tests::ThisHostName(), "", xdm, entry)));
    // The client's entry is for every address, as a display manager's file often holds it.
    const std::string clientFile = folder.Path() + "client.xauth";
    ASSERT_TRUE(
        platform::fs::WriteFile(clientFile, tests::XAuthorityEntry(65535, "", "", xdm, entry)));
    tests::CCookieXServer server(serverFile, folder.Path() + "xvfb.log",
                                 tests::CCookieXServer::ETcp::Listen);
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    tests::CUnsetVariables unset({"XAUTHORITY"});
    ::setenv("XAUTHORITY", clientFile.c_str(), 1);
    for (const std::string& display :
         {"inet6/[::1]" + server.Display(), "[::1]" + server.Display()}) {
        SCOPED_TRACE(display);
        std::time_t last = std::time(nullptr);
        bool inOneSecond = false;
        for (int attempt = 0; attempt < 5 && !inOneSecond; ++attempt) {
            // A second of its own: the X library's presentations of two attempts differ in time.
            while (std::time(nullptr) == last)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const std::time_t start = std::time(nullptr);
            ui::CDisplayConnection kept;
            const ui::EXAnswer answer =
                ui::AskXDisplay(display, clientFile, ui::DeadlineIn(ui::kDisplayCheckMilliseconds),
                                &::getaddrinfo, &kept);
            // The X library writes the reason of a refusal on standard error.
            ::testing::internal::CaptureStderr();
            const bool connects = XLibraryConnects(display);
            ::testing::internal::GetCapturedStderr();
            last = std::time(nullptr);
            inOneSecond = last == start;
            if (!inOneSecond) continue;
            EXPECT_EQ(answer, ui::EXAnswer::Accepted);
            EXPECT_TRUE(connects) << "the X library after the check";
        }
        EXPECT_TRUE(inOneSecond) << "the check and the X library never fell in one second";
    }
}

// The authority file is read as the X library reads it, from any kind of file, within the
// budget: a pipe or a FIFO that gives the cookie is as good as a file, and the entry read from it
// is kept for the program's own X library (the pipe has it no longer); a FIFO nobody writes, or
// a device that never ends, is given up at the end of the budget without asking the display
// (the X library would still be reading); an empty device holds no cookie.
TEST(AskXDisplay, ReadsTheAuthorityFileAsTheXLibraryDoes) {
    const std::string cookie = std::string("\x10\x32\x54\x76\x98\xba\xdc\xfe", 8) + "76543210";
    CFakeDisplay display(CFakeDisplay::CLocalX{8500 + ::getpid() % 300},
                         CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(display.Display(), 0);
    display.RequireCookie(cookie);
    const std::string entry =
        tests::XAuthorityEntry(256, tests::ThisHostName(), std::to_string(display.Display()),
                               "MIT-MAGIC-COOKIE-1", cookie);
    CTempFolder folder("tebrix-xauth-source");
    const std::string file = folder.Path() + "Xauthority";
    ASSERT_TRUE(platform::fs::WriteFile(file, entry));
    const std::string fifo = folder.Path() + "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    const tests::CWrittenPipe pipe(entry);
    ASSERT_NE(pipe.Name(), "");

    using ui::EXAnswer;
    struct Case {
        const char* what;
        std::string file;
        bool writer;  // the entry is written into the FIFO once it is opened
        EXAnswer answer;
        int questions;  // how often the display is asked
        bool copy;      // the entry is kept for the program's X library
    } cases[] = {
        {"a file", file, false, EXAnswer::Accepted, 1, false},
        {"a pipe", pipe.Name(), false, EXAnswer::Accepted, 1, true},
        {"a FIFO whose writer comes", fifo, true, EXAnswer::Accepted, 1, true},
        {"a FIFO nobody writes", fifo, false, EXAnswer::Silent, 0, false},
        {"a device that never ends", "/dev/zero", false, EXAnswer::Silent, 0, false},
        {"an empty device", "/dev/null", false, EXAnswer::Refused, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The writer of the FIFO waits for its reader, a few seconds at the most.
        std::thread writer;
        if (c.writer) {
            writer = std::thread([&] {
                for (int i = 0; i < 100; ++i) {
                    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        (void)!::write(fd, entry.data(), entry.size());
                        ::close(fd);
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
            });
        }
        const int before = display.Clients();
        const auto start = std::chrono::steady_clock::now();
        ui::CDisplayConnection kept;
        EXPECT_EQ(
            ui::AskXDisplay(display.LocalName(), c.file,
                            ui::DeadlineIn(ui::kDisplayCheckMilliseconds), &::getaddrinfo, &kept),
            c.answer);
        EXPECT_LT(SecondsSince(start), kNoLongerThanTheBudget);
        if (writer.joinable()) writer.join();
        EXPECT_EQ(display.Clients() - before, c.questions);
        if (c.copy) {
            EXPECT_EQ(platform::fs::ReadFile(kept.AuthorityFile()), entry);
        } else {
            EXPECT_EQ(kept.AuthorityFile(), "");
        }
    }
}

// The entry found is the one libXau itself finds (XauGetBestAuthByAddr, as libxcb asks it: the
// XDM-AUTHORIZATION-1 protocol before MIT-MAGIC-COOKIE-1) for the same connection, whatever the
// file holds.
TEST(FindXCookie, FindsTheEntryTheXLibraryFinds) {
    const std::string host = tests::ThisHostName();
    const std::string mit = "MIT-MAGIC-COOKIE-1", xdm = "XDM-AUTHORIZATION-1";
    const std::uint16_t local = 256, internet = 0, internet6 = 6, wild = 65535;
    const std::string v4("\xc0\x00\x02\x07", 4);
    const std::string v6 = std::string(15, '\x20') + "\x01";
    auto entry = [](std::uint16_t family, const std::string& address, const std::string& number,
                    const std::string& name, char mark) {
        return tests::XAuthorityEntry(family, address, number, name, std::string(16, mark));
    };
    const std::string files[] = {
        "",
        entry(local, host, "5", mit, 'a'),
        entry(local, host, "5", mit, 'a') + entry(local, host, "5", mit, 'b'),
        entry(local, host, "6", mit, 'a') + entry(local, host, "", mit, 'b'),
        entry(local, host + "x", "5", mit, 'a') + entry(wild, "", "5", mit, 'b'),
        entry(local, host, "5", mit, 'a') + entry(local, host, "5", xdm, 'b') +
            entry(local, host, "5", xdm, 'c'),
        entry(local, host, "5", "OTHER-1", 'a') + entry(local, host, "50", mit, 'b'),
        entry(internet, v4, "5", mit, 'a') + entry(internet6, v6, "5", mit, 'b') +
            entry(local, host, "5", mit, 'c'),
        entry(local, host, "5", mit, 'a').substr(0, 20),
        tests::XAuthorityEntriesOfOtherHosts("5") + entry(local, host, "5", mit, 'z'),
    };
    struct Connection {
        std::uint16_t family;
        std::string address;
        std::string number;
    } connections[] = {
        {local, host, "5"},  {local, host, "6"},   {local, host, "50"},
        {internet, v4, "5"}, {internet6, v6, "5"}, {local, host + "x", "5"},
    };
    CTempFolder folder("tebrix-xauth-libxau");
    const std::string path = folder.Path() + "Xauthority";
    tests::CUnsetVariables unset({"XAUTHORITY"});
    ::setenv("XAUTHORITY", path.c_str(), 1);
    char* types[] = {const_cast<char*>(xdm.c_str()), const_cast<char*>(mit.c_str())};
    const int lengths[] = {static_cast<int>(xdm.size()), static_cast<int>(mit.size())};
    for (std::size_t f = 0; f < std::size(files); ++f) {
        ASSERT_TRUE(platform::fs::WriteFile(path, files[f]));
        for (const Connection& c : connections) {
            SCOPED_TRACE("file " + std::to_string(f) + ", family " + std::to_string(c.family) +
                         ", display " + c.number);
            const ui::CXCookieSearch found = ui::FindXCookie(
                path, c.family, c.address, c.number, ui::DeadlineIn(ui::kDisplayCheckMilliseconds));
            EXPECT_TRUE(found.ended);
            EXPECT_FALSE(found.once);
            Xauth* best = XauGetBestAuthByAddr(
                c.family, static_cast<unsigned short>(c.address.size()), c.address.data(),
                static_cast<unsigned short>(c.number.size()), c.number.data(), 2, types, lengths);
            ASSERT_EQ(found.cookie.has_value(), best != nullptr);
            if (best) {
                EXPECT_EQ(found.cookie->name, std::string(best->name, best->name_length));
                EXPECT_EQ(found.cookie->data, std::string(best->data, best->data_length));
                XauDisposeAuth(best);
            }
        }
    }
}

// Where the X library finds the authority file.
TEST(AskXDisplay, TakesTheAuthorityFileWhereTheXLibraryDoes) {
    tests::CUnsetVariables unset({"XAUTHORITY", "HOME"});
    struct Case {
        const char* xauthority;  // nullptr: unset
        const char* home;
        const char* file;
    } cases[] = {
        {"/run/user/1000/xauth_abc", "/home/me", "/run/user/1000/xauth_abc"},
        {"", "/home/me", ""},
        {nullptr, "/home/me", "/home/me/.Xauthority"},
        {nullptr, "/", "/.Xauthority"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xauthority ? c.xauthority : "<unset>") + ", " +
                     (c.home ? c.home : "<unset>"));
        ::unsetenv("XAUTHORITY");
        ::unsetenv("HOME");
        if (c.xauthority) ::setenv("XAUTHORITY", c.xauthority, 1);
        if (c.home) ::setenv("HOME", c.home, 1);
        EXPECT_EQ(ui::CurrentDisplayEnvironment().authorityFile, c.file);
    }
}

// A lookup of a host's name that the resolver keeps waiting on (a name server that does not
// answer) until the test lets it go, or a minute has passed.
std::atomic<bool> g_lookupLetGo{false};
int HangingLookup(const char*, const char* service, const addrinfo* hints, addrinfo** result) {
    for (int i = 0; i < 600 && !g_lookupLetGo; ++i) ::usleep(100 * 1000);
    return ::getaddrinfo("127.0.0.1", service, hints, result);
}
// A lookup that finds every name at 127.0.0.1 at once.
int LoopbackLookup(const char*, const char* service, const addrinfo* hints, addrinfo** result) {
    return ::getaddrinfo("127.0.0.1", service, hints, result);
}

// The lookup of a display's host counts within the budget: a lookup that does not end in time
// is left behind and the display counts as unreachable; one that ends in time gives the
// addresses that are asked.
TEST(AskXDisplay, LooksTheHostUpWithinTheBudget) {
    CFakeDisplay server("127.0.0.1", 7600 + ::getpid() % 300, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(server.Display(), 0);
    const std::string display = "xhost.example.com:" + std::to_string(server.Display());

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(
        ui::AskXDisplay(display, "", ui::DeadlineIn(ui::kDisplayCheckMilliseconds), &HangingLookup),
        ui::EXAnswer::Silent);
    EXPECT_LT(SecondsSince(start), kNoLongerThanTheBudget);
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ui::LookUpWithin("xhost.example.com", 6000, ui::DeadlineIn(500), &HangingLookup));
    EXPECT_LT(SecondsSince(start), kNoLongerThanTheBudget);
    EXPECT_EQ(server.Clients(), 0);

    EXPECT_EQ(ui::AskXDisplay(display, "", ui::DeadlineIn(ui::kDisplayCheckMilliseconds),
                              &LoopbackLookup),
              ui::EXAnswer::Accepted);
    EXPECT_EQ(server.Clients(), 1);
    g_lookupLetGo = true;
}

}  // namespace
