#include "platform/ui/application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace/trace.h"
#include "platform/ui/displaywatch.h"
#include "platform/ui/headlessplatform.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/platformtrial.h"
#include "platform/ui/waiting.h"

namespace platform::ui {

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";
constexpr const char* kUnattendedVariable = "TEBRIX_UNATTENDED";
constexpr const char* kOffscreen = "offscreen";
constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";
constexpr const char* kAuthorityVariable = "XAUTHORITY";

// Platforms whose windows nobody can see, so that nobody can answer what they show.
bool ShowsNothing(const std::string& platform) {
    return platform == kOffscreen || platform == "minimal";
}

// The application owns Qt's Japanese translation for its whole life; the translator goes
// before the application object itself.
class CSuiteApplication : public QApplication {
public:
    CSuiteApplication(int& argc, char** argv) : QApplication(argc, argv) {
        if (m_translator.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installTranslator(&m_translator);
    }

private:
    QTranslator m_translator;
};

// Sets an environment variable for the making of the application and puts back what was there
// (Qt reads the platform, and the X library the authority file, only then), so that programs
// started later choose for themselves. An empty value leaves the variable alone.
class CVariableWhileMaking {
public:
    CVariableWhileMaking(const char* name, const std::string& value) : m_name(name) {
        if (value.empty()) return;
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
        m_set = true;
    }
    ~CVariableWhileMaking() {
        if (!m_set) return;
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    CVariableWhileMaking(const CVariableWhileMaking&) = delete;
    CVariableWhileMaking& operator=(const CVariableWhileMaking&) = delete;

private:
    const char* m_name;
    bool m_set = false;
    std::optional<std::string> m_old;
};

// Ends the watch of the display (its thread joined) as it goes, once the trial reaches it no more.
class CWatchEnds {
public:
    CWatchEnds(std::optional<CDisplayWatch>& watch, std::optional<CPlatformTrial>& trial)
        : m_watch(watch), m_trial(trial) {}
    ~CWatchEnds() {
        if (m_trial) m_trial->WatchDisplays(nullptr, 0);
        m_watch.reset();
    }
    CWatchEnds(const CWatchEnds&) = delete;
    CWatchEnds& operator=(const CWatchEnds&) = delete;

private:
    std::optional<CDisplayWatch>& m_watch;
    std::optional<CPlatformTrial>& m_trial;
};

// The user's runtime folder of a run without a login session (a script started by cron, a
// build server, `env -i`): XDG_RUNTIME_DIR is not set, and Qt's start asks for it (it looks for
// "flatpak-info" there) and then warns on standard error before it falls back to a folder of
// its own. The base-directory convention lets a program that finds none use a replacement with
// the same properties: "<temp>/tebrix-runtime-<uid>" (temp: TMPDIR, else /tmp), a real folder
// of this user, readable by nobody else (0700). It is made when missing and kept, as Qt keeps
// its own, and named in this process's environment, so that the programs it starts use it too.
// A path that is anything else (another user's, a link) is left alone: Qt then chooses as
// before.
void ProvideRuntimeFolder() {
    if (const char* given = std::getenv(kRuntimeVariable); given && *given) return;
    const char* temp = std::getenv("TMPDIR");
    std::string folder = temp && *temp ? temp : "/tmp";
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/tebrix-runtime-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return;
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return;
    ::setenv(kRuntimeVariable, folder.c_str(), 1);
}

// The platforms of a list ("wayland;xcb;offscreen"), in its order.
std::vector<std::string> Platforms(const std::string& list) {
    std::vector<std::string> platforms;
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) platforms.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return platforms;
}

// The displays of the environment as the lines name them: "DISPLAY=<DISPLAY>",
// "WAYLAND_DISPLAY=<WAYLAND_DISPLAY>", both joined by ", ", "" for none.
std::string NamedDisplays(const CDisplayEnvironment& environment) {
    std::string named;
    if (!environment.display.empty()) named = "DISPLAY=" + environment.display;
    if (!environment.waylandDisplay.empty())
        named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") +
                 environment.waylandDisplay;
    return named;
}

// The line of an editor that cannot show its window: why, and what was tried (a refusal comes
// from the X display alone); a verdict of the program that started this one says so.
void SayNoScreen(std::string_view caption, EDisplay verdict, bool marked,
                 const CDisplayEnvironment& environment) {
    const std::string told = marked ? std::string(kNoDisplayVariable) + " によると" : "";
    if (verdict == EDisplay::Refused) {
        trace::WriteMessageLine(
            std::string(caption) + ": " + told +
            "画面が接続を拒否したため、起動しません（DISPLAY=" + environment.display + "）。");
        return;
    }
    std::string tried = NamedDisplays(environment);
    if (tried.empty()) tried = "DISPLAY も WAYLAND_DISPLAY もありません";
    trace::WriteMessageLine(std::string(caption) + ": " + told +
                            "画面に接続できないため、起動しません（" + tried + "）。");
}

// The line of an editor whose display has not answered within the wait of a program that may
// run without a person; "" where no display is named (nothing to wait for).
std::string WaitLine(std::string_view caption, const CDisplayEnvironment& environment) {
    const std::string named = NamedDisplays(environment);
    if (named.empty()) return "";
    return trace::MessageLine(std::string(caption) + ": 画面の応答を待っています（" + named +
                              "）。");
}

// Tells the programs this one starts that the displays of its environment cannot be used, so
// that none of them asks again.
void PassOnNoDisplay(EDisplay verdict, const CDisplayEnvironment& environment) {
    ::setenv(kNoDisplayVariable, NoDisplayMark(verdict, environment).c_str(), 1);
}

}  // namespace

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, std::string_view caption,
                                              EScreen screen) {
    const CDisplayEnvironment environment = CurrentDisplayEnvironment();
    // The wait for the display, the check and Qt's own connection together: what a person waits
    // for an editor, the short wait for any other program.
    const int waitMilliseconds =
        screen == EScreen::Needed ? kPersonDisplayMilliseconds : kDisplayCheckMilliseconds;
    const CDeadline deadline = DeadlineIn(waitMilliseconds);
    // An editor says once, when the short wait has passed, that it waits for its display.
    std::optional<CDisplayWatch> watch;
    if (screen == EScreen::Needed && environment.qpaPlatform.empty())
        watch.emplace(WaitLine(caption, environment), DeadlineIn(kDisplayCheckMilliseconds));
    // The choice holds its connection to the display until the application has its own.
    const CDisplayChoice choice = ChooseDisplay(environment, deadline);
    const bool noDisplay =
        choice.display == EDisplay::Unreachable || choice.display == EDisplay::Refused;
    if (screen == EScreen::Needed && noDisplay) {
        watch.reset();
        SayNoScreen(caption, choice.display, choice.marked, environment);
        return nullptr;
    }
    std::unique_ptr<QApplication> app;
    {
        // The environment as the caller gave it, for a program that must start anew.
        std::vector<std::string> callersEnvironment = EnvironmentOfProcess();
        const CVariableWhileMaking platform(kPlatformVariable, choice.platform);
        // The entry of an authority file that the check has read and that has it no longer.
        const CVariableWhileMaking authority(kAuthorityVariable, choice.connection.AuthorityFile());
        ProvideRuntimeFolder();
        // A list of platforms ("xcb;offscreen") tries a display that may still fail: what Qt and
        // the X library say about that failure is no line of ours, and where Qt ends the process
        // while it tries one, the program says which and, needing no screen, goes on without.
        std::optional<CPlatformTrial> trial;
        if (choice.platform.find(';') != std::string::npos)
            trial.emplace(Platforms(choice.platform), environment, std::move(callersEnvironment),
                          std::string(caption), screen);
        // Neither the X library nor Qt's Wayland plugin bound their wait for a display that
        // answered the check and then stalls the program's own connection: the trial gives each
        // connection Qt makes to a display the program's wait anew, and its end is the trial's
        // as where Qt ends the process. The watch is over before anything else happens once the
        // application is made.
        if (trial) {
            if (!watch) watch.emplace("", deadline);
            trial->WatchDisplays(&*watch, waitMilliseconds);
        }
        // The watch goes before the trial it calls, however this block is left.
        const CWatchEnds watchEnds(watch, trial);
        app = std::make_unique<CSuiteApplication>(argc, argv);
        if (trial) trial->WatchDisplays(nullptr, 0);
        watch.reset();
        // Qt's Wayland plugin learns that its compositor closed the connection (one that dies as
        // the program starts) when it next reads from it, and then ends the process: let it read
        // what is there while the trial still speaks for the program.
        if (trial && QGuiApplication::platformName() == QLatin1String("wayland"))
            QCoreApplication::processEvents();
    }
    const std::string taken = QGuiApplication::platformName().toStdString();
    // The display that answered and that Qt could not use after all counts as unreachable.
    const bool fellBack = !choice.platform.empty() && !noDisplay && taken == kOffscreen;
    if (screen == EScreen::Needed && fellBack) {
        app.reset();
        SayNoScreen(caption, EDisplay::Unreachable, false, environment);
        return nullptr;
    }
    if (noDisplay || fellBack)
        PassOnNoDisplay(noDisplay ? choice.display : EDisplay::Unreachable, environment);
    if (!IsUnattended() && ShowsNothing(taken)) ::setenv(kUnattendedVariable, "1", 1);
    SetCaption(caption);
    return app;
}

int ShowUntilClosed(QWidget& window, const std::function<void()>& load) {
    if (IsUnattended()) {
        if (load) load();
        return 0;
    }
    window.show();
    if (load) load();
    return QApplication::exec();
}

}  // namespace platform::ui
