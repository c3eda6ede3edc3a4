// The application of a program without a screen: which Qt platform it takes from the
// environment (headlessplatform.h), that the choice stays in the process, and the life of a
// window that only shows something (ShowUntilClosed), with and without the unattended switch.
#include "platform/ui/application.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/headlessplatform.h"
#include "platform/ui/messagebox.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"

namespace ui = platform::ui;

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

// A TCP listener on 127.0.0.1 at the port of an X display, while it lives.
class CTcpListener {
public:
    // Listens at the port of the first display number from `from` on whose port is free.
    explicit CTcpListener(int from) {
        for (int n = from; n < from + 1000 && m_fd < 0; ++n) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 &&
                ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd, 4) == 0) {
                m_fd = fd;
                m_display = n;
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ~CTcpListener() { Stop(); }
    CTcpListener(const CTcpListener&) = delete;
    CTcpListener& operator=(const CTcpListener&) = delete;

    // The display number served; -1 when no port could be taken.
    int Display() const { return m_display; }
    void Stop() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    int m_display = -1;
};

// A local X display number that nobody serves, from `from` on.
int UnservedDisplay(int from) {
    for (int n = from; n < from + 1000; ++n) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (!ui::SocketAnswers(socket, true) && !ui::SocketAnswers(socket, false)) return n;
    }
    return -1;
}

TEST(HeadlessPlatform, TakesTheScreenOnlyWhereADisplayAnswers) {
    CTempFolder runtimeFolder("tebrix-runtime");
    std::string runtime = runtimeFolder.Path();
    runtime.pop_back();  // as XDG_RUNTIME_DIR is written, without the last "/"

    const int servedNumber = UnservedDisplay(7000 + ::getpid() % 1000);
    ASSERT_GE(servedNumber, 0);
    CListener x("/tmp/.X11-unix/X" + std::to_string(servedNumber), true);
    ASSERT_TRUE(x.Listening());
    const std::string served = ":" + std::to_string(servedNumber);
    const int unservedNumber = UnservedDisplay(servedNumber + 1);
    ASSERT_GE(unservedNumber, 0);
    const std::string unserved = ":" + std::to_string(unservedNumber);

    CTcpListener tcp(servedNumber);
    ASSERT_GE(tcp.Display(), 0);
    const std::string forwarded = "localhost:" + std::to_string(tcp.Display());
    const std::string byAddress = "127.0.0.1:" + std::to_string(tcp.Display());
    int goneNumber = tcp.Display() + 1;
    while (ui::TcpDisplayAnswers("127.0.0.1:" + std::to_string(goneNumber), 500)) ++goneNumber;
    const std::string gone = "localhost:" + std::to_string(goneNumber);

    CListener wayland(runtime + "/wayland-test", false);
    ASSERT_TRUE(wayland.Listening());
    CListener stale(runtime + "/wayland-stale", false);
    stale.Stop();

    struct Case {
        const char* what;
        ui::CDisplayEnvironment environment;
        const char* platform;
    } cases[] = {
        {"the caller's platform", {"xcb", "", "", ""}, ""},
        {"the caller's platform over a display", {"minimal", served, "", ""}, ""},
        {"nothing to reach", {"", "", "", runtime}, "offscreen"},
        {"a local display that answers", {"", served, "", ""}, ""},
        {"with a screen number", {"", served + ".0", "", ""}, ""},
        {"named unix:", {"", "unix" + served, "", ""}, ""},
        {"a local display that nobody serves", {"", unserved, "", ""}, "offscreen"},
        {"a forwarded display that answers", {"", forwarded + ".0", "", ""}, "xcb;offscreen"},
        {"a display that answers, by address", {"", byAddress, "", ""}, "xcb;offscreen"},
        {"a forwarded display that has gone away", {"", gone + ".0", "", ""}, "offscreen"},
        {"a display of a host that cannot be found", {"", "build.invalid:0", "", ""}, "offscreen"},
        {"a display of a host that cannot be reached", {"", "192.0.2.1:0", "", ""}, "offscreen"},
        {"a display of no known form", {"", "nonsense", "", ""}, "offscreen"},
        {"a forwarded display that has gone away and a Wayland socket",
         {"", gone, "wayland-test", runtime},
         "wayland;offscreen"},
        {"a Wayland socket by name", {"", "", "wayland-test", runtime}, "wayland;offscreen"},
        {"a Wayland socket by path", {"", "", runtime + "/wayland-test", ""}, "wayland;offscreen"},
        {"a Wayland name without a runtime folder", {"", "", "wayland-test", ""}, "offscreen"},
        {"a Wayland socket whose server is gone", {"", "", "wayland-stale", runtime}, "offscreen"},
        {"a dead X display and a Wayland socket",
         {"", unserved, "wayland-test", runtime},
         "wayland;offscreen"},
        {"an X display that answers and a Wayland socket",
         {"", served, "wayland-test", runtime},
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::HeadlessPlatform(c.environment), c.platform) << c.what;

    x.Stop();
    EXPECT_EQ(ui::HeadlessPlatform({"", served, "", ""}), "offscreen") << "the X server is gone";
    tcp.Stop();
    EXPECT_EQ(ui::HeadlessPlatform({"", forwarded, "", ""}), "offscreen")
        << "the forwarding has ended";
}

// The variables that choose the platform, cleared for one test and put back afterwards.
class CEnvironment : public tests::CUnsetVariables {
public:
    CEnvironment()
        : CUnsetVariables({"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "TEBRIX_UNATTENDED"}) {}
};

std::unique_ptr<QApplication> MakeTestApplication(ui::EScreen screen) {
    static int argc = 1;
    static char name[] = "tebrix_test";
    static char* argv[] = {name, nullptr};
    return ui::MakeApplication(argc, argv, "tebrix_test", screen);
}

// With no display to reach, every run that may go without a person comes up on the offscreen
// platform instead of aborting; the platform that the caller set is kept; the platform variable
// that programs started later see is the one the program was given. A run whose windows nobody
// can see has nobody to answer its questions: it and every program it starts run unattended.
TEST(MakeApplication, RunsWithoutAScreenAndThenAsksNobody) {
    using ui::EScreen;
    struct Case {
        const char* what;
        bool unattended;
        EScreen screen;
        const char* callersPlatform;  // nullptr: not set
        const char* platform;
    } cases[] = {
        {"unattended", true, EScreen::NotNeeded, nullptr, "offscreen"},
        {"a program that may run without a person", false, EScreen::NotNeeded, nullptr,
         "offscreen"},
        {"the caller's platform", true, EScreen::NotNeeded, "minimal", "minimal"},
        {"an editor on the caller's offscreen platform", false, EScreen::Needed, "offscreen",
         "offscreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEnvironment environment;
        if (c.unattended) ::setenv("TEBRIX_UNATTENDED", "1", 1);
        if (c.callersPlatform) ::setenv("QT_QPA_PLATFORM", c.callersPlatform, 1);
        auto app = MakeTestApplication(c.screen);
        ASSERT_TRUE(app);
        EXPECT_EQ(QApplication::platformName().toStdString(), c.platform);
        const char* left = ::getenv("QT_QPA_PLATFORM");
        EXPECT_EQ(left ? std::string(left) : "<unset>",
                  c.callersPlatform ? c.callersPlatform : "<unset>");
        EXPECT_TRUE(ui::IsUnattended());
    }
}

// A program for a person never runs where nobody sees it: with no display to reach and no
// platform chosen by the caller it says so in one line and makes no application, unattended
// or not.
TEST(MakeApplication, AProgramForAPersonDoesNotStartWithoutAScreen) {
    const int goneNumber = [] {
        int n = 6000 + ::getpid() % 1000;
        while (ui::TcpDisplayAnswers("127.0.0.1:" + std::to_string(n), 500)) ++n;
        return n;
    }();
    const std::string gone = "localhost:" + std::to_string(goneNumber) + ".0";
    struct Case {
        const char* what;
        bool unattended;
        std::string display;
        std::string line;
    } cases[] = {
        {"no display at all", false, "",
         "message: tebrix_test: 画面に接続できないため、起動しません（DISPLAY も WAYLAND_DISPLAY "
         "もありません）。\n"},
        {"unattended", true, "",
         "message: tebrix_test: 画面に接続できないため、起動しません（DISPLAY も WAYLAND_DISPLAY "
         "もありません）。\n"},
        {"a forwarded display that has gone away", false, gone,
         "message: tebrix_test: 画面に接続できないため、起動しません（DISPLAY=" + gone + "）。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEnvironment environment;
        if (c.unattended) ::setenv("TEBRIX_UNATTENDED", "1", 1);
        if (!c.display.empty()) ::setenv("DISPLAY", c.display.c_str(), 1);
        ::testing::internal::CaptureStderr();
        auto app = MakeTestApplication(ui::EScreen::Needed);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(app);
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
        EXPECT_EQ(errors, c.line);
        EXPECT_EQ(::getenv("QT_QPA_PLATFORM"), nullptr);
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
