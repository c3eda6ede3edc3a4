// The thin Qt form of the jump dialog (CJumpDlg): "ｼﾞｬﾝﾌﾟ" jumps and keeps the dialog open,
// "閉じる" closes it.
#pragma once

#include <QDialog>

#include "editor/view/jumpdlg.h"

class QLineEdit;

class CJumpDlgForm : public QDialog {
    Q_OBJECT
public:
    explicit CJumpDlgForm(CJumpDlg& model, QWidget* parent = nullptr);
    // "ｼﾞｬﾝﾌﾟ" and Enter: the jump; the dialog stays.
    void accept() override;

    QLineEdit* EditX() const { return m_pX; }
    QLineEdit* EditY() const { return m_pY; }

private:
    CJumpDlg& m_model;
    QLineEdit* m_pX;
    QLineEdit* m_pY;
};
