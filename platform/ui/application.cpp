#include "platform/ui/application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/ui/headlessplatform.h"
#include "platform/ui/messagebox.h"

namespace platform::ui {

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";
constexpr const char* kUnattendedVariable = "TEBRIX_UNATTENDED";
constexpr const char* kOffscreen = "offscreen";
constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";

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

// Sets the platform variable for the making of the application and puts back what was there
// (Qt reads it only then), so that programs started later choose for themselves.
class CPlatformChoice {
public:
    explicit CPlatformChoice(const std::string& platform) {
        if (platform.empty()) return;
        if (const char* old = std::getenv(kPlatformVariable)) m_old = old;
        ::setenv(kPlatformVariable, platform.c_str(), 1);
        m_set = true;
    }
    ~CPlatformChoice() {
        if (!m_set) return;
        if (m_old)
            ::setenv(kPlatformVariable, m_old->c_str(), 1);
        else
            ::unsetenv(kPlatformVariable);
    }
    CPlatformChoice(const CPlatformChoice&) = delete;
    CPlatformChoice& operator=(const CPlatformChoice&) = delete;

private:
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

}  // namespace

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, std::string_view caption,
                                              bool withoutScreen) {
    std::unique_ptr<QApplication> app;
    {
        std::string platform = HeadlessPlatform(CurrentDisplayEnvironment());
        // A run that may show windows keeps Qt's own choice wherever a display might be
        // reached; only with none at all is the offscreen platform taken in place of Qt's abort.
        if (!(withoutScreen || IsUnattended()) && platform != kOffscreen) platform.clear();
        CPlatformChoice choice(platform);
        ProvideRuntimeFolder();
        app = std::make_unique<CSuiteApplication>(argc, argv);
    }
    if (!IsUnattended() && ShowsNothing(QGuiApplication::platformName().toStdString()))
        ::setenv(kUnattendedVariable, "1", 1);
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
