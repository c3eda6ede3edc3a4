// The Qt form of the library editor's main dialog "部品作成": menu bar, part-name list, pin
// panel, part view and buttons around the dialog's logic (CDvoDlg), and the program's side of
// the logic's host: message boxes, file dialogs, the name and attribute forms, timers, focus
// and repaints.
//
// The accelerator keys act like the menu entries, and like them not while greyed; none of them
// acts while the keyboard focus is in the pin-name or pin-number edit, which keep their own
// editing keys. Enter is the button "ピンの更新" everywhere; Esc reloads the pin and never
// closes; the close box, Alt+F4 and the exit entry close after the changes question.
#pragma once

#include <QDialog>
#include <map>
#include <memory>

#include "libedit/dvodlg.h"
#include "libedit/libedithost.h"
#include "libedit/ui/rasterpane.h"

class CPtnEdForm;
class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSpinBox;
namespace platform::ui {
class SingleShotTimers;
}

class CDvoDlgForm : public QDialog, public libedit::CLibEditHost {
    Q_OBJECT
public:
    explicit CDvoDlgForm(QWidget* parent = nullptr);
    ~CDvoDlgForm() override;

    CDvoDlg& Logic() { return m_Dlg; }

    // --- Widgets, for tests --------------------------------------------------------------------
    QMenuBar* MenuBar() const { return m_pMenuBar; }
    QAction* Action(int id) const;
    CRasterPane* ListPane() const { return m_pListPane; }
    CRasterPane* ViewPane() const { return m_pViewPane; }
    QLineEdit* PinNameEdit() const { return m_pPinName; }
    QLineEdit* PinNumberEdit() const { return m_pPinNumber; }
    QLineEdit* NameField() const { return m_pNameField; }
    QSpinBox* BlockSpin() const { return m_pSpin; }
    QCheckBox* HideBox() const { return m_pHide; }
    QButtonGroup* Shapes() const { return m_pShapes; }
    QPushButton* UpdateButton() const { return m_pUpdate; }
    QPushButton* ListingButton(int id) const;
    // The pattern dialog while it is open.
    CPtnEdForm* PatternForm() const { return m_pPtnEdForm; }
    // Runs the menu's state rules now (Qt runs them when a menu opens).
    void UpdateMenuState();

    // --- CLibEditHost --------------------------------------------------------------------------
    libedit::Answer Message(std::string_view text, libedit::Buttons buttons, libedit::Icon icon,
                            int defaultButton) override;
    std::optional<libedit::SFileChoice> AskPath(const libedit::SFileDialog& dialog) override;
    bool RunRename(CRename& dialog) override;
    bool RunRename1(CRename1& dialog) override;
    bool RunAttributes(CDvoAttb& dialog) override;
    void RunPatternEditor(CPtnEd& dialog) override;
    bool RunPatternName(CRnPtn& dialog) override;
    bool RunPatternSize(CPtnSize& dialog) override;
    void ShowUsedPattern(CUsePtn& dialog) override;
    bool StartProgram(const std::string& name) override;
    void ShowAbout() override;
    void RequestClose() override;
    void SetTimer(int id, int milliseconds) override;
    void KillTimer(int id) override;
    void Invalidate(libedit::EWindow window) override;
    void UpdateControls() override;
    void SetFocus(libedit::EWindow window) override;
    void SetCursor(libedit::EWindow window, libedit::ECursor cursor) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class CListClient;
    class CViewClient;
    void BuildMenu();
    void BuildAccelerators();
    QWidget* BuildPanel();
    void RunCommand(int id);
    bool FocusInPinEdits() const;
    // The window a modal window opens over: the pattern dialog while it is open.
    QWidget* ModalParent();

    CDvoDlg m_Dlg;
    std::unique_ptr<CRasterClient> m_pListClient;
    std::unique_ptr<CRasterClient> m_pViewClient;
    QMenuBar* m_pMenuBar = nullptr;
    std::map<int, QAction*> m_Actions;
    CRasterPane* m_pListPane = nullptr;
    CRasterPane* m_pViewPane = nullptr;
    CRasterPane* m_pPreviewPane = nullptr;  // while the attribute dialog is open
    CPtnEdForm* m_pPtnEdForm = nullptr;     // while the pattern dialog is open
    std::map<int, QPushButton*> m_ListingButtons;
    QLineEdit* m_pNameField = nullptr;
    QLabel* m_pPinNameLabel = nullptr;
    QLineEdit* m_pPinName = nullptr;
    QLabel* m_pPinNumberLabel = nullptr;
    QLineEdit* m_pPinNumber = nullptr;
    QSpinBox* m_pSpin = nullptr;
    QCheckBox* m_pHide = nullptr;
    QButtonGroup* m_pShapes = nullptr;
    QPushButton* m_pUpdate = nullptr;
    platform::ui::SingleShotTimers* m_pTimers;
    bool m_bSyncing = false;
    bool m_bSized = false;
    int m_nWaiting = 0;
};
