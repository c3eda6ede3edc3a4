// Thin Qt forms of the hand-over settings: the parts-list method ("部品表出力") and the backup
// interval ("ﾀｲﾑｱｳﾄ時間のｾｯﾄ"). The rules live in the models (editor/shell).
#pragma once

#include <QDialog>

#include "editor/shell/partmethod.h"
#include "editor/shell/timeset.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// Template 183: OK (1058) starts the parts list and leaves the dialog open; "終了" (2) closes
// it.
class CPartMethodForm : public QDialog {
    Q_OBJECT
public:
    CPartMethodForm(CPartMethod& model, QWidget* parent = nullptr);
    QRadioButton* Method1() const { return m_pMethod1; }
    QRadioButton* Method2() const { return m_pMethod2; }
    QPushButton* RunButton() const { return m_pRun; }

private:
    CPartMethod& m_model;
    QRadioButton* m_pMethod1;
    QRadioButton* m_pMethod2;
    QPushButton* m_pRun;
};

// Template 187: the minutes in edit 1065.
class CTimeSetForm : public QDialog {
    Q_OBJECT
public:
    CTimeSetForm(CTimeSet& model, QWidget* parent = nullptr);
    void accept() override;
    QLineEdit* Minutes() const { return m_pMinutes; }

private:
    CTimeSet& m_model;
    QLineEdit* m_pMinutes;
};
