// The Qt form of the pattern dialog "パターンの編集": menu bar, the sorted combo box of the
// library's patterns, the tool bar (select, pen, line, ellipse and the half-grid guide) and the
// pattern editor, around the dialog's logic (CPtnEd).
//
// The accelerators (Ctrl+Z, X, C, V and Del) call the commands whatever the menu shows; the
// commands check for themselves. Esc does nothing; the close box closes the dialog.
#pragma once

#include <QDialog>
#include <map>
#include <memory>

#include "libedit/ptned.h"
#include "libedit/ui/rasterpane.h"

class QAction;
class QComboBox;
class QMenuBar;
class QToolBar;

class CPtnEdForm : public QDialog {
    Q_OBJECT
public:
    explicit CPtnEdForm(CPtnEd& model, QWidget* parent = nullptr);
    ~CPtnEdForm() override;

    CPtnEd& Model() { return m_Model; }
    CRasterPane* EditorPane() const { return m_pPane; }
    QComboBox* Patterns() const { return m_pCombo; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    QMenuBar* MenuBar() const { return m_pMenuBar; }
    // A menu entry or tool bar button by command id.
    QAction* Action(int id) const;
    // Runs a command as its menu entry, button or key does, and shows the result.
    void RunCommand(int id);
    // The combo box, the buttons and the menu as the model stands.
    void Sync();
    void UpdateMenuState();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class CEditorClient;
    void BuildMenu();
    void BuildToolBar();

    CPtnEd& m_Model;
    std::unique_ptr<CRasterClient> m_pClient;
    QMenuBar* m_pMenuBar = nullptr;
    QComboBox* m_pCombo = nullptr;
    QToolBar* m_pToolBar = nullptr;
    CRasterPane* m_pPane = nullptr;
    std::map<int, QAction*> m_Actions;
    bool m_bSyncing = false;
    bool m_bSized = false;
};
