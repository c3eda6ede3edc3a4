// The Qt window of the editing view: a scroll area whose viewport shows the view's backing
// image. It is the view's host: it forwards window events to the view logic (CQarnView), runs
// the view's posted repaints and timers, and gives it the pointer, cursor, scroll bars and
// message boxes. Its paint only copies pixels of the backing image; an expose never runs the
// view's drawing, except that the first paint after a resize draws the new size (once, however
// often the size changed before).
//
// In the editor a child frame holds one of these per drawing window and sets the shell
// (CViewShell) for what reaches beyond the window: the other views of the document, the other
// documents, the status bar and command routing. Without a shell the widget stands alone (the
// drawing viewer, tests): its document has this one view.
//
// Input: mouse, wheel and key events go to the view's handlers as they come. Qt's context-menu
// event of a mouse press is suppressed: the view opens its menu at the right-button release,
// after the held button may have panned. Where the platform cannot move the pointer (Wayland),
// a warp leaves a virtual pointer that the view shows with its cross cursor until the next
// real move.
#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <memory>
#include <string>

#include "editor/ui/attributedialogsqt.h"
#include "editor/view/qarnview.h"
#include "editor/view/timerservice.h"
#include "editor/view/viewhost.h"

class CQarnDoc;
class CSetLayerForm;

namespace platform::ui {
class SingleShotTimers;
}

class CQarnViewWidget : public QAbstractScrollArea, private CViewHost, private CTimerService {
    Q_OBJECT
public:
    // Shows `doc`, which must outlive the widget. `shell` gives the shell's services (not
    // owned, it must outlive the widget); null stands alone, with options of the widget's own.
    // The view's first update runs when the widget is first shown (or at InitialUpdate), after
    // the path has been set.
    explicit CQarnViewWidget(CQarnDoc* doc, QWidget* parent = nullptr, CViewShell* shell = nullptr);
    ~CQarnViewWidget() override;

    // The view logic: the shell routes the view's commands to it (it is a CCommandTarget).
    CQarnView& View() { return *m_view; }
    CQarnDoc& Document() { return m_doc; }
    // The editor-wide options the view works with: the shell's, or the widget's own.
    CEditorOptions& Options() override;
    // The page dialog's window while it is open, else null.
    CSetLayerForm* PageDialog() const { return m_pPageDialog; }

    // The document's path when there is no shell to ask (UTF-8).
    void SetDocumentPath(std::string path) { m_strPath = std::move(path); }

    // The view's first update, once; showing the widget runs it.
    void InitialUpdate();
    // Runs a pending repaint now (tests and grabs that must not wait for the event loop).
    void FlushNow();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // CViewHost
    void RequestFlush() override;
    void UpdateScreen(const CRect& client) override;
    void SetScrollBars(const CScrollBars& bars) override;
    CPoint GetPointerPos() const override;
    void WarpPointer(CPoint client) override;
    bool IsPointerVirtual() const override { return m_bVirtualPointer; }
    void SetCursorShape(EViewCursor shape) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool HasFocus() const override;
    bool MouseCaptured() const override;
    bool ModalDialogOpen() const override;
    platform::interaction::Answer MessageBox(std::string_view utf8Text,
                                             platform::interaction::Buttons buttons,
                                             platform::interaction::Icon icon) override;
    CAttributeDialogs& AttributeDialogs() override { return m_dialogs; }
    bool SelectPart(CPartChoice& choice) override;
    bool AskPasteKind(CPtType& dlg) override;
    void RunJumpDialog(CJumpDlg& dlg) override;
    void OpenPageDialog(CSetLayer& dlg) override;
    void ClosePageDialog() override;
    bool IsPageDialogOpen() const override;
    bool OpenWithDesktop(const std::string& path) override;
    void RunFindDialog(CFind& dlg) override;
    CPrintService* PrintService() override { return m_shell ? m_shell->PrintService() : nullptr; }
    void ShowContextMenu(CPoint client) override;
    void PostCommand(int id) override;
    void Post(std::function<void()> task) override;
    void UpdateAllViews() override;
    void UpdateAllDocuments() override;
    void SetStatusPosition(CPoint units) override;
    std::string GetDocumentPath() const override;
    std::string GetDocumentTitle() const override;
    // CTimerService
    bool SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;

    // A page click on a scroll bar steps by the view's page size rather than the bar's length.
    void OnScrollAction(Qt::Orientation orientation, int action);
    // The view sees a move before a press or release at a new place, as a window system
    // that reports every move does.
    void MoveTo(QPoint pos, unsigned keys);
    // A command chosen in a menu of the view: through the shell's routing, else to the view.
    void RunCommand(int id);

    CQarnDoc& m_doc;
    CViewShell* m_shell;
    CEditorOptions m_ownOptions;  // the options of a widget without a shell
    std::string m_strPath;
    platform::ui::SingleShotTimers* m_timers = nullptr;  // a child of this widget
    std::unique_ptr<CQarnView> m_view;
    CQtAttributeDialogs m_dialogs;
    CScrollBars m_bars;
    QPoint m_ptLastMove{-1, -1};  // viewport pixels of the last move the view saw
    bool m_bVirtualPointer = false;
    CPoint m_ptVirtual;  // client pixels of the virtual pointer
    bool m_bSettingBars = false;
    bool m_bFlushPosted = false;
    bool m_bInitialised = false;
    bool m_bResized = false;  // the next paint draws what is out of date first
    QRect m_paintArea;        // while a paint draws: the area it shows (needs no update)
    CSetLayerForm* m_pPageDialog = nullptr;  // a child window of this widget
};
