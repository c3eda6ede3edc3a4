/*
 * Builds the find dialog around a CFind model, which holds the check-box flags, the search and its
 * result rows. The boxes write straight into the model's flags, and the search button follows the
 * model's CanSearch. Accept runs the search and FillRows rebuilds the list. Each row that becomes
 * current is handed back to the model by its index. One CDialogPlace shared by every find form
 * decides where the form opens.
 */
#include "editor/ui/findform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/ui/artwork.h"
#include "platform/text/cp932.h"

namespace {

// The check boxes in the order of the form: the exact-match box, then the six kinds.
struct CBoxDef {
    // The control id that Box looks the check box up by.
    int id;
    const char* text;
    // The model's flag that this box shows and sets, as a pointer to a member of CFind.
    bool CFind::*flag;
};
// The first entry is placed alone under the text field, and the other six go into the kinds group.
constexpr CBoxDef kBoxes[7] = {
    {IDC_FIND_COMPLETE, "完全に一致するもの(&P)", &CFind::m_bComplete},
    {IDC_FIND_PARTNUM, "参照名(&N)", &CFind::m_bPartNum},
    {IDC_FIND_PARTVAL, "部品名または値(&V)", &CFind::m_bPartVal},
    {IDC_FIND_PARTLIBNAME, "部品ﾗｲﾌﾞﾗﾘからの呼出名(&B)", &CFind::m_bPartLibName},
    {IDC_FIND_TAG, "信号入出力(&T)", &CFind::m_bTag},
    {IDC_FIND_LABEL, "信号名(&L)", &CFind::m_bLabel},
    {IDC_FIND_COMMENT, "文字入力(&C)", &CFind::m_bComment},
};

// The kind icons, 16 × 16 on white: a part symbol, a tag box, a letter over a line, a large
// letter.
QIcon KindIcon(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // Label and comment kinds both draw a letter; any image number not listed here gets the large
    // letter.
    switch (image) {
        case FIND_IMAGE_PART:
            p.setBrush(QColor(255, 255, 200));
            p.drawRect(4, 2, 8, 11);
            p.drawLine(1, 5, 4, 5);
            p.drawLine(1, 10, 4, 10);
            p.drawLine(12, 5, 15, 5);
            p.drawLine(12, 10, 15, 10);
            break;
        case FIND_IMAGE_TAG: {
            const QPoint box[] = {{1, 4}, {11, 4}, {15, 8}, {11, 12}, {1, 12}};
            p.setBrush(QColor(200, 230, 255));
            p.drawPolygon(box, 5);
            break;
        }
        case FIND_IMAGE_LABEL: {
            QFont f = p.font();
            f.setPixelSize(10);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
            p.setPen(QPen(QColor(0, 128, 0), 2));
            p.drawLine(1, 14, 15, 14);
            break;
        }
        default: {
            QFont f = p.font();
            f.setPixelSize(15);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0, 0, 160));
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
    }
    return QIcon(pixmap);
}

}  // namespace

CFindForm::CFindForm(CFind& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(QStringLiteral("検索"));
    setWindowIcon(ProgramIcon());
    // The model is initialised first, since the boxes below read its flags for their starting
    // state.
    m_model.OnInitDialog();

    auto* label = new QLabel(QStringLiteral("検索する文字列(&S)"));
    m_pEdit = new QLineEdit;
    label->setBuddy(m_pEdit);
    m_pSearch = new QPushButton(QStringLiteral("検索"));
    m_pSearch->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    connect(m_pSearch, &QPushButton::clicked, this, &CFindForm::accept);
    connect(close, &QPushButton::clicked, this, &CFindForm::reject);

    for (int i = 0; i < 7; ++i) {
        m_pBoxes[i] = new QCheckBox(QString::fromUtf8(kBoxes[i].text));
        m_pBoxes[i]->setChecked(m_model.*kBoxes[i].flag);
        // Each toggle writes the flag at once, so the search button's state follows every change.
        connect(m_pBoxes[i], &QCheckBox::toggled, this, [this, i](bool on) {
            m_model.*kBoxes[i].flag = on;
            UpdateSearchButton();
        });
    }
    auto* kinds = new QGroupBox(QStringLiteral("検索する対象"));
    auto* grid = new QGridLayout(kinds);
    // The six kinds fill two columns of three. For example, i = 4 gives row (3 % 3) = 0 and column
    // (3 / 3) = 1.
    for (int i = 1; i < 7; ++i) grid->addWidget(m_pBoxes[i], (i - 1) % 3, (i - 1) / 3);

    m_pList = new QTreeWidget;
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels({QStringLiteral("文字列"), QStringLiteral("X"), QStringLiteral("Y")});
    m_pList->setStyleSheet(QStringLiteral("QTreeWidget { background: white; }"));
    // The column widths and the dialog width are counted in average characters, so they follow the
    // font.
    const int unit = fontMetrics().averageCharWidth();
    m_pList->setColumnWidth(0, 30 * unit);
    m_pList->setColumnWidth(1, 6 * unit);
    m_pList->setColumnWidth(2, 6 * unit);
    m_pList->header()->setSectionsClickable(true);
    m_pList->header()->setSortIndicatorShown(false);
    connect(m_pList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The model sorts its rows, and the list is rebuilt from them, since the list itself sorts
        // nothing.
        m_model.SortByColumn(column);
        FillRows();
    });
    // Every row that becomes current, by mouse or arrow keys, moves the view.
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Rebuilding the list changes the current item; without this guard, FillRows would move
        // the view.
        if (m_bFilling || !item) return;
        // The row's index into the model's rows, stored by FillRows.
        m_model.SelectRow(item->data(0, Qt::UserRole).toInt());
    });

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(m_pEdit, 1);
    left->addLayout(textRow);
    left->addWidget(m_pBoxes[0]);
    left->addWidget(kinds);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pSearch);
    buttons->addWidget(close);
    buttons->addStretch();
    top->addLayout(left, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList, 1);
    resize(42 * unit + 120, 380);
    UpdateSearchButton();
}

QCheckBox* CFindForm::Box(int id) const {
    for (int i = 0; i < 7; ++i)
        if (kBoxes[i].id == id) return m_pBoxes[i];
    return nullptr;
}

CDialogPlace& CFindForm::Place() {
    // A single place for the session, kept by every find form in turn.
    static CDialogPlace place;
    return place;
}

void CFindForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Showing the form again also brings it to the front with the focus.
    if (visible) activateWindow();
}

void CFindForm::showEvent(QShowEvent* event) {
    // Only shows made by the program are placed; those from the window system, such as a restore,
    // keep the form where it is.
    if (!event->spontaneous() && parentWidget()) Place().Open(*this, *parentWidget());
    QDialog::showEvent(event);
    // The width stays as it opens; the height can only grow.
    setFixedWidth(width());
    setMinimumHeight(height());
}

void CFindForm::hideEvent(QHideEvent* event) {
    // Spontaneous hides do not count as closing, so a minimise keeps no place.
    if (!event->spontaneous()) Place().Close(*this);
    QDialog::hideEvent(event);
}

void CFindForm::accept() {
    // The model is asked again, not only through the search button's enabled state.
    if (!m_model.CanSearch()) return;
    // A text that Shift-JIS cannot hold is in no drawing: no rows.
    const std::optional<std::string> pattern =
        platform::text::Utf8ToCp932(m_pEdit->text().toStdString());
    // The old rows are cleared as well, so that a pattern that cannot be converted shows an empty
    // list.
    if (pattern)
        m_model.Search(*pattern);
    else
        m_model.ClearRows();
    FillRows();
}

void CFindForm::reject() {
    // The model hears of the cancel before the dialog closes.
    m_model.OnCancel();
    QDialog::reject();
}

void CFindForm::FillRows() {
    m_bFilling = true;
    m_pList->clear();
    const auto& rows = m_model.Rows();
    // Row i of the list matches row i of the model's rows until the next fill.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const CFindResult& r = rows[i];
        auto* item = new QTreeWidgetItem(m_pList);
        item->setText(0, QString::fromStdString(platform::text::Cp932ToUtf8(r.m_strText)));
        item->setIcon(0, KindIcon(r.m_nImage));
        item->setText(1, QString::number(r.Position().x));
        item->setText(2, QString::number(r.Position().y));
        item->setData(0, Qt::UserRole, i);
    }
    m_bFilling = false;
}

void CFindForm::UpdateSearchButton() {
    m_pSearch->setEnabled(m_model.CanSearch());
}
