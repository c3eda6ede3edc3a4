#include "platform/ui/headlessplatform.h"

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

// The platforms Qt tries by itself, without QT_QPA_PLATFORM, where DISPLAY is set: X, and
// Wayland before it where the environment names Wayland (Qt 6.4).
std::string QtOwnOrder(const CDisplayEnvironment& environment) {
    const bool wayland = environment.waylandDisplaySet || !environment.waylandDisplay.empty() ||
                         environment.sessionType == "wayland";
    return wayland ? "wayland;xcb" : "xcb";
}

bool CompositorAnswers(const CDisplayEnvironment& environment, CDeadline deadline) {
    const std::string& name = environment.waylandDisplay;
    if (name.empty()) return false;
    const CDeadline least = DeadlineIn(kWaylandLeastMilliseconds);
    if (deadline < least) deadline = least;
    if (name[0] == '/') return WaylandAnswers(name, deadline);
    if (environment.runtimeFolder.empty()) return false;
    return WaylandAnswers(environment.runtimeFolder + "/" + name, deadline);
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
    if (!environment.qpaPlatform.empty()) return {"", EDisplay::Chosen};
    if (const std::optional<EDisplay> verdict = MarkedVerdict(environment))
        return {kOffscreen, *verdict, {}, true};
    const CDeadline deadline = DeadlineIn(kDisplayCheckMilliseconds);
    bool refused = false;
    if (!environment.display.empty()) {
        CDisplayConnection connection;
        switch (AskXDisplay(environment.display, environment.authorityFile, deadline,
                            &::getaddrinfo, &connection)) {
            case EXAnswer::Accepted: {
                const std::optional<CXDisplayName> name = ParseXDisplay(environment.display);
                // A local display is tried as Qt tries it by itself; Qt falls back on the
                // offscreen platform where it still fails to use either.
                const std::string tried = name && name->Local() ? QtOwnOrder(environment) : "xcb";
                return {tried + ";" + kOffscreen, EDisplay::Usable, std::move(connection)};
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
