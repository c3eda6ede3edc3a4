// The thin Qt form of CPtType "新規図面枠作成", for frame creation and for the kind of pasted
// text alike: it shows the controls and the note that the model names. "終了" accepts; "ｷｬﾝｾﾙ",
// Escape and the close box reject; "図面ｻｲｽﾞ指定" sends the user sheet-size command while the
// dialog stays open.
#pragma once

#include <QDialog>
#include <functional>

#include "editor/view/pttype.h"

class QLabel;
class QRadioButton;
class QPushButton;

class CPtTypeForm : public QDialog {
    Q_OBJECT
public:
    // `onCommand` receives the sheet-size command.
    CPtTypeForm(CPtType& model, std::function<void(int)> onCommand, QWidget* parent = nullptr);

    QRadioButton* Radio(int id) const;
    QPushButton* EndButton() const { return m_pEnd; }
    QPushButton* CancelButton() const { return m_pCancel; }
    QPushButton* SheetSizeButton() const { return m_pSheetSize; }
    QLabel* NoteLabel() const { return m_pNote; }

private:
    CPtType& m_model;
    QLabel* m_pNote;
    QRadioButton* m_pTag;
    QRadioButton* m_pLabel;
    QRadioButton* m_pComment;
    QPushButton* m_pEnd;
    QPushButton* m_pCancel;
    QPushButton* m_pSheetSize;
};
