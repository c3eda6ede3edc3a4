// The Qt platform of a program that may run without a screen: every program of the suite but
// the two editors started for a person, which need a display (application.h). Such a run must
// not abort because no display can be reached (a script on a machine without a screen, a remote
// shell without X forwarding, a forwarded display that has gone away), nor fill standard error
// with Qt's complaints about it.
//
// The choice, from the environment:
//   QT_QPA_PLATFORM set (not empty)     -> left as it is: the caller chose.
//   DISPLAY a local X display (":N", "unix:N", with or without ".screen") whose socket accepts
//   a connection (the abstract socket "@/tmp/.X11-unix/XN", else the file "/tmp/.X11-unix/XN")
//                                       -> left to Qt: the run is the same as with a screen.
//   DISPLAY a display of a host ("host:N", "localhost:10.0" as a remote shell forwards it)
//   whose TCP port 6000 + N accepts a connection within 2 s
//                                       -> "xcb;offscreen": the screen, or the offscreen
//                                          platform should Qt still fail to use it.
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

// True when the X display of a host ("host:N[.screen]", "[::1]:N") accepts a TCP connection on
// port 6000 + N within `milliseconds`; false for a display of another form.
bool TcpDisplayAnswers(const std::string& display, int milliseconds);

// True when a Unix stream socket accepts a connection at `path` (an abstract name when
// `abstract`; a full backlog counts as accepting).
bool SocketAnswers(const std::string& path, bool abstract);

}  // namespace platform::ui
