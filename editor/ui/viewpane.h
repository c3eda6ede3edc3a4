// The editing view inside a drawing window, as the window's frame sees it: a widget, the
// view's command target (routed first), its updates and its placement-conflict lock.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "drawing/geometry.h"
#include "editor/view/editoroptions.h"
#include "editor/view/printservice.h"
#include "platform/interaction/commandtarget.h"

class CEditorDoc;
class CQarnView;

// What the view needs of the drawing window around it.
class CViewPaneShell {
public:
    virtual ~CViewPaneShell() = default;
    // The editor-wide options and display state.
    virtual CEditorOptions& Options() = 0;
    // The status bar's position panes (drawing units).
    virtual void SetStatusPosition(CPoint units) = 0;
    // Offers a command posted by the view to the command chain of the active window.
    virtual void RouteCommand(int id) = 0;
    // Every open drawing redraws.
    virtual void UpdateAllDocuments() = 0;
    // The printing services of the desktop; null while there are none.
    virtual CPrintService* PrintService() = 0;
};

class CViewPane {
public:
    virtual ~CViewPane() = default;
    virtual QWidget* Widget() = 0;
    // The view's commands; routed before the document, frame and application.
    virtual CCommandTarget& Commands() = 0;
    // The first update, once the window is shown.
    virtual void InitialUpdate() = 0;
    // The document changed (sheet size, a save's reload): the view sets its sizes and redraws.
    virtual void Update() = 0;
    // Under the view's placement-conflict lock: shows the refusal (unless the conflict is a
    // silent one) and returns true.
    virtual bool RefusedByConflict() = 0;
    // The view's logic, for the window's commands that act on it.
    virtual CQarnView& View() = 0;
    // Another drawing window became the active one.
    virtual void Deactivated() {}
    // The shell's print request: the drawing's job, printed without a dialog.
    virtual CPrintJob DirectPrintJob() = 0;
};

std::unique_ptr<CViewPane> MakeViewPane(CEditorDoc& doc, CViewPaneShell& shell);
