// Start-up of a Qt program of the suite: the application object with Qt's Japanese translation
// (standard buttons read はい/いいえ) and the message-box caption; and the life of a program
// whose window only shows something.
//
// Without a screen: a program run unattended (TEBRIX_UNATTENDED=1), and one that says it needs
// no screen, gets the platform of headlessplatform.h when no display can be reached, so that it
// runs from a script on a machine without one; any other program gets the offscreen platform
// when no display at all is there, in place of Qt's abort. The platform is chosen for this
// process only: the programs it starts later choose for themselves.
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

// Creates the QApplication, loads qtbase_ja and sets the caption of message boxes.
// `withoutScreen`: the program shows no window on this run (the editor printing from its
// command line).
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv, std::string_view caption,
                                              bool withoutScreen = false);

// The life of a program whose window only shows something (a viewer, a launcher menu): shows
// `window`, runs `load` (the form's load, after the window is shown, so that its messages sit
// over it) and runs the event loop until the last window closes; returns the loop's exit code.
// Unattended nobody could see or close the window: `load` runs all the same (the files it
// writes are written, its messages go to standard error), the window is not shown and the
// result is 0 at once, so that no process stays behind.
int ShowUntilClosed(QWidget& window, const std::function<void()>& load = {});

}  // namespace platform::ui
