/*
 * Provides the Qt widgets through which a CRasterClient's picture is shown and driven. CRasterPane
 * is a frame that holds a private drawing area, CArea, and optional scroll bars in a grid. The
 * area copies the client's screen buffer on paint and turns mouse, wheel, key and focus events
 * into client calls. The client owns the picture and scroll state. The pane reads Bar() to set the
 * scroll bars and forwards bar actions and wheel steps to Scroll. After each change it calls Flush
 * before the area repaints.
 */
#include "libedit/ui/rasterpane.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <cstdlib>

#include "platform/raster/qtimage.h"

using libedit::EKey;
using libedit::EScroll;

namespace {

// Takes focus by click or Tab. Mouse tracking delivers moves with no button held. It paints
// opaquely because each paint fills its whole region.
class CArea : public QWidget {
public:
    CArea(CRasterClient& client, QWidget* parent) : QWidget(parent), m_Client(client) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect r = event->rect();
        // Qt's right() and bottom() are inclusive, hence the +1. A 10 by 5 update region at the
        // origin becomes {0, 0, 10, 5}.
        const platform::raster::Rect area{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        // White goes down first, so any part of the region the image does not cover shows white.
        painter.fillRect(r, Qt::white);
        painter.drawImage(r.topLeft(), platform::raster::ToQImage(m_Client.Screen(), area));
    }
    void resizeEvent(QResizeEvent*) override {
        // The client takes the new size first. The parent pane, when it is a CRasterPane, then
        // refreshes, so the bars match that size.
        m_Client.Resize(width(), height());
        if (auto* pane = qobject_cast<CRasterPane*>(parentWidget())) pane->Refresh();
    }
    // Only buttons other than the left call setFocus here. This keeps the client's rule that
    // RightPress arrives with the focus already taken.
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton) {
            m_Client.MousePress(p.x(), p.y());
            return;
        }
        setFocus(Qt::MouseFocusReason);
        if (e->button() == Qt::RightButton) m_Client.RightPress(p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        m_Client.MouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton) m_Client.MouseRelease(p.x(), p.y());
        if (e->button() == Qt::RightButton) m_Client.RightRelease(p.x(), p.y());
    }
    // The wheel scrolls by lines, as many a notch as the desktop says: up and down, or sideways
    // with Shift or a sideways wheel.
    void wheelEvent(QWheelEvent* e) override {
        // One notch gives an angle delta of 120, so with 3 lines per notch, one notch up makes 3
        // steps. With Shift the axes swap, turning a vertical wheel into sideways steps.
        QPoint steps = e->angleDelta() / 120 * QApplication::wheelScrollLines();
        if (e->modifiers() & Qt::ShiftModifier) steps = {steps.y(), steps.x()};
        auto* pane = qobject_cast<CRasterPane*>(parentWidget());
        // With no pane as parent, or with no step either way, the base class handles the event and
        // it goes on to the parent.
        if (!pane || steps.isNull()) {
            QWidget::wheelEvent(e);
            return;
        }
        pane->WheelSteps(steps.x(), steps.y());
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        EKey key = EKey::Other;
        // Arrow and page keys are mapped only with no modifier or the keypad flag alone.
        // Shift+Left, for instance, stays Other and never reaches the client.
        if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
            switch (e->key()) {
                case Qt::Key_Left:
                    key = EKey::Left;
                    break;
                case Qt::Key_Up:
                    key = EKey::Up;
                    break;
                case Qt::Key_Right:
                    key = EKey::Right;
                    break;
                case Qt::Key_Down:
                    key = EKey::Down;
                    break;
                case Qt::Key_PageUp:
                    key = EKey::PageUp;
                    break;
                case Qt::Key_PageDown:
                    key = EKey::PageDown;
                    break;
                default:
                    break;
            }
        }
        // Keys the window does not use go on to the dialog (Enter, Esc, Tab).
        if (key == EKey::Other || !m_Client.Key(key)) QWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        m_Client.FocusIn();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        m_Client.FocusOut();
    }

private:
    CRasterClient& m_Client;
};

}  // namespace

// The area fills cell (0,0). A horizontal bar goes below it at (1,0), a vertical one to its right
// at (0,1). The bars take no focus, and focus given to the pane passes to the area.
CRasterPane::CRasterPane(CRasterClient& client, bool horizontalBar, bool verticalBar,
                         QWidget* parent)
    : QFrame(parent), m_Client(client), m_pArea(new CArea(client, this)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    grid->addWidget(m_pArea, 0, 0);
    setFocusProxy(m_pArea);
    auto makeBar = [this, grid](Qt::Orientation o, bool horizontal) {
        auto* bar = new QScrollBar(o, this);
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar, horizontal](int action) { OnBarAction(bar, horizontal, action); });
        if (horizontal) {
            grid->addWidget(bar, 1, 0);
        } else {
            grid->addWidget(bar, 0, 1);
        }
        return bar;
    };
    if (horizontalBar) m_pHBar = makeBar(Qt::Horizontal, true);
    if (verticalBar) m_pVBar = makeBar(Qt::Vertical, false);
}

// m_bPending merges requests: the first call queues a zero-delay timer, and later calls before it
// fires return at once. Three changes in one event thus give one Refresh. The timer is tied to
// this pane.
void CRasterPane::ScheduleRefresh() {
    if (m_bPending) return;
    m_bPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bPending = false;
        Refresh();
    });
}

// Flush comes first, so the bars and the repaint both see the updated state.
void CRasterPane::Refresh() {
    m_Client.Flush();
    if (m_pHBar) SyncBar(m_pHBar, true);
    if (m_pVBar) SyncBar(m_pVBar, false);
    m_pArea->update();
}

void CRasterPane::SyncBar(QScrollBar* bar, bool horizontal) {
    const CRasterClient::SBar b = m_Client.Bar(horizontal);
    // The bar emits no signals while it is set to the client's values.
    const QSignalBlocker block(bar);
    // A negative max is clamped to 0 and a page below 1 to 1.
    bar->setRange(0, std::max(0, b.max));
    bar->setPageStep(std::max(1, b.page));
    bar->setValue(b.pos);
    // The bar stays in its place and is greyed while there is nothing to scroll.
    bar->setEnabled(b.max > 0);
}

void CRasterPane::OnBarAction(QScrollBar* bar, bool horizontal, int action) {
    // Every action is forwarded, unmapped ones as Other, with the slider position Qt reports at
    // that moment. Both the to-minimum and to-maximum actions become ThumbPosition at that
    // position.
    EScroll code = EScroll::Other;
    int pos = bar->sliderPosition();
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            code = EScroll::LineDown;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = EScroll::LineUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = EScroll::PageDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = EScroll::PageUp;
            break;
        case QAbstractSlider::SliderMove:
            code = EScroll::ThumbTrack;
            break;
        case QAbstractSlider::SliderToMinimum:
        case QAbstractSlider::SliderToMaximum:
            code = EScroll::ThumbPosition;
            break;
        default:
            break;
    }
    m_Client.Scroll(horizontal, code, pos);
    m_Client.Flush();
    // The logic decides where the bar ends up.
    bar->setSliderPosition(m_Client.Bar(horizontal).pos);
    // Only the area is repainted; the range and page are not set again, unlike in Refresh.
    m_pArea->update();
}

// Each step is one LineUp or LineDown call, positive for up or left: -3 gives three LineDown
// calls. An axis without its bar drops its steps. Refresh then flushes once and sets both bars.
void CRasterPane::WheelSteps(int horizontal, int vertical) {
    auto scroll = [this](bool h, int steps) {
        for (int i = 0; i < std::abs(steps); ++i)
            m_Client.Scroll(h, steps > 0 ? EScroll::LineUp : EScroll::LineDown, 0);
    };
    if (m_pHBar) scroll(true, horizontal);
    if (m_pVBar) scroll(false, vertical);
    Refresh();
}

// Only the area's cursor changes. A value outside the four cases leaves the cursor as it was.
void CRasterPane::SetCursorShape(libedit::ECursor cursor) {
    switch (cursor) {
        case libedit::ECursor::Move:
            m_pArea->setCursor(Qt::SizeAllCursor);
            break;
        case libedit::ECursor::UpDown:
            m_pArea->setCursor(Qt::SizeVerCursor);
            break;
        case libedit::ECursor::NoEntry:
            m_pArea->setCursor(Qt::ForbiddenCursor);
            break;
        case libedit::ECursor::Arrow:
            m_pArea->setCursor(Qt::ArrowCursor);
            break;
    }
}
