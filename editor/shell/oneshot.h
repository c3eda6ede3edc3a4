// The job of `Tebrix_Assign`, the one-shot build of the editor that hands a drawing of any
// folder to net output: it asks for a drawing, writes its full path into "cmpname.txt", opens
// it (a ".cmp" file through `uncompress`), writes it as "tmp.drw" with one section per page
// and starts the launcher `pickerc`, which goes on alone. Its main frame is never shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/shellhost.h"

class CQarnApp;

// Only the open dialog is used.
class COneShotHost : public CMessageHost, public CFileDialogHost {
public:
    // Starts a program of the program folder without waiting; false when it could not start.
    virtual bool StartProgram(const std::string& name) = 0;
    virtual void Pause(int milliseconds) = 0;
};

// Start-up with the drawings of the command line, the dialog and the hand-over. 0 when the
// drawing was handed over or the dialog was cancelled, 1 when the hand-over failed (said).
int RunOneShotAssignment(CQarnApp& app, COneShotHost& host, const std::vector<std::string>& files);
