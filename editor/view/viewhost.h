// What the editing view needs of the window that shows it (CViewHost), and of the editor
// shell around it (CViewShell). Both are Qt-free; the Qt view widget implements the host and
// forwards the shell's part to the shell when there is one.
//
// Coordinates: "client" points are pixels of the view window's client area, (0, 0) its top-left
// corner; "device" positions are pixels of the whole zoomed sheet (client + scroll position);
// "units" are drawing units.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/attributedialogs.h"
#include "drawing/geometry.h"
#include "editor/view/editoroptions.h"
#include "platform/interaction/messagekinds.h"

class CQarnDoc;
class CJumpDlg;
class CPtType;
class CSetLayer;
class CFind;
class CPrintService;

// Cursor shapes the view asks for; the numbers are the program's cursor resources.
enum class EViewCursor {
    Arrow = 134,
    ArrowMove = 135,  // arrow with the word "MOVE" beside it
    Move = 160,       // the word "MOVE" alone
    Hand = 162,       // open hand: panning
    None = 0,         // no cursor: the cross cursor stands in for it
};

// The scroll bars' state in device pixels: the zoomed sheet's size, the client size, the
// position of the client's top-left corner, and the steps of a page click and an arrow click.
struct CScrollBars {
    CSize total;
    CSize client;
    CPoint pos;
    CSize page;
    CSize line;
    friend bool operator==(const CScrollBars&, const CScrollBars&) = default;
};

// What the part selection dialog hands to part placement.
struct CPartChoice {
    int m_nLib = 0;             // the library slot shown first; on OK the slot chosen
    std::string m_strPartName;  // the part chosen (CP932)
    std::string m_strPrefix;    // a reference prefix typed in the dialog (CP932), else empty
};

class CViewHost {
public:
    virtual ~CViewHost() = default;

    // The editor-wide options and display state; the same object for the life of the view.
    virtual CEditorOptions& Options() = 0;

    // --- Screen ---
    // Runs CQarnView::Flush once after the current event. The view asks once per flush; calls
    // made while one is pending are not repeated.
    virtual void RequestFlush() = 0;
    // The backing image changed in this client rectangle: show it (the window copies the
    // pixels when it next paints).
    virtual void UpdateScreen(const CRect& client) = 0;
    virtual void SetScrollBars(const CScrollBars& bars) = 0;

    // --- Pointer, cursor, focus ---
    // The mouse pointer in client pixels (also when it lies outside the window).
    virtual CPoint GetPointerPos() const = 0;
    // Moves the mouse pointer. Where the platform cannot move it (Wayland), the window keeps a
    // virtual pointer there until the next real move, and IsPointerVirtual says so: the view
    // then shows it with its cross cursor.
    virtual void WarpPointer(CPoint client) = 0;
    virtual bool IsPointerVirtual() const { return false; }
    virtual void SetCursorShape(EViewCursor shape) = 0;
    // The wait cursor over the whole program, in nested pairs.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // Some window of the program has the keyboard focus.
    virtual bool HasFocus() const = 0;
    // A mouse button is held down over the program or the mouse is grabbed: an operation of
    // the mouse is under way.
    virtual bool MouseCaptured() const { return false; }
    // A modal dialog of the program is open (it may hold pointers into the drawing), or a command
    // waits for a program it started.
    virtual bool ModalDialogOpen() const { return false; }

    // --- Dialogs ---
    virtual platform::interaction::Answer MessageBox(std::string_view utf8Text,
                                                     platform::interaction::Buttons buttons,
                                                     platform::interaction::Icon icon) = 0;
    // The tag, label and comment dialogs of placement; a host without them cancels each.
    virtual CAttributeDialogs& AttributeDialogs() {
        static CAttributeDialogs cancelAll;  // stateless
        return cancelAll;
    }
    // The part selection dialog, preset with choice.m_nLib; false on Cancel (a host without
    // the dialog cancels).
    virtual bool SelectPart(CPartChoice& choice) {
        (void)choice;
        return false;
    }
    // The view's context menu at the client point; its commands come back through the
    // command routing. A host without menus shows none.
    virtual void ShowContextMenu(CPoint client) { (void)client; }
    // The paste-kind dialog, preset with dlg.m_nType; false on Cancel (a host without the
    // dialog cancels).
    virtual bool AskPasteKind(CPtType& dlg) {
        (void)dlg;
        return false;
    }
    // The jump dialog, modal, until the user closes it (dlg.m_bJumped then says whether it
    // moved the view). A host without the dialog shows none.
    virtual void RunJumpDialog(CJumpDlg& dlg) { (void)dlg; }
    // The modeless page dialog: opens a window on the dialog object (which outlives it),
    // closes it, and says whether it is open. Its choices reach the view through the object.
    virtual void OpenPageDialog(CSetLayer& dlg) { (void)dlg; }
    virtual void ClosePageDialog() {}
    virtual bool IsPageDialogOpen() const { return false; }
    // The printing services of the desktop; a host without them returns null, and the print
    // and bitmap export commands then do nothing.
    virtual CPrintService* PrintService() { return nullptr; }
    // Opens an existing file (UTF-8 path) with the desktop's handler for its type, with an
    // argument vector; false when no handler could be started.
    virtual bool OpenWithDesktop(const std::string& path) {
        (void)path;
        return false;
    }
    // The find dialog, modal, until the user closes it (dlg.m_bJumped then says whether it
    // moved the view). A host without the dialog shows none.
    virtual void RunFindDialog(CFind& dlg) { (void)dlg; }

    // --- Commands and the other windows ---
    // Sends the command id to this view after the current event.
    virtual void PostCommand(int id) = 0;
    // Runs the task after the current event (the view's posted mouse moves and key-ups).
    virtual void Post(std::function<void()> task) = 0;
    // Every view of this view's document runs OnUpdate (this one included).
    virtual void UpdateAllViews() = 0;
    // Every view of every open document runs OnUpdate.
    virtual void UpdateAllDocuments() = 0;
    // The status bar's position panes (drawing units).
    virtual void SetStatusPosition(CPoint units) = 0;
    // The document's file path (UTF-8), empty for a drawing not yet saved.
    virtual std::string GetDocumentPath() const = 0;
    // The document's title (UTF-8): the file name, or the name an untitled drawing has in its
    // caption ("draw1"). Print jobs and the proposed bitmap file take their names from it.
    virtual std::string GetDocumentTitle() const = 0;
};

// The editor shell's side of the window services, for a view widget that lives in the shell's
// frames. A view widget without a shell stands alone: its document has only that view.
class CViewShell {
public:
    virtual ~CViewShell() = default;
    // The editor-wide options and display state.
    virtual CEditorOptions& Options() = 0;
    virtual void UpdateAllViews(CQarnDoc& doc) = 0;
    virtual void UpdateAllDocuments() = 0;
    virtual void SetStatusPosition(CPoint units) = 0;
    virtual std::string GetDocumentPath(CQarnDoc& doc) const = 0;
    virtual std::string GetDocumentTitle(CQarnDoc& doc) const = 0;
    // Offers a command id posted by the view to the command chain of the active window.
    virtual void RouteCommand(int id) = 0;
    // The view's context menu at the screen point; false when the shell has none, and the
    // view widget then shows its own tool menu.
    virtual bool ShowViewContextMenu(CPoint screen) {
        (void)screen;
        return false;
    }
    // The printing services of the desktop; null when the shell has none.
    virtual CPrintService* PrintService() { return nullptr; }
    // The part selection dialog; nullopt when the shell has none, and the view widget then
    // asks for a name itself.
    virtual std::optional<bool> SelectPart(CPartChoice& choice) {
        (void)choice;
        return std::nullopt;
    }
};
