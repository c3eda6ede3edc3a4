// The editor application: its settings file, the start-up of the program folder, the drawing
// template, the opening of drawings (compressed ".cmp" drawings through `uncompress`), the
// printer choice and the application's own commands.
//
// Start-up order (InitInstance), each step relying on the ones before it:
//  1. the half grid off;  2. the comment font from [CommentFont];  3. none: "tmp.pto99" is
//  the last hand-over's and stays;  4. `tmpsweep` run and waited for (it deletes the old
//  "*.tmpf" files);  5. "allpattern.vec" deleted (the library load writes it anew);  6. the
//  editor-wide state reset;  7. the recent-file list read;  8. the libraries of [Library]
//  loaded without messages (on the first run, without "libdone.lib", the default list of ten
//  is written first);  9. the clipboard format registered;  10. the main frame made (a failure
//  ends the program);  11. the part-preview option read and snapping on;  12. the drawings of
//  the command line opened (none: a new untitled drawing);  13. the main frame shown
//  maximised;  14. when no drawing file was read, the A3 sheet frame "図面枠/A3図面枠.drw"
//  opened in place of whatever is open.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/docmessage.h"
#include "editor/shell/doctemplate.h"
#include "editor/shell/printersetup.h"
#include "editor/shell/recentfiles.h"
#include "editor/shell/shellhost.h"
#include "editor/view/editoroptions.h"
#include "editor/view/printservice.h"
#include "platform/interaction/commandtarget.h"
#include "platform/profile/profile.h"

// What the application asks of the program around it.
class CAppHost : public CMessageHost, public CPrinterHost, public CFileDialogHost {
public:
    // Runs a program of the program folder without arguments and waits for its end; its exit
    // code, -1 when it could not be started, kProgramStopped when the editor is being stopped.
    virtual int RunProgram(const std::string& name) = 0;
    // Makes the main frame (not shown yet); false when it cannot.
    virtual bool CreateMainFrame() = 0;
    virtual void ShowMainFrameMaximised() = 0;
    virtual void ShowAboutBox() = 0;
    // Runs the printer setup on `setup`; true for OK.
    virtual bool RunPrinterSetupDialog(CPrinterSetup& setup) = 0;
    // Ends the program (the drawings have been closed).
    virtual void Quit() = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // Prints every printed page of each drawing's current page on the target, without a
    // dialog (the shell's print request): one job per drawing, in one PDF file when the target
    // is one.
    virtual EPrintResult PrintDocumentsDirect(const std::vector<CEditorDoc*>&,
                                              const CPrintTarget&) {
        return EPrintResult::NoPrinter;
    }
};

// The editor's settings file name and the sheet frame opened at start-up.
inline constexpr std::string_view kA3FrameTemplate = "図面枠/A3図面枠.drw";
// The filter of the drawing dialogs of the application.
inline constexpr std::string_view kDrawingFilter =
    "Tebrix_ｻｰｷｯﾄ Files (*.drw) (*.drw);;すべてのﾌｧｲﾙ (*.*) (*)";

class CQarnApp : public CCommandTarget {
public:
    // Chooses the settings file: "Tebrix_Drafter.INI" of the current folder when it can be
    // read there, else the one of the program folder (made by the first write). Every drawing
    // is made with the services, which outlive the application.
    CQarnApp(CAppHost& host, CFrameHost& frames, CDocServices& services);
    ~CQarnApp() override;

    // Start-up; false ends the program. With a print request (the command line's "--print"
    // or "--print-to <printer>") the drawings are opened and printed without a dialog, and the
    // program then ends: InitInstance returns false and ShellPrintExitCode says how it went.
    // A print request refuses a settings file that cannot serve (Profile::Problem) before
    // anything else; it prints only when every drawing opened whole, all of them as one print
    // (one PDF file); a drawing whose parts are missing from the libraries is printed without
    // them, and the run says which parts (and which listed libraries failed to load).
    bool InitInstance(const std::vector<std::string>& files,
                      const CPrintTarget* printRequest = nullptr);
    // How the print request went: kPrintedWhole, kNotPrinted or kPrintedWithoutParts.
    int ShellPrintExitCode() const { return m_nShellPrintExitCode; }
    static constexpr int kPrintedWhole = 0;
    // Nothing printed: no drawing, a drawing that could not be opened or read whole, a
    // settings file refused, no printer, a print or PDF file that failed (the file that was
    // there is left as it was).
    static constexpr int kNotPrinted = 1;
    // Printed, but parts of a drawing are missing from the libraries and were left out.
    static constexpr int kPrintedWithoutParts = 3;
    // The lines that tell a run without a person that parts of `docs` missing from the libraries
    // were left out: the listed libraries that failed to load at start-up (or that the settings
    // list none), then, for each drawing that lost parts, "図面 <path> の部品 <names> がライブラリ
    // にないため、" followed by `leftOut` (what the run did without them). None when no part is
    // missing.
    std::vector<std::string> PartsLeftOutMessages(const std::vector<CEditorDoc*>& docs,
                                                  std::string_view leftOut) const;
    // Start-up of the one-shot build `Tebrix_Assign`: the editor's without its steps 4 and 5
    // (the program folder's temporary files and footprint file stay), 13 and 14 (the main
    // frame stays hidden, no sheet frame).
    bool InitOneShot(const std::vector<std::string>& files);

    // Opens a drawing by path: a ".cmp" file (by its extension, any case) is unpacked into
    // "DRW" first and the result opened; a path is taken as the file system spells it. Null
    // when nothing was opened.
    CEditorDoc* OpenDocumentFile(const std::string& path);
    // Unpacks a compressed drawing with `uncompress` and waits for it; the path of the
    // unpacked drawing, or nullopt when the user declined or unpacking failed (said so).
    std::optional<std::string> UnpackCompressedDrawing(const std::string& archivePath);

    // Every open drawing redraws its views.
    void UpdateAllDocuments();

    // Asks whether to save a changed drawing: Yes saves (Save As when it has no file), No
    // drops the changes. False when the user cancelled or the save failed.
    bool SaveModified(CEditorDoc& doc);
    // Saves the drawing to its file, or asks for one when it has none. True when saved.
    bool DoFileSave(CEditorDoc& doc);
    bool DoFileSaveAs(CEditorDoc& doc);
    // Asks for every changed drawing; false when one was cancelled.
    bool SaveAllModified();
    // Closes a drawing after asking about its changes; false when the user cancelled.
    bool CloseDocument(CEditorDoc& doc);

    platform::Profile& Profile() { return m_profile; }
    CDrawingTemplate& Template() { return m_template; }
    CRecentFileList& RecentFiles() { return m_recent; }
    CPrinterChoice& Printer() { return m_printer; }
    // The options and display state that every drawing window shares.
    CEditorOptions& Options() { return m_options; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool HasHandler(int id) const override;

private:
    // Steps 1 to 11 of the start-up. A library that fails to load is not told; its message is
    // kept for PartsLeftOutMessages.
    bool StartUp(bool oneShot);
    // The print request: ShellPrintExitCode's value.
    int PrintDrawings(const std::vector<std::string>& files, const CPrintTarget& target);
    // Step 12: the drawings of the command line (none: a new untitled drawing).
    void OpenCommandLine(const std::vector<std::string>& files);
    void OnAppAbout(int);
    void OnFilePrintSetup(int);
    void OnFileNew(int);
    void OnFileOpen(int);
    void OnOpenRecentFile(int id);
    void OnUpdateRecentFile(CCmdUI& ui);
    void OnAppExit(int);

    static const CCommandTable<CQarnApp>& Table();

    CAppHost& m_host;
    platform::Profile m_profile;
    CDrawingTemplate m_template;
    CRecentFileList m_recent;
    CPrinterChoice m_printer;
    CEditorOptions m_options;
    int m_nShellPrintExitCode = 0;
    // The messages of the start-up's library load, kept to be told when they matter.
    class CKeptMessages : public CDocMessageSink {
    public:
        void ShowMessage(std::string_view text) override { m_texts.emplace_back(text); }
        const std::vector<std::string>& Texts() const { return m_texts; }

    private:
        std::vector<std::string> m_texts;
    };
    CKeptMessages m_libraryMessages;
};
