#include "platform/ui/application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/trace/trace.h"
#include "platform/ui/headlessplatform.h"
#include "platform/ui/messagebox.h"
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

// While it lives, standard error gets nothing of a platform of a list that Qt tries and gives up:
// the lines Qt writes while it tries that platform, whatever their category and level (Wayland's
// plugin writes "Failed to create wl_display (…)" as a critical line of no category), and what
// the X library and libwayland write on the descriptor themselves (libxcb the reason a display
// gives for refusing us). The descriptor goes nowhere while the object lives; Qt's other lines
// are written as Qt writes them, on the real standard error, which is put back when the object
// goes. The messages of Qt's platform plugins ("qt.qpa.*") go nowhere at all.
//
// Which of Qt's lines belong to a platform given up rests on how Qt 6.4 goes through a list
// (QGuiApplication's init_platform): it reports its way in the category "qt.qpa.plugin", at debug
// level as it starts on the list ("init_platform called with …"), as it starts on each platform
// ("Attempting to load Qt platform plugin …") and once it has taken one ("Successfully loaded
// …"), and a platform it gives up after that platform's own lines, at another level ("Could not
// load the Qt platform plugin … even though it was found" as information, "Could not find …" as a
// warning). So while the object lives that category's debug lines are let through its filter,
// and Qt's lines since the last line of that category are held: a debug line of it writes them,
// a line of another level drops them. What is held when the object goes is written, and a fatal
// line at once with what is held before it.
class CQuietPlatformTrial {
public:
    explicit CQuietPlatformTrial(bool quiet) : m_quiet(quiet) {
        if (!m_quiet) return;
        std::fflush(stderr);
        m_errors = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const CDescriptor nowhere(::open("/dev/null", O_WRONLY | O_CLOEXEC));
        if (m_errors >= 0 && nowhere) ::dup2(nowhere.Fd(), STDERR_FILENO);
        s_trial = this;
        m_previousHandler = qInstallMessageHandler(&CQuietPlatformTrial::Handle);
        // Qt applies a filter to every category as it installs it, before it hands back the one
        // it replaces: ours leaves the other categories as they are until it knows that one, and
        // is installed once more for the categories made in between.
        m_previousFilter = QLoggingCategory::installFilter(&CQuietPlatformTrial::Filter);
        QLoggingCategory::installFilter(&CQuietPlatformTrial::Filter);
    }
    ~CQuietPlatformTrial() {
        if (!m_quiet) return;
        QLoggingCategory::installFilter(m_previousFilter);
        qInstallMessageHandler(m_previousHandler);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            WriteHeld();
        }
        s_trial = nullptr;
        std::fflush(stderr);
        if (m_errors < 0) return;
        ::dup2(m_errors, STDERR_FILENO);
        ::close(m_errors);
    }
    CQuietPlatformTrial(const CQuietPlatformTrial&) = delete;
    CQuietPlatformTrial& operator=(const CQuietPlatformTrial&) = delete;

private:
    static constexpr std::string_view kPlatformReports = "qt.qpa.plugin";

    static void Filter(QLoggingCategory* category) {
        if (const QLoggingCategory::CategoryFilter previous = s_trial->m_previousFilter)
            previous(category);
        if (category->categoryName() == kPlatformReports) {
            category->setEnabled(QtDebugMsg, true);
            category->setEnabled(QtInfoMsg, true);
            category->setEnabled(QtWarningMsg, true);
        }
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        CQuietPlatformTrial& trial = *s_trial;
        const std::string_view category = context.category ? context.category : "";
        const std::lock_guard<std::mutex> lock(trial.m_mutex);
        if (category == kPlatformReports) {
            if (type == QtDebugMsg)
                trial.WriteHeld();
            else
                trial.m_held.clear();
            return;
        }
        if (category.starts_with("qt.qpa.")) return;
        trial.m_held += (qFormatLogMessage(type, context, text) + '\n').toLocal8Bit();
        if (type == QtFatalMsg) trial.WriteHeld();
    }

    // Writes the lines held on the real standard error, with m_mutex held.
    void WriteHeld() {
        const int fd = m_errors >= 0 ? m_errors : STDERR_FILENO;
        for (qsizetype written = 0; written < m_held.size();) {
            const ssize_t n = ::write(fd, m_held.constData() + written,
                                      static_cast<std::size_t>(m_held.size() - written));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += n;
        }
        m_held.clear();
    }

    // The trial of the moment, for Qt's message handler and category filter, which are plain
    // functions; null when none.
    static inline CQuietPlatformTrial* s_trial = nullptr;
    bool m_quiet;
    // The real standard error while the object lives; -1 when none is saved.
    int m_errors = -1;
    QtMessageHandler m_previousHandler = nullptr;
    std::atomic<QLoggingCategory::CategoryFilter> m_previousFilter{nullptr};
    std::mutex m_mutex;
    QByteArray m_held;  // Qt's lines since the last report of the platforms
};

// The line of an editor that cannot show its window: why, and what was tried (a refusal comes
// from the X display alone); a verdict of the program that started this one says so.
void SayNoScreen(std::string_view caption, EDisplay verdict, bool marked,
                 const CDisplayEnvironment& environment) {
    const std::string told = marked ? std::string(kNoDisplayVariable) + " によると" : "";
    std::string tried;
    if (!environment.display.empty()) tried = "DISPLAY=" + environment.display;
    if (verdict == EDisplay::Refused) {
        trace::WriteMessageLine(std::string(caption) + ": " + told +
                                "画面が接続を拒否したため、起動しません（" + tried + "）。");
        return;
    }
    if (!environment.waylandDisplay.empty())
        tried += (tried.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") +
                 environment.waylandDisplay;
    if (tried.empty()) tried = "DISPLAY も WAYLAND_DISPLAY もありません";
    trace::WriteMessageLine(std::string(caption) + ": " + told +
                            "画面に接続できないため、起動しません（" + tried + "）。");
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
    // The choice holds its connection to the display until the application has its own.
    const CDisplayChoice choice = ChooseDisplay(environment);
    const bool noDisplay =
        choice.display == EDisplay::Unreachable || choice.display == EDisplay::Refused;
    if (screen == EScreen::Needed && noDisplay) {
        SayNoScreen(caption, choice.display, choice.marked, environment);
        return nullptr;
    }
    std::unique_ptr<QApplication> app;
    {
        const CVariableWhileMaking platform(kPlatformVariable, choice.platform);
        // The entry of an authority file that the check has read and that has it no longer.
        const CVariableWhileMaking authority(kAuthorityVariable, choice.connection.AuthorityFile());
        ProvideRuntimeFolder();
        // A list of platforms ("xcb;offscreen") tries a display that may still fail: what Qt and
        // the X library say about that failure is no line of ours.
        CQuietPlatformTrial quiet(choice.platform.find(';') != std::string::npos);
        app = std::make_unique<CSuiteApplication>(argc, argv);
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
