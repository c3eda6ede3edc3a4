// Start-up of a Qt program of the suite: the application object with Qt's Japanese translation
// (standard buttons read はい/いいえ) and the message-box caption; and the life of a program
// whose window only shows something.
//
// Without a screen: every program that may run without a person (all but the editors started
// for a person) gets the platform of headlessplatform.h, so that it runs from a script on a
// machine without a display, or after a forwarded display has gone away, exactly as under the
// unattended switch; while Qt makes the application on a list of platforms, what belongs to a
// platform it tries and gives up reaches nobody, and every other line still reaches standard error
// (platformtrial.h). The editors started for a person need a screen: where none can be used (none
// can be reached, or the display refused us) and the caller chose no platform, they say so and do
// not start.
//
// The wait for a display is bounded, in two steps of the same time each: the check, and Qt's own
// connection to the display it tries. 2 s each (kDisplayCheckMilliseconds) for a program that may
// run without a person, which then goes on without the display; 30 s each
// (kPersonDisplayMilliseconds) for an editor started for a person, which uses a display that
// answers, however slowly, within that time, and says once, when 2 s have passed without the
// display, that it waits for it. Qt's own connection, which neither the X library nor Qt's
// Wayland plugin bound (a server that answered the check and then stalls the program's
// connection, or answers it with bytes of no X answer), counts from Qt's start on the display's
// platform to its report that it has taken it (platformtrial.h); where Qt has not connected by
// then, the program ends as where Qt ends the process while it tries the display (its line, and a
// program that needs no screen starts anew offscreen, an editor ends with 1). A display that the
// choice took and that Qt still fails to use is never fatal: the program runs on the offscreen
// platform, an editor says that no display can be reached; where Qt ends the process while it tries
// the display, the program says so and, needing no screen, starts anew on the offscreen platform.
// The platform is chosen for this process only (QT_QPA_PLATFORM stays as it was): the programs it
// starts later choose for themselves, except that a program that found no display to use tells them
// so (TEBRIX_NO_DISPLAY, headlessplatform.h), and they take that verdict without asking again: a
// command waits for a display it cannot use once, however many programs it starts.
//
// A program whose windows nobody can see (the offscreen or minimal platform, chosen so or by the
// caller) has nobody to answer a message box either: it runs as under the unattended switch, and
// so does every program it starts (the switch is set in its environment).
//
// A run without a login session (no XDG_RUNTIME_DIR: cron, a build server, `env -i`) gets the
// user's runtime folder "<TMPDIR or /tmp>/tebrix-runtime-<uid>" (mode 0700), for itself and the
// programs it starts, so that Qt does not warn about the missing one on standard error.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

class QApplication;
class QWidget;

namespace platform::ui {

// Whether a program can serve without a screen.
enum class EScreen {
    // It runs from a script too: without a display, on the offscreen platform.
    NotNeeded,
    // It is for a person (the editors): without a display it does not start.
    Needed,
};

// Creates the QApplication, loads qtbase_ja and sets the caption of message boxes. With
// EScreen::Needed and no display to use (and no platform set by the caller), it writes one
// line on standard error, creates nothing and returns null (the program ends with a non-zero
// exit code):
//   "message: <caption>: 画面に接続できないため、起動しません（<tried>）。" where none can be
//   reached, <tried> "DISPLAY=<DISPLAY>", "WAYLAND_DISPLAY=<WAYLAND_DISPLAY>", both joined by
//   ", ", or "DISPLAY も WAYLAND_DISPLAY もありません";
//   "message: <caption>: 画面が接続を拒否したため、起動しません（DISPLAY=<DISPLAY>）。" where the
//   X display refused us. Where the verdict was taken from the program that started this one
//   (TEBRIX_NO_DISPLAY), the line says so before the reason:
//   "message: <caption>: TEBRIX_NO_DISPLAY によると画面に接続できないため、…" and
//   "message: <caption>: TEBRIX_NO_DISPLAY によると画面が接続を拒否したため、…".
// With EScreen::Needed, where 2 s pass without the display (its check, or Qt's connection to it),
// it first says once "message: <caption>: 画面の応答を待っています（<named>）。", <named> the
// displays the environment names as in the line above ("DISPLAY=:0", "DISPLAY=:0,
// WAYLAND_DISPLAY=wayland-0").
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, std::string_view caption,
                                              EScreen screen = EScreen::NotNeeded);

// The life of a program whose window only shows something (a viewer, a launcher menu): shows
// `window`, runs `load` (the form's load, after the window is shown, so that its messages sit
// over it) and runs the event loop until the last window closes; returns the loop's exit code.
// Unattended nobody could see or close the window: `load` runs all the same (the files it
// writes are written, its messages go to standard error), the window is not shown and the
// result is 0 at once, so that no process stays behind.
int ShowUntilClosed(QWidget& window, const std::function<void()>& load = {});

}  // namespace platform::ui
