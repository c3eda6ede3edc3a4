/*
 * Builds the Qt forms of three settings dialogs, the library search order (CSetLib), the user
 * sheet size (CSetFSize) and the printer setup (CPrinterSetup), and converts between the paper
 * codes a setup stores and Qt page sizes. The library and sheet-size forms mirror their models:
 * each button or list action calls a model handler and then rebuilds the widgets from the model,
 * and OK closes the dialog only when the model's OnOK agrees. The printer form instead writes
 * straight into the CPrinterSetup, and only on OK. One paper table serves both the conversions and
 * the printer form's paper list.
 */
#include "editor/ui/settingsforms.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/text/cp932.h"

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// These buttons never become the default on focus, so Enter goes only to a dialog's explicit
// default button or box.
QPushButton* MakeButton(const char* text, QWidget* parent) {
    auto* b = new QPushButton(U(text), parent);
    b->setAutoDefault(false);
    return b;
}

// One paper: the code a setup stores and the Qt page size it stands for.
struct CPaper {
    int code;
    QPageSize::PageSizeId id;
};
// The order here is the order of the printer form's paper list.
constexpr CPaper kPapers[] = {
    {8, QPageSize::A3},     {9, QPageSize::A4},     {11, QPageSize::A5},
    {66, QPageSize::A2},    {12, QPageSize::JisB4}, {13, QPageSize::JisB5},
    {1, QPageSize::Letter}, {5, QPageSize::Legal},  {3, QPageSize::Tabloid},
};

}  // namespace

// An unknown code falls back to A4, so every stored value gives a page size.
QPageSize::PageSizeId PageSizeOfPaperCode(int code) {
    for (const CPaper& p : kPapers)
        if (p.code == code) return p.id;
    return QPageSize::A4;
}

// A page size outside the table gives 0, a code no entry uses, so 0 means no known paper.
int PaperCodeOfPageSize(QPageSize::PageSizeId id) {
    for (const CPaper& p : kPapers)
        if (p.id == id) return p.code;
    return 0;
}

// ---------------------------------------------------------------------------------------
// Library settings

CSetLibForm::CSetLibForm(CSetLib& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(U("ﾗｲﾌﾞﾗﾘの設定"));
    m_pList = new QListWidget(this);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list is kept at least this large, in pixels, so long library paths stay readable, with a
    // horizontal bar when they are wider.
    m_pList->setMinimumSize(460, 260);
    m_pOk = new QPushButton(U("更新"), this);
    m_pOk->setDefault(true);
    auto* cancel = MakeButton("ｷｬﾝｾﾙ", this);
    m_pUp = MakeButton("上へ", this);
    m_pDown = MakeButton("下へ", this);
    m_pAdd = MakeButton("追加", this);
    m_pDelete = MakeButton("削除", this);

    auto* side = new QVBoxLayout;
    side->addWidget(m_pOk);
    side->addWidget(cancel);
    side->addSpacing(16);
    side->addWidget(m_pUp);
    side->addWidget(m_pDown);
    side->addSpacing(16);
    side->addWidget(m_pAdd);
    side->addWidget(m_pDelete);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // The & marks the mnemonic; setBuddy sends its focus to the list.
    auto* listLabel = new QLabel(U("検索順のﾗｲﾌﾞﾗﾘ(&L)"), this);
    listLabel->setBuddy(m_pList);
    left->addWidget(listLabel);
    left->addWidget(m_pList);
    layout->addLayout(left, 1);
    layout->addLayout(side);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    // Each list button notes where the focus is, runs its step of the model and shows the
    // result. The step is a plain call on the model.
    auto step = [this](auto op) {
        // Each slot keeps its own copy of op; the focus is noted before the step so the model
        // holds it when the step runs, and Refresh can give it back after.
        return [this, op] {
            NoteFocus();
            op(m_model);
            Refresh();
        };
    };
    connect(m_pUp, &QPushButton::clicked, this, step([](CSetLib& model) { model.OnUp(); }));
    connect(m_pDown, &QPushButton::clicked, this, step([](CSetLib& model) { model.OnDown(); }));
    connect(m_pAdd, &QPushButton::clicked, this, step([](CSetLib& model) { model.OnAdd(); }));
    connect(m_pDelete, &QPushButton::clicked, this, step([](CSetLib& model) { model.OnDelete(); }));
    // The user's selection change goes to the model, except during Refresh, whose clear and
    // setCurrentRow raise this signal too.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_bRefreshing) return;
        NoteFocus();
        m_model.OnSelchangeLibList(row);
        Refresh();
    });
    // The model is set up before the first Refresh shows its entries and button states.
    m_model.OnInitDialog();
    Refresh();
}

// Maps the model's control numbers to the buttons; any other number, the list's included, gives
// null.
QPushButton* CSetLibForm::Button(int control) const {
    switch (control) {
        case CSetLib::IDOK:
            return m_pOk;
        case CSetLib::IDC_UP:
            return m_pUp;
        case CSetLib::IDC_DOWN:
            return m_pDown;
        case CSetLib::IDC_ADD:
            return m_pAdd;
        case CSetLib::IDC_DELETE:
            return m_pDelete;
        default:
            return nullptr;
    }
}

// The list is recorded unless one of the five buttons has the keyboard focus, in which case that
// button's number is.
void CSetLibForm::NoteFocus() {
    m_model.SetFocus(CSetLib::IDC_LIBLIST);
    for (int control :
         {CSetLib::IDOK, CSetLib::IDC_UP, CSetLib::IDC_DOWN, CSetLib::IDC_ADD, CSetLib::IDC_DELETE})
        if (Button(control)->hasFocus()) m_model.SetFocus(control);
}

// Rebuilds the list from the model's CP932 entries, converted to UTF-8 for display, and reselects
// the model's row while the flag keeps the resulting signals from the model. Each of the four list
// buttons is enabled as the model says; OK is left as it is.
void CSetLibForm::Refresh() {
    m_bRefreshing = true;
    m_pList->clear();
    for (const std::string& entry : m_model.Entries())
        m_pList->addItem(QString::fromStdString(platform::text::Cp932ToUtf8(entry)));
    m_pList->setCurrentRow(m_model.Selection());
    for (int control : {CSetLib::IDC_UP, CSetLib::IDC_DOWN, CSetLib::IDC_ADD, CSetLib::IDC_DELETE})
        Button(control)->setEnabled(m_model.IsEnabled(control));
    // Only OK's focus is given back; for any other control the widget focus stays where it is.
    if (m_model.Focus() == CSetLib::IDOK) m_pOk->setFocus();
    m_bRefreshing = false;
}

// OnOK may refuse, which keeps the dialog open.
void CSetLibForm::accept() {
    if (m_model.OnOK()) QDialog::accept();
}

// ---------------------------------------------------------------------------------------
// User sheet size

CSetFSizeForm::CSetFSizeForm(CSetFSize& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(U("図面ｻｲｽﾞの設定"));
    m_pWidth = new QSpinBox(this);
    m_pHeight = new QSpinBox(this);
    for (QSpinBox* box : {m_pWidth, m_pHeight}) {
        // The boxes take any value from 0 to 99999; the ranges in the labels are not enforced
        // here, and the values reach the model as typed, through TakeFields.
        box->setRange(0, 99999);
        box->setSingleStep(10);
        box->setSuffix(U(" 単位"));
    }
    m_pWidth->setValue(m_model.m_nWidth);
    m_pHeight->setValue(m_model.m_nHeight);

    auto* fields = new QFormLayout;
    fields->addRow(U("幅(&W) [640〜4000]"), m_pWidth);
    fields->addRow(U("高さ(&H) [400〜3000]"), m_pHeight);

    auto* group = new QGroupBox(U("登録ｻｲｽﾞ"), this);
    m_pList = new QListWidget(group);
    m_pList->setMinimumHeight(120);
    auto* add = MakeButton("登録", group);
    auto* remove = MakeButton("削除", group);
    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(m_pList, 0, 0, 3, 1);
    groupLayout->addWidget(add, 0, 1);
    groupLayout->addWidget(remove, 1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Clicking a stored size lets the model take it as the current size, and both boxes are then
    // reset from the model's width and height.
    connect(m_pList, &QListWidget::itemClicked, this, [this] {
        m_model.OnSelectSize(m_pList->currentRow());
        m_pWidth->setValue(m_model.m_nWidth);
        m_pHeight->setValue(m_model.m_nHeight);
    });
    // The boxes' values go to the model first, so the size registered is the one shown; the list
    // is refilled only when the model accepts the size.
    connect(add, &QPushButton::clicked, this, [this] {
        TakeFields();
        if (m_model.OnAddSize()) FillList();
    });
    // The current row is passed as it stands, -1 when none is selected, and the list is refilled
    // in either case.
    connect(remove, &QPushButton::clicked, this, [this] {
        m_model.OnDeleteSize(m_pList->currentRow());
        FillList();
    });
    m_model.OnInitDialog();
    FillList();
}

// Each stored size is shown as CSetFSize::SizeText writes it.
void CSetFSizeForm::FillList() {
    m_pList->clear();
    for (const CSize& size : m_model.StoredSizes())
        m_pList->addItem(QString::fromStdString(CSetFSize::SizeText(size)));
}

// interpretText commits text still being typed in a box, so a value entered without leaving the
// box is not lost before value() is read.
void CSetFSizeForm::TakeFields() {
    m_pWidth->interpretText();
    m_pHeight->interpretText();
    m_model.m_nWidth = m_pWidth->value();
    m_model.m_nHeight = m_pHeight->value();
}

// The fields are taken before OnOK, so the model judges what the boxes show.
void CSetFSizeForm::accept() {
    TakeFields();
    if (m_model.OnOK()) QDialog::accept();
}

// ---------------------------------------------------------------------------------------
// Printer setup

CPrinterSetupForm::CPrinterSetupForm(CPrinterSetup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup) {
    setWindowTitle(U("ﾌﾟﾘﾝﾀの設定"));
    m_pPrinter = new QComboBox(this);
    // The system's printers come first; a stored printer no longer among them is appended, so the
    // stored choice still shows and is kept on OK. With an empty stored name, setCurrentText finds
    // nothing and the box stays on its first printer, if any.
    for (const QString& name : QPrinterInfo::availablePrinterNames()) m_pPrinter->addItem(name);
    const QString current = QString::fromStdString(setup.m_strDevice);
    if (!current.isEmpty() && m_pPrinter->findText(current) < 0) m_pPrinter->addItem(current);
    m_pPrinter->setCurrentText(current);
    m_pPrinter->setMinimumWidth(280);

    m_pPaper = new QComboBox(this);
    // Each item carries its paper code as data, the key both for finding the stored size and for
    // the value written back on OK.
    for (const CPaper& paper : kPapers) m_pPaper->addItem(QPageSize::name(paper.id), paper.code);
    const int index = m_pPaper->findData(setup.m_nPaperSize);
    // A stored code missing from the table selects code 9, which the table pairs with A4.
    m_pPaper->setCurrentIndex(index >= 0 ? index : m_pPaper->findData(9));

    auto* orientation = new QGroupBox(U("印刷の向き"), this);
    m_pPortrait = new QRadioButton(U("縦(&O)"), orientation);
    // Any stored orientation other than the portrait constant checks the landscape button.
    m_pLandscape = new QRadioButton(U("横(&A)"), orientation);
    (setup.m_nOrientation == kOrientationPortrait ? m_pPortrait : m_pLandscape)->setChecked(true);
    auto* orientationRow = new QHBoxLayout(orientation);
    orientationRow->addWidget(m_pPortrait);
    orientationRow->addWidget(m_pLandscape);

    auto* form = new QFormLayout;
    form->addRow(U("ﾌﾟﾘﾝﾀ名(&N)"), m_pPrinter);
    form->addRow(U("用紙ｻｲｽﾞ(&Z)"), m_pPaper);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientation);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The three choices are written into the setup only here, so Cancel leaves it untouched. The
// printer name is the box's text, which is empty when the system has no printers and none was
// stored.
void CPrinterSetupForm::accept() {
    m_setup.m_strDevice = m_pPrinter->currentText().toStdString();
    m_setup.m_nPaperSize = m_pPaper->currentData().toInt();
    m_setup.m_nOrientation =
        m_pPortrait->isChecked() ? kOrientationPortrait : kOrientationLandscape;
    QDialog::accept();
}
