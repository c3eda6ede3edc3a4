// The Qt platform of a program that must run without a screen: a program run unattended, and
// the editor printing from its command line. Such a run must not abort because no display can
// be reached (a script on a machine without a screen, a remote shell without X forwarding).
//
// The choice, from the environment:
//   QT_QPA_PLATFORM set (not empty)     -> left as it is: the caller chose.
//   DISPLAY a local X display (":N", "unix:N", with or without ".screen") whose socket accepts
//   a connection (the abstract socket "@/tmp/.X11-unix/XN", else the file "/tmp/.X11-unix/XN")
//                                       -> left to Qt: the run is the same as with a screen.
//   DISPLAY any other, remote, display  -> "xcb;offscreen": the screen when Qt can reach it,
//                                          else the offscreen platform (after Qt's warnings).
//   else WAYLAND_DISPLAY a socket that accepts a connection (a path, or a name in
//   XDG_RUNTIME_DIR)                    -> "wayland;offscreen".
//   else                                -> "offscreen".
// A socket is probed by one non-blocking connect that is closed at once.
#pragma once

#include <string>

namespace platform::ui {

// The variables the choice reads (empty when unset).
struct CDisplayEnvironment {
    std::string qpaPlatform;     // QT_QPA_PLATFORM
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string runtimeFolder;   // XDG_RUNTIME_DIR
};

// The variables of this process.
CDisplayEnvironment CurrentDisplayEnvironment();

// The value for QT_QPA_PLATFORM, or "" to leave the platform to Qt.
std::string HeadlessPlatform(const CDisplayEnvironment& environment);

// True when a Unix stream socket accepts a connection at `path` (an abstract name when
// `abstract`; a full backlog counts as accepting).
bool SocketAnswers(const std::string& path, bool abstract);

}  // namespace platform::ui
