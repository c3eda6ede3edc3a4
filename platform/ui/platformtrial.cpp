#include "platform/ui/platformtrial.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/trace/trace.h"

extern char** environ;

// A sanitizer's runtime, where the program has one: it calls the callback as it ends the process
// after its report.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace platform::ui {

namespace {

constexpr std::string_view kPlatformReports = "qt.qpa.plugin";
constexpr std::string_view kAttempting = "Attempting to load Qt platform plugin";

// Writes all of `bytes` on `fd`, as far as it takes them.
void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A line that a sanitizer writes: its reports and notes begin with "==<pid>==", a finding of the
// undefined-behaviour check holds "runtime error:", and a report ends with "SUMMARY: ".
bool IsSanitizerLine(std::string_view line) {
    if (line.starts_with("SUMMARY: ") || line.find("runtime error:") != std::string_view::npos)
        return true;
    if (!line.starts_with("==")) return false;
    std::size_t digits = 2;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 2 && line.substr(digits).starts_with("==");
}

// The arguments this process was started with, as the kernel keeps them; none when they cannot
// be read.
std::vector<std::string> ArgumentsOfProcess() {
    std::vector<std::string> arguments;
    const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return arguments;
    std::string all;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        all.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        arguments.push_back(all.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return arguments;
}

}  // namespace

// One trial of this process (see the header). Qt's message handler and category filter, the end
// of the process and a sanitizer's death reach it through s_trial.
class CPlatformTrial::CState {
public:
    CState(std::vector<std::string> platforms, CDisplayEnvironment environment,
           std::vector<std::string> callersEnvironment, std::string caption, EScreen screen)
        : m_pid(::getpid()),
          m_platforms(std::move(platforms)),
          m_environment(std::move(environment)),
          m_callersEnvironment(std::move(callersEnvironment)),
          m_arguments(ArgumentsOfProcess()),
          m_caption(std::move(caption)),
          m_screen(screen) {
        ::pthread_sigmask(SIG_SETMASK, nullptr, &m_signalMask);
        std::fflush(stderr);
        m_errors = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        m_memory = ::memfd_create("tebrix-platform-trial", MFD_CLOEXEC);
        // Without a copy of standard error or a memory file, what the libraries write goes where
        // it goes; Qt's lines are still held.
        if (m_errors >= 0 && m_memory >= 0) ::dup2(m_memory, STDERR_FILENO);
    }

    void Begin() {
        s_trial = this;
        static std::once_flag atExit;
        std::call_once(atExit, [] { std::atexit([] { CPlatformTrial::ProcessEnds(0); }); });
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback([] {
                if (CState* trial = s_trial; trial && trial->m_pid == ::getpid())
                    trial->Ends(false);
            });
        m_previousHandler = qInstallMessageHandler(&CState::Handle);
        // Qt applies a filter to every category as it installs it, before it hands back the one
        // it replaces: ours leaves the other categories as they are until it knows that one, and
        // is installed once more for the categories made in between.
        m_previousFilter = QLoggingCategory::installFilter(&CState::Filter);
        QLoggingCategory::installFilter(&CState::Filter);
    }

    // The trial is over. A thread of Qt's that is already on its way into the handler or the
    // filter still finds this object (it is kept for the life of the process) and passes its line
    // on as the handler in place now would.
    void End() {
        QLoggingCategory::installFilter(m_previousFilter);
        qInstallMessageHandler(m_previousHandler);
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
        const std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_over) {
            m_over = true;
            Drain();
            WriteHeld();
            PutBackStandardError();
            // What another thread wrote in the meantime.
            Drain();
            WriteHeld();
        }
        if (m_memory >= 0) ::close(m_memory);
        if (m_errors >= 0) ::close(m_errors);
        m_memory = m_errors = -1;
    }

    // The process ends inside the trial: by Qt (`byQt`: exit or _exit) or by a sanitizer after
    // its report.
    void Ends(bool byQt) {
        const std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_over) return;
        m_over = true;
        Drain();
        WriteHeld();
        PutBackStandardError();
        if (!byQt) return;
        const std::optional<std::string> display = DisplayTried();
        if (!display) return;
        if (m_screen == EScreen::Needed) {
            trace::WriteMessageLine(m_caption + ": 画面に接続できないため、起動しません（" +
                                    *display + "）。");
            return;
        }
        trace::WriteMessageLine(m_caption + ": 画面に接続できないため、画面なしで続けます（" +
                                *display + "）。");
        StartAnew();
    }

    // The trial of the moment, or the last one; every trial is kept for the life of the process.
    static inline std::atomic<CState*> s_trial = nullptr;
    static inline std::vector<std::unique_ptr<CState>> s_kept;
    const pid_t m_pid;

private:
    struct CHeld {
        bool written;  // by a library on the descriptor itself, not a line of Qt's
        std::string bytes;
    };

    static void Filter(QLoggingCategory* category) {
        CState& trial = *s_trial.load();
        if (const QLoggingCategory::CategoryFilter previous = trial.m_previousFilter)
            previous(category);
        if (trial.m_over || category->categoryName() != kPlatformReports) return;
        // Whether the caller's rules let the reports through, before ours do.
        trial.m_reportsWanted = category->isDebugEnabled();
        category->setEnabled(QtDebugMsg, true);
        category->setEnabled(QtInfoMsg, true);
        category->setEnabled(QtWarningMsg, true);
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        CState& trial = *s_trial.load();
        const std::string_view category = context.category ? context.category : "";
        const std::string line = (qFormatLogMessage(type, context, text) + '\n').toStdString();
        const std::lock_guard<std::recursive_mutex> lock(trial.m_mutex);
        if (trial.m_over) {
            if (trial.m_previousHandler)
                trial.m_previousHandler(type, context, text);
            else
                WriteAll(STDERR_FILENO, line);
            return;
        }
        trial.Drain();
        if (category == kPlatformReports) {
            if (type != QtDebugMsg) {
                trial.DropHeld();
                return;
            }
            trial.WriteHeld();
            if (text.startsWith(QString::fromLatin1(kAttempting.data(), kAttempting.size())))
                ++trial.m_attempt;
            if (trial.m_reportsWanted) trial.Hold(false, line);
            return;
        }
        trial.Hold(false, line);
        if (type == QtFatalMsg) trial.WriteHeld();
    }

    void Hold(bool written, std::string_view bytes) {
        if (written && !m_held.empty() && m_held.back().written)
            m_held.back().bytes += bytes;
        else
            m_held.push_back({written, std::string(bytes)});
    }

    // Takes what the libraries have written on the descriptor since the last look.
    void Drain() {
        if (m_memory < 0 || m_errors < 0) return;
        // Small: a sanitizer's death calls this on its own signal stack, which a buffer of 64 KiB
        // overruns (the process then ended with its report unwritten).
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::pread(m_memory, buffer, sizeof buffer, m_read);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            m_read += n;
            Hold(true, std::string_view(buffer, static_cast<std::size_t>(n)));
        }
    }

    void WriteHeld() {
        std::string all;
        for (const CHeld& held : m_held) all += held.bytes;
        m_held.clear();
        WriteAll(m_errors >= 0 ? m_errors : STDERR_FILENO, all);
    }

    // The lines of a platform Qt gave up go nowhere; a sanitizer's among them are written.
    void DropHeld() {
        std::string kept;
        for (const CHeld& held : m_held) {
            if (!held.written) continue;
            std::string_view rest = held.bytes;
            while (!rest.empty()) {
                const std::size_t end = rest.find('\n');
                const std::string_view line =
                    rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
                if (IsSanitizerLine(line)) kept += line;
                rest.remove_prefix(line.size());
            }
        }
        m_held.clear();
        WriteAll(m_errors >= 0 ? m_errors : STDERR_FILENO, kept);
    }

    void PutBackStandardError() {
        if (m_errors >= 0 && m_memory >= 0) ::dup2(m_errors, STDERR_FILENO);
    }

    // The display of the platform Qt was trying: "WAYLAND_DISPLAY=…" or "DISPLAY=…".
    std::optional<std::string> DisplayTried() const {
        if (m_attempt < 0 || static_cast<std::size_t>(m_attempt) >= m_platforms.size())
            return std::nullopt;
        const std::string& platform = m_platforms[static_cast<std::size_t>(m_attempt)];
        if (platform.starts_with("wayland"))
            return "WAYLAND_DISPLAY=" + (m_environment.waylandDisplay.empty()
                                             ? std::string("wayland-0")
                                             : m_environment.waylandDisplay);
        if (platform == "xcb") return "DISPLAY=" + m_environment.display;
        return std::nullopt;
    }

    // The program again, in this process, with the caller's environment and the verdict that its
    // displays cannot be reached: it takes the offscreen platform without asking them. Returns
    // only where that cannot be done.
    void StartAnew() {
        if (m_arguments.empty()) return;
        const std::string mark = std::string(kNoDisplayVariable) + "=" +
                                 NoDisplayMark(EDisplay::Unreachable, m_environment);
        std::vector<char*> environment;
        for (std::string& entry : m_callersEnvironment)
            if (!entry.starts_with(std::string(kNoDisplayVariable) + "="))
                environment.push_back(entry.data());
        std::string markEntry = mark;
        environment.push_back(markEntry.data());
        environment.push_back(nullptr);
        std::vector<char*> arguments;
        for (std::string& argument : m_arguments) arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        ::pthread_sigmask(SIG_SETMASK, &m_signalMask, nullptr);
        ::execve("/proc/self/exe", arguments.data(), environment.data());
    }

    const std::vector<std::string> m_platforms;
    const CDisplayEnvironment m_environment;
    std::vector<std::string> m_callersEnvironment;
    std::vector<std::string> m_arguments;
    const std::string m_caption;
    const EScreen m_screen;
    sigset_t m_signalMask{};
    // The real standard error while the trial lives; -1 when none is saved.
    int m_errors = -1;
    // What the libraries write on standard error meanwhile; -1 when there is none.
    int m_memory = -1;
    off_t m_read = 0;
    // The platform of the list Qt is trying (its index), -1 before the first.
    int m_attempt = -1;
    // Both are also read by the category filter, which Qt calls under a lock of its own.
    std::atomic<bool> m_reportsWanted = false;
    std::atomic<bool> m_over = false;
    QtMessageHandler m_previousHandler = nullptr;
    std::atomic<QLoggingCategory::CategoryFilter> m_previousFilter{nullptr};
    std::recursive_mutex m_mutex;
    std::vector<CHeld> m_held;  // what was written since the last report of the platforms
};

CPlatformTrial::CPlatformTrial(std::vector<std::string> platforms, CDisplayEnvironment environment,
                               std::vector<std::string> callersEnvironment, std::string caption,
                               EScreen screen)
    : m_state(CState::s_kept
                  .emplace_back(std::make_unique<CState>(
                      std::move(platforms), std::move(environment), std::move(callersEnvironment),
                      std::move(caption), screen))
                  .get()) {
    m_state->Begin();
}

CPlatformTrial::~CPlatformTrial() {
    m_state->End();
}

void CPlatformTrial::ProcessEnds(int /*status*/) {
    CState* trial = CState::s_trial;
    if (trial && trial->m_pid == ::getpid()) trial->Ends(true);
}

std::vector<std::string> EnvironmentOfProcess() {
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
    return entries;
}

}  // namespace platform::ui

namespace {

using ExitFunction = void (*)(int);
// The _exit that the program's own stands in front of (the C library's, or a sanitizer's before
// it), found once as the program loads, before any thread or child could be in the middle of one.
const ExitFunction g_nextExit = reinterpret_cast<ExitFunction>(::dlsym(RTLD_NEXT, "_exit"));

}  // namespace

// Qt's Wayland plugin ends the process with _exit when its compositor closes the connection, also
// while the application is being made: the trial of platforms gets its word first. Everywhere
// else this is the C library's _exit.
extern "C" void _exit(int status) {
    platform::ui::CPlatformTrial::ProcessEnds(status);
    if (g_nextExit) g_nextExit(status);
    ::syscall(SYS_exit_group, status);
    __builtin_unreachable();
}
