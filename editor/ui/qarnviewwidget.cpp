#include "editor/ui/qarnviewwidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <bit>

#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "drawing/qarndoc.h"
#include "editor/shell/menus.h"
#include "editor/ui/findform.h"
#include "editor/ui/jumpdlgform.h"
#include "editor/ui/pttypeform.h"
#include "editor/ui/selpartform.h"
#include "editor/ui/setlayerform.h"
#include "parts/partnumbering.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/programwait.h"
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

CPoint ToCPoint(QPoint p) {
    return {p.x(), p.y()};
}

// The buttons and modifiers of an event as the view takes them.
unsigned MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    unsigned keys = 0;
    if (buttons & Qt::LeftButton) keys |= MOUSEKEY_LEFT;
    if (buttons & Qt::RightButton) keys |= MOUSEKEY_RIGHT;
    if (modifiers & Qt::ShiftModifier) keys |= MOUSEKEY_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MOUSEKEY_CTRL;
    return keys;
}

// The view's key for a Qt key; letters only without Ctrl, Alt or Meta (those are the
// shortcuts' and the menus').
int ViewKey(const QKeyEvent& event) {
    const int key = event.key();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VIEWKEY_ENTER;
        case Qt::Key_Shift:
            return VIEWKEY_SHIFT;
        case Qt::Key_PageUp:
            return VIEWKEY_PAGEUP;
        case Qt::Key_PageDown:
            return VIEWKEY_PAGEDOWN;
        case Qt::Key_Left:
            return VIEWKEY_LEFT;
        case Qt::Key_Up:
            return VIEWKEY_UP;
        case Qt::Key_Right:
            return VIEWKEY_RIGHT;
        case Qt::Key_Down:
            return VIEWKEY_DOWN;
        default:
            break;
    }
    const Qt::KeyboardModifiers shortcut = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(event.modifiers() & shortcut))
        return 'A' + (key - Qt::Key_A);
    return VIEWKEY_OTHER;
}

}  // namespace

CQarnViewWidget::CQarnViewWidget(CQarnDoc* doc, QWidget* parent, CViewShell* shell)
    : QAbstractScrollArea(parent), m_doc(*doc), m_shell(shell), m_dialogs(this) {
    // The viewport paints every pixel itself: Qt need not clear it first, and grabs of it are
    // opaque.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Letter keys arrive as keys, not as input-method text.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The comment dialog's "ﾌｫﾝﾄ" button is a command of the main frame.
    m_dialogs.SetCommandHandler([this](int id) {
        if (m_shell) m_shell->RouteCommand(id);
    });
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(Qt::Vertical, action); });

    m_timers = new platform::ui::SingleShotTimers(
        [this](int id) {
            if (m_view) m_view->OnTimer(id);
        },
        this);
    CViewHost& host = *this;
    CTimerService& timers = *this;
    m_view = std::make_unique<CQarnView>(m_doc, host, timers);
    m_view->OnSize(viewport()->width(), viewport()->height());
}

CQarnViewWidget::~CQarnViewWidget() {
    // The page dialog's form works on the view's dialog object: it goes first.
    delete m_pPageDialog;
    m_view.reset();
}

CEditorOptions& CQarnViewWidget::Options() {
    return m_shell ? m_shell->Options() : m_ownOptions;
}

void CQarnViewWidget::InitialUpdate() {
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
    const QRect area = event->rect();
    if (m_bResized) {
        // A new size is drawn before it is first shown, so a resize shows no empty band; the
        // sizes a window takes before that (its first layout) are drawn once, at the last.
        m_bResized = false;
        m_paintArea = area;  // the drawing's update of this area is this paint
        m_view->Flush();
        m_paintArea = QRect();
    }
    QPainter painter(viewport());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const platform::raster::PixelBuffer& pixels = m_view->Screen().Pixels();
    if (pixels.Width() > 0 && pixels.Height() > 0) {
        const QImage image(reinterpret_cast<const uchar*>(pixels.Row(0)), pixels.Width(),
                           pixels.Height(), pixels.Width() * 4, kBackingFormat);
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
    // Drawn at the next paint (or by the repaint the view has posted, if that comes first).
    m_bResized = true;
}

void CQarnViewWidget::scrollContentsBy(int, int) {
    if (m_bSettingBars) return;
    const CPoint pos = m_view->GetScrollPosition();
    const CSize delta{horizontalScrollBar()->value() - pos.x, verticalScrollBar()->value() - pos.y};
    m_view->OnScrollBy(delta, true);
}

// --- Input ---------------------------------------------------------------------------------------

void CQarnViewWidget::MoveTo(QPoint pos, unsigned keys) {
    if (pos == m_ptLastMove) return;
    m_ptLastMove = pos;
    m_view->OnMouseMove(ToCPoint(pos), keys);
}

void CQarnViewWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const unsigned keys = MouseKeys(event->buttons(), event->modifiers());
    MoveTo(pos, MouseKeys(event->buttons() & ~event->button(), event->modifiers()));
    if (event->button() == Qt::LeftButton)
        m_view->OnLButtonDown(ToCPoint(pos), keys);
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonDown(ToCPoint(pos), keys);
    event->accept();
}

void CQarnViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const unsigned keys = MouseKeys(event->buttons(), event->modifiers());
    MoveTo(pos, MouseKeys(event->buttons() | event->button(), event->modifiers()));
    if (event->button() == Qt::LeftButton)
        m_view->OnLButtonUp(ToCPoint(pos), keys);
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonUp(ToCPoint(pos), keys);
    event->accept();
}

void CQarnViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Comes in place of the second press. A right double click is no press at all.
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        MoveTo(pos, MouseKeys(event->buttons() & ~event->button(), event->modifiers()));
        m_view->OnLButtonDblClk(ToCPoint(pos), MouseKeys(event->buttons(), event->modifiers()));
    }
    event->accept();
}

void CQarnViewWidget::mouseMoveEvent(QMouseEvent* event) {
    // A real move ends a virtual pointer.
    m_bVirtualPointer = false;
    const QPoint pos = event->position().toPoint();
    m_ptLastMove = pos;
    m_view->OnMouseMove(ToCPoint(pos), MouseKeys(event->buttons(), event->modifiers()));
    event->accept();
}

void CQarnViewWidget::wheelEvent(QWheelEvent* event) {
    m_view->OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CQarnViewWidget::keyPressEvent(QKeyEvent* event) {
    const int key = ViewKey(*event);
    if (key == VIEWKEY_OTHER) {
        event->ignore();
        return;
    }
    m_view->OnKeyDown(key, event->isAutoRepeat(), event->modifiers() & Qt::ControlModifier);
    event->accept();
}

void CQarnViewWidget::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        m_view->OnKeyUp(VIEWKEY_SHIFT);
        event->accept();
        return;
    }
    event->ignore();
}

void CQarnViewWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_view->OnKillFocus();
}

void CQarnViewWidget::contextMenuEvent(QContextMenuEvent* event) {
    // The press's menu is suppressed (the release opens it); the keyboard's opens at the
    // pointer.
    if (event->reason() != QContextMenuEvent::Mouse) m_view->OnContextMenu(GetPointerPos());
    event->accept();
}

void CQarnViewWidget::OnScrollAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int page = orientation == Qt::Horizontal ? m_bars.page.cx : m_bars.page.cy;
    if (action == QAbstractSlider::SliderPageStepAdd)
        bar->setSliderPosition(bar->value() + page);
    else if (action == QAbstractSlider::SliderPageStepSub)
        bar->setSliderPosition(bar->value() - page);
}

// --- CViewHost -----------------------------------------------------------------------------------

void CQarnViewWidget::RequestFlush() {
    if (m_bFlushPosted) return;
    m_bFlushPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bFlushPosted = false;
            // After a resize the window's layout may not have settled yet: its first paint
            // draws, at the size it shows.
            if (m_bResized) {
                viewport()->update();
                return;
            }
            m_view->Flush();
        },
        Qt::QueuedConnection);
}

void CQarnViewWidget::UpdateScreen(const CRect& client) {
    const QRect area = ToQRect(client);
    if (m_paintArea.contains(area)) return;
    viewport()->update(area);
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
    if (m_bVirtualPointer) return m_ptVirtual;
    return ToCPoint(viewport()->mapFromGlobal(QCursor::pos()));
}

void CQarnViewWidget::WarpPointer(CPoint client) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // A Wayland client cannot move the pointer.
        m_bVirtualPointer = true;
        m_ptVirtual = client;
        return;
    }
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
    return QApplication::focusWidget() != nullptr;
}

bool CQarnViewWidget::MouseCaptured() const {
    return QWidget::mouseGrabber() != nullptr || QApplication::mouseButtons() != Qt::NoButton;
}

bool CQarnViewWidget::ModalDialogOpen() const {
    // A command that waits for a program it started is as busy as a dialog.
    return QApplication::activeModalWidget() != nullptr || platform::ui::WaitingForProgram();
}

platform::ui::Answer CQarnViewWidget::MessageBox(std::string_view utf8Text,
                                                 platform::ui::Buttons buttons,
                                                 platform::ui::Icon icon) {
    return platform::ui::MessageBox(utf8Text, buttons, icon, 0, this);
}

void CQarnViewWidget::RunCommand(int id) {
    if (m_shell)
        m_shell->RouteCommand(id);
    else
        m_view->OnCommand(id);
}

void CQarnViewWidget::PostCommand(int id) {
    QMetaObject::invokeMethod(
        this, [this, id] { RunCommand(id); }, Qt::QueuedConnection);
}

void CQarnViewWidget::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void CQarnViewWidget::RunFindDialog(CFind& dlg) {
    if (platform::ui::IsUnattended()) return;
    CFindForm form(dlg, this);
    form.exec();
}

bool CQarnViewWidget::SelectPart(CPartChoice& choice) {
    if (m_shell) {
        if (const std::optional<bool> chosen = m_shell->SelectPart(choice)) return *chosen;
    }
    CSelPart model(PartNumbering(m_doc));
    model.m_nLib = choice.m_nLib;
    model.m_bUsePreview = Options().UsePreviewFlag;
    model.m_bDisplayPartFrame = Options().m_bDisplayPartFrame;
    CSelPartForm form(model, this);
    if (form.exec() != QDialog::Accepted) return false;
    choice.m_nLib = model.m_nLib;
    choice.m_strPartName = model.m_strPartName;
    choice.m_strPrefix = model.m_strRefPrefix;
    return true;
}

bool CQarnViewWidget::AskPasteKind(CPtType& dlg) {
    CPtTypeForm form(
        dlg, [this](int id) { RunCommand(id); }, this);
    return form.exec() == QDialog::Accepted;
}

void CQarnViewWidget::RunJumpDialog(CJumpDlg& dlg) {
    CJumpDlgForm form(dlg, this);
    form.exec();
}

void CQarnViewWidget::OpenPageDialog(CSetLayer& dlg) {
    if (m_pPageDialog) return;
    m_pPageDialog = new CSetLayerForm(dlg, this);
    m_pPageDialog->show();
}

void CQarnViewWidget::ClosePageDialog() {
    if (!m_pPageDialog) return;
    m_pPageDialog->hide();
    m_pPageDialog->deleteLater();
    m_pPageDialog = nullptr;
}

bool CQarnViewWidget::IsPageDialogOpen() const {
    return m_pPageDialog != nullptr;
}

bool CQarnViewWidget::OpenWithDesktop(const std::string& path) {
    return platform::process::OpenDocument(path);
}

void CQarnViewWidget::ShowContextMenu(CPoint client) {
    const QPoint global = viewport()->mapToGlobal(QPoint(client.x, client.y));
    if (m_shell && m_shell->ShowViewContextMenu(ToCPoint(global))) return;
    QMenu menu(this);
    QMenu* tools = menu.addMenu(QStringLiteral("ﾂｰﾙ(&O)"));
    for (const CMenuItem& item : ViewContextTools()) {
        QAction* action = tools->addAction(QString::fromUtf8(
            item.m_strText.data(), static_cast<qsizetype>(item.m_strText.size())));
        CCmdUI ui;
        ui.m_nID = item.m_nID;
        m_view->OnUpdateCommand(ui);
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck == 1);
        action->setData(item.m_nID);
    }
    if (QAction* chosen = menu.exec(global)) RunCommand(chosen->data().toInt());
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

std::string CQarnViewWidget::GetDocumentTitle() const {
    return m_shell ? m_shell->GetDocumentTitle(m_doc) : platform::fs::FileName(m_strPath);
}

// --- CTimerService -------------------------------------------------------------------------------

bool CQarnViewWidget::SetTimer(int id, int milliseconds) {
    return m_timers->Set(id, milliseconds);
}

void CQarnViewWidget::KillTimer(int id) {
    m_timers->Kill(id);
}
