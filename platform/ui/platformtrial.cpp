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
#include <iterator>
#include <memory>
#include <mutex>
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
constexpr std::string_view kTaken = "Successfully loaded Qt platform plugin";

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
        for (std::size_t i = 0; i < m_platforms.size(); ++i) m_lines.push_back(LineOf(i));
        PrepareStartAnew();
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
        TakeEndingSignals();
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
        PutBackEndingSignals();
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
        const std::string* line = LineOfAttempt();
        if (!line) return;
        WriteAll(STDERR_FILENO, *line);
        if (m_screen == EScreen::NotNeeded) StartAnew();
    }

    // Qt has not connected to the display it tries when the wait for it is over (application.h):
    // as where Qt ends the process then. Returns where no display is being tried (none yet, or Qt
    // has gone on to a platform of none) or the trial is over; else it ends the process, or starts
    // the program anew.
    void Stalls() {
        const std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const std::string* line = LineOfAttempt();
        if (m_over || m_endingBySignal || !line) return;
        m_over = true;
        Drain();
        WriteHeld();
        PutBackStandardError();
        WriteAll(STDERR_FILENO, *line);
        if (m_screen == EScreen::NotNeeded) StartAnew();
        _exit(1);
    }

    // Qt ends the process by a signal while it tries a display (see TakeEndingSignals): as it
    // ends it by exit, with only what a signal handler may do (nothing that allocates, nor waits
    // for a lock another thread holds: what is held is then left out). False where no display was
    // being tried; else it returns only where the program cannot start anew.
    bool EndsBySignal() {
        const std::unique_lock<std::recursive_mutex> lock(m_mutex, std::try_to_lock);
        const std::string* line = LineOfAttempt();
        if (m_over || !line) return false;
        m_over = true;
        if (lock.owns_lock()) {
            for (const CHeld& held : m_held) WriteAll(m_errors, held.bytes);
            // What the libraries wrote since the last look.
            char buffer[4096];
            for (off_t at = m_read;;) {
                const ssize_t n = ::pread(m_memory, buffer, sizeof buffer, at);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                at += n;
                WriteAll(m_errors, std::string_view(buffer, static_cast<std::size_t>(n)));
            }
        }
        PutBackStandardError();
        WriteAll(STDERR_FILENO, *line);
        if (m_screen == EScreen::NotNeeded) StartAnew();
        return true;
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
        const EWatchStep step = trial.Take(type, context, text);
        if (step != EWatchStep::None) trial.StepWatch(step);
    }

    // What a report of Qt's means for the watch of its connection (WatchDisplays).
    enum class EWatchStep { None, Arm, Over };

    // Handle's work under the trial's lock; what the watch is to do comes back, to be done once the
    // lock is let go (the watch's thread takes the trial's lock as it calls DisplayStalls).
    EWatchStep Take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const std::string_view category = context.category ? context.category : "";
        const std::string line = (qFormatLogMessage(type, context, text) + '\n').toStdString();
        const std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_over) {
            if (m_previousHandler)
                m_previousHandler(type, context, text);
            else
                WriteAll(STDERR_FILENO, line);
            return EWatchStep::None;
        }
        Drain();
        if (category == kPlatformReports) {
            if (type != QtDebugMsg) {
                DropHeld();
                return EWatchStep::None;
            }
            WriteHeld();
            EWatchStep step = EWatchStep::None;
            if (text.startsWith(QString::fromLatin1(kAttempting.data(), kAttempting.size()))) {
                ++m_attempt;
                step = LineOfAttempt() ? EWatchStep::Arm : EWatchStep::Over;
            } else if (text.startsWith(QString::fromLatin1(kTaken.data(), kTaken.size()))) {
                step = EWatchStep::Over;
            }
            if (m_reportsWanted) Hold(false, line);
            return step;
        }
        Hold(false, line);
        if (type == QtFatalMsg) WriteHeld();
        return EWatchStep::None;
    }

    void StepWatch(EWatchStep step) {
        const std::lock_guard<std::mutex> lock(m_watchMutex);
        if (!m_watch) return;
        if (step == EWatchStep::Over) {
            m_watch->Over();
            return;
        }
        m_watch->Arm(DeadlineIn(m_watchMilliseconds), [this] { Stalls(); });
    }

public:
    void WatchDisplays(CDisplayWatch* watch, int milliseconds) {
        const std::lock_guard<std::mutex> lock(m_watchMutex);
        m_watch = watch;
        m_watchMilliseconds = milliseconds;
    }

private:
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

    // The program's line where Qt ends the process while it tries the platform `index` of the
    // list (its display "WAYLAND_DISPLAY=…" or "DISPLAY=…"); "" for a platform of no display.
    std::string LineOf(std::size_t index) const {
        const std::string& platform = m_platforms[index];
        std::string display;
        if (platform.starts_with("wayland"))
            display = "WAYLAND_DISPLAY=" + (m_environment.waylandDisplay.empty()
                                                ? std::string("wayland-0")
                                                : m_environment.waylandDisplay);
        else if (platform == "xcb")
            display = "DISPLAY=" + m_environment.display;
        else
            return "";
        const char* what = m_screen == EScreen::Needed ? "起動しません" : "画面なしで続けます";
        return trace::MessageLine(m_caption + ": 画面に接続できないため、" + what + "（" + display +
                                  "）。");
    }

    // The line of the platform Qt is trying; none before the first or for one of no display.
    const std::string* LineOfAttempt() const {
        const int attempt = m_attempt;
        if (attempt < 0 || static_cast<std::size_t>(attempt) >= m_lines.size()) return nullptr;
        const std::string& line = m_lines[static_cast<std::size_t>(attempt)];
        return line.empty() ? nullptr : &line;
    }

    // The arguments and the environment of a start anew, made while nothing ends the process:
    // the caller's environment with the verdict that its displays cannot be reached.
    void PrepareStartAnew() {
        const std::string variable = std::string(kNoDisplayVariable) + "=";
        m_mark = variable + NoDisplayMark(EDisplay::Unreachable, m_environment);
        for (std::string& entry : m_callersEnvironment)
            if (!entry.starts_with(variable)) m_startEnvironment.push_back(entry.data());
        m_startEnvironment.push_back(m_mark.data());
        m_startEnvironment.push_back(nullptr);
        for (std::string& argument : m_arguments) m_startArguments.push_back(argument.data());
        m_startArguments.push_back(nullptr);
    }

    // The program again, in this process, with the caller's environment and the verdict that its
    // displays cannot be reached: it takes the offscreen platform without asking them. Returns
    // only where that cannot be done.
    void StartAnew() {
        if (m_arguments.empty()) return;
        ::pthread_sigmask(SIG_SETMASK, &m_signalMask, nullptr);
        ::execve("/proc/self/exe", m_startArguments.data(), m_startEnvironment.data());
    }

    // Qt may also end the process by a signal while it tries a display: an abort (a fatal line
    // of its own) or a crash of its platform plugin (Qt 6.4's X platform reads the answers of a
    // connection that broke as it starts, when the server dies, is reset or killed then). While
    // the trial lives, these signals come here first; where no display is being tried, they go
    // on to the action they had before (a sanitizer's report, the end by the signal).
    static constexpr int kEndingSignals[] = {SIGABRT, SIGSEGV};

    void TakeEndingSignals() {
        struct sigaction ours {};
        ours.sa_sigaction = &CState::OnEndingSignal;
        ours.sa_flags = SA_SIGINFO;
        sigemptyset(&ours.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &ours, &m_previousActions[i]);
    }

    // Whether the action of before the trial for `signal`, one of kEndingSignals, is a handler.
    bool HandledBefore(int signal) const {
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            if (kEndingSignals[i] != signal) continue;
            const struct sigaction& before = m_previousActions[i];
            if (before.sa_flags & SA_SIGINFO) return before.sa_sigaction != nullptr;
            return before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN;
        }
        return false;
    }

    // The actions of before the trial, where the trial's own are still in place.
    void PutBackEndingSignals() const {
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            struct sigaction current {};
            if (::sigaction(kEndingSignals[i], nullptr, &current) == 0 &&
                (current.sa_flags & SA_SIGINFO) && current.sa_sigaction == &CState::OnEndingSignal)
                ::sigaction(kEndingSignals[i], &m_previousActions[i], nullptr);
        }
    }

    static void OnEndingSignal(int signal, siginfo_t* info, void* /*context*/) {
        const int saved = errno;
        // The trial whose actions are in place: the last one made (a process forked meanwhile
        // has its copy).
        CState* trial = s_trial;
        const pid_t self = ::getpid();
        // A signal sent (kill, sigqueue, tgkill: no fault of the kernel's) by another process is
        // that process's word, not the display's: only the process's own abort (abort() sends
        // SIGABRT to itself) or fault is Qt's.
        const bool sent = info->si_code <= 0;
        const bool fromOutside = sent && info->si_pid != self;
        if (!fromOutside && trial->m_pid == self && trial->EndsBySignal()) _exit(1);
        // Not Qt's end while it tries a display: the action of before takes the signal, as a
        // fault happens again once this returns and a signal sent is sent again. Where that is a
        // handler (a sanitizer's report, which may take seconds), the process ends there: the
        // wait for the display, whose end may come meanwhile, no longer ends it as Qt's end.
        if (trial->m_pid == self && trial->HandledBefore(signal)) trial->m_endingBySignal = true;
        trial->PutBackEndingSignals();
        if (sent) ::raise(signal);
        errno = saved;
    }

    const std::vector<std::string> m_platforms;
    const CDisplayEnvironment m_environment;
    std::vector<std::string> m_callersEnvironment;
    std::vector<std::string> m_arguments;
    const std::string m_caption;
    const EScreen m_screen;
    // The program's line for each platform of the list (LineOf).
    std::vector<std::string> m_lines;
    // The start anew (PrepareStartAnew): the verdict's entry, the arguments and the environment.
    std::string m_mark;
    std::vector<char*> m_startArguments;
    std::vector<char*> m_startEnvironment;
    // The actions of kEndingSignals before the trial took them.
    struct sigaction m_previousActions[std::size(kEndingSignals)] = {};
    sigset_t m_signalMask{};
    // The real standard error while the trial lives; -1 when none is saved.
    int m_errors = -1;
    // What the libraries write on standard error meanwhile; -1 when there is none.
    int m_memory = -1;
    off_t m_read = 0;
    // The platform of the list Qt is trying (its index), -1 before the first; also read where a
    // signal ends the process.
    std::atomic<int> m_attempt = -1;
    // The watch of Qt's connection to the display it tries (WatchDisplays), and its time.
    std::mutex m_watchMutex;
    CDisplayWatch* m_watch = nullptr;
    int m_watchMilliseconds = 0;
    // Both are also read by the category filter, which Qt calls under a lock of its own.
    std::atomic<bool> m_reportsWanted = false;
    std::atomic<bool> m_over = false;
    // A signal that is not Qt's end has gone on to the handler it had before the trial.
    std::atomic<bool> m_endingBySignal = false;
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

void CPlatformTrial::DisplayStalls() {
    m_state->Stalls();
}

void CPlatformTrial::WatchDisplays(CDisplayWatch* watch, int milliseconds) {
    m_state->WatchDisplays(watch, milliseconds);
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
