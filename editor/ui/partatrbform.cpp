/*
 * Builds the part attribute dialog around a CPartAtrb model. The constructor runs model.Open,
 * fills the reference, name or net name, block edits and labels from the model, and sets
 * g_bPartAttrEditing until the destructor clears it. Typing in the block edit or pressing an arrow
 * refreshes the pin numbers and the highest block through the model, and the arrows ask the model
 * for the stepped block. On OK the edits' texts go through the preset holders to model.Accept
 * before the dialog closes. A power symbol lets only its net name be edited; any other part leaves
 * the net name empty and locked.
 */
#include "editor/ui/partatrbform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "drawing/editorglobals.h"
#include "platform/text/cp932.h"

namespace {

// The model's texts are CP932 bytes, so they are converted to UTF-8 before a label or edit shows
// them.
QString FromCp932(std::string_view cp932) {
    return QString::fromStdString(platform::text::Cp932ToUtf8(cp932));
}

QLabel* Static(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// A read-only edit shows its text greyed and takes no typing.
void Lock(QLineEdit* edit) {
    edit->setReadOnly(true);
    edit->setEnabled(false);
}

// One half of the up-down control beside an edit of `editHeight` pixels.
QToolButton* Arrow(Qt::ArrowType type, int editHeight, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setArrowType(type);
    // Each arrow is half the edit's height so that the two stacked arrows match it: a 24-pixel
    // edit gives two 16×12 arrows, and an odd 23 gives 11 each.
    b->setFixedSize(16, editHeight / 2);
    return b;
}

}  // namespace

CPartAtrbForm::CPartAtrbForm(CPartAtrb& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_refPreset(model.m_strRef), m_namePreset(model.m_strName) {
    model.Open();
    setWindowTitle(QString::fromUtf8("図形属性変更"));
    // Only the destructor clears this flag, so it stays set for as long as the form object exists,
    // even after the dialog has closed.
    g_bPartAttrEditing = true;

    auto* grid = new QGridLayout;
    m_pRef = new QLineEdit(FromCp932(m_refPreset.Bytes()), this);
    // The object names carry the model's control ids as decimal text.
    m_pRef->setObjectName(QString::number(CPartAtrb::kRefEdit));
    InstallEditRule(m_pRef, &CPartAtrb::EditRef);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QString::number(CPartAtrb::kNameEdit));
    InstallEditRule(m_pName, &CPartAtrb::EditName);
    m_pNetName = new QLineEdit(this);
    m_pNetName->setObjectName(QString::number(CPartAtrb::kNetNameEdit));
    // The net name shares the name edit's rule because it takes the name's place for a power
    // symbol.
    InstallEditRule(m_pNetName, &CPartAtrb::EditName);
    (model.m_bPowerSymbol ? m_pNetName : m_pName)->setText(FromCp932(m_namePreset.Bytes()));

    m_pBlock = new QLineEdit(QString::number(model.m_nUseBlock), this);
    m_pBlock->setObjectName(QString::number(CPartAtrb::kBlockEdit));
    // This is wide enough for three digits plus 12 pixels of frame and padding.
    m_pBlock->setFixedWidth(m_pBlock->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    InstallEditRule(m_pBlock, &CPartAtrb::EditBlock);
    // The arrows take their height from the block edit's size hint, so the pair lines up with it.
    const int editHeight = m_pBlock->sizeHint().height();
    m_pUp = Arrow(Qt::UpArrow, editHeight, this);
    m_pDown = Arrow(Qt::DownArrow, editHeight, this);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(m_pUp);
    spin->addWidget(m_pDown);
    spin->setContentsMargins(0, 0, 0, 0);
    auto* blockRow = new QHBoxLayout;
    blockRow->setSpacing(1);
    blockRow->addWidget(m_pBlock);
    blockRow->addLayout(spin);
    blockRow->addStretch();

    m_pMaxBlock = new QLabel(this);
    m_pMaxBlock->setObjectName(QString::number(CPartAtrb::kMaxBlockText));
    m_pPinNumbers = new QLabel(this);
    m_pPinNumbers->setObjectName(QString::number(CPartAtrb::kPinNumbers));
    m_pPinNumbers->setMinimumWidth(220);
    m_pLibName = new QLabel(FromCp932(model.m_strLibName), this);
    m_pLibName->setObjectName(QString::number(CPartAtrb::kLibName));

    // Each row increments `row` after its last cell. The block row keeps the edit and its arrows
    // in column 1 and the maximum in column 3.
    int row = 0;
    grid->addWidget(Static("参照名", this), row, 0);
    grid->addWidget(m_pRef, row++, 1, 1, 3);
    grid->addWidget(Static("部品名または値", this), row, 0);
    grid->addWidget(m_pName, row++, 1, 1, 3);
    grid->addWidget(Static("電源・GND信号名", this), row, 0);
    grid->addWidget(m_pNetName, row++, 1, 1, 3);
    grid->addWidget(Static("使用ﾌﾞﾛｯｸ", this), row, 0);
    grid->addLayout(blockRow, row, 1);
    grid->addWidget(Static("最大ﾌﾞﾛｯｸ数", this), row, 2, Qt::AlignRight);
    grid->addWidget(m_pMaxBlock, row++, 3);
    grid->addWidget(Static("ﾋﾟﾝ番号 :", this), row, 0);
    grid->addWidget(m_pPinNumbers, row++, 1, 1, 3);
    grid->addWidget(Static("ﾗｲﾌﾞﾗﾘからの部品名 :", this), row, 0);
    grid->addWidget(m_pLibName, row++, 1, 1, 3);
    // Only column 1 stretches, so the edits that span columns 1 to 3 widen with the dialog while
    // the labels keep their widths.
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Any change to the block text, whether typed or set by Step, recomputes the pin numbers.
    connect(m_pBlock, &QLineEdit::textChanged, this, [this] { ShowPinNumbers(); });
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
    // This runs once now so the labels show the opening block. For a power symbol, the clear below
    // fires textChanged again, so the labels then show what the model gives for an empty block.
    ShowPinNumbers();

    if (model.m_bPowerSymbol) {
        // The net name is edited; reference and block stay as they are.
        Lock(m_pRef);
        Lock(m_pName);
        m_pBlock->clear();
        Lock(m_pBlock);
        m_pUp->setEnabled(false);
        m_pDown->setEnabled(false);
        m_pNetName->setFocus();
    } else {
        m_pNetName->clear();
        Lock(m_pNetName);
        m_pRef->setFocus();
        // With the reference selected, the first keystroke replaces it.
        m_pRef->selectAll();
    }
}

CPartAtrbForm::~CPartAtrbForm() {
    g_bPartAttrEditing = false;
}

void CPartAtrbForm::ShowPinNumbers() {
    // The model turns the CP932 block text into a block number before the pin lookup; the maximum
    // is shown again on every call.
    const std::string block = EditTextCp932(m_pBlock);
    m_pPinNumbers->setText(FromCp932(m_model.PinNumbers(CPartAtrb::BlockValue(block))));
    m_pMaxBlock->setText(QString::number(m_model.m_nMaxBlock));
}

void CPartAtrbForm::Step(int step) {
    // The model steps from the current text. Writing the result back fires textChanged, which
    // refreshes the pin numbers.
    m_pBlock->setText(QString::number(m_model.StepBlock(EditTextCp932(m_pBlock), step)));
}

void CPartAtrbForm::accept() {
    // The name is read from the same edit the constructor chose for the preset.
    const QLineEdit* nameEdit = m_model.m_bPowerSymbol ? m_pNetName : m_pName;
    // The block goes over as CP932 text; for a power symbol it is empty, since that edit was
    // cleared and disabled.
    m_model.Accept(m_refPreset.TextOf(m_pRef), m_namePreset.TextOf(nameEdit),
                   EditTextCp932(m_pBlock));
    QDialog::accept();
}
