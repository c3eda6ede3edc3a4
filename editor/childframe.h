// A drawing window: one drawing in its editing view inside the main window's multi-document
// area. Its command chain (after the view) holds the view's sheet commands and the drawing's
// document commands; commands it does not handle go on to the main frame and the application.
#pragma once

#include <QMdiSubWindow>
#include <memory>

#include "editor/shell/doccommands.h"
#include "editor/shell/filecommands.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/sheetcommands.h"
#include "editor/shell/wholedrawingcommands.h"
#include "editor/viewpane.h"

class CEditorDoc;
class CMainWindow;

class CChildFrame : public QMdiSubWindow,
                    private CViewPaneShell,
                    private CSheetCommandHost,
                    private CFileCommandHost,
                    private CHandOverHost,
                    private CWholeDrawingHost {
    Q_OBJECT
public:
    CChildFrame(CMainWindow& main, CEditorDoc& doc);
    ~CChildFrame() override;

    // The drawing; null once it has been closed (the window goes soon after).
    CEditorDoc* Doc() const { return m_pDoc; }
    // The drawing has been closed: the window keeps it until the window itself goes, since
    // its view may still reach it.
    void AdoptDocument(std::unique_ptr<CEditorDoc> doc);

    CCommandTarget& ViewCommands() { return m_pane->Commands(); }
    CCommandTarget& SheetCommands() { return *m_sheet; }
    CCommandTarget& FileCommands() { return *m_fileCommands; }
    CCommandTarget& HandOverCommands() { return *m_handOver; }
    CCommandTarget& DocCommands() { return *m_docCommands; }
    CCommandTarget& WholeDrawingCommands() { return *m_wholeDrawing; }
    CViewPane& Pane() { return *m_pane; }

    // The view's first update, once the window is shown.
    void InitialUpdate();
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // CViewPaneShell
    void SetStatusPosition(CPoint units) override;
    void RouteCommand(int id) override;
    void UpdateAllDocuments() override;
    // CSheetCommandHost
    EShellAnswer Message(std::string_view text, EShellButtons buttons, EShellIcon icon) override;
    bool RefuseWhilePlacementConflict() override;
    CEditorDoc& Document() override { return *m_pDoc; }
    void OpenDrawing(const std::string& path) override;
    void RunFrameCreationDialog() override;
    bool RunSheetSizeDialog(CSetFSize& dialog) override;
    // CDrawingWindowHost (the file and hand-over commands)
    void CommitFloating() override;
    // CFileCommandHost
    std::optional<std::string> OpenFileDialog(std::string_view title, const std::string& folder,
                                              std::string_view filter) override;
    std::optional<std::string> SaveFileDialog(std::string_view title,
                                              const std::string& initialPath,
                                              std::string_view filter) override;
    CEditorDoc* OpenDocumentFile(const std::string& path) override;
    int RunProgram(const std::string& name) override;
    void SetBackupName(const std::string& fileName) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // CHandOverHost
    bool StartProgram(const std::string& name) override;
    void Pause(int milliseconds) override;
    void SetStatusText(const std::string& text) override;
    void RunPartMethodDialog(CPartMethod& dialog) override;
    bool RunTimeSetDialog(CTimeSet& dialog) override;
    void PostCommand(int id) override;
    void ArmBackupTimer(int milliseconds) override;
    void SendCommand(int id) override;
    // CWholeDrawingHost
    platform::ui::Answer Ask(std::string_view text, platform::ui::Buttons buttons,
                             platform::ui::Icon icon) override;
    void EndFloating() override;
    // StartProgram, Pause and OpenFileDialog serve this host too (declared above).

    CMainWindow& m_main;
    CEditorDoc* m_pDoc;
    std::unique_ptr<CViewPane> m_pane;
    std::unique_ptr<CSheetCommands> m_sheet;
    std::unique_ptr<CFileCommands> m_fileCommands;
    std::unique_ptr<CHandOverCommands> m_handOver;
    std::unique_ptr<CDocCommands> m_docCommands;
    std::unique_ptr<CWholeDrawingCommands> m_wholeDrawing;
    std::unique_ptr<CEditorDoc> m_closedDoc;
};
