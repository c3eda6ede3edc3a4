/*
 * Builds the coordinate-jump dialog over CJumpDlg: two edits that take digits only, a jump button
 * and a close button. accept is overridden so that the jump button and Enter hand both texts to
 * the model's OnOK and leave the dialog open. This allows several jumps in a row. Closing goes
 * through the unchanged QDialog::reject.
 */
#include "editor/ui/jumpdlgform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CJumpDlgForm::CJumpDlgForm(CJumpDlg& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(QString::fromUtf8("座標を指定してｼﾞｬﾝﾌﾟ"));
    // One validator serves both edits. It allows from none up to kMaxChars digits, so an empty
    // field still passes to the model.
    auto* digits = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(CJumpDlg::kMaxChars)), this);
    auto makeEdit = [&](int id) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(id));
        edit->setValidator(digits);
        edit->setMaxLength(CJumpDlg::kMaxChars);
        // The width fits five zeros plus a 12-pixel margin, whatever kMaxChars is.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        return edit;
    };
    m_pX = makeEdit(CJumpDlg::kEditX);
    m_pY = makeEdit(CJumpDlg::kEditY);
    // The ampersand makes Alt+X a mnemonic that moves the focus to the buddy edit; "&Y" does the
    // same for Y.
    auto* xLabel = new QLabel(QStringLiteral("&X"), this);
    xLabel->setBuddy(m_pX);
    auto* yLabel = new QLabel(QStringLiteral("&Y"), this);
    yLabel->setBuddy(m_pY);

    auto* jump = new QPushButton(QString::fromUtf8("ｼﾞｬﾝﾌﾟ"), this);
    jump->setDefault(true);
    auto* close = new QPushButton(QString::fromUtf8("閉じる"), this);
    close->setAutoDefault(false);
    connect(jump, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(xLabel, 0, 0);
    fields->addWidget(m_pX, 0, 1);
    fields->addWidget(yLabel, 1, 0);
    fields->addWidget(m_pY, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(jump);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addLayout(fields);
    row->addSpacing(12);
    row->addLayout(buttons);
    // The layout's size hint fixes the dialog's size, so it cannot be resized.
    setFixedSize(sizeHint());
}

void CJumpDlgForm::accept() {
    // QDialog::accept is not called, so the dialog never closes here. Empty fields reach OnOK as
    // empty strings.
    m_model.OnOK(m_pX->text().toStdString(), m_pY->text().toStdString());
}
