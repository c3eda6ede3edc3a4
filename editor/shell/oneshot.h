// The job of `Tebrix_Assign`, the one-shot build of the editor that hands a drawing of any
// folder to net output: it asks for a drawing, opens it (a ".cmp" file through `uncompress`),
// hands it over with its full path as "cmpname.txt", the drawing as "tmp.drw" with one section
// per page and its pin-number table as "tmp.pto99" (editor/shell/handovercopy.h), and starts the
// launcher `pickerc`, which goes on alone. Its main frame is never shown.
//
// Only a drawing read whole is handed over. When nothing is handed over (no drawing chosen, a
// drawing that cannot be read or is damaged, a hand-over that cannot be written), "tmp.drw",
// "tmp.pto99" and "cmpname.txt" stay exactly as they were, byte for byte or absent, and the
// last message says that nothing was handed over. (Opening a ".cmp" drawing lends "cmpname.txt"
// to `uncompress`, which gives it back: CLentHandOverName.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/shellhost.h"

class CQarnApp;

// The exit codes of `Tebrix_Assign`.
// The drawing was handed over and `pickerc` started; also a person's Cancel of the file dialog,
// which asks for nothing and changes nothing (the editor that starts the program does not wait
// for it). Unattended, a dialog without an answer is no choice: kAssignExitNothingHandedOver.
inline constexpr int kAssignExitOk = 0;
// Nothing was handed over: no drawing chosen unattended, a drawing that cannot be opened, is
// damaged or has a path that Shift-JIS cannot hold, settings that cannot be read
// (platform::Profile::Problem), a start-up that failed, or a `pickerc` that cannot be started
// (not there, or not a program this user may run: found before anything is asked or written).
// Also when `pickerc` was there but its start failed all the same, or, waited for unattended,
// it ended with an error (it has said why): the hand-over is then in place, but "cmpname.txt"
// does not name the output.
inline constexpr int kAssignExitNothingHandedOver = 1;
// The hand-over could not be written (a full disk, a file that cannot be made): nothing was
// handed over and the earlier hand-over stays (editor/shell/handovercopy.h).
inline constexpr int kAssignExitNotWritten = 2;
// Unattended: handed over, but parts missing from the libraries were left out of the drawing
// (its netlists lack them); the run has named them, with the listed libraries that failed to
// load. A person is shown the list of missing parts as the editor shows it, and the run ends
// with kAssignExitOk.
inline constexpr int kAssignExitPartsLeftOut = 3;

// Only the open dialog is used.
class COneShotHost : public CMessageHost, public CFileDialogHost {
public:
    // True when a program of the program folder can be started (it is there and this user may
    // run it), asked before anything is written for it.
    virtual bool CanStartProgram(const std::string& name) const = 0;
    // Starts a program of the program folder; false when it could not start. With a person at
    // the screen it is not waited for. Unattended it is run to its end, so that a script's next
    // program finds its work done ("cmpname.txt" rewritten by `pickerc`), and
    // StartedProgramExit gives its exit code.
    virtual bool StartProgram(const std::string& name) = 0;
    virtual int StartedProgramExit() const { return 0; }
    virtual void Pause(int milliseconds) = 0;
    // Nobody answers the dialogs (the unattended switch): a dialog that gives no file is no
    // answer, not a person's Cancel.
    virtual bool IsUnattended() const = 0;
};

// Start-up with the drawings of the command line, the dialog and the hand-over; one of the exit
// codes above.
int RunOneShotAssignment(CQarnApp& app, COneShotHost& host, const std::vector<std::string>& files);
