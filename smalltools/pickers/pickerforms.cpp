/*
 * Builds the three net-output forms from Qt widgets and connects their buttons to model calls.
 * CPickerCForm shows the drawing text its CPickerCModel loads and starts net output or a check in
 * the chosen format; CPickerFirstForm picks a vendor family and opens a CPickerSecondForm for it,
 * which starts output 1 or 2 through CPickerABModel. The model calls whose result is shown return
 * a message string, empty on success, that ShowMessage puts in a box over the form. Widgets are
 * parented to the form or handed to its layouts, so Qt deletes them with it.
 */
#include "smalltools/pickers/pickerforms.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"

namespace smalltools {

namespace {

// An empty message means success and shows no box.
void ShowMessage(QWidget* parent, const std::string& message) {
    if (!message.empty())
        platform::ui::MessageBox(message, platform::ui::Buttons::Ok, platform::ui::Icon::None, 0,
                                 parent);
}

// Parented to the form, so Qt owns it; the group, exclusive by default, lets only one option be
// checked.
QRadioButton* AddOption(QWidget* form, QButtonGroup* group, const char* caption) {
    auto* option = new QRadioButton(QString::fromUtf8(caption), form);
    group->addButton(option);
    return option;
}

}  // namespace

CPickerCForm::CPickerCForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("別ﾌｫﾙﾀﾞにある回路図のﾃﾞｰﾀﾁｪｯｸとﾈｯﾄ出力"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("指定された回路図"), this));
    m_text1 = new QLineEdit(this);
    // Read-only and frameless, with the base colour below set to the window colour, so the text
    // looks like a label yet can still be selected and scrolled.
    m_text1->setReadOnly(true);
    m_text1->setFrame(false);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPointSizeF(9.75);
    m_text1->setFont(font);
    QPalette palette = m_text1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_text1->setPalette(palette);
    m_text1->setMinimumWidth(420);
    layout->addWidget(m_text1);

    auto* group = new QButtonGroup(this);
    // Has no parent until addLayout below takes it.
    auto* options = new QHBoxLayout;
    m_option4 = AddOption(this, group, "Tebrix");
    m_option5 = AddOption(this, group, "テレシス");
    m_option6 = AddOption(this, group, "メンター");
    for (QRadioButton* o : {m_option4, m_option5, m_option6}) options->addWidget(o);
    options->addStretch();
    layout->addLayout(options);

    auto* buttons = new QHBoxLayout;
    m_command3 = new QPushButton(QStringLiteral("ネット出力"), this);
    m_command4 = new QPushButton(QStringLiteral("回路図ﾃﾞｰﾀﾁｪｯｸ"), this);
    m_command2 = new QPushButton(QStringLiteral("終了"), this);
    buttons->addWidget(m_command3);
    buttons->addWidget(m_command4);
    buttons->addStretch();
    buttons->addWidget(m_command2);
    layout->addLayout(buttons);

    // The format is read at the click, not when the form is built.
    connect(m_command3, &QPushButton::clicked, this,
            [this] { Report(m_model.StartNetOutput(Selected())); });
    connect(m_command4, &QPushButton::clicked, this, [this] { Report(m_model.StartCheck()); });
    connect(m_command2, &QPushButton::clicked, this, &QWidget::close);
}

bool CPickerCForm::Load() {
    // Until Load runs no option is checked and Selected gives None; afterwards one stays checked,
    // as an exclusive group lets no click clear it.
    m_option4->setChecked(true);
    std::string message = m_model.Load();
    // The text is shown even when loading failed, so the message box comes over a filled form.
    m_text1->setText(QString::fromStdString(m_model.DrawingText()));
    Report(message);
    // False on any message; pickerc's main then ends with 1 whatever the form's close returns.
    return message.empty();
}

void CPickerCForm::Report(const std::string& message) {
    ShowMessage(this, message);
}

// Tested in order; None only when no option is checked.
CPickerCModel::Format CPickerCForm::Selected() const {
    if (m_option4->isChecked()) return CPickerCModel::Format::Own;
    if (m_option5->isChecked()) return CPickerCModel::Format::Telesis;
    if (m_option6->isChecked()) return CPickerCModel::Format::Mentor;
    return CPickerCModel::Format::None;
}

// The reverse of Selected; None has no option and gives nullptr.
QRadioButton* CPickerCForm::Option(CPickerCModel::Format format) const {
    switch (format) {
        case CPickerCModel::Format::Own:
            return m_option4;
        case CPickerCModel::Format::Telesis:
            return m_option5;
        case CPickerCModel::Format::Mentor:
            return m_option6;
        case CPickerCModel::Format::None:
            break;
    }
    return nullptr;
}

CPickerSecondForm::CPickerSecondForm(CPickerABModel::Family family, QWidget* parent)
    : QWidget(parent), m_family(family) {
    setWindowTitle(QStringLiteral("ネット出力"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("出力選択"), this));
    auto* group = new QButtonGroup(this);
    m_option5 = AddOption(this, group, "ネット出力１(通常)");
    m_option6 = AddOption(this, group, "ネット出力２");
    // Output 1, the usual one, is preselected.
    m_option5->setChecked(true);
    layout->addWidget(m_option5);
    layout->addWidget(m_option6);
    auto* label1 = new QLabel(QStringLiteral("・通常はﾈｯﾄ出力１ をご使用ください。"), this);
    auto* label2 =
        new QLabel(QStringLiteral("・ﾈｯﾄ出力１が起動しない場合には、ﾈｯﾄ出力２で再実行してください。"
                                  "ﾈｯﾄ出力２ではﾈｯﾄﾘｽﾄは実行ﾌｫﾙﾀﾞのOUTﾌｫﾙﾀﾞ内に\"abc.net\" "
                                  "というﾌｧｲﾙ名で出力（上書き）されます。"),
                   this);
    label2->setWordWrap(true);
    layout->addWidget(label1);
    layout->addWidget(label2);
    auto* buttons = new QHBoxLayout;
    m_command1 = new QPushButton(QStringLiteral("実行"), this);
    m_command2 = new QPushButton(QStringLiteral("終了"), this);
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(m_command1, &QPushButton::clicked, this,
            [this] { ShowMessage(this, CPickerABModel::Start(m_family, m_option5->isChecked())); });
    connect(m_command2, &QPushButton::clicked, this, &QWidget::close);
}

CPickerFirstForm::CPickerFirstForm(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("他社ネット出力"));
    auto* layout = new QVBoxLayout(this);
    QFont big = font();
    big.setPointSize(12);
    auto* label3 = new QLabel(QStringLiteral("他社ﾈｯﾄﾃﾞｰﾀを出力します。"), this);
    auto* label4 = new QLabel(QStringLiteral("出力ﾌｫｰﾏｯﾄを指定してください。"), this);
    label3->setFont(big);
    label4->setFont(big);
    layout->addWidget(label3);
    layout->addWidget(label4);
    auto* group = new QButtonGroup(this);
    m_option2 = AddOption(this, group, "テレシス");
    m_option3 = AddOption(this, group, "メンター");
    layout->addWidget(m_option2);
    layout->addWidget(m_option3);
    auto* buttons = new QHBoxLayout;
    m_command1 = new QPushButton(QStringLiteral("実行"), this);
    m_command2 = new QPushButton(QStringLiteral("終了"), this);
    buttons->addStretch();
    buttons->addWidget(m_command1);
    buttons->addWidget(m_command2);
    layout->addLayout(buttons);
    // Tab moves from the first option to run, then quit, then the second option.
    setTabOrder(m_option2, m_command1);
    setTabOrder(m_command1, m_command2);
    setTabOrder(m_command2, m_option3);

    connect(m_command1, &QPushButton::clicked, this, [this] {
        // None when neither option is checked: nothing is opened, but this form still closes.
        CPickerABModel::Family family = m_option2->isChecked()   ? CPickerABModel::Family::Telesis
                                        : m_option3->isChecked() ? CPickerABModel::Family::Mentor
                                                                 : CPickerABModel::Family::None;
        if (family != CPickerABModel::Family::None) {
            // A window of its own that outlives this form; Qt deletes it when it is closed.
            m_second = new CPickerSecondForm(family);
            m_second->setAttribute(Qt::WA_DeleteOnClose);
            m_second->show();
        }
        close();
    });
    connect(m_command2, &QPushButton::clicked, this, [this] {
        // Only the quit button calls the model's quit step; the run button closes without it.
        CPickerABModel::QuitFirstForm();
        close();
    });
}

}  // namespace smalltools
