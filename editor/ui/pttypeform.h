// The thin Qt form of CPtType "新規図面枠作成": "終了" ends it; "図面ｻｲｽﾞ指定" sends the user
// sheet-size command while the dialog stays open. When paste asks for the kind of pasted
// text, the kind buttons and "ｷｬﾝｾﾙ" are shown and the sheet-size button is not.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/view/pttype.h"

class QRadioButton;
class QPushButton;

class CPtTypeForm : public QDialog {
    Q_OBJECT
public:
    // `onCommand` receives the sheet-size command.
    CPtTypeForm(CPtType& model, std::function<void(int)> onCommand, QWidget* parent = nullptr);

    QRadioButton* Radio(int id) const;
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* SheetSizeButton() const { return m_pSheetSize; }

private:
    CPtType& m_model;
    QRadioButton* m_pTag;
    QRadioButton* m_pLabel;
    QRadioButton* m_pComment;
    QPushButton* m_pCancel;
    QPushButton* m_pSheetSize;
};
