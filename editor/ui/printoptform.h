// The thin Qt form of "印刷ｵﾌﾟｼｮﾝの設定" (CPrintOpt): check boxes for the sheet frame,
// references and part names, the automatic resolution and the resolution edit in their group.
#pragma once

#include <QDialog>

#include "editor/view/printopt.h"

class QCheckBox;
class QLineEdit;

class CPrintOptForm : public QDialog {
    Q_OBJECT
public:
    CPrintOptForm(CPrintOpt& model, QWidget* parent = nullptr);
    void accept() override;

    QCheckBox* AutoResolution() const { return m_pAuto; }
    QLineEdit* ResolutionEdit() const { return m_pRes; }

private:
    // Shows the model's state of 1025 and 1026.
    void ShowResolution();

    CPrintOpt& m_model;
    QCheckBox* m_pFrame;
    QCheckBox* m_pPartNum;
    QCheckBox* m_pPartName;
    QCheckBox* m_pCompatible;
    QCheckBox* m_pAuto;
    QLineEdit* m_pRes;
};
