// Thin Qt forms of the library editor's name dialogs (136, 155) and attribute dialog (138).
// Each shows its model's fields when it opens and hands them back on OK; the model's OK decides
// whether the form closes.
#pragma once

#include <QDialog>

#include "libedit/dvoattb.h"
#include "libedit/libedithost.h"
#include "libedit/rasterpane.h"
#include "libedit/rename.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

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
