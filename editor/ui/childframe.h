// A drawing window: one drawing in its editing view inside the main window's multi-document
// area. Its command chain (after the view) holds the view's sheet commands and the drawing's
// document commands; commands it does not handle go on to the main frame and the application.
#pragma once

#include <QMdiSubWindow>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/shell/doccommands.h"
#include "editor/shell/filecommands.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/sheetcommands.h"
#include "editor/shell/wholedrawingcommands.h"
#include "editor/ui/viewpane.h"

class CEditorDoc;
class CQarnApp;

// What a drawing window needs of the main window that holds it.
class CChildFrameOwner {
public:
    // The window the drawing window's dialogs and boxes are modal to.
    virtual QWidget* DialogParent() = 0;
    virtual CQarnApp& App() = 0;
    // Offers a command to the routing chain.
    virtual void RouteCommand(int id) = 0;
    // The status bar: the cursor's position in drawing units, and the text of a pane.
    virtual void SetStatusPosition(CPoint units) = 0;
    virtual void SetStatusPane(int pane, const std::string& text) = 0;
    virtual std::optional<std::string> OpenFileDialog(std::string_view title,
                                                      const std::string& folder,
                                                      std::string_view filter) = 0;
    virtual std::optional<std::string> SaveFileDialog(
        std::string_view title, const std::string& initialPath, std::string_view filter,
        std::string_view defaultExtension, const platform::interaction::NameRefusal& refusal) = 0;
    virtual int RunProgram(const std::string& name) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The printing services of the desktop; null while there are none.
    virtual CPrintService* PrintService() = 0;

protected:
    ~CChildFrameOwner() = default;
};

class CChildFrame : public QMdiSubWindow,
                    private CViewPaneShell,
                    private CSheetCommandHost,
                    private CFileCommandHost,
                    private CHandOverHost,
                    private CWholeDrawingHost {
    Q_OBJECT
public:
    CChildFrame(CChildFrameOwner& main, CEditorDoc& doc);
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
    // CViewPaneShell, and the commands' hosts
    CEditorOptions& Options() override;
    // CViewPaneShell
    void SetStatusPosition(CPoint units) override;
    void RouteCommand(int id) override;
    void UpdateAllDocuments() override;
    CPrintService* PrintService() override { return m_main.PrintService(); }
    // CSheetCommandHost
    platform::interaction::Answer Message(std::string_view text,
                                          platform::interaction::Buttons buttons,
                                          platform::interaction::Icon icon) override;
    bool RefuseWhilePlacementConflict() override;
    CEditorDoc& Document() override { return *m_pDoc; }
    void OpenDrawing(const std::string& path) override;
    void RunFrameCreationDialog(CPtType& dialog) override;
    bool RunSheetSizeDialog(CSetFSize& dialog) override;
    // CDrawingWindowHost (the file and hand-over commands)
    void CommitFloating() override;
    // CFileCommandHost
    std::optional<std::string> OpenFileDialog(std::string_view title, const std::string& folder,
                                              std::string_view filter) override;
    std::optional<std::string> SaveFileDialog(
        std::string_view title, const std::string& initialPath, std::string_view filter,
        std::string_view defaultExtension,
        const platform::interaction::NameRefusal& refusal) override;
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
    platform::interaction::Answer Ask(std::string_view text, platform::interaction::Buttons buttons,
                                      platform::interaction::Icon icon) override;
    void EndFloating() override;
    // StartProgram, Pause and OpenFileDialog serve this host too (declared above).

    CChildFrameOwner& m_main;
    CEditorDoc* m_pDoc;
    std::unique_ptr<CViewPane> m_pane;
    std::unique_ptr<CSheetCommands> m_sheet;
    std::unique_ptr<CFileCommands> m_fileCommands;
    std::unique_ptr<CHandOverCommands> m_handOver;
    std::unique_ptr<CDocCommands> m_docCommands;
    std::unique_ptr<CWholeDrawingCommands> m_wholeDrawing;
    std::unique_ptr<CEditorDoc> m_closedDoc;
};
