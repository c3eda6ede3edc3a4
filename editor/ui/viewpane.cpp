// A drawing window shows its drawing in the editing view's widget; the view's shell services
// (the other views of the drawing, the other drawings, the status bar, command routing) go to
// the drawing window.
#include "editor/ui/viewpane.h"

#include "editor/shell/editordoc.h"
#include "editor/ui/qarnviewwidget.h"

namespace {

class CEditingViewPane : public CViewPane, private CViewShell, private CCommandTarget {
public:
    CEditingViewPane(CEditorDoc& doc, CViewPaneShell& shell)
        : m_doc(doc), m_shell(shell), m_pWidget(new CQarnViewWidget(&doc, nullptr, this)) {}

    QWidget* Widget() override { return m_pWidget; }
    CCommandTarget& Commands() override { return *this; }
    void InitialUpdate() override { m_pWidget->InitialUpdate(); }
    void Update() override { m_pWidget->View().OnUpdate(); }
    bool RefusedByConflict() override { return m_pWidget->View().RefusedByConflict(); }
    CQarnView& View() override { return m_pWidget->View(); }
    // The page dialog belongs to the active view: it closes when its view is left.
    void Deactivated() override { m_pWidget->View().OnActivateView(false); }
    CPrintJob DirectPrintJob() override { return m_pWidget->View().DirectPrintJob(); }

private:
    // CViewShell: the drawing has this one view.
    CEditorOptions& Options() override { return m_shell.Options(); }
    void UpdateAllViews(CQarnDoc&) override { m_doc.UpdateAllViews(); }
    void UpdateAllDocuments() override { m_shell.UpdateAllDocuments(); }
    void SetStatusPosition(CPoint units) override { m_shell.SetStatusPosition(units); }
    std::string GetDocumentPath(CQarnDoc&) const override { return m_doc.GetPathName(); }
    std::string GetDocumentTitle(CQarnDoc&) const override { return m_doc.GetTitle(); }
    void RouteCommand(int id) override { m_shell.RouteCommand(id); }
    CPrintService* PrintService() override { return m_shell.PrintService(); }

    // CCommandTarget: the view's own commands, and which of them it runs.
    bool OnCommand(int id) override { return m_pWidget->View().OnCommand(id); }
    bool OnUpdateCommand(CCmdUI& ui) override { return m_pWidget->View().OnUpdateCommand(ui); }
    bool HasHandler(int id) const override { return CQarnView::GetCommandTable().Has(id); }

    CEditorDoc& m_doc;
    CViewPaneShell& m_shell;
    CQarnViewWidget* m_pWidget;  // owned by the window it is put in
};

}  // namespace

std::unique_ptr<CViewPane> MakeViewPane(CEditorDoc& doc, CViewPaneShell& shell) {
    return std::make_unique<CEditingViewPane>(doc, shell);
}
