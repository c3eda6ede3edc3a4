// The trial of a list of platforms: while Qt makes the application on a list ("xcb;offscreen",
// "wayland;xcb;offscreen"), what belongs to a platform it tries and then gives up reaches nobody,
// and everything else reaches standard error, in the order it was written, also where the process
// ends inside the trial.
//
// Which lines belong to a platform given up rests on how Qt 6.4 goes through a list
// (QGuiApplication's init_platform): it reports its way in the category "qt.qpa.plugin", at debug
// level as it starts on the list ("init_platform called with …"), as it starts on each platform
// ("Attempting to load Qt platform plugin …") and once it has taken one ("Successfully loaded
// …"), and a platform it gives up after that platform's own lines, at another level ("Could not
// load the Qt platform plugin … even though it was found" as information, "Could not find …" as a
// warning). So while the trial lives that category's debug lines are let through its filter, and
// what is written since the last of its reports is held: a debug report writes what is held, a
// report of another level drops it. Held are Qt's lines of every category and level (those of
// the platform plugins, "qt.qpa.*", among them) and what the libraries write on the descriptor
// itself (the X library the reason a display gives for refusing us, libwayland its complaints,
// a sanitizer its lines): standard error is a memory file meanwhile, read at every line of Qt's,
// so that the two keep their order. The reports themselves reach standard error only where the
// caller's logging rules let them ("qt.qpa.plugin.debug=true"), and those of a platform given up
// never. What a sanitizer writes ("==<pid>==…", "… runtime error: …", "SUMMARY: …") is written
// even where it falls among the lines of a platform given up.
//
// The process may end inside the trial: Qt's Wayland plugin ends it when it finds that its
// compositor closed the connection ("The Wayland connection broke. Did the Wayland compositor
// die?", then _exit; the trial lets it read what its connection holds before it ends), the X
// library when the X display's connection breaks while it connects (exit), a fatal line aborts it
// (SIGABRT), Qt's X platform crashes (SIGSEGV) when the connection that the X library has just
// made breaks as the plugin starts (a server that dies, is reset or killed then: Qt 6.4 reads
// the answers it no longer gets), a sanitizer reports and ends it. What is held is then written
// first, with Qt's last line; where Qt ends the process (exit or _exit, or SIGABRT or SIGSEGV,
// which the trial takes while it lives) while it tries a display, the program says in its own
// line which display it could not use:
//   "message: <caption>: 画面に接続できないため、起動しません（<display>）。" for a program for a
//   person (it ends as Qt ends it);
//   "message: <caption>: 画面に接続できないため、画面なしで続けます（<display>）。" for a program
//   that needs no screen, which then starts anew in the same process (the same process id, its
//   own arguments and the caller's environment) with the verdict that its displays cannot be
//   reached (TEBRIX_NO_DISPLAY), and so runs on the offscreen platform as it would have without
//   them.
// <display> is "WAYLAND_DISPLAY=<name>" ("wayland-0" where the variable names none) or
// "DISPLAY=<name>". A program for a person that Qt ended by a signal ends with 1. SIGABRT or
// SIGSEGV while no display is being tried (before Qt's first platform, on the offscreen one) is
// no end of Qt's: it goes on to the action it had before the trial (a sanitizer's report, the end
// by the signal). So does one that another process sent (`kill -SEGV`, `kill -ABRT`): only the
// process's own fault or abort (which sends SIGABRT to the process itself) is Qt's.
//
// Qt's own connection to a display it tries is watched (WatchDisplays): each time Qt starts on the
// platform of a display, the watch gives it the program's wait anew (application.h), and once Qt
// reports that it has taken a platform, or starts on one of no display, the watch is over. Where
// Qt has not connected by then (a server that answered the check and stalls Qt's connection), the
// trial ends it as where Qt ends the process (DisplayStalls). Only the connection counts: what Qt
// does after it has taken the platform (its fonts, its style) is no wait for a display, however
// busy the machine.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/displaywatch.h"
#include "platform/ui/headlessplatform.h"

namespace platform::ui {

class CPlatformTrial {
public:
    // `platforms`: the list Qt is given, in its order. `environment`: the variables the choice
    // read. `callersEnvironment`: the environment as the caller gave it ("NAME=value"), for a
    // start anew.
    CPlatformTrial(std::vector<std::string> platforms, CDisplayEnvironment environment,
                   std::vector<std::string> callersEnvironment, std::string caption,
                   EScreen screen);
    // Writes what is still held and puts standard error back.
    ~CPlatformTrial();
    CPlatformTrial(const CPlatformTrial&) = delete;
    CPlatformTrial& operator=(const CPlatformTrial&) = delete;

    // Qt has not connected to the display it tries by the end of the program's wait for it
    // (application.h): where a display is being tried, writes what is held and the program's line
    // as where Qt ends the process; a program that needs no screen then starts anew, and an
    // editor, or a program that cannot start anew, ends with 1. Elsewhere (no display being
    // tried, the trial over) it returns. May be called from any thread.
    void DisplayStalls();

    // From now on, each time Qt starts on the platform of a display, `watch` is armed to call
    // DisplayStalls `milliseconds` later; once Qt reports that it has taken a platform, or starts
    // on one of no display, the watch is over (CDisplayWatch::Over). Null stops it: the watch may
    // then go. The watch is reached from whichever thread Qt reports in, never while the trial's
    // own lock is held.
    void WatchDisplays(CDisplayWatch* watch, int milliseconds);

    // The process ends (exit, _exit) with `status`. Inside a trial of this process: writes what
    // is held and, where Qt was trying a display, the program's line; a program that needs no
    // screen then starts anew and this returns only where it cannot. Elsewhere it does nothing.
    static void ProcessEnds(int status);

    class CState;

private:
    CState* m_state;  // kept for the life of the process
};

// The environment of this process as "NAME=value" strings.
std::vector<std::string> EnvironmentOfProcess();

}  // namespace platform::ui
