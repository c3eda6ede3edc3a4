// The application of a program without a screen: which Qt platform it takes from the
// environment (headlessplatform.h), that the choice stays in the process, and the life of a
// window that only shows something (ShowUntilClosed), with and without the unattended switch.
#include "platform/ui/application.h"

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

#include <QApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>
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
#include "platform/ui/messagebox.h"
#include "platform/ui/xauthority.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"
#include "tests/common/xserver.h"

namespace ui = platform::ui;
using tests::CFakeDisplay;

namespace {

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
constexpr double kNoLongerThanTheBudget = 10.0;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Which platform the choice takes, and why: a display counts only when it answers the question
// of its protocol (the X connection setup, a Wayland round trip) within the budget, an X display
// with the whole of its success and the screen asked for; a server that takes the connection
// and says nothing or stops halfway, one that refuses us, or a screen it does not have is no
// screen. A display that answers is tried, a local X display in Qt's own order of platforms
// (Wayland first only where the compositor Qt would connect to answers too), with the offscreen
// platform after it.
TEST(HeadlessPlatform, TakesTheScreenOnlyWhereADisplayAnswers) {
    using EAnswer = CFakeDisplay::EAnswer;
    using ui::EDisplay;
    CTempFolder runtimeFolder("tebrix-runtime");
    std::string runtime = runtimeFolder.Path();
    runtime.pop_back();  // as XDG_RUNTIME_DIR is written, without the last "/"

    const int base = 7000 + ::getpid() % 1000;
    CFakeDisplay x(CFakeDisplay::CLocalX{base}, EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    const std::string served = x.LocalName();
    CFakeDisplay hung(CFakeDisplay::CLocalX{x.Display() + 1}, EAnswer::Silent);
    ASSERT_GE(hung.Display(), 0);
    CFakeDisplay refusing(CFakeDisplay::CLocalX{hung.Display() + 1}, EAnswer::XFailed);
    ASSERT_GE(refusing.Display(), 0);
    const tests::CUnservedDisplay unservedLocal(CFakeDisplay::CLocalX{refusing.Display() + 1});
    ASSERT_GE(unservedLocal.Display(), 0);
    const std::string unserved = ":" + std::to_string(unservedLocal.Display());
    // Servers that stop halfway through their success: after its first byte, and one byte short.
    CFakeDisplay halfway(CFakeDisplay::CLocalX{unservedLocal.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(halfway.Display(), 0);
    halfway.SendOnly(1);
    CFakeDisplay almost(CFakeDisplay::CLocalX{halfway.Display() + 1}, EAnswer::XSuccess);
    ASSERT_GE(almost.Display(), 0);
    almost.SendOnly(39);

    CFakeDisplay tcp("127.0.0.1", base, EAnswer::XSuccess);
    ASSERT_GE(tcp.Display(), 0);
    const std::string forwarded = "localhost:" + std::to_string(tcp.Display());
    const std::string byAddress = "127.0.0.1:" + std::to_string(tcp.Display());
    CFakeDisplay tcpHung("127.0.0.1", tcp.Display() + 1, EAnswer::Silent);
    ASSERT_GE(tcpHung.Display(), 0);
    CFakeDisplay tcpRefusing("127.0.0.1", tcpHung.Display() + 1, EAnswer::XFailed);
    ASSERT_GE(tcpRefusing.Display(), 0);
    const tests::CUnservedDisplay goneForwarding("127.0.0.1", tcpRefusing.Display() + 1);
    ASSERT_GE(goneForwarding.Display(), 0);
    const std::string gone = "localhost:" + std::to_string(goneForwarding.Display());
    CFakeDisplay tcpHalfway("127.0.0.1", goneForwarding.Display() + 1, EAnswer::XSuccess);
    ASSERT_GE(tcpHalfway.Display(), 0);
    tcpHalfway.SendOnly(1);

    CFakeDisplay wayland(runtime + "/wayland-test", false, EAnswer::Wayland);
    ASSERT_TRUE(wayland.Listening());
    CListener stale(runtime + "/wayland-stale", false);
    stale.Stop();
    CFakeDisplay waylandHung(runtime + "/wayland-hung", false, EAnswer::Silent);
    ASSERT_TRUE(waylandHung.Listening());
    // A runtime folder where "wayland-0" answers, and the same named from the current folder, as
    // libwayland takes no runtime folder.
    CTempFolder sessionFolder("tebrix-session");
    std::string session = sessionFolder.Path();
    session.pop_back();
    CFakeDisplay waylandZero(session + "/wayland-0", false, EAnswer::Wayland);
    ASSERT_TRUE(waylandZero.Listening());
    const std::string relativeSession = std::filesystem::relative(session).string();
    ASSERT_NE(relativeSession.substr(0, 1), "/");
    // The display with WAYLAND_DISPLAY (none: unset), XDG_RUNTIME_DIR and XDG_SESSION_TYPE.
    auto named = [](const std::string& display, const std::optional<std::string>& wayland,
                    const std::string& runtimeFolder, const std::string& type) {
        ui::CDisplayEnvironment environment{"", display, wayland.value_or(""), runtimeFolder};
        environment.waylandDisplaySet = wayland.has_value();
        environment.sessionType = type;
        return environment;
    };
    const std::nullopt_t unset = std::nullopt;

    struct Case {
        const char* what;
        ui::CDisplayEnvironment environment;
        const char* platform;
        EDisplay display;
    } cases[] = {
        {"the caller's platform", {"xcb", "", "", ""}, "", EDisplay::Chosen},
        {"the caller's platform over a display", {"minimal", served, "", ""}, "", EDisplay::Chosen},
        {"nothing to reach", {"", "", "", runtime}, "offscreen", EDisplay::Unreachable},
        {"a local display that answers", {"", served, "", ""}, "xcb;offscreen", EDisplay::Usable},
        {"with a screen number", {"", served + ".0", "", ""}, "xcb;offscreen", EDisplay::Usable},
        {"named unix:", {"", "unix" + served, "", ""}, "xcb;offscreen", EDisplay::Usable},
        {"named unix/", {"", "unix/" + served, "", ""}, "xcb;offscreen", EDisplay::Usable},
        // Qt by itself tries Wayland first where the environment names it, and its Wayland plugin
        // waits for the answer of the compositor of WAYLAND_DISPLAY when set, else "wayland-0",
        // in an absolute runtime folder unless named by its path: Wayland goes first only where
        // that compositor answers.
        {"a local display that answers, WAYLAND_DISPLAY a compositor that answers",
         named(served, "wayland-test", runtime, ""), "wayland;xcb;offscreen", EDisplay::Usable},
        {"the same named by its path", named(served, runtime + "/wayland-test", "", ""),
         "wayland;xcb;offscreen", EDisplay::Usable},
        {"a local display that answers in a Wayland session, wayland-0 answers",
         named(served, unset, session, "wayland"), "wayland;xcb;offscreen", EDisplay::Usable},
        {"a local display that answers in a Wayland session, nothing at wayland-0",
         named(served, unset, runtime, "wayland"), "xcb;offscreen", EDisplay::Usable},
        {"WAYLAND_DISPLAY set and empty, wayland-0 answers", named(served, "", session, ""),
         "xcb;offscreen", EDisplay::Usable},
        {"WAYLAND_DISPLAY a socket whose server is gone",
         named(served, "wayland-stale", runtime, ""), "xcb;offscreen", EDisplay::Usable},
        {"WAYLAND_DISPLAY no socket", named(served, "wayland-none", runtime, ""), "xcb;offscreen",
         EDisplay::Usable},
        {"WAYLAND_DISPLAY a compositor that never answers",
         named(served, "wayland-hung", runtime, ""), "xcb;offscreen", EDisplay::Usable},
        {"the same named by its path", named(served, runtime + "/wayland-hung", "", ""),
         "xcb;offscreen", EDisplay::Usable},
        {"WAYLAND_DISPLAY a name without a runtime folder", named(served, "wayland-test", "", ""),
         "xcb;offscreen", EDisplay::Usable},
        {"a runtime folder that is no absolute path, wayland-0 answers there",
         named(served, unset, relativeSession, "wayland"), "xcb;offscreen", EDisplay::Usable},
        {"a local display that answers in an X session, wayland-0 answers",
         named(served, unset, session, "x11"), "xcb;offscreen", EDisplay::Usable},
        {"a local display that answers in a session of no type Qt knows",
         named(served, unset, session, "Wayland"), "xcb;offscreen", EDisplay::Usable},
        {"a forwarded display that answers in a Wayland session, a compositor that answers",
         named(forwarded, "wayland-test", runtime, "wayland"), "xcb;offscreen", EDisplay::Usable},
        {"with a screen it does not have",
         {"", served + ".1", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"with a screen number the X library does not take",
         {"", served + ".abc", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a local display that stops after the first byte of its success",
         {"", halfway.LocalName(), "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a local display that stops one byte short of its success",
         {"", almost.LocalName(), "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a local display that nobody serves",
         {"", unserved, "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a local display that takes the connection and never answers",
         {"", hung.LocalName(), "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a local display that refuses us",
         {"", refusing.LocalName(), "", ""},
         "offscreen",
         EDisplay::Refused},
        {"a forwarded display that answers",
         {"", forwarded + ".0", "", ""},
         "xcb;offscreen",
         EDisplay::Usable},
        {"a display that answers, by address",
         {"", byAddress, "", ""},
         "xcb;offscreen",
         EDisplay::Usable},
        {"a display of a host named inet/",
         {"", "inet/" + forwarded, "", ""},
         "xcb;offscreen",
         EDisplay::Usable},
        {"a forwarded display with a screen it does not have",
         {"", forwarded + ".1", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a display of a host that stops after the first byte of its success",
         {"", "localhost:" + std::to_string(tcpHalfway.Display()), "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a forwarded display that has gone away",
         {"", gone + ".0", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a forwarded display that takes the connection and never answers",
         {"", "localhost:" + std::to_string(tcpHung.Display()) + ".0", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a display of a host that refuses us",
         {"", "localhost:" + std::to_string(tcpRefusing.Display()), "", ""},
         "offscreen",
         EDisplay::Refused},
        {"a display of a host that cannot be found",
         {"", "build.invalid:0", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a display of a host that cannot be reached",
         {"", "192.0.2.1:0", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a display of no known form",
         {"", "nonsense", "", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a forwarded display that has gone away and a Wayland socket",
         {"", gone, "wayland-test", runtime},
         "wayland;offscreen",
         EDisplay::Usable},
        {"a Wayland socket by name",
         {"", "", "wayland-test", runtime},
         "wayland;offscreen",
         EDisplay::Usable},
        {"a Wayland socket by path",
         {"", "", runtime + "/wayland-test", ""},
         "wayland;offscreen",
         EDisplay::Usable},
        {"a Wayland name without a runtime folder",
         {"", "", "wayland-test", ""},
         "offscreen",
         EDisplay::Unreachable},
        {"a Wayland socket whose server is gone",
         {"", "", "wayland-stale", runtime},
         "offscreen",
         EDisplay::Unreachable},
        {"a Wayland socket that never answers",
         {"", "", "wayland-hung", runtime},
         "offscreen",
         EDisplay::Unreachable},
        {"a dead X display and a Wayland socket",
         {"", unserved, "wayland-test", runtime},
         "wayland;offscreen",
         EDisplay::Usable},
        {"an X display that answers and a Wayland socket",
         {"", served, "wayland-test", runtime},
         "wayland;xcb;offscreen",
         EDisplay::Usable},
        {"an X display that refuses us and a Wayland socket",
         {"", refusing.LocalName(), "wayland-test", runtime},
         "wayland;offscreen",
         EDisplay::Usable},
        // The X display takes the whole budget; the compositor still gets its chance.
        {"an X display that never answers and a Wayland socket",
         {"", hung.LocalName(), "wayland-test", runtime},
         "wayland;offscreen",
         EDisplay::Usable},
        {"an X display that refuses us and a Wayland socket that never answers",
         {"", refusing.LocalName(), "wayland-hung", runtime},
         "offscreen",
         EDisplay::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const ui::CDisplayChoice choice = ui::ChooseDisplay(c.environment);
        EXPECT_LT(SecondsSince(start), kNoLongerThanTheBudget);
        EXPECT_EQ(choice.platform, c.platform);
        EXPECT_EQ(choice.display, c.display);
        EXPECT_EQ(ui::HeadlessPlatform(c.environment), c.platform);
    }

    x.Stop();
    EXPECT_EQ(ui::HeadlessPlatform({"", served, "", ""}), "offscreen") << "the X server is gone";
    tcp.Stop();
    EXPECT_EQ(ui::HeadlessPlatform({"", forwarded, "", ""}), "offscreen")
        << "the forwarding has ended";
}

// The platforms Qt tried by itself when it last started, as it says then.
std::string g_qtTried;
void CatchTheTried(QtMsgType, const QMessageLogContext&, const QString& text) {
    const std::string said = text.toStdString();
    const std::string head = "init_platform called with pluginNamesWithArguments \"";
    if (said.starts_with(head))
        g_qtTried = said.substr(head.size(), said.find('"', head.size()) - head.size());
}

// The platforms Qt tries by itself in this process's environment.
std::string QtsOwnOrder() {
    g_qtTried = "<nothing said>";
    QLoggingCategory::setFilterRules("qt.qpa.plugin.debug=true");
    const QtMessageHandler previous = qInstallMessageHandler(&CatchTheTried);
    {
        static int argc = 1;
        static char name[] = "tebrix_test";
        static char* argv[] = {name, nullptr};
        const QGuiApplication app(argc, argv);
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules("");
    return g_qtTried;
}

// A local X display that answers is tried in the order of platforms that Qt takes by itself
// without QT_QPA_PLATFORM, and then offscreen, held against the platforms Qt itself tries in the
// environments that change them (WAYLAND_DISPLAY set, even empty, or XDG_SESSION_TYPE), except
// that Wayland, which Qt tries first where they name it, is left out where its compositor is not
// there to answer. (A compositor that answers is in the table above: Qt itself would go on to
// speak to it, and the fake one speaks only the round trip.)
TEST(HeadlessPlatform, TriesALocalDisplayInQtsOwnOrderWithoutACompositorThatIsNotThere) {
    CTempFolder folder("tebrix-qt-order");
    const std::string authority = folder.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(
        authority, tests::XAuthorityEntry(256, tests::ThisHostName(), "", "MIT-MAGIC-COOKIE-1",
                                          std::string(16, '\x5c'))));
    tests::CCookieXServer server(authority, folder.Path() + "xvfb.log");
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    tests::CUnsetVariables unset({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                  "XDG_SESSION_TYPE", "XAUTHORITY", "TEBRIX_NO_DISPLAY",
                                  "XDG_RUNTIME_DIR"});
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    // A runtime folder without a compositor.
    CTempFolder runtime("tebrix-runtime");
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().substr(0, runtime.Path().size() - 1).c_str(), 1);
    struct Case {
        const char* wayland;  // WAYLAND_DISPLAY; nullptr: unset
        const char* session;  // XDG_SESSION_TYPE; nullptr: unset
        const char* qtsOrder;
    } cases[] = {
        {nullptr, nullptr, "xcb"},
        {"", nullptr, "wayland;xcb"},
        {"wayland-none", nullptr, "wayland;xcb"},
        {nullptr, "wayland", "wayland;xcb"},
        {nullptr, "x11", "xcb"},
        {nullptr, "Wayland", "xcb"},
        {nullptr, "tty", "xcb"},
        {"wayland-none", "x11", "wayland;xcb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("WAYLAND_DISPLAY ") + (c.wayland ? c.wayland : "<unset>") +
                     ", XDG_SESSION_TYPE " + (c.session ? c.session : "<unset>"));
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("XDG_SESSION_TYPE");
        if (c.wayland) ::setenv("WAYLAND_DISPLAY", c.wayland, 1);
        if (c.session) ::setenv("XDG_SESSION_TYPE", c.session, 1);
        EXPECT_EQ(ui::ChooseDisplay(ui::CurrentDisplayEnvironment()).platform, "xcb;offscreen");
        EXPECT_EQ(QtsOwnOrder(), c.qtsOrder) << "Qt's own order";
    }
}

// True once `condition` holds, within a few seconds.
template <typename F>
bool Eventually(F condition) {
    for (int i = 0; i < 100 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return condition();
}

// The choice holds the connection of the X display that serves us while it lives, so that the
// application connects while the server still has a client (an X server whose last client goes
// starts anew, and keeps the next one waiting); the connection of a display that does not serve
// us is let go at once.
TEST(HeadlessPlatform, HoldsTheConnectionOfTheDisplayItTakes) {
    CFakeDisplay served(CFakeDisplay::CLocalX{7700 + ::getpid() % 100},
                        CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(served.Display(), 0);
    CFakeDisplay refusing(CFakeDisplay::CLocalX{served.Display() + 1},
                          CFakeDisplay::EAnswer::XFailed);
    ASSERT_GE(refusing.Display(), 0);
    {
        const ui::CDisplayChoice choice = ui::ChooseDisplay({"", served.LocalName(), "", ""});
        EXPECT_EQ(choice.display, ui::EDisplay::Usable);
        EXPECT_TRUE(choice.connection.Open());
        EXPECT_EQ(served.OpenClients(), 1);
    }
    EXPECT_TRUE(Eventually([&] { return served.OpenClients() == 0; }));
    const ui::CDisplayChoice choice = ui::ChooseDisplay({"", refusing.LocalName(), "", ""});
    EXPECT_EQ(choice.display, ui::EDisplay::Refused);
    EXPECT_FALSE(choice.connection.Open());
    EXPECT_TRUE(Eventually([&] { return refusing.OpenClients() == 0; }));
}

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

// A program that found no display to use tells the programs it starts; they take its verdict
// without asking the display again, as long as they were given the same displays.
TEST(HeadlessPlatform, TakesTheVerdictOfTheProgramThatStartedIt) {
    using ui::EDisplay;
    CFakeDisplay x(CFakeDisplay::CLocalX{7800 + ::getpid() % 100}, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    EXPECT_EQ(ui::NoDisplayMark(EDisplay::Unreachable, {"", "localhost:10.0", "", ""}),
              "unreachable DISPLAY=localhost:10.0 WAYLAND_DISPLAY=");
    EXPECT_EQ(ui::NoDisplayMark(EDisplay::Refused, {"", ":0", "wayland-0", "/run/user/1000"}),
              "refused DISPLAY=:0 WAYLAND_DISPLAY=wayland-0");

    const std::string served = x.LocalName();
    struct Case {
        const char* what;
        std::string mark;
        const char* platform;
        EDisplay display;
        int connections;  // how often the display is asked
    } cases[] = {
        {"no mark", "", "xcb;offscreen", EDisplay::Usable, 1},
        {"unreachable", "unreachable DISPLAY=" + served + " WAYLAND_DISPLAY=", "offscreen",
         EDisplay::Unreachable, 0},
        {"refused", "refused DISPLAY=" + served + " WAYLAND_DISPLAY=", "offscreen",
         EDisplay::Refused, 0},
        {"the mark of another display", "unreachable DISPLAY=:0" + served + " WAYLAND_DISPLAY=",
         "xcb;offscreen", EDisplay::Usable, 1},
        {"the mark of another compositor",
         "unreachable DISPLAY=" + served + " WAYLAND_DISPLAY=wayland-0", "xcb;offscreen",
         EDisplay::Usable, 1},
        {"a mark of no known verdict",
         "gone DISPLAY=" + served + " WAYLAND_DISPLAY=", "xcb;offscreen", EDisplay::Usable, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = x.Clients();
        ui::CDisplayEnvironment environment{"", served, "", ""};
        environment.noDisplayMark = c.mark;
        const ui::CDisplayChoice choice = ui::ChooseDisplay(environment);
        EXPECT_EQ(choice.platform, c.platform);
        EXPECT_EQ(choice.display, c.display);
        EXPECT_EQ(x.Clients() - before, c.connections);
    }
    // The caller's platform comes before any mark.
    ui::CDisplayEnvironment chosen{"xcb", served, "", ""};
    chosen.noDisplayMark = "refused DISPLAY=" + served + " WAYLAND_DISPLAY=";
    EXPECT_EQ(ui::ChooseDisplay(chosen).display, EDisplay::Chosen);
}

// The variables that choose the platform, cleared for one test and put back afterwards, and a
// runtime folder of the test's own (mode 0700): the application would otherwise name one of the
// user's for the rest of the process where none is set.
class CEnvironment : public tests::CUnsetVariables {
public:
    CEnvironment()
        : CUnsetVariables({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "TEBRIX_UNATTENDED",
                           "TEBRIX_NO_DISPLAY", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"}) {
        ::setenv("XDG_RUNTIME_DIR", RuntimeFolder().c_str(), 1);
    }

    // XDG_RUNTIME_DIR as the test set it, without the last "/".
    std::string RuntimeFolder() const {
        const std::string& path = m_runtime.Path();
        return path.substr(0, path.size() - 1);
    }

private:
    CTempFolder m_runtime{"tebrix-runtime"};
};

std::unique_ptr<QApplication> MakeTestApplication(ui::EScreen screen) {
    static int argc = 1;
    static char name[] = "tebrix_test";
    static char* argv[] = {name, nullptr};
    return ui::MakeApplication(argc, argv, "tebrix_test", screen);
}

// With no display to use, every run that may go without a person comes up on the offscreen
// platform instead of aborting; the platform that the caller set is kept; the platform variable
// that programs started later see is the one the program was given, and they are told that
// the displays cannot be used (TEBRIX_NO_DISPLAY), so that they do not ask again. A run whose
// windows nobody can see has nobody to answer its questions: it and every program it starts
// run unattended.
TEST(MakeApplication, RunsWithoutAScreenAndThenAsksNobody) {
    using ui::EScreen;
    CFakeDisplay refusing(CFakeDisplay::CLocalX{7900 + ::getpid() % 100},
                          CFakeDisplay::EAnswer::XFailed);
    ASSERT_GE(refusing.Display(), 0);
    CFakeDisplay hung(CFakeDisplay::CLocalX{refusing.Display() + 1}, CFakeDisplay::EAnswer::Silent);
    ASSERT_GE(hung.Display(), 0);
    // It serves the check, which holds its connection, and refuses the application's own with a
    // reason that the X library writes on standard error.
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{hung.Display() + 1},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    struct Case {
        const char* what;
        bool unattended;
        EScreen screen;
        const char* callersPlatform;  // nullptr: not set
        std::string display;
        const char* platform;
        std::string mark;  // what the programs started later are told; "<unset>": nothing
    } cases[] = {
        {"unattended", true, EScreen::NotNeeded, nullptr, "", "offscreen",
         "unreachable DISPLAY= WAYLAND_DISPLAY="},
        {"a program that may run without a person", false, EScreen::NotNeeded, nullptr, "",
         "offscreen", "unreachable DISPLAY= WAYLAND_DISPLAY="},
        {"a display that never answers", false, EScreen::NotNeeded, nullptr, hung.LocalName(),
         "offscreen", "unreachable DISPLAY=" + hung.LocalName() + " WAYLAND_DISPLAY="},
        {"a display that refuses us", false, EScreen::NotNeeded, nullptr, refusing.LocalName(),
         "offscreen", "refused DISPLAY=" + refusing.LocalName() + " WAYLAND_DISPLAY="},
        {"a display that serves the check and refuses Qt", false, EScreen::NotNeeded, nullptr,
         checkOnly.LocalName(), "offscreen",
         "unreachable DISPLAY=" + checkOnly.LocalName() + " WAYLAND_DISPLAY="},
        {"the caller's platform", true, EScreen::NotNeeded, "minimal", "", "minimal", "<unset>"},
        {"an editor on the caller's offscreen platform", false, EScreen::Needed, "offscreen",
         refusing.LocalName(), "offscreen", "<unset>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEnvironment environment;
        if (c.unattended) ::setenv("TEBRIX_UNATTENDED", "1", 1);
        if (c.callersPlatform) ::setenv("QT_QPA_PLATFORM", c.callersPlatform, 1);
        if (!c.display.empty()) ::setenv("DISPLAY", c.display.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(c.screen);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), c.platform);
        const char* left = ::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(left ? std::string(left) : "<unset>",
                  c.callersPlatform ? c.callersPlatform : "<unset>");
        const char* mark = ::getenv("TEBRIX_NO_DISPLAY");
        EXPECT_EQ(mark ? std::string(mark) : "<unset>", c.mark);
        EXPECT_TRUE(ui::IsUnattended());
    }
}

// A program for a person never runs where nobody sees it: with no display to use (none to
// reach, one that never answers, one that refuses us, one that Qt cannot use after the check
// took it) and no platform chosen by the caller it says so in one line, naming why, and makes
// no application, unattended or not. Told by the
// program that started it that its displays cannot be used, it says so without asking them, and
// names the variable that told it.
TEST(MakeApplication, AProgramForAPersonDoesNotStartWithoutAScreen) {
    const tests::CUnservedDisplay goneForwarding("127.0.0.1", 6000 + ::getpid() % 1000);
    ASSERT_GE(goneForwarding.Display(), 0);
    const std::string gone = "localhost:" + std::to_string(goneForwarding.Display()) + ".0";
    CFakeDisplay refusing(CFakeDisplay::CLocalX{7950 + ::getpid() % 100},
                          CFakeDisplay::EAnswer::XFailed);
    ASSERT_GE(refusing.Display(), 0);
    CFakeDisplay hung(CFakeDisplay::CLocalX{refusing.Display() + 1}, CFakeDisplay::EAnswer::Silent);
    ASSERT_GE(hung.Display(), 0);
    CFakeDisplay served(CFakeDisplay::CLocalX{hung.Display() + 1}, CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(served.Display(), 0);
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{served.Display() + 1},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    // The lines, and those of a verdict that the program was told.
    auto unreachable = [](const std::string& tried, const std::string& told = "") {
        return "message: tebrix_test: " + told + "画面に接続できないため、起動しません（" + tried +
               "）。\n";
    };
    auto refused = [](const std::string& tried, const std::string& told = "") {
        return "message: tebrix_test: " + told + "画面が接続を拒否したため、起動しません（" +
               tried + "）。\n";
    };
    const std::string told = "TEBRIX_NO_DISPLAY によると";
    struct Case {
        const char* what;
        bool unattended;
        std::string display;
        std::string wayland;
        std::string mark;
        std::string line;
    } cases[] = {
        {"no display at all", false, "", "", "",
         unreachable("DISPLAY も WAYLAND_DISPLAY もありません")},
        {"unattended", true, "", "", "", unreachable("DISPLAY も WAYLAND_DISPLAY もありません")},
        {"a forwarded display that has gone away", false, gone, "", "",
         unreachable("DISPLAY=" + gone)},
        {"a display that never answers", false, hung.LocalName(), "", "",
         unreachable("DISPLAY=" + hung.LocalName())},
        {"and no compositor", false, hung.LocalName(), "wayland-none", "",
         unreachable("DISPLAY=" + hung.LocalName() + ", WAYLAND_DISPLAY=wayland-none")},
        {"a display that refuses us", false, refusing.LocalName(), "", "",
         refused("DISPLAY=" + refusing.LocalName())},
        {"and no compositor", true, refusing.LocalName(), "wayland-none", "",
         refused("DISPLAY=" + refusing.LocalName())},
        // Qt cannot use the display after all.
        {"a display that serves the check and refuses Qt", false, checkOnly.LocalName(), "", "",
         unreachable("DISPLAY=" + checkOnly.LocalName())},
        {"told that the display cannot be reached", false, served.LocalName(), "",
         "unreachable DISPLAY=" + served.LocalName() + " WAYLAND_DISPLAY=",
         unreachable("DISPLAY=" + served.LocalName(), told)},
        {"told that the display refused", true, served.LocalName(), "",
         "refused DISPLAY=" + served.LocalName() + " WAYLAND_DISPLAY=",
         refused("DISPLAY=" + served.LocalName(), told)},
        {"told that no display at all can be reached", false, "", "",
         "unreachable DISPLAY= WAYLAND_DISPLAY=",
         unreachable("DISPLAY も WAYLAND_DISPLAY もありません", told)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.display.empty() ? "" : " " + c.display));
        CEnvironment environment;
        if (c.unattended) ::setenv("TEBRIX_UNATTENDED", "1", 1);
        if (!c.display.empty()) ::setenv("DISPLAY", c.display.c_str(), 1);
        if (!c.wayland.empty()) ::setenv("WAYLAND_DISPLAY", c.wayland.c_str(), 1);
        if (!c.mark.empty()) ::setenv("TEBRIX_NO_DISPLAY", c.mark.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(app);
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
        EXPECT_EQ(errors, c.line);
        EXPECT_EQ(::getenv("QT_QPA_PLATFORM"), nullptr);
    }
    EXPECT_EQ(served.Clients(), 0) << "a display the program was told of was asked";
}

// While Qt tries platforms that it then gives up (a compositor that answered the check and is gone
// when Qt connects, an X display that serves the check and refuses Qt), what Qt, the X library and
// libwayland say about them is no line of the program's, whatever its category or level, but
// Qt's other lines are still written on standard error: one Qt writes before it tries a platform
// (a rounding policy of scale factors it does not know) and one after it has taken one (a runtime
// folder that others may read). Neither leaves anything in Qt for the applications made after it.
TEST(MakeApplication, QtsOtherLinesStayWhileADisplayIsTried) {
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{8050 + ::getpid() % 100},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    CEnvironment environment;
    CFakeDisplay compositor(environment.RuntimeFolder() + "/wayland-once", false,
                            CFakeDisplay::EAnswer::Wayland);
    ASSERT_TRUE(compositor.Listening());
    tests::CUnsetVariables unset({"QT_SCALE_FACTOR_ROUNDING_POLICY"});
    ::setenv("DISPLAY", checkOnly.LocalName().c_str(), 1);
    ::setenv("WAYLAND_DISPLAY", "wayland-once", 1);
    ASSERT_EQ(ui::ChooseDisplay(ui::CurrentDisplayEnvironment()).platform, "wayland;xcb;offscreen");
    ASSERT_TRUE(Eventually([&] { return checkOnly.OpenClients() == 0; }));
    compositor.TakeOneMore();
    ::setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "bogus", 1);
    ASSERT_EQ(::chmod(environment.RuntimeFolder().c_str(), 0755), 0);
    ::testing::internal::CaptureStderr();
    auto app = MakeTestApplication(ui::EScreen::NotNeeded);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(app);
    EXPECT_EQ(QApplication::platformName().toStdString(), "offscreen");
    EXPECT_EQ(compositor.Clients(), 2) << "the two checks";
    EXPECT_EQ(checkOnly.Clients(), 3) << "the two checks and Qt";
    EXPECT_EQ(errors,
              "Unknown scale factor rounding policy: bogus. Supported values are: Round, Ceil, "
              "Floor, RoundPreferFloor, PassThrough.\n"
              "QStandardPaths: wrong permissions on runtime directory " +
                  environment.RuntimeFolder() + ", 0755 instead of 0700\n");
}

// What the libraries write on standard error themselves while Qt tries a display that it then gives
// up (here while the X platform registers its logging category, as an X display that serves the
// check refuses Qt) is no line of the program's, but a sanitizer's line among it is: it still
// reaches standard error, in its place before Qt's lines that follow. The X platform registers its
// category once in a process, so the test runs in a process of its own, this test program started
// again for it alone.
TEST(MakeApplication, ASanitizersLineStaysAmongThoseOfAPlatformGivenUp) {
    constexpr const char* kAlone = "TEBRIX_TEST_IN_A_PROCESS_OF_ITS_OWN";
    if (!::getenv(kAlone)) {
        const tests::CSetVariable alone(kAlone, "1");
        const std::string self = std::filesystem::canonical("/proc/self/exe").string();
        FILE* run = ::popen(("exec '" + self +
                             "' --gtest_filter=MakeApplication."
                             "ASanitizersLineStaysAmongThoseOfAPlatformGivenUp 2>&1")
                                .c_str(),
                            "r");
        ASSERT_NE(run, nullptr);
        std::string said;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, run)) > 0;)
            said.append(buffer, n);
        EXPECT_EQ(::pclose(run), 0) << said;
        return;
    }
    CFakeDisplay checkOnly(CFakeDisplay::CLocalX{8150 + ::getpid() % 100},
                           CFakeDisplay::EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    CEnvironment environment;
    tests::CUnsetVariables unset({"QT_SCALE_FACTOR_ROUNDING_POLICY"});
    ::setenv("DISPLAY", checkOnly.LocalName().c_str(), 1);
    ::setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "bogus", 1);
    ASSERT_EQ(ui::ChooseDisplay(ui::CurrentDisplayEnvironment()).platform, "xcb;offscreen");
    ASSERT_TRUE(Eventually([&] { return checkOnly.OpenClients() == 0; }));
    static QLoggingCategory::CategoryFilter qtsOwn = nullptr;
    qtsOwn = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (qtsOwn) qtsOwn(category);
        // Once, as the category is made: filters are applied again whenever one is installed.
        static bool written = false;
        if (written || std::string_view(category->categoryName()) != "qt.qpa.xcb") return;
        written = true;
        const std::string lines =
            "a library's complaint about the display\n"
            "==4242==a sanitizer's note\n"
            "more of the library's complaint\n";
        (void)!::write(STDERR_FILENO, lines.data(), lines.size());
    });
    ::testing::internal::CaptureStderr();
    auto app = MakeTestApplication(ui::EScreen::NotNeeded);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    QLoggingCategory::installFilter(qtsOwn);
    ASSERT_TRUE(app);
    EXPECT_EQ(QApplication::platformName().toStdString(), "offscreen");
    EXPECT_EQ(errors,
              "Unknown scale factor rounding policy: bogus. Supported values are: Round, Ceil, "
              "Floor, RoundPreferFloor, PassThrough.\n"
              "==4242==a sanitizer's note\n");
}

// Beside an X display that serves us, a compositor that is not there (a name without a socket or
// whose server is gone, WAYLAND_DISPLAY set and empty, the session type alone with nothing at
// "wayland-0") is never tried, and one that answered the check and is gone when Qt connects is
// given up without a word: the program takes the X display, and standard error holds nothing of
// Qt's, libwayland's or the X library's.
TEST(MakeApplication, TakesTheXDisplayQuietlyBesideACompositorThatIsNotThere) {
    CTempFolder folder("tebrix-xserver");
    const std::string authority = folder.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(
        authority, tests::XAuthorityEntry(256, tests::ThisHostName(), "", "MIT-MAGIC-COOKIE-1",
                                          std::string(16, '\x3a'))));
    tests::CCookieXServer server(authority, folder.Path() + "xvfb.log");
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    CEnvironment environment;
    const std::string runtime = environment.RuntimeFolder();
    CListener gone(runtime + "/wayland-gone", false);
    gone.Stop();
    struct Case {
        const char* what;
        const char* wayland;  // WAYLAND_DISPLAY; nullptr: unset
        const char* session;  // XDG_SESSION_TYPE; nullptr: unset
        bool once;            // a compositor at "wayland-once" answers the check only
    } cases[] = {
        {"a name without a socket", "wayland-none", nullptr, false},
        {"a socket whose server is gone", "wayland-gone", nullptr, false},
        {"a path without a socket", "/nonexistent/wayland-0", nullptr, false},
        {"set and empty", "", nullptr, false},
        {"a Wayland session without a compositor", nullptr, "wayland", false},
        {"a compositor that answered the check only", "wayland-once", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tests::CUnsetVariables unset({"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XAUTHORITY"});
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("XAUTHORITY", authority.c_str(), 1);
        if (c.wayland) ::setenv("WAYLAND_DISPLAY", c.wayland, 1);
        if (c.session) ::setenv("XDG_SESSION_TYPE", c.session, 1);
        std::optional<CFakeDisplay> compositor;
        if (c.once) {
            compositor.emplace(runtime + "/wayland-once", false, CFakeDisplay::EAnswer::Wayland);
            ASSERT_TRUE(compositor->Listening());
            compositor->TakeOneMore();
        }
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::NotNeeded);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), "xcb");
        if (compositor) {
            EXPECT_EQ(compositor->Clients(), 1) << "the check";
        }
    }
}

// A program for a person takes the X display that the X library would take, with the cookie the
// X library finds: at the head of an authority file over 1 MiB, and in a pipe, whose entry the
// check has read and the program's own X library then reads from the check's copy. The
// authority variable is the caller's again once the application is made.
TEST(MakeApplication, AProgramForAPersonTakesTheDisplayWithTheCookieOfAnyFile) {
    CTempFolder folder("tebrix-xserver");
    const std::string cookie = "\x0f\x1e\x2d\x3c\x4b\x5a\x69\x78\x87\x96\xa5\xb4\xc3\xd2\xe1\xf0";
    // The cookie is for every display number: the server chooses its own.
    const std::string entry =
        tests::XAuthorityEntry(256, tests::ThisHostName(), "", "MIT-MAGIC-COOKIE-1", cookie);
    const std::string authority = folder.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(authority, entry));
    tests::CCookieXServer server(authority, folder.Path() + "xvfb.log");
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string big = folder.Path() + "big.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(big, entry + tests::XAuthorityEntriesOfOtherHosts("")));
    const tests::CWrittenPipe pipe(entry);
    ASSERT_NE(pipe.Name(), "");

    for (const std::string& file : {big, pipe.Name()}) {
        SCOPED_TRACE(file);
        CEnvironment environment;
        tests::CUnsetVariables unset({"XAUTHORITY"});
        ::setenv("DISPLAY", server.Display().c_str(), 1);
        ::setenv("XAUTHORITY", file.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), "xcb");
        const char* left = ::getenv("XAUTHORITY");
        EXPECT_EQ(left ? std::string(left) : "<unset>", file);
    }
}

// A window that only shows something: with someone to see it, it is shown before its load and
// the program runs until it is closed; unattended its load runs, it is never shown and the
// program goes on at once.
TEST(ShowUntilClosed, ShowsTheWindowOnlyToSomeone) {
    CEnvironment environment;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto app = MakeTestApplication(ui::EScreen::NotNeeded);
    QWidget window;
    std::optional<bool> shownAtLoad;

    ::setenv("TEBRIX_UNATTENDED", "1", 1);
    // Were the window shown and its loop run, it is closed after a while: the test then fails
    // instead of waiting for ever.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, &QWidget::close);
    guard.start(5000);
    EXPECT_EQ(ui::ShowUntilClosed(window, [&] { shownAtLoad = window.isVisible(); }), 0);
    guard.stop();
    EXPECT_EQ(shownAtLoad, false);
    EXPECT_FALSE(window.isVisible());

    ::unsetenv("TEBRIX_UNATTENDED");
    shownAtLoad.reset();
    const int result = ui::ShowUntilClosed(window, [&] {
        shownAtLoad = window.isVisible();
        QTimer::singleShot(0, &window, &QWidget::close);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shownAtLoad, true);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
