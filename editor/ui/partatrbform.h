// The thin Qt form of the part attribute dialog (CPartAtrb). While it is open the part hit test
// measures the texts the dialog was opened with (g_bPartAttrEditing).
#pragma once

#include <QDialog>

#include "editor/partatrb.h"
#include "editor/ui/textatrbforms.h"

class QLabel;
class QLineEdit;
class QToolButton;

class CPartAtrbForm : public QDialog {
    Q_OBJECT
public:
    // Runs model.Open and shows its fields.
    explicit CPartAtrbForm(CPartAtrb& model, QWidget* parent = nullptr);
    ~CPartAtrbForm() override;
    void accept() override;

    QLineEdit* RefEdit() const { return m_pRef; }
    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* NetNameEdit() const { return m_pNetName; }
    QLineEdit* BlockEdit() const { return m_pBlock; }
    QToolButton* BlockUp() const { return m_pUp; }
    QToolButton* BlockDown() const { return m_pDown; }
    QLabel* PinNumbersLabel() const { return m_pPinNumbers; }
    QLabel* MaxBlockLabel() const { return m_pMaxBlock; }
    QLabel* LibNameLabel() const { return m_pLibName; }

private:
    // The pin numbers and the highest block, for the block edit's text.
    void ShowPinNumbers();
    void Step(int step);

    CPartAtrb& m_model;
    CPresetText m_refPreset;
    CPresetText m_namePreset;
    QLineEdit* m_pRef;
    QLineEdit* m_pName;
    QLineEdit* m_pNetName;
    QLineEdit* m_pBlock;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    QLabel* m_pPinNumbers;
    QLabel* m_pMaxBlock;
    QLabel* m_pLibName;
};
