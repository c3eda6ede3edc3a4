/*
 * Builds the two hand-over settings dialogs as thin views over their models. CPartMethodForm shows
 * two radio buttons for the parts-list method. Its OK button writes the choice into
 * CPartMethod::m_nMethod and calls OnRunButton without closing the dialog. CTimeSetForm edits the
 * minutes as free text and copies it back into CTimeSet only when the dialog is accepted. Neither
 * form checks values; it only moves them between the widgets and the model.
 */
#include "editor/ui/handoverforms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Turns this file's UTF-8 literals, Japanese text included, into QStrings.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

CPartMethodForm::CPartMethodForm(CPartMethod& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setWindowTitle(U("部品表出力"));
    // The model is initialised before the radio buttons are checked, so the m_nMethod read on the
    // next line is the value the model has just set up.
    m_model.OnInitDialog();
    m_pMethod1 = new QRadioButton(U("部品表出力１（通常）"), this);
    m_pMethod2 = new QRadioButton(U("部品表出力２"), this);
    (m_model.m_nMethod == 1 ? m_pMethod2 : m_pMethod1)->setChecked(true);
    auto* note1 = new QLabel(U("・通常は部品表出力１ をご使用ください。"), this);
    auto* note2 =
        new QLabel(U("・部品表出力１が起動しない場合には、部品表出力２で再実行してください。"
                     "部品表出力２では部品表は実行ﾌｫﾙﾀﾞのOUTﾌｫﾙﾀﾞ内に\"abc.part\" "
                     "というﾌｧｲﾙ名で出力されます。"),
                   this);
    // Wrapping with a minimum width keeps the long note readable in several lines instead of
    // stretching the dialog to the note's full length.
    note2->setWordWrap(true);
    note2->setMinimumWidth(360);
    m_pRun = new QPushButton(U("OK"), this);
    // OK is the default button, so Enter runs the parts list.
    m_pRun->setDefault(true);
    auto* end = new QPushButton(U("終了"), this);
    // "終了" never becomes the default while it has focus, so Enter keeps going to OK.
    end->setAutoDefault(false);

    auto* choices = new QVBoxLayout;
    choices->addWidget(m_pMethod1);
    choices->addWidget(m_pMethod2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pRun);
    buttons->addWidget(end);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(choices, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addWidget(note1);
    layout->addWidget(note2);

    // The choice reaches the model only here, just before the run: Method2 checked gives m_nMethod
    // = 1, Method1 gives 0. The dialog is not accepted, so it stays open for another run.
    connect(m_pRun, &QPushButton::clicked, this, [this] {
        m_model.m_nMethod = m_pMethod2->isChecked() ? 1 : 0;
        m_model.OnRunButton();
    });
    // Closing leaves m_nMethod as it was, unless a run has already written it.
    connect(end, &QPushButton::clicked, this, &QDialog::reject);
}

CTimeSetForm::CTimeSetForm(CTimeSet& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(U("ﾀｲﾑｱｳﾄ時間のｾｯﾄ"));
    // The edit starts with the model's text, all of it selected, so typing replaces it.
    m_pMinutes = new QLineEdit(QString::fromStdString(m_model.m_strMinutes), this);
    m_pMinutes->setMaxLength(255);
    m_pMinutes->selectAll();
    auto* ok = new QPushButton(U("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(U("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);

    auto* field = new QHBoxLayout;
    field->addWidget(new QLabel(U("ﾀｲﾑｱｳﾄ時間"), this));
    field->addWidget(m_pMinutes);
    field->addWidget(new QLabel(U("分"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only an accepted dialog writes back: the text goes into m_strMinutes exactly as typed. Cancel
// and Escape leave the model untouched.
void CTimeSetForm::accept() {
    m_model.m_strMinutes = m_pMinutes->text().toStdString();
    QDialog::accept();
}
