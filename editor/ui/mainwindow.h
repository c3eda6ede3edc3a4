// The editor's main frame on the desktop: a main window around the multi-document area, with
// the menus 128 (no drawing open) and 129 (drawing windows), tool bar 128, accelerator table
// 128 and the status bar with the cursor's position panes. Every menu item, button and key
// sends its command id through one routing chain: the active drawing window's view, its sheet
// commands, its document, the main frame, the application. Before a menu opens and whenever
// input has been handled, each item takes the state its update rule gives (disabled when no
// target handles it).
//
// It is the host of the application's logic (CQarnApp), of its drawing template's windows and
// of the main frame's logic (CMainFrame).
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "editor/shell/mainframe.h"
#include "editor/shell/qarnapp.h"
#include "editor/ui/childframe.h"

class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class CQtDocServices;
class CQtPrintService;

class CMainWindow : public QMainWindow,
                    public CAppHost,
                    public CFrameHost,
                    public CMainFrameHost,
                    public CChildFrameOwner {
    Q_OBJECT
public:
    CMainWindow();
    ~CMainWindow() override;

    // The services of every drawing the window's application opens (message boxes, attribute
    // dialogs, the desktop's clipboard, the placed part); they live as long as the window.
    CDocServices& DocServices();
    // The application this window serves; set before its start-up runs.
    void Attach(CQarnApp& app) { m_pApp = &app; }
    CQarnApp& App() override { return *m_pApp; }
    CMainFrame* Frame() { return m_frame.get(); }

    // Offers a command to the routing chain; one that comes while the editor waits for a program
    // it started is held until the wait has ended.
    void RouteCommand(int id) override;
    // The state of one command as the chain's update rules leave it.
    CCmdUI CommandState(int id);
    // Gives every menu item and button its state now.
    void UpdateCommandUi();
    // Opens drawings handed over by a later start (or dropped on the window); held as commands
    // are while the editor waits for a program.
    void OpenFiles(const QStringList& paths);
    // Runs the commands and drawings held while the editor waited for a program, soon (back in
    // the event loop); the routing and the opening of drawings call it when they are done.
    void RunHeldCommands();

    QMdiArea* MdiArea() const { return m_pMdi; }
    // The tool bar; null until the window is first readied for the screen.
    QToolBar* ToolBar() const { return m_pToolBar; }
    CChildFrame* ActiveFrame() const { return m_pActive; }
    // The text of status pane 0 to 5.
    QString PaneText(int pane) const;
    // Every action that sends `id` (menus, tool bar and accelerators).
    std::vector<QAction*> ActionsOf(int id) const;
    // The menus of menu 128 and of menu 129.
    const std::vector<QMenu*>& MainFrameMenus() const { return m_mainMenus; }
    const std::vector<QMenu*>& DrawingMenus() const { return m_drawingMenus; }

    // --- CMessageHost / CAppHost ---
    platform::interaction::Answer Message(std::string_view text,
                                          platform::interaction::Buttons buttons,
                                          platform::interaction::Icon icon) override;
    int RunProgram(const std::string& name) override;
    bool CreateMainFrame() override;
    void ShowMainFrameMaximised() override;
    std::optional<std::string> OpenFileDialog(std::string_view title, const std::string& folder,
                                              std::string_view filter) override;
    std::optional<std::string> SaveFileDialog(
        std::string_view title, const std::string& initialPath, std::string_view filter,
        std::string_view defaultExtension,
        const platform::interaction::NameRefusal& refusal) override;
    void ShowAboutBox() override;
    bool RunPrinterSetupDialog(CPrinterSetup& setup) override;
    void Quit() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    CPrinterSetup DefaultPrinter() override;
    bool PrinterExists(const std::string& device) override;
    EPrintResult PrintDocumentsDirect(const std::vector<CEditorDoc*>& docs,
                                      const CPrintTarget& target) override;

    // --- CFrameHost ---
    bool CreateFrame(CEditorDoc& doc) override;
    void InitialUpdateFrame(CEditorDoc& doc) override;
    void DestroyFrame(std::unique_ptr<CEditorDoc> doc) override;
    void ActivateFrame(CEditorDoc& doc) override;
    void TitleChanged(CEditorDoc& doc) override;

    // --- CChildFrameOwner (RouteCommand, App, the file dialogs, RunProgram, the wait cursor and
    // SetStatusPane are declared with the hosts above and below) ---
    QWidget* DialogParent() override { return this; }
    void SetStatusPosition(CPoint units) override;
    CPrintService* PrintService() override;

    // --- CMainFrameHost ---
    void ShowToolBar(bool visible) override;
    void ShowStatusBar(bool visible) override;
    void SetStatusPane(int pane, const std::string& text) override;
    void RunLibrarySettings() override;
    bool ChooseCommentFont(LOGFONT& font) override;
    bool OpenWithDesktop(const std::string& path) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    QMenu* BuildPopup(const struct CMenuPopup& popup);
    void FillRecentFiles(QMenu* menu);
    // The menu bar, the tool bar and the status bar are made when the window is first readied
    // for the screen (polished, before its first layout): a main window that is never shown
    // (printing from the command line) draws no button images, lays out no bars and does not
    // ask the desktop about a menu bar of its own. Until then the bars' visibility and the
    // panes' texts are kept here.
    void BuildBars();
    void BuildToolBar();
    void BuildAccelerators();
    void BuildStatusBar();
    QAction* NewAction(int id, const QString& text, QObject* owner);
    // Menu 129 while a drawing window is open, else menu 128 (once the bars are made).
    void ChooseMenuBar();
    void SetActiveFrame(CChildFrame* frame);
    void UpdateTitle();
    CChildFrame* FrameOf(const CEditorDoc& doc) const;
    // Asks for the command state soon (after the current event).
    void MarkCommandUiDirty();

    CQarnApp* m_pApp = nullptr;
    std::unique_ptr<CMainFrame> m_frame;
    QMdiArea* m_pMdi;
    QToolBar* m_pToolBar = nullptr;
    std::vector<QLabel*> m_panes;
    bool m_bBarsBuilt = false;
    bool m_bToolBarShown = true;
    bool m_bStatusBarShown = true;
    std::vector<std::string> m_paneTexts{"", "CAP", "NUM", "", "", ""};
    std::vector<QMenu*> m_mainMenus;
    std::vector<QMenu*> m_drawingMenus;
    bool m_bDrawingMenu = false;
    std::multimap<int, QAction*> m_actions;
    // Per File menu: the recent-file placeholder and the entries shown in its place.
    std::map<QMenu*, std::pair<QAction*, std::vector<QAction*>>> m_recent;
    std::vector<CChildFrame*> m_frames;
    CChildFrame* m_pActive = nullptr;
    bool m_bUiDirty = false;
    bool m_bQuitting = false;
    // Commands and drawings handed over that came while the editor waited for a program
    // (platform/ui/programwait.h): they run once the wait has ended.
    std::vector<int> m_heldCommands;
    QStringList m_heldFiles;
    std::unique_ptr<CQtDocServices> m_docServices;
    std::unique_ptr<CQtPrintService> m_printService;
};
