/*
 * Builds the label, tag and comment text dialogs on their models. Each shows the model's text,
 * decoded from CP932, in an edit carrying the model's edit rule, and writes the fields back on OK.
 * CPresetText keeps the opening bytes, so an unchanged edit returns them as they were. The comment
 * dialog also shows the bytes left as the text changes, and refuses OK with a message while its
 * model says the text cannot be accepted.
 */
#include "editor/ui/textatrbforms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "drawing/qarntag.h"
#include "editor/shell/commandids.h"
#include "platform/raster/devicecontext.h"
#include "platform/raster/qtimage.h"
#include "platform/text/cp932.h"
#include "platform/ui/messagebox.h"

namespace {

// Default and auto-default are set together, so Enter goes to OK even while another button of the
// row has the focus.
QPushButton* AddButton(QHBoxLayout* row, const char* text, QDialog* dialog, bool isDefault) {
    auto* b = new QPushButton(QString::fromUtf8(text), dialog);
    b->setDefault(isDefault);
    b->setAutoDefault(isDefault);
    row->addWidget(b);
    return b;
}

// The OK and Cancel buttons of every text dialog.
QHBoxLayout* OkCancelRow(QDialog* dialog) {
    auto* row = new QHBoxLayout;
    // The stretch pushes the buttons to the right end of the row.
    row->addStretch();
    QObject::connect(AddButton(row, "OK", dialog, true), &QPushButton::clicked, dialog,
                     &QDialog::accept);
    QObject::connect(AddButton(row, "ｷｬﾝｾﾙ", dialog, false), &QPushButton::clicked, dialog,
                     &QDialog::reject);
    return row;
}

// "文字列(&S)" with its edit.
QLineEdit* TextRow(QDialog* dialog, QVBoxLayout* layout, const std::string& text) {
    auto* label = new QLabel(QString::fromUtf8("文字列(&S)"), dialog);
    auto* edit = new QLineEdit(QStringFromCp932(text), dialog);
    // The buddy lets the &S mnemonic move the focus to the edit.
    label->setBuddy(edit);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit, 1);
    layout->addLayout(row);
    return edit;
}

// The picture of a frame kind: the tag's own outline, black on white.
QPixmap FramePicture(int kind) {
    // The tag starts at x 2 and its text sets the box 40 wide, leaving 2 pixels on each side of
    // the 44-pixel width; y 7 is the middle of the 14-pixel height.
    platform::raster::PixelBuffer buffer(44, 14, platform::raster::kWhite);
    platform::raster::DeviceContext dc(buffer);
    CQarnTag tag;
    tag.SetP1({2, 7});
    tag.SetStyle(kind);
    tag.SetText("ABC");  // a box 40 wide
    // DRAW_NO_TEXT keeps the placeholder text out of the picture, so only the outline of the style
    // shows.
    tag.Draw(dc, DRAW_BLACK | DRAW_NO_TEXT, 1, 1, nullptr, CDrawContext{});
    return QPixmap::fromImage(platform::raster::ToQImage(buffer));
}

}  // namespace

CPresetText::CPresetText(std::string bytes)
    : m_bytes(std::move(bytes)), m_shown(QStringFromCp932(m_bytes)) {}

std::string CPresetText::TextOf(const QLineEdit* edit) const {
    // The comparison is with the decoded preset. An untouched edit gives back the preset bytes
    // even where decoding lost characters, and any change converts the edit's text anew.
    return edit->text() == m_shown ? m_bytes : EditTextCp932(edit);
}

// --- Label
// ----------------------------------------------------------------------------------------

CLblAtrbForm::CLblAtrbForm(CLblAtrb& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_preset(platform::text::ToUpper(model.m_strText)) {
    setWindowTitle(QString::fromUtf8("信号名入力"));
    auto* layout = new QVBoxLayout(this);
    // The edit shows the upper-cased text, so an OK without a change writes the upper-cased text
    // to the model.
    m_pEdit = TextRow(this, layout, m_preset.Bytes());
    InstallEditRule(m_pEdit, &CLblAtrb::EditText);
    layout->addLayout(OkCancelRow(this));
}

void CLblAtrbForm::accept() {
    m_model.m_strText = m_preset.TextOf(m_pEdit);
    QDialog::accept();
}

// --- Tag
// ------------------------------------------------------------------------------------------

CTagAtrbForm::CTagAtrbForm(CTagAtrb& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_preset(model.m_strText) {
    setWindowTitle(QString::fromUtf8("信号入出力の設定"));
    auto* layout = new QVBoxLayout(this);
    m_pEdit = TextRow(this, layout, m_preset.Bytes());
    InstallEditRule(m_pEdit, &CTagAtrb::EditText);

    auto* group = new QGroupBox(QString::fromUtf8("枠の種類(&F)"), this);
    auto* grid = new QGridLayout(group);
    m_pFrames = new QButtonGroup(this);
    // Kinds 0 to 3 are both the button ids and the styles drawn in the pictures, so checkedId
    // gives the frame kind.
    for (int kind = 0; kind < 4; ++kind) {
        auto* picture = new QLabel(group);
        picture->setPixmap(FramePicture(kind));
        picture->setAlignment(Qt::AlignCenter);
        auto* radio = new QRadioButton(group);
        grid->addWidget(picture, 0, kind, Qt::AlignCenter);
        grid->addWidget(radio, 1, kind, Qt::AlignCenter);
        m_pFrames->addButton(radio, kind);
    }
    // A stored frame outside 0 to 3 leaves every button unchecked.
    if (QAbstractButton* chosen = m_pFrames->button(model.m_nFrame)) chosen->setChecked(true);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(this));
}

void CTagAtrbForm::accept() {
    m_model.m_strText = m_preset.TextOf(m_pEdit);
    m_model.m_nFrame = m_pFrames->checkedId();
    QDialog::accept();
}

// --- Comment
// --------------------------------------------------------------------------------------

CCmntAtrbForm::CCmntAtrbForm(CCmntAtrb& model, std::function<void(int)> onCommand, QWidget* parent)
    : QDialog(parent),
      m_model(model),
      m_onCommand(std::move(onCommand)),
      m_preset(model.m_strText) {
    setWindowTitle(QString::fromUtf8("文字入力"));
    auto* layout = new QVBoxLayout(this);
    m_pEdit = TextRow(this, layout, m_preset.Bytes());
    InstallEditRule(m_pEdit, &CCmntAtrb::EditText);
    m_pLeft = new QLabel(this);
    layout->addWidget(m_pLeft);
    m_pQxFont = new QCheckBox(QString::fromUtf8("QXﾌｫﾝﾄを使う"), this);
    m_pQxFont->setChecked(model.m_bUseQxFont != 0);
    // The box stays hidden but holds the model's value, which accept writes back.
    m_pQxFont->setVisible(false);
    layout->addWidget(m_pQxFont);

    auto* row = OkCancelRow(this);
    auto* font = new QPushButton(QString::fromUtf8("ﾌｫﾝﾄ"), this);
    // Not auto-default, so Enter in the edit still goes to OK.
    font->setAutoDefault(false);
    row->addWidget(font);
    layout->addLayout(row);
    connect(font, &QPushButton::clicked, this, [this] {
        // The font command runs through the main frame. The bytes left are then shown again,
        // because whether the text fits depends on the current comment font.
        if (m_onCommand) m_onCommand(ids::ID_SETTING_COMMENT_FONT);
        UpdateBytesLeft();
    });
    connect(m_pEdit, &QLineEdit::textChanged, this, [this] { UpdateBytesLeft(); });
    UpdateBytesLeft();
}

void CCmntAtrbForm::UpdateBytesLeft() {
    // A fresh model holding only the edit's text gives the count, so the form's own model stays
    // untouched until OK.
    CCmntAtrb now;
    now.m_strText = m_preset.TextOf(m_pEdit);
    m_pLeft->setText(QString::fromStdString(now.BytesLeftText()));
}

void CCmntAtrbForm::accept() {
    // The fields go into a copy, so a refused OK leaves the model as it was and keeps the dialog
    // open.
    CCmntAtrb result = m_model;
    result.m_strText = m_preset.TextOf(m_pEdit);
    result.m_bUseQxFont = m_pQxFont->isChecked() ? 1 : 0;
    if (!result.CanAccept()) {
        platform::ui::MessageBox(result.TooLongMessage(), platform::ui::Buttons::Ok,
                                 platform::ui::Icon::Exclamation, 0, this);
        UpdateBytesLeft();
        return;
    }
    m_model = result;
    QDialog::accept();
}
