/*
 * Hosts a CQarnView in a Qt scroll area. The view draws into its own pixel buffer, which
 * paintEvent wraps without copying and draws onto the viewport. The widget answers the view's
 * CViewHost and CTimerService calls for repaints, scroll bars, cursor, pointer, messages and
 * timers. The view pushes its ranges through SetScrollBars, user scrolling returns through
 * scrollContentsBy as a delta against the view's position, and m_bSettingBars breaks that loop.
 * Commands and document-wide updates go to m_shell when one is attached, else to the view.
 */
#include "editor/qarnviewwidget.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <bit>

#include "drawing/qarndoc.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/singleshottimers.h"

namespace {

// The raster layer's pixels are 32-bit values 0x00BBGGRR; on a little-endian machine their
// bytes lie in memory as R, G, B, 0, which is QImage's byte-ordered RGBX layout. The image only
// wraps the buffer; the fourth byte is taken as opaque when drawn onto the opaque viewport.
static_assert(std::endian::native == std::endian::little,
              "the backing image is wrapped as byte-ordered RGBX pixels");
constexpr QImage::Format kBackingFormat = QImage::Format_RGBX8888;

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

}  // namespace

CQarnViewWidget::CQarnViewWidget(CQarnDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(*doc) {
    // The viewport paints every pixel itself: Qt need not clear it first, and grabs of it are
    // opaque.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });

    m_timers = new platform::ui::SingleShotTimers(
        [this](int id) {
            // The null check covers timer callbacks that arrive after the destructor has reset
            // m_view.
            if (m_view) m_view->OnTimer(id);
        },
        this);
    CViewHost& host = *this;
    CTimerService& timers = *this;
    // The view is built after the timers exist because it takes this widget as its timer service,
    // and is sized to the viewport at once.
    m_view = std::make_unique<CQarnView>(m_doc, host, timers);
    m_view->OnSize(viewport()->width(), viewport()->height());
}

CQarnViewWidget::~CQarnViewWidget() {
    // Destroys the view in the destructor body, before any other member or Qt child of the widget
    // goes away.
    m_view.reset();
}

void CQarnViewWidget::InitialUpdate() {
    // Show events can repeat; the flag makes OnInitialUpdate run once per widget.
    if (m_bInitialised) return;
    m_bInitialised = true;
    m_view->OnInitialUpdate();
}

void CQarnViewWidget::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    InitialUpdate();
}

void CQarnViewWidget::FlushNow() {
    m_view->Flush();
}

void CQarnViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // Source mode writes the image pixels as they are instead of blending them with the viewport's
    // previous contents.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const platform::raster::PixelBuffer& pixels = m_view->Screen().Pixels();
    const QRect area = event->rect();
    if (pixels.Width() > 0 && pixels.Height() > 0) {
        // The stride is width × 4 bytes, so the buffer's rows must lie contiguously from Row(0);
        // the image borrows the buffer only for this paint.
        const QImage image(reinterpret_cast<const uchar*>(pixels.Row(0)), pixels.Width(),
                           pixels.Height(), pixels.Width() * 4, kBackingFormat);
        // Clipping to the image keeps drawImage inside the buffer when the update area reaches
        // past it.
        const QRect shown = area.intersected(image.rect());
        painter.drawImage(shown.topLeft(), image, shown);
    }
    // Between a resize of the window and the view's new size (both come from Qt's resize):
    // the part the image does not cover yet is background.
    const QRegion rest = QRegion(area) - QRegion(0, 0, pixels.Width(), pixels.Height());
    for (const QRect& r : rest) painter.fillRect(r, Qt::black);
}

void CQarnViewWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_view->OnSize(viewport()->width(), viewport()->height());
    // The new area is drawn before it is first shown, so a resize shows no empty band.
    m_view->Flush();
}

void CQarnViewWidget::scrollContentsBy(int, int) {
    // Skips the scroll Qt reports while SetScrollBars moves the bars itself, so the view is not
    // told to scroll to where it already is.
    if (m_bSettingBars) return;
    const CPoint pos = m_view->GetScrollPosition();
    // The delta is the bar's new value minus the view's position: a bar at 120 with the view at
    // 100 scrolls by 20.
    const CSize delta{horizontalScrollBar()->value() - pos.x, verticalScrollBar()->value() - pos.y};
    m_view->OnScrollBy(delta, true);
}

void CQarnViewWidget::OnScrollAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    // Paging uses the view's page size from the last SetScrollBars, not the bar's page step, which
    // holds the client size.
    const int page = orientation == Qt::Horizontal ? m_bars.page.cx : m_bars.page.cy;
    if (action == QAbstractSlider::SliderPageStepAdd)
        bar->setSliderPosition(bar->value() + page);
    else if (action == QAbstractSlider::SliderPageStepSub)
        bar->setSliderPosition(bar->value() - page);
}

// --- CViewHost -----------------------------------------------------------------------------------

void CQarnViewWidget::RequestFlush() {
    // Coalesces requests: any number of calls before the event loop runs give a single queued
    // Flush.
    if (m_bFlushPosted) return;
    m_bFlushPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before flushing, so a request made during Flush queues a new one.
            m_bFlushPosted = false;
            m_view->Flush();
        },
        Qt::QueuedConnection);
}

void CQarnViewWidget::UpdateScreen(const CRect& client) {
    viewport()->update(ToQRect(client));
}

void CQarnViewWidget::SetScrollBars(const CScrollBars& bars) {
    m_bars = bars;
    m_bSettingBars = true;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The bar's page is the client size, so the thumb shows how much of the sheet is visible.
    h->setRange(0, std::max(0, bars.total.cx - bars.client.cx));
    h->setPageStep(std::max(1, bars.client.cx));
    h->setSingleStep(std::max(1, bars.line.cx));
    h->setValue(bars.pos.x);
    v->setRange(0, std::max(0, bars.total.cy - bars.client.cy));
    v->setPageStep(std::max(1, bars.client.cy));
    v->setSingleStep(std::max(1, bars.line.cy));
    v->setValue(bars.pos.y);
    m_bSettingBars = false;
}

CPoint CQarnViewWidget::GetPointerPos() const {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

void CQarnViewWidget::WarpPointer(CPoint client) {
    QCursor::setPos(viewport()->mapToGlobal(QPoint(client.x, client.y)));
}

void CQarnViewWidget::SetCursorShape(EViewCursor shape) {
    switch (shape) {
        case EViewCursor::Arrow:
            viewport()->setCursor(Qt::ArrowCursor);
            break;
        case EViewCursor::ArrowMove:
        case EViewCursor::Move:
            viewport()->setCursor(Qt::SizeAllCursor);
            break;
        case EViewCursor::Hand:
            viewport()->setCursor(Qt::OpenHandCursor);
            break;
        case EViewCursor::None:
            viewport()->setCursor(Qt::BlankCursor);
            break;
    }
}

void CQarnViewWidget::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQarnViewWidget::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

bool CQarnViewWidget::HasFocus() const {
    // True while any widget of the application has focus, not only this one.
    return QApplication::focusWidget() != nullptr;
}

platform::ui::Answer CQarnViewWidget::MessageBox(std::string_view utf8Text,
                                                 platform::ui::Buttons buttons,
                                                 platform::ui::Icon icon) {
    return platform::ui::MessageBox(utf8Text, buttons, icon, 0, this);
}

void CQarnViewWidget::PostCommand(int id) {
    // Queued, so the command runs after the current event handler returns.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (m_shell)
                m_shell->RouteCommand(id);
            else
                m_view->OnCommand(id);
        },
        Qt::QueuedConnection);
}

void CQarnViewWidget::UpdateAllViews() {
    if (m_shell)
        m_shell->UpdateAllViews(m_doc);
    else
        m_view->OnUpdate();
}

void CQarnViewWidget::UpdateAllDocuments() {
    if (m_shell)
        m_shell->UpdateAllDocuments();
    else
        m_view->OnUpdate();
}

void CQarnViewWidget::SetStatusPosition(CPoint units) {
    if (m_shell) m_shell->SetStatusPosition(units);
}

std::string CQarnViewWidget::GetDocumentPath() const {
    return m_shell ? m_shell->GetDocumentPath(m_doc) : m_strPath;
}

// --- CTimerService -------------------------------------------------------------------------------

bool CQarnViewWidget::SetTimer(int id, int milliseconds) {
    return m_timers->Set(id, milliseconds);
}

void CQarnViewWidget::KillTimer(int id) {
    m_timers->Kill(id);
}
