#include "platform/ui/headlessplatform.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace platform::ui {

namespace {

constexpr const char* kOffscreen = "offscreen";
constexpr const char* kUnreachableVerdict = "unreachable";
constexpr const char* kRefusedVerdict = "refused";
// The least time the compositor is given when the X display has used the budget up.
constexpr int kWaylandLeastMilliseconds = 250;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The authority file as the X library names it: XAUTHORITY when it is set (even empty), else
// ".Xauthority" in HOME.
std::string AuthorityFile() {
    if (const char* named = std::getenv("XAUTHORITY")) return named;
    const char* home = std::getenv("HOME");
    if (!home) return "";
    const std::string folder = home;
    return (folder == "/" ? "" : folder) + "/.Xauthority";
}

// What the mark names: the displays it was made for.
std::string MarkSubject(const CDisplayEnvironment& environment) {
    return "DISPLAY=" + environment.display + " WAYLAND_DISPLAY=" + environment.waylandDisplay;
}

// The verdict of a mark made for this environment's displays; none for another or no mark.
std::optional<EDisplay> MarkedVerdict(const CDisplayEnvironment& environment) {
    const std::string& mark = environment.noDisplayMark;
    for (const EDisplay verdict : {EDisplay::Unreachable, EDisplay::Refused})
        if (mark == NoDisplayMark(verdict, environment)) return verdict;
    return std::nullopt;
}

// Whether Qt by itself, without QT_QPA_PLATFORM, tries Wayland before X where DISPLAY is set: where
// the environment names Wayland (Qt 6.4).
bool QtTriesWaylandFirst(const CDisplayEnvironment& environment) {
    return environment.waylandDisplaySet || !environment.waylandDisplay.empty() ||
           environment.sessionType == "wayland";
}

// Whether the compositor at the socket `path` answers a round trip before `deadline`, or within
// the least time a compositor is given where the deadline is nearer.
bool AnswersWithin(const std::string& path, CDeadline deadline) {
    const CDeadline least = DeadlineIn(kWaylandLeastMilliseconds);
    if (deadline < least) deadline = least;
    return WaylandAnswers(path, deadline);
}

// The socket of the compositor that Qt's Wayland plugin connects to: Qt 6.4 names none and
// libwayland's wl_display_connect takes WAYLAND_DISPLAY when it is set, even empty, else
// "wayland-0"; a name that starts with "/" as it stands, else in XDG_RUNTIME_DIR, which it takes
// only as an absolute path. None without one.
std::optional<std::string> QtsCompositor(const CDisplayEnvironment& environment) {
    const bool named = environment.waylandDisplaySet || !environment.waylandDisplay.empty();
    const std::string name = named ? environment.waylandDisplay : "wayland-0";
    if (name.starts_with('/')) return name;
    if (!environment.runtimeFolder.starts_with('/')) return std::nullopt;
    return environment.runtimeFolder + "/" + name;
}

// The compositor named by WAYLAND_DISPLAY, asked where Qt's Wayland plugin connects to it.
bool CompositorAnswers(const CDisplayEnvironment& environment, CDeadline deadline) {
    if (environment.waylandDisplay.empty()) return false;
    const std::optional<std::string> compositor = QtsCompositor(environment);
    return compositor && AnswersWithin(*compositor, deadline);
}

// The platforms a local X display that answers is tried on: Qt's own order, where it tries
// Wayland first only when the compositor Qt would connect to answers (Qt's Wayland plugin waits
// for its compositor's round trip for ever), and then the offscreen platform, where Qt falls back
// should it still fail to use either.
std::string LocalXPlatforms(const CDisplayEnvironment& environment, CDeadline deadline) {
    if (QtTriesWaylandFirst(environment)) {
        const std::optional<std::string> compositor = QtsCompositor(environment);
        if (compositor && AnswersWithin(*compositor, deadline)) return "wayland;xcb;offscreen";
    }
    return "xcb;offscreen";
}

}  // namespace

CDisplayEnvironment CurrentDisplayEnvironment() {
    return {Variable("QT_QPA_PLATFORM"),
            Variable("DISPLAY"),
            Variable("WAYLAND_DISPLAY"),
            Variable("XDG_RUNTIME_DIR"),
            AuthorityFile(),
            Variable(kNoDisplayVariable),
            std::getenv("WAYLAND_DISPLAY") != nullptr,
            Variable("XDG_SESSION_TYPE")};
}

CDisplayChoice ChooseDisplay(const CDisplayEnvironment& environment) {
    return ChooseDisplay(environment, DeadlineIn(kDisplayCheckMilliseconds));
}

CDisplayChoice ChooseDisplay(const CDisplayEnvironment& environment, CDeadline deadline) {
    if (!environment.qpaPlatform.empty()) return {"", EDisplay::Chosen};
    if (const std::optional<EDisplay> verdict = MarkedVerdict(environment))
        return {kOffscreen, *verdict, {}, true};
    const CDeadline beside = std::min(deadline, DeadlineIn(kDisplayCheckMilliseconds));
    bool refused = false;
    if (!environment.display.empty()) {
        CDisplayConnection connection;
        switch (AskXDisplay(environment.display, environment.authorityFile, deadline,
                            &::getaddrinfo, &connection)) {
            case EXAnswer::Accepted: {
                const std::optional<CXDisplayName> name = ParseXDisplay(environment.display);
                // A display of a host is X's alone.
                std::string tried =
                    name && name->Local() ? LocalXPlatforms(environment, beside) : "xcb;offscreen";
                return {std::move(tried), EDisplay::Usable, std::move(connection)};
            }
            case EXAnswer::Refused:
                refused = true;
                break;
            case EXAnswer::Silent:
                break;
        }
    }
    if (CompositorAnswers(environment, deadline)) return {"wayland;offscreen", EDisplay::Usable};
    return {kOffscreen, refused ? EDisplay::Refused : EDisplay::Unreachable};
}

std::string HeadlessPlatform(const CDisplayEnvironment& environment) {
    return ChooseDisplay(environment).platform;
}

std::string NoDisplayMark(EDisplay verdict, const CDisplayEnvironment& environment) {
    const char* word = verdict == EDisplay::Refused ? kRefusedVerdict : kUnreachableVerdict;
    return std::string(word) + " " + MarkSubject(environment);
}

}  // namespace platform::ui
