#include "editor/ui/setlayerform.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// "１ページ" .. "３０ページ": the page number in full-width digits.
QString PageCaption(int number) {
    QString digits;
    for (const QChar c : QString::number(number)) digits += QChar(0xFF10 + (c.unicode() - '0'));
    return digits + QString::fromUtf8("ページ");
}

}  // namespace

CSetLayerForm::CSetLayerForm(CSetLayer& model, QWidget* parent) : QDialog(parent), m_model(model) {
    // A dialog window of its own, not a tool window: keys typed here act on the dialog. The
    // main window's accelerators stay live in its tool windows, so Delete or Escape would reach
    // the drawing.
    setWindowTitle(QString::fromUtf8("回路図ﾍﾟｰｼﾞ表示・編集"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setModal(false);

    auto* group = new QGroupBox(QString::fromUtf8("回路図ﾍﾟｰｼﾞ"), this);
    auto* grid = new QGridLayout(group);
    for (int page = 0; page < CSetLayer::kPageCount; ++page) {
        auto* box = new QCheckBox(PageCaption(page + 1), group);
        box->setObjectName(QString::number(CSetLayer::kFirstPageBox + page));
        // Plain boxes: a click is a page choice, and the model decides what is checked.
        connect(box, &QCheckBox::clicked, this, [this, page] {
            m_model.SelectEditPage(page);
            ShowChecks();
        });
        grid->addWidget(box, page % 10, page / 10);
        m_boxes[static_cast<std::size_t>(page)] = box;
    }
    auto* close = new QPushButton(QString::fromUtf8("閉じる"), this);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    m_model.OnInitDialog();
    ShowChecks();
}

void CSetLayerForm::ShowChecks() {
    for (int page = 0; page < CSetLayer::kPageCount; ++page)
        m_boxes[static_cast<std::size_t>(page)]->setChecked(m_model.IsChecked(page));
}

void CSetLayerForm::accept() {
    m_model.OnOK();
}

void CSetLayerForm::reject() {
    m_model.OnCancel();
}

void CSetLayerForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible) activateWindow();
}

void CSetLayerForm::closeEvent(QCloseEvent* event) {
    // The view closes the window when its message arrives.
    event->ignore();
    m_model.OnCancel();
}

CDialogPlace& CSetLayerForm::Place() {
    static CDialogPlace place;
    return place;
}

void CSetLayerForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && parentWidget()) Place().Open(*this, *parentWidget());
    QDialog::showEvent(event);
}

void CSetLayerForm::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) Place().Close(*this);
    QDialog::hideEvent(event);
}
