// The drawing window's file commands: a new drawing from a sheet frame, open, save, save as,
// and packing into and unpacking from a compressed drawing (".cmp", a ZIP archive of the
// packing folder "POST") through the programs `compress` and `uncompress`, to which the path
// of the ".cmp" file is handed in "cmpname.txt". One instance per drawing window, routed after
// the window's view.
//
// A save changes the drawing's path, title and the recent-file list only when it succeeded; a
// save that failed leaves the drawing modified. Packing writes a copy of the drawing and leaves
// the drawing as it is; it writes that copy only once it has found what the packer needs
// (drawing/packingcheck.h), so that a packing the packer would refuse changes no file, and a
// packing that fails once the copy is written (the packer not started, or ended with a failure)
// puts the earlier copy back as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/shell/shellhost.h"
#include "platform/interaction/commandtarget.h"

class CFileCommandHost : public CDrawingWindowHost, public CFileDialogHost {
public:
    // Opens a drawing (a ".cmp" file is unpacked first) through the application; the drawing
    // opened or activated, null when none.
    virtual CEditorDoc* OpenDocumentFile(const std::string& path) = 0;
    // Runs a program of the program folder and waits for it: its exit code, -1 when it could
    // not be started, kProgramStopped when the editor is being stopped.
    virtual int RunProgram(const std::string& name) = 0;
    // The name the view's automatic backup takes for this drawing.
    virtual void SetBackupName(const std::string& fileName) = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};

class CFileCommands : public CCommandTarget {
public:
    explicit CFileCommands(CFileCommandHost& host) : m_host(host) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI&) override { return false; }
    bool HasHandler(int id) const override;

    // Asks for a file and saves the drawing there; true when it was saved. The dialog starts in
    // "DRW" and proposes the drawing's own file name as it is spelled on disk (the title's stem
    // with ".drw" for a drawing without a file of the type).
    bool SaveAs();

private:
    void OnNewFromFrame(int);
    void OnOpenDrawing(int);
    void OnSaveDrawing(int);
    void OnSaveDrawingAs(int);
    void OnUncompressOpen(int);
    void OnCompressSave(int);

    static const CCommandTable<CFileCommands>& Table();

    CFileCommandHost& m_host;
};
