/*
 * Builds the print options dialog on a CPrintOpt model. It has three visible check boxes, a hidden
 * one that carries m_bPrint058, and a resolution group with the automatic box and a digits-only
 * edit. The constructor copies the model's flags into the boxes, lets the model ready its
 * resolution state and then shows that state. Clicking the automatic box hands the edit's text to
 * the model and shows what the model decides. On OK the model checks the resolution text first: a
 * refusal is shown and keeps the dialog open, and otherwise the four flags are written back.
 */
#include "editor/ui/printoptform.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

CPrintOptForm::CPrintOptForm(CPrintOpt& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(U("印刷ｵﾌﾟｼｮﾝの設定"));
    m_pFrame = new QCheckBox(U("図面枠(&F)"), this);
    m_pPartNum = new QCheckBox(U("ﾊﾟｰﾂ番号(&N)"), this);
    m_pPartName = new QCheckBox(U("ﾊﾟｰﾂ名(&V)"), this);
    // Kept for the settings' sake; the dialog neither shows nor offers it.
    m_pCompatible = new QCheckBox(U("Tebrix互換の印刷(&C)"), this);
    m_pCompatible->setVisible(false);
    m_pCompatible->setEnabled(false);

    auto* group = new QGroupBox(U("印刷時の解像度"), this);
    m_pAuto = new QCheckBox(U("印刷解像度の自動設定(&A)"), group);
    m_pRes = new QLineEdit(group);
    m_pRes->setMaxLength(static_cast<int>(CPrintOpt::kResTextLimit));
    // The edit allows zero to three digits, empty included, and its length is capped by the
    // model's limit; range checks such as 50 to 300 are left to OnOK.
    m_pRes->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), m_pRes));
    // This fits four zeros plus 12 pixels of frame and padding.
    m_pRes->setFixedWidth(m_pRes->fontMetrics().horizontalAdvance("0000") + 12);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pRes);
    row->addWidget(new QLabel(U("dpi ( 50...300 )"), group));
    row->addStretch();
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pAuto);
    groupLayout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(U("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(U("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pFrame);
    layout->addWidget(m_pPartNum);
    layout->addWidget(m_pPartName);
    layout->addWidget(m_pCompatible);
    layout->addWidget(group);
    layout->addWidget(buttons);

    m_pFrame->setChecked(m_model.m_bPrintFrame);
    m_pPartNum->setChecked(m_model.m_bPrintPartNum);
    m_pPartName->setChecked(m_model.m_bPrintPartName);
    // The hidden box cannot be changed by the user, so accept copies the model's own value back
    // unchanged.
    m_pCompatible->setChecked(m_model.m_bPrint058);
    // OnInitDialog runs after the boxes are set and before ShowResolution reads m_bAutoChecked,
    // m_strResText and m_bResEnabled.
    m_model.OnInitDialog();
    ShowResolution();
    // The box does not toggle itself: the model decides its state.
    connect(m_pAuto, &QCheckBox::clicked, this, [this] {
        // The edit's current text is handed over first so the model decides from what is typed
        // now.
        m_model.SetResText(m_pRes->text().toStdString());
        m_model.OnAutoResolution();
        ShowResolution();
    });
}

void CPrintOptForm::ShowResolution() {
    m_pAuto->setChecked(m_model.m_bAutoChecked);
    m_pRes->setText(QString::fromStdString(m_model.m_strResText));
    m_pRes->setEnabled(m_model.m_bResEnabled);
}

void CPrintOptForm::accept() {
    m_model.SetResText(m_pRes->text().toStdString());
    // A value from OnOK is a refusal message. The dialog then stays open, focus returns to the
    // edit, and no check box is written to the model.
    if (std::optional<std::string> refusal = m_model.OnOK()) {
        platform::ui::MessageBox(*refusal, platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation, 0, this);
        m_pRes->setFocus();
        return;
    }
    // The flags reach the model only after the resolution has passed.
    m_model.m_bPrintFrame = m_pFrame->isChecked();
    m_model.m_bPrintPartNum = m_pPartNum->isChecked();
    m_model.m_bPrintPartName = m_pPartName->isChecked();
    m_model.m_bPrint058 = m_pCompatible->isChecked();
    QDialog::accept();
}
