/*
 * Builds the Qt form of the part selection dialog over a CSelPart model and draws the optional
 * preview of the chosen library entry. The form only mirrors the model: a change in either list
 * goes to the model's handler, and ShowParts or ShowSelection then read the model's lists,
 * selection, name text and block figures back into the widgets. The m_bFilling flag is set while
 * the form fills its own lists, so the currentRowChanged signals that filling raises are not
 * passed back to the model. The preview takes the model's selected entry and draws it into a fresh
 * pixel buffer on each paint, offset by its scroll bars. OK hands both edit texts to the model,
 * which may refuse with a message that keeps the dialog open.
 */
#include "editor/ui/selpartform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "drawing/partindex.h"
#include "parts/qarnpart.h"
#include "platform/raster/devicecontext.h"
#include "platform/text/cp932.h"
#include "platform/ui/editrule.h"
#include "platform/ui/messagebox.h"

namespace {

// Pixels of the raster layer as Qt reads them (one 32-bit word per pixel, R G B X).
constexpr QImage::Format kPixelFormat = QImage::Format_RGBX8888;

// The label is owned by the parent; callers use this for labels they never touch again.
QLabel* Static(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

// --- Preview ---------------------------------------------------------------------------------

CPreviewWnd::CPreviewWnd(bool displayPartFrame, QWidget* parent)
    : QAbstractScrollArea(parent), m_bDisplayPartFrame(displayPartFrame) {
    // Every control of the dialog is named by its number from CSelPart, tying each widget to the
    // model's control numbers.
    setObjectName(QString::number(CSelPart::kPreview));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // With both bars always shown, the viewport keeps one size whether the part is larger or
    // smaller than it, so the ranges computed from that size stay valid.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(10);
        bar->setPageStep(50);
        // Nothing is moved by scrolling itself: paintEvent reads the bar values to place the part,
        // so a new value only needs a repaint.
        connect(bar, &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
    }
}

// A null entry returns before UpdateRanges, so neither the ranges nor the picture change until the
// next paint event, which then draws no part.
void CPreviewWnd::SetPart(CPartIndex* entry) {
    m_pPartIndex = entry;
    if (!entry) return;
    UpdateRanges();
}

// Both bars go back to 0 before the new ranges are set, so a new part starts at its top-left; each
// range comes from the part's size against the viewport's size, and a null part counts as size
// zero.
void CPreviewWnd::UpdateRanges() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    const CSize size = m_pPartIndex ? m_pPartIndex->GetSize() : CSize{};
    horizontalScrollBar()->setRange(0, CSelPart::PreviewScrollRange(size.cx, viewport()->width()));
    verticalScrollBar()->setRange(0, CSelPart::PreviewScrollRange(size.cy, viewport()->height()));
    viewport()->update();
}

// A new viewport size changes the scroll ranges, so they are recomputed, which also scrolls back
// to 0.
void CPreviewWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_pPartIndex) UpdateRanges();
}

void CPreviewWnd::paintEvent(QPaintEvent*) {
    // The buffer is the viewport's size and is made anew on every paint, so the whole viewport is
    // redrawn each time.
    platform::raster::PixelBuffer pixels(viewport()->width(), viewport()->height());
    if (m_pPartIndex) {
        platform::raster::DeviceContext dc(pixels);
        // A part made for showing only: bound without numbering, drawn as the view paints.
        CQarnPart part;
        part.BindGeometry(m_pPartIndex);
        // PreviewPartPosition turns the entry's size and the scroll offsets into the point the
        // part is placed at, so scrolling moves the part rather than the view.
        const CPoint scroll{horizontalScrollBar()->value(), verticalScrollBar()->value()};
        part.SetP1(CSelPart::PreviewPartPosition(m_pPartIndex->GetSize(), scroll));
        CDrawContext context;
        context.m_bDisplayPartFrame = m_bDisplayPartFrame;
        part.Draw(dc, DRAW_SCREEN, 1, 1, nullptr, context);
    }
    QPainter painter(viewport());
    // A viewport of zero width or height skips drawing. The QImage wraps the buffer's memory
    // without copying, four bytes per pixel as the row stride, so it is drawn while pixels is
    // still alive, before the function returns.
    if (pixels.Width() > 0 && pixels.Height() > 0)
        painter.drawImage(0, 0,
                          QImage(reinterpret_cast<const uchar*>(pixels.Row(0)), pixels.Width(),
                                 pixels.Height(), pixels.Width() * 4, kPixelFormat));
}

// --- Dialog ----------------------------------------------------------------------------------

CSelPartForm::CSelPartForm(CSelPart& model, QWidget* parent) : QDialog(parent), m_model(model) {
    setWindowTitle(QString::fromUtf8("部品の選択"));

    m_pLibs = new QListWidget(this);
    m_pLibs->setObjectName(QString::number(CSelPart::kLibraryList));
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QString::number(CSelPart::kNameEdit));
    InstallEditRule(m_pName, &CSelPart::EditName);
    m_pParts = new QListWidget(this);
    m_pParts->setObjectName(QString::number(CSelPart::kPartList));
    m_pMaxBlock = new QLabel(this);
    m_pMaxBlock->setObjectName(QString::number(CSelPart::kMaxBlockText));
    m_pUseBlock = new QLabel(this);
    m_pUseBlock->setObjectName(QString::number(CSelPart::kUseBlockText));
    m_pPrefix = new QLineEdit(this);
    m_pPrefix->setObjectName(QString::number(CSelPart::kPrefixEdit));
    InstallEditRule(m_pPrefix, &CSelPart::EditPrefix);
    // Widths are multiples of the width of 'M' in the edit's font, so the lists and edits keep
    // their proportions under any font.
    const int charWidth = m_pName->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    m_pLibs->setFixedWidth(charWidth * 12);
    m_pParts->setFixedWidth(charWidth * 14);
    m_pName->setFixedWidth(charWidth * 14);
    m_pPrefix->setFixedWidth(charWidth * 8);

    // The & marks the mnemonic; setBuddy sends its focus to the library list.
    auto* libLabel = Static("ﾗｲﾌﾞﾗﾘ(&L)", this);
    libLabel->setBuddy(m_pLibs);
    auto* nameLabel = Static("名前(&N)", this);
    nameLabel->setBuddy(m_pName);
    auto* libColumn = new QVBoxLayout;
    libColumn->addWidget(libLabel);
    libColumn->addWidget(m_pLibs, 1);
    auto* partColumn = new QVBoxLayout;
    partColumn->addWidget(nameLabel);
    partColumn->addWidget(m_pName);
    partColumn->addWidget(m_pParts, 1);

    // OK is the default button and Cancel never becomes default, so Enter in an edit goes to
    // accept.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ"), this);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* figures = new QGridLayout;
    figures->addWidget(Static("最大ﾌﾞﾛｯｸ数", this), 0, 0);
    figures->addWidget(m_pMaxBlock, 0, 1);
    figures->addWidget(Static("使用ﾌﾞﾛｯｸ", this), 1, 0);
    figures->addWidget(m_pUseBlock, 1, 1);
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(ok);
    buttonColumn->addWidget(cancel);
    buttonColumn->addSpacing(12);
    buttonColumn->addLayout(figures);
    buttonColumn->addSpacing(12);
    buttonColumn->addWidget(Static("参照名記号", this));
    buttonColumn->addWidget(m_pPrefix);
    buttonColumn->addStretch();

    auto* row = new QHBoxLayout(this);
    row->addLayout(libColumn);
    row->addLayout(partColumn);
    row->addLayout(buttonColumn);
    setFixedHeight(300);

    if (m_model.m_bUsePreview) {
        // A strip as wide as the client is high is added on the right.
        m_pPreview = new CPreviewWnd(m_model.m_bDisplayPartFrame, this);
        // Both sizes follow from the fixed height of 300 set above: 294 by 288 pixels, so changing
        // one figure means changing the other.
        m_pPreview->setFixedSize(300 - 6, 300 - 12);
        row->addWidget(m_pPreview, 0, Qt::AlignTop);
    }

    // The model is set up before its libraries, library index and parts are read into the widgets.
    m_model.OnInitDialog();
    // Filling and selecting the library list raises currentRowChanged; the flag keeps that from
    // reaching OnLibSelChange.
    m_bFilling = true;
    for (const std::string& name : m_model.m_Libraries)
        m_pLibs->addItem(QString::fromStdString(name));
    // An index past the list's end leaves no library row selected.
    if (m_model.m_nLib < m_pLibs->count()) m_pLibs->setCurrentRow(m_model.m_nLib);
    m_bFilling = false;
    ShowParts();

    // Each selection change goes to the model first and the widgets are rebuilt from it: a new
    // library refills the part list, a new part only updates the name, the figures and the
    // preview.
    connect(m_pLibs, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_bFilling) return;
        m_model.OnLibSelChange(line);
        ShowParts();
    });
    connect(m_pParts, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_bFilling) return;
        m_model.OnPartSelChange(line);
        ShowSelection();
    });
    // A double-click goes through accept, so the model can still refuse the choice.
    connect(m_pParts, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

// Clearing and refilling raise currentRowChanged; m_bFilling keeps those rows from being taken as
// the user's choice. Part names are CP932 and are converted for display, and a negative m_nPartSel
// leaves no row selected.
void CSelPartForm::ShowParts() {
    m_bFilling = true;
    m_pParts->clear();
    for (const std::string& name : m_model.m_Parts) m_pParts->addItem(QStringFromCp932(name));
    if (m_model.m_nPartSel >= 0) m_pParts->setCurrentRow(m_model.m_nPartSel);
    m_bFilling = false;
    // A library without entries leaves the list hidden.
    m_pParts->setVisible(m_model.m_bPartListVisible);
    ShowSelection();
}

void CSelPartForm::ShowSelection() {
    // The name edit is overwritten only while a part is selected, so text typed with no selection
    // stays.
    if (m_model.m_nPartSel >= 0) m_pName->setText(QStringFromCp932(m_model.m_strNameEdit));
    m_pMaxBlock->setText(QString::fromStdString(m_model.m_strMaxBlock));
    m_pUseBlock->setText(QString::fromStdString(m_model.m_strUseBlock));
    // SelectedEntry may give null, which leaves the preview without an entry.
    if (m_pPreview) m_pPreview->SetPart(m_model.SelectedEntry());
}

// Both edits are read back as CP932; a value in the result is the model's message refusing the
// entry.
void CSelPartForm::accept() {
    const std::optional<std::string> refused =
        m_model.OnOK(EditTextCp932(m_pName), EditTextCp932(m_pPrefix));
    // With a prefix the name edit shows the selected part, also when it is refused.
    if (!m_pPrefix->text().isEmpty() && m_model.m_nPartSel >= 0)
        m_pName->setText(QStringFromCp932(m_model.m_strNameEdit));
    // A refusal shows the model's message and returns without closing, so the user can correct the
    // entry.
    if (refused) {
        platform::ui::MessageBox(*refused, platform::ui::Buttons::Ok, platform::ui::Icon::None, 0,
                                 this);
        return;
    }
    QDialog::accept();
}
