/*
 * Builds the CPtType dialog from a note label, three kind radio buttons and three push buttons.
 * Each of these is shown, hidden or checked according to what the model reports after
 * OnInitDialog. A radio click goes straight to model.OnRadio, and the sheet-size button passes
 * ID_SHEET_SIZE_USER to the caller's callback without closing. Radio returns the button for a kind
 * id.
 */
#include "editor/ui/pttypeform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/shell/commandids.h"

CPtTypeForm::CPtTypeForm(CPtType& model, std::function<void(int)> onCommand, QWidget* parent)
    : QDialog(parent), m_model(model) {
    setWindowTitle(QString::fromUtf8("新規図面枠作成"));
    // OnInitDialog runs before any control is made, because the note, the checked radio and every
    // visibility are read from the model afterwards.
    m_model.OnInitDialog();

    const std::string_view note = m_model.Note();
    // The note is read as UTF-8 with its explicit length, so a view that has no terminating null
    // is read correctly.
    m_pNote = new QLabel(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())), this);
    m_pNote->setVisible(!note.empty());

    auto radio = [&](int id, const char* text) {
        auto* b = new QRadioButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::number(id));
        // Only the radio whose id equals CheckedRadio starts checked.
        b->setChecked(m_model.CheckedRadio() == id);
        // A click sends that id to the model, and the three sibling radios uncheck each other
        // automatically.
        connect(b, &QRadioButton::clicked, this, [this, id] { m_model.OnRadio(id); });
        b->setVisible(m_model.ShowsKinds());
        return b;
    };
    m_pTag = radio(CPtType::kRadioTag, "タグ(&T)");
    m_pLabel = radio(CPtType::kRadioLabel, "ラベル(&L)");
    m_pComment = radio(CPtType::kRadioComment, "コメント(&C)");

    m_pEnd = new QPushButton(QString::fromUtf8("終了"), this);
    m_pEnd->setDefault(true);
    connect(m_pEnd, &QPushButton::clicked, this, &QDialog::accept);
    m_pSheetSize = new QPushButton(QString::fromUtf8("図面ｻｲｽﾞ指定"), this);
    m_pSheetSize->setObjectName(QString::number(ids::ID_SHEET_SIZE_USER));
    m_pSheetSize->setAutoDefault(false);
    m_pSheetSize->setVisible(m_model.ShowsSheetSize());
    // The callback is moved into the lambda; if it is empty, the button does nothing.
    connect(m_pSheetSize, &QPushButton::clicked, this, [onCommand = std::move(onCommand)] {
        if (onCommand) onCommand(ids::ID_SHEET_SIZE_USER);
    });
    m_pCancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    m_pCancel->setAutoDefault(false);
    m_pCancel->setVisible(m_model.ShowsCancel());
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* kinds = new QVBoxLayout;
    kinds->addWidget(m_pTag);
    kinds->addWidget(m_pLabel);
    kinds->addWidget(m_pComment);
    kinds->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pEnd);
    buttons->addWidget(m_pCancel);
    buttons->addWidget(m_pSheetSize);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addLayout(kinds);  // empty while its buttons are hidden
    row->addStretch();
    row->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_pNote);  // hidden without a note
    column->addLayout(row);
    // The size is fixed only after visibility is set, so hidden controls do not enlarge the
    // dialog.
    setFixedSize(sizeHint());
}

// Any id other than the tag and label ids, an unknown one included, yields the comment button.
QRadioButton* CPtTypeForm::Radio(int id) const {
    switch (id) {
        case CPtType::kRadioTag:
            return m_pTag;
        case CPtType::kRadioLabel:
            return m_pLabel;
        default:
            return m_pComment;
    }
}
