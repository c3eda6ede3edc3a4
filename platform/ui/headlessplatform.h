// The Qt platform of a program that may run without a screen: every program of the suite but
// the two editors started for a person, which need a display (application.h). Such a run must
// not abort because no display can be used (a script on a machine without a screen, a remote
// shell without X forwarding, a forwarded display that has gone away or hangs, a display that
// refuses us for want of its cookie, as after sudo or from cron), must not wait for one for
// ever, nor fill standard error with Qt's complaints about it.
//
// The choice, from the environment; everything it asks of the outside (the lookup of a host's
// name, the connection, the authority file, the display's answer) within one budget, 2 s for a
// program that may run without a person (an editor's is longer: application.h):
//   QT_QPA_PLATFORM set (not empty)     -> left as it is: the caller chose.
//   TEBRIX_NO_DISPLAY the mark of a program of the suite that started this one and found the
//   same DISPLAY and WAYLAND_DISPLAY unusable (NoDisplayMark)
//                                       -> "offscreen", with its verdict; nothing asked again.
//   DISPLAY an X display, named as the X library takes it, that answers our connection setup
//   with success, whole, holding the screen asked for (displayprobe.h: asked where the X library
//   asks, with the cookie it would present):
//     local (":N", "unix:N", "unix/host:N", with or without ".screen")
//                                       -> Qt's own order of platforms, and then "offscreen":
//                                          "xcb;offscreen"; "wayland;xcb;offscreen" where Qt
//                                          tries Wayland first (WAYLAND_DISPLAY set, even empty,
//                                          or XDG_SESSION_TYPE "wayland") and the compositor its
//                                          Wayland plugin connects to answers a round trip
//                                          (libwayland's rule: WAYLAND_DISPLAY when set, else
//                                          "wayland-0", a path or a name in an absolute
//                                          XDG_RUNTIME_DIR), for that plugin waits for its
//                                          compositor without end: the run is the same as with a
//                                          screen, and should Qt still fail to use the display,
//                                          it runs on the offscreen platform.
//     of a host ("host:N", "localhost:10.0" as a remote shell forwards it, "inet6/[::1]:N")
//                                       -> "xcb;offscreen": the screen, or the offscreen
//                                          platform should Qt still fail to use it.
//   else WAYLAND_DISPLAY a compositor that answers a round trip (a path, or a name in
//   XDG_RUNTIME_DIR)                    -> "wayland;offscreen".
//   else                                -> "offscreen": refused when the X display answered
//                                          but refused us, else unreachable.
// A display that accepts a connection and does not answer in time (or whose authority file is not
// read in time) is one that cannot be reached, and so is a name the X library does not take or
// a screen the display does not have. A compositor is asked within what is left of the budget,
// and never less than a quarter of a second.
#pragma once

#include <string>

#include "platform/ui/displayprobe.h"

namespace platform::ui {

// The variables the choice reads (empty when unset).
struct CDisplayEnvironment {
    std::string qpaPlatform;     // QT_QPA_PLATFORM
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string runtimeFolder;   // XDG_RUNTIME_DIR
    // The X authority file: XAUTHORITY when set (even empty), else "$HOME/.Xauthority", "" with
    // neither.
    std::string authorityFile{};
    std::string noDisplayMark{};  // TEBRIX_NO_DISPLAY
    // What makes Qt's own order of platforms try Wayland first: WAYLAND_DISPLAY set, even empty
    // (as waylandDisplay not empty is), or the session type (XDG_SESSION_TYPE) "wayland". Set, it
    // also names the compositor Qt's Wayland plugin connects to, which is else "wayland-0".
    bool waylandDisplaySet = false;
    std::string sessionType{};
};

// The variables of this process.
CDisplayEnvironment CurrentDisplayEnvironment();

// What the choice found.
enum class EDisplay {
    // The caller chose the platform: nothing was asked.
    Chosen,
    // A display answers: the screen.
    Usable,
    // None can be reached: none named, none accepts a connection, none answers in time.
    Unreachable,
    // The X display answered and refused us (no cookie, or not the one it wants), and no other
    // display can be used.
    Refused,
};

struct CDisplayChoice {
    std::string platform;  // the value for QT_QPA_PLATFORM, or "" to leave it to Qt
    EDisplay display = EDisplay::Unreachable;
    // The connection of the X display that serves us, held while the choice lives: keep the
    // choice until the application has connected (displayprobe.h).
    CDisplayConnection connection{};
    // The verdict was taken from the program that started this one (TEBRIX_NO_DISPLAY), not
    // asked.
    bool marked = false;
};

// The variable in which a program that found no display to use tells the programs it starts.
constexpr const char* kNoDisplayVariable = "TEBRIX_NO_DISPLAY";

// The budget of the choice in milliseconds: for a program that may run without a person.
constexpr int kDisplayCheckMilliseconds = 2000;
// The budget of a program for a person (an editor): what a person waits for a display that is
// slow to answer (a busy machine, an X server that starts anew, an X forwarding over a slow link).
constexpr int kPersonDisplayMilliseconds = 30000;

// The choice within the budget of kDisplayCheckMilliseconds from now.
CDisplayChoice ChooseDisplay(const CDisplayEnvironment& environment);
// The choice within `deadline`, except that a compositor beside a local X display that serves us
// is asked within kDisplayCheckMilliseconds at most: the X display is there to be taken.
CDisplayChoice ChooseDisplay(const CDisplayEnvironment& environment, CDeadline deadline);

// The platform of ChooseDisplay.
std::string HeadlessPlatform(const CDisplayEnvironment& environment);

// The value of kNoDisplayVariable for a verdict of no display (Unreachable, Refused) on
// `environment`'s displays: "<verdict> DISPLAY=<DISPLAY> WAYLAND_DISPLAY=<WAYLAND_DISPLAY>",
// the verdict "unreachable" or "refused" ("refused DISPLAY=:0 WAYLAND_DISPLAY="). A choice
// takes the mark only when the displays it names are those of its own environment.
std::string NoDisplayMark(EDisplay verdict, const CDisplayEnvironment& environment);

}  // namespace platform::ui
