// The drawing window's hand-over commands: net output through the launchers `pickera` and
// `pickerb`, the one-shot build `Tebrix_Assign` for a drawing of another folder, the parts list
// (`Tebrix_Bom` or `Tebrix_Bom2`, chosen in CPartMethod) and part creation (`Tebrix_LibEdit`);
// beside them the backup interval (CTimeSet) and the half grid. One instance per drawing
// window, routed after the window's view.
//
// A hand-over writes the drawing's title into "cmpname.txt" (exact CP932 bytes, no line end),
// a copy of the drawing as "tmp.drw" and its pin-number table as "tmp.pto99" in the program
// folder, all put in place together before the program is started (editor/shell/
// handovercopy.h); the drawing itself, its undo history and its modified flag stay as they
// were. The editor never waits for a started program. The net programs and the drawing check
// keep the busy marker "watch.wch" while they run: net output finds it, says so in the status
// bar and deletes it, so that the next choice goes ahead (a tool that crashed leaves its marker
// behind).
#pragma once

#include <string>

#include "drawing/qarndoc.h"
#include "editor/shell/shellhost.h"
#include "platform/fs/handoverfiles.h"
#include "platform/interaction/commandtarget.h"

class CPartMethod;
class CTimeSet;

class CHandOverHost : public CDrawingWindowHost {
public:
    // Starts a program of the program folder without arguments and does not wait; false when it
    // could not be started.
    virtual bool StartProgram(const std::string& name) = 0;
    virtual void Pause(int milliseconds) = 0;
    // The message pane of the status bar (UTF-8).
    virtual void SetStatusText(const std::string& text) = 0;
    // Runs the parts-list method dialog until "終了"; its OK sends the parts-list command.
    virtual void RunPartMethodDialog(CPartMethod& dialog) = 0;
    // Runs the backup-interval dialog; true for OK.
    virtual bool RunTimeSetDialog(CTimeSet& dialog) = 0;
    // Sends a command to the window's view after the current one.
    virtual void PostCommand(int id) = 0;
    // Arms the view's backup timer 4 (0: off).
    virtual void ArmBackupTimer(int milliseconds) = 0;
    // Sends a command id to the active drawing window (a dialog's button that is a command).
    virtual void SendCommand(int id) = 0;
};

class CHandOverCommands : public CCommandTarget {
public:
    explicit CHandOverCommands(CHandOverHost& host) : m_host(host) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool HasHandler(int id) const override;

private:
    void OnNetOutput(int id);
    void OnNetOutputOtherFolder(int);
    void OnPartsListMethod(int);
    void OnPartsList(int);
    void OnPartCreate(int);
    void OnBackupInterval(int);
    void OnHalfGrid(int);
    void OnUpdateHalfGrid(CCmdUI& ui);

    // A net program runs while its marker is there: the marker goes and the user is told.
    bool BusyMarkerFound();
    // The hand-over with the title as "cmpname.txt" and the copy "tmp.drw" in the given form;
    // false, after a message, when it could not be written (the files stay as they were).
    bool WriteHandOver(CQarnDoc::ECopyForm form);
    // Starts the program; a start that fails is said.
    void Start(const std::string& name);

    static const CCommandTable<CHandOverCommands>& Table();

    CHandOverHost& m_host;
};
