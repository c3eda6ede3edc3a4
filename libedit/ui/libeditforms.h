// Thin Qt forms of the library editor's name dialogs (136, 155), attribute dialog (138) and the
// pattern dialog's small dialogs (146, 147, 148).
// Each shows its model's fields when it opens and hands them back on OK; the model's OK decides
// whether the form closes.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "libedit/dvoattb.h"
#include "libedit/dvodlg.h"
#include "libedit/libedithost.h"
#include "libedit/ptndialogs.h"
#include "libedit/rename.h"
#include "libedit/ui/rasterpane.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenuBar;

// A menu bar made from a menu table: each entry runs `run` with its command id and is kept in
// `actions`; before a popup opens, `update` sets the entries' states.
QMenuBar* BuildMenuBar(QWidget* owner, const std::vector<SLibEditMenuPopup>& popups,
                       const std::function<void(int)>& run, const std::function<void()>& update,
                       std::map<int, QAction*>& actions);
// The keys of an accelerator table (Ctrl + letter, or Delete alone) on a window: each runs
// `run` with its command id.
void AddAccelerators(QWidget* owner, const std::vector<SLibEditAccelerator>& table,
                     const std::function<void(int)>& run);

class CRenameForm : public QDialog {
    Q_OBJECT
public:
    // `halfPitch`: the model is a CRename, whose form carries the half-pitch box.
    CRenameForm(CNameDialog& model, libedit::CLibEditHost& host, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* NameEdit() const { return m_pEdit; }
    QCheckBox* HalfPitchBox() const { return m_pHalf; }

private:
    CNameDialog& m_Model;
    libedit::CLibEditHost& m_Host;
    QLineEdit* m_pEdit;
    QCheckBox* m_pHalf = nullptr;
};

class CDvoAttbForm : public QDialog {
    Q_OBJECT
public:
    CDvoAttbForm(CDvoAttb& model, libedit::CLibEditHost& host, QWidget* parent = nullptr);
    ~CDvoAttbForm() override;
    void accept() override;
    // The preview, for the host that draws it.
    CRasterPane* Preview() const { return m_pPreview; }
    QLineEdit* Edit(int control) const;
    QCheckBox* UsePattern() const { return m_pUse; }
    QListWidget* Patterns() const { return m_pList; }

private:
    void ShowSelection();

    CDvoAttb& m_Model;
    libedit::CLibEditHost& m_Host;
    QLineEdit* m_pX;
    QLineEdit* m_pY;
    QLineEdit* m_pPrefix;
    QLineEdit* m_pBlocks;
    QCheckBox* m_pUse;
    QListWidget* m_pList;
    std::unique_ptr<CRasterClient> m_pClient;
    CRasterPane* m_pPreview;
    bool m_bSyncing = false;
};

class CRnPtnForm : public QDialog {
    Q_OBJECT
public:
    CRnPtnForm(CRnPtn& model, libedit::CLibEditHost& host, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* NameEdit() const { return m_pEdit; }

private:
    CRnPtn& m_Model;
    libedit::CLibEditHost& m_Host;
    QLineEdit* m_pEdit;
};

class CPtnSizeForm : public QDialog {
    Q_OBJECT
public:
    CPtnSizeForm(CPtnSize& model, libedit::CLibEditHost& host, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* XEdit() const { return m_pX; }
    QLineEdit* YEdit() const { return m_pY; }

private:
    CPtnSize& m_Model;
    libedit::CLibEditHost& m_Host;
    QLineEdit* m_pX;
    QLineEdit* m_pY;
};

class CUsePtnForm : public QDialog {
    Q_OBJECT
public:
    explicit CUsePtnForm(const CUsePtn& model, QWidget* parent = nullptr);
    QListWidget* Names() const { return m_pList; }

private:
    QListWidget* m_pList;
};
