// The choice of a program's platform without a screen (headlessplatform.h): which Qt platform it
// takes from the environment and the displays that answer, the connection it holds, and the
// verdict it takes from the program that started it.
#include "platform/ui/headlessplatform.h"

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
    tests::CXServerWithCookie x(folder.Path(), std::string(16, '\x5c'));
    ASSERT_TRUE(x.Written());
    if (x.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& authority = x.AuthorityFile();
    tests::CCookieXServer& server = x.Server();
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

}  // namespace
