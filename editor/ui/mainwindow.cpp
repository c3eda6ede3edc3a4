/*
 * Implements the editor's main window: an MDI area of drawing frames, plus menus, a tool bar and
 * accelerators built from the shell's tables. Each QAction is recorded by its command id in
 * m_actions. A command is routed along a list of targets, from the active frame's command sets
 * through the main frame to the application. Enable and check states are refreshed lazily:
 * routing, activation and input mark the UI dirty, and one zero-delay timer then updates every
 * action. Commands and dropped or opened files that arrive while an external program is awaited
 * are held and replayed later from the event loop. The window also serves the application and main
 * frame as host: messages, file dialogs, printing, the comment font and status panes.
 */
#include "editor/ui/mainwindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "editor/shell/commandids.h"
#include "editor/shell/menus.h"
#include "editor/shell/setlib.h"
#include "editor/ui/artwork.h"
#include "editor/ui/childframe.h"
#include "editor/ui/docservicesqt.h"
#include "editor/ui/qtprintservice.h"
#include "editor/ui/settingsforms.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"
#include "platform/ui/dialoganswers.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/programwait.h"

namespace ui = platform::ui;

namespace {

// The title of the main frame (string 128).
constexpr char kFrameTitle[] = "Tebrix_ｻｰｷｯﾄ";

// Uses the view's size, so the text need not be null-terminated.
QString U(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The empty client area: the workspace colour with the program's picture in its middle, its
// black strokes painted light grey.
class CClientArea : public QMdiArea {
public:
    explicit CClientArea(QWidget* parent) : QMdiArea(parent) {
        setBackground(QColor(0x80, 0x87, 0x90));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QMdiArea::paintEvent(event);
        // Made when first seen: a maximised drawing or a print from the shell never shows it.
        if (m_picture.isNull()) {
            const QImage picture = ClientPicture();
            m_picture = QImage(picture.size(), QImage::Format_ARGB32);
            m_picture.fill(Qt::transparent);
            // Pixels darker than mid grey become opaque light grey (0xFFC0C0C0), and all others
            // stay transparent. Only the picture's dark strokes show over the workspace colour.
            // For example, a black pixel (grey 0) is painted; a white one (grey 255) is not.
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (qGray(picture.pixel(x, y)) < 128) m_picture.setPixel(x, y, 0xFFC0C0C0);
        }
        QPainter painter(viewport());
        const QSize area = viewport()->size();
        // Centred by halving the spare room. With an 800-pixel-wide area and a 200-pixel picture,
        // x is 300. When the area is smaller, the offset goes negative and the picture is cut
        // equally on both sides.
        painter.drawImage(QPoint((area.width() - m_picture.width()) / 2,
                                 (area.height() - m_picture.height()) / 2),
                          m_picture);
    }
    void resizeEvent(QResizeEvent* event) override {
        QMdiArea::resizeEvent(event);
        // The picture stays centred: the whole area is painted anew.
        viewport()->update();
    }

private:
    QImage m_picture;
};

// The comment font between the settings' description and Qt's: the height is the character
// cell in pixels, the face name is CP932.
QFont ToQFont(const LOGFONT& lf) {
    QFont font(QString::fromStdString(platform::text::Cp932ToUtf8(lf.lfFaceName)));
    // A negative height is taken by its size, and zero becomes 1 pixel: -16 gives 16, and 0 gives
    // 1.
    font.setPixelSize(std::max(1, std::abs(lf.lfHeight)));
    // A weight of 0 means the normal weight, 400; other weights are clamped to 100–900, so 1000
    // becomes 900.
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(lf.lfWeight == 0 ? 400 : lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    return font;
}

bool FromQFont(const QFont& font, LOGFONT& lf) {
    std::optional<std::string> face = platform::text::Utf8ToCp932(font.family().toStdString());
    // A family that cannot be written in CP932, or that is longer than kFaceNameBytes, is refused
    // before lf is touched. The caller's font then stays as it was.
    if (!face || face->size() > LOGFONT::kFaceNameBytes) return false;
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    lf.lfHeight = pixels;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfCharSet = 128;
    lf.lfPitchAndFamily = static_cast<std::uint8_t>((font.fixedPitch() ? 1 : 2) |
                                                    (font.styleHint() == QFont::Serif ? 0x10 : 0));
    lf.lfFaceName = *face;
    return true;
}

// The library settings' host: its messages and its file dialog.
class CSetLibQtHost : public CSetLibHost {
public:
    explicit CSetLibQtHost(QWidget* parent) : m_pParent(parent) {}
    platform::interaction::Answer Message(std::string_view text,
                                          platform::interaction::Buttons buttons,
                                          platform::interaction::Icon icon) override {
        return ui::MessageBox(text, buttons, icon, 0, m_pParent);
    }
    std::vector<std::string> ChooseLibraryFiles() override {
        // The file dialog opens in the library folder under the program folder and offers both
        // library file kinds.
        return ui::OpenFilesDialog(
            "新規に登録するﾗｲﾌﾞﾗﾘの選択", platform::fs::InProgramFolder(kLibraryFolder),
            "Tebrix_Drafter Library(*.lb3) (*.LB3 *.lb3);;QX/Tebrix_Drafter Library(*.lib) "
            "(*.LIB *.lib)",
            m_pParent);
    }

private:
    QWidget* m_pParent;
};

}  // namespace

CMainWindow::CMainWindow()
    : m_pMdi(new CClientArea(this)), m_docServices(std::make_unique<CQtDocServices>(this)) {
    setWindowTitle(U(kFrameTitle));
    setWindowIcon(ProgramIcon());
    setCentralWidget(m_pMdi);
    setAcceptDrops(true);
    resize(1200, 800);
    m_pMdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Only drawing frames change the active frame. A null window, which is what the area sends
    // when nothing is active, fails the cast. m_pActive then stays as it was.
    connect(m_pMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        if (auto* frame = dynamic_cast<CChildFrame*>(window)) SetActiveFrame(frame);
    });
    // Commands raised through the document services take the same route as menu commands.
    m_docServices->SetCommandHandler([this](int id) { RouteCommand(id); });
    // Input handled anywhere may change what the commands can do.
    qApp->installEventFilter(this);
}

CMainWindow::~CMainWindow() {
    // The application-wide filter is removed so that events no longer reach a destroyed window.
    qApp->removeEventFilter(this);
}

CDocServices& CMainWindow::DocServices() {
    return *m_docServices;
}

CPrintService* CMainWindow::PrintService() {
    return m_printService.get();
}

// ---------------------------------------------------------------------------------------
// Building the frame

bool CMainWindow::CreateMainFrame() {
    // Needs m_pApp set beforehand. The menus and accelerators exist before the main frame's
    // OnCreate. The tool bar and status bar wait for the Polish event unless the window is already
    // polished.
    m_frame = std::make_unique<CMainFrame>(*this, m_pApp->Profile(), m_pApp->Options());
    m_printService = std::make_unique<CQtPrintService>(this, &m_pApp->Printer());
    BuildMenus();
    BuildAccelerators();
    m_frame->OnCreate();
    if (testAttribute(Qt::WA_WState_Polished)) BuildBars();
    UpdateCommandUi();
    return true;
}

void CMainWindow::BuildBars() {
    // Runs once, and only after the main frame exists. A Polish event before CreateMainFrame
    // builds nothing, which is why CreateMainFrame calls this again.
    if (m_bBarsBuilt || !m_frame) return;
    m_bBarsBuilt = true;
    ChooseMenuBar();
    BuildToolBar();
    BuildStatusBar();
    // Applies the visibility that ShowToolBar and ShowStatusBar recorded while the bars did not
    // exist yet.
    m_pToolBar->setVisible(m_bToolBarShown);
    statusBar()->setVisible(m_bStatusBarShown);
    // Copies into the labels the texts that SetStatusPane stored before the bars existed.
    for (std::size_t pane = 0; pane < m_panes.size(); ++pane) {
        const QString text = QString::fromStdString(m_paneTexts[pane]);
        if (m_panes[pane]->text() != text) m_panes[pane]->setText(text);
    }
    UpdateCommandUi();
}

// The same command id may have a menu item, a tool button and an accelerator. m_actions is keyed
// by id, so UpdateCommandUi sets all of them together. Triggering routes the captured id.
QAction* CMainWindow::NewAction(int id, const QString& text, QObject* owner) {
    auto* action = new QAction(text, owner);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

QMenu* CMainWindow::BuildPopup(const CMenuPopup& popup) {
    auto* menu = new QMenu(U(popup.m_strText), this);
    for (const CMenuItem& item : popup.m_items) {
        // An id of 0 stands for a separator.
        if (item.m_nID == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = NewAction(item.m_nID, U(item.m_strText), menu);
        menu->addAction(action);
        // The first recent-file item is kept as the placeholder, with no entries yet.
        if (item.m_nID == ids::ID_FILE_MRU_FILE1) m_recent[menu] = {action, {}};
    }
    // Each time the menu opens, its recent-file list (if it has one) and all command states are
    // refreshed just before it appears.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        if (m_recent.contains(menu)) FillRecentFiles(menu);
        UpdateCommandUi();
    });
    return menu;
}

void CMainWindow::BuildMenus() {
    // Both menu sets are built up front; ChooseMenuBar only swaps which one the bar shows.
    for (const CMenuPopup& popup : MainFrameMenu()) m_mainMenus.push_back(BuildPopup(popup));
    for (const CMenuPopup& popup : DrawingMenu()) m_drawingMenus.push_back(BuildPopup(popup));
}

// The recent files take the place of their placeholder item, which shows (greyed) only while
// the list is empty.
void CMainWindow::FillRecentFiles(QMenu* menu) {
    auto& [placeholder, entries] = m_recent[menu];
    for (QAction* old : entries) {
        // The old entries are also dropped from m_actions, so UpdateCommandUi no longer reaches
        // them. deleteLater defers the deletion until control is back in the event loop.
        for (auto it = m_actions.begin(); it != m_actions.end();)
            it = it->second == old ? m_actions.erase(it) : std::next(it);
        menu->removeAction(old);
        old->deleteLater();
    }
    entries.clear();
    const CRecentFileList& recent = m_pApp->RecentFiles();
    const int count = static_cast<int>(recent.Paths().size());
    placeholder->setVisible(count == 0);
    for (int i = 0; i < count; ++i) {
        QAction* action =
            NewAction(ids::ID_FILE_MRU_FILE1 + i, QString::fromStdString(recent.MenuText(i)), menu);
        // Each entry goes in before the placeholder, so the menu keeps the list's order above it.
        menu->insertAction(placeholder, action);
        entries.push_back(action);
    }
}

void CMainWindow::BuildToolBar() {
    m_pToolBar = addToolBar(U("ﾂｰﾙ ﾊﾞｰ"));
    m_pToolBar->setObjectName("ToolBar128");
    m_pToolBar->setIconSize(QSize(20, 16));
    m_pToolBar->setMovable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // An id of 0 stands for a separator.
    for (int id : ToolBarButtons()) {
        if (id == 0) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* action = NewAction(id, U(ToolBarTip(id)), m_pToolBar);
        action->setIcon(ToolBarIcon(id));
        action->setToolTip(U(ToolBarTip(id)));
        m_pToolBar->addAction(action);
    }
}

void CMainWindow::BuildAccelerators() {
    for (const CAccelerator& accel : Accelerators()) {
        // Accelerator actions belong to the window itself, with a window-wide shortcut context, so
        // they work wherever the focus is inside the main window.
        QAction* action = NewAction(accel.m_nID, U(accel.m_strKey), this);
        action->setShortcut(QKeySequence(U(accel.m_strKey), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setProperty("accelerator", true);
        addAction(action);
    }
}

void CMainWindow::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Fixed-pitch panes get chars × average width + 10 pixels: with a 7-pixel average, a
    // 5-character pane is at least 45 pixels wide.
    const int w = QFontMetrics(fixed).averageCharWidth();
    auto pane = [&](const char* text, int chars, bool fixedPitch) {
        auto* label = new QLabel(U(text), bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        if (fixedPitch) {
            label->setFont(fixed);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setMinimumWidth(chars * w + 10);
        } else if (chars) {
            label->setMinimumWidth(label->sizeHint().width() + 8);
        }
        return label;
    };
    // Pane 0 is the stretching message pane. It is followed by CAP and NUM, then three
    // right-aligned fixed-pitch panes of 5, 5 and 4 characters: six panes in all.
    m_panes.push_back(pane("", 0, false));
    bar->addWidget(m_panes.back(), 1);
    // The lock indicators, shown greyed: their state is not known here.
    for (const char* lock : {"CAP", "NUM"}) {
        m_panes.push_back(pane(lock, 3, false));
        m_panes.back()->setEnabled(false);
        bar->addPermanentWidget(m_panes.back());
    }
    for (int chars : {5, 5, 4}) {
        m_panes.push_back(pane("", chars, true));
        bar->addPermanentWidget(m_panes.back());
    }
}

QString CMainWindow::PaneText(int pane) const {
    if (pane < 0 || pane >= static_cast<int>(m_paneTexts.size())) return QString();
    // Before the bars exist, the text comes from the stored copy.
    return m_bBarsBuilt ? m_panes[pane]->text() : QString::fromStdString(m_paneTexts[pane]);
}

std::vector<QAction*> CMainWindow::ActionsOf(int id) const {
    std::vector<QAction*> found;
    auto [first, last] = m_actions.equal_range(id);
    for (auto it = first; it != last; ++it) found.push_back(it->second);
    return found;
}

// ---------------------------------------------------------------------------------------
// Routing

void CMainWindow::RouteCommand(int id) {
    if (!m_pApp) return;
    // While an external program is awaited, commands are queued in order; RunHeldCommands replays
    // them.
    if (platform::ui::WaitingForProgram()) {
        m_heldCommands.push_back(id);
        return;
    }
    CChildFrame* frame = m_pActive;
    // With an active drawing, the list runs from the view's commands, the narrowest, out to the
    // application. Without one, only the main frame and the application take part.
    if (frame && frame->Doc())
        ::RouteCommand({&frame->ViewCommands(), &frame->SheetCommands(), &frame->FileCommands(),
                        &frame->HandOverCommands(), &frame->WholeDrawingCommands(),
                        &frame->DocCommands(), m_frame.get(), m_pApp},
                       id);
    else
        ::RouteCommand({m_frame.get(), m_pApp}, id);
    // After any command, the UI is marked for a refresh and the held commands are scheduled.
    MarkCommandUiDirty();
    RunHeldCommands();
}

CCmdUI CMainWindow::CommandState(int id) {
    CCmdUI ui;
    ui.m_nID = id;
    std::vector<CCommandTarget*> chain;
    if (m_pActive && m_pActive->Doc())
        chain = {&m_pActive->ViewCommands(),         &m_pActive->SheetCommands(),
                 &m_pActive->FileCommands(),         &m_pActive->HandOverCommands(),
                 &m_pActive->WholeDrawingCommands(), &m_pActive->DocCommands()};
    chain.push_back(m_frame.get());
    chain.push_back(m_pApp);
    // The first target that has an update rule for the id decides the state. Null targets, such as
    // a main frame not yet created, are skipped.
    for (CCommandTarget* target : chain)
        if (target && target->OnUpdateCommand(ui)) return ui;
    // Without an update rule an item is enabled exactly when some target runs it.
    ui.m_bEnabled = false;
    // For example, a command with no update rule that only the application handles is enabled; one
    // that no target handles is greyed.
    for (CCommandTarget* target : chain)
        if (target && target->HasHandler(id)) ui.m_bEnabled = true;
    return ui;
}

void CMainWindow::UpdateCommandUi() {
    // The flag is cleared first, so a timer that is already pending finds nothing to do.
    m_bUiDirty = false;
    if (!m_pApp || !m_frame) return;
    std::map<int, CCmdUI> states;
    for (auto& [id, action] : m_actions) {
        auto it = states.find(id);
        // States are cached per id, so an id with three actions asks the targets only once.
        if (it == states.end()) it = states.emplace(id, CommandState(id)).first;
        const CCmdUI& ui = it->second;
        action->setEnabled(ui.m_bEnabled);
        // An action becomes checkable the first time its state reports a check. It stays
        // checkable, and is unchecked whenever m_nCheck is 0.
        if (ui.m_nCheck != 0 && !action->isCheckable()) action->setCheckable(true);
        if (action->isCheckable()) action->setChecked(ui.m_nCheck != 0);
    }
}

void CMainWindow::MarkCommandUiDirty() {
    // Many marks between two passes of the event loop produce a single refresh.
    if (m_bUiDirty) return;
    m_bUiDirty = true;
    QTimer::singleShot(0, this, [this] {
        if (m_bUiDirty) UpdateCommandUi();
    });
}

bool CMainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            // The event is only observed, never consumed.
            MarkCommandUiDirty();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Drawing windows

CChildFrame* CMainWindow::FrameOf(const CEditorDoc& doc) const {
    for (CChildFrame* frame : m_frames)
        if (frame->Doc() == &doc) return frame;
    return nullptr;
}

void CMainWindow::SetActiveFrame(CChildFrame* frame) {
    if (m_pActive == frame) return;
    // The pane of the frame that loses activation is told so before the switch.
    if (m_pActive) m_pActive->Pane().Deactivated();
    m_pActive = frame;
    UpdateTitle();
    MarkCommandUiDirty();
}

void CMainWindow::ChooseMenuBar() {
    if (!m_bBarsBuilt) return;
    const bool drawing = !m_frames.empty();
    // Nothing is rebuilt when the bar already shows the right set.
    if (!menuBar()->actions().isEmpty() && drawing == m_bDrawingMenu) return;
    m_bDrawingMenu = drawing;
    // Clearing the bar does not delete the menus: they are parented to the window and are added
    // again below.
    menuBar()->clear();
    for (QMenu* menu : drawing ? m_drawingMenus : m_mainMenus) menuBar()->addMenu(menu);
}

void CMainWindow::UpdateTitle() {
    // The caption names the active drawing: " - [title]" while its window is maximised and
    // shows no caption of its own, " - title" beside a normal window.
    QString title = U(kFrameTitle);
    if (m_pActive && m_pActive->Doc()) {
        const QString drawing = QString::fromStdString(m_pActive->Doc()->GetTitle());
        // A drawing titled "abc" gives "… - [abc]" when maximised and "… - abc" otherwise.
        title += m_pActive->isMaximized() ? " - [" + drawing + "]" : " - " + drawing;
    }
    if (windowTitle() != title) setWindowTitle(title);
}

bool CMainWindow::CreateFrame(CEditorDoc& doc) {
    // The frame stays hidden until InitialUpdateFrame shows it.
    auto* frame = new CChildFrame(*this, doc);
    m_frames.push_back(frame);
    m_pMdi->addSubWindow(frame);
    frame->hide();
    // Maximising or restoring the active window changes the caption.
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this, frame] {
        if (frame == m_pActive) UpdateTitle();
    });
    return true;
}

void CMainWindow::InitialUpdateFrame(CEditorDoc& doc) {
    CChildFrame* frame = FrameOf(doc);
    if (!frame) return;
    // A new window is maximised when there is no other or the active one is maximised.
    CChildFrame* before = m_pActive && m_pActive != frame ? m_pActive : nullptr;
    frame->InitialUpdate();
    if (!before || before->isMaximized())
        frame->showMaximized();
    else
        frame->show();
    // The menu bar switches to the drawing menus once the first frame is shown.
    ChooseMenuBar();
    m_pMdi->setActiveSubWindow(frame);
    SetActiveFrame(frame);
    frame->setFocus();
}

void CMainWindow::DestroyFrame(std::unique_ptr<CEditorDoc> doc) {
    CChildFrame* frame = FrameOf(*doc);
    if (!frame) return;
    const bool wasActive = m_pActive == frame;
    const bool wasMaximised = frame->isMaximized();
    // The window may be destroying itself from one of its own events: it goes (with the
    // drawing) once that event is done. Taking it out of the area may bring the next window
    // forward already.
    frame->AdoptDocument(std::move(doc));
    // With the frame erased, ChooseMenuBar below returns to the main menus once no drawing is
    // left.
    std::erase(m_frames, frame);
    m_pMdi->removeSubWindow(frame);
    frame->deleteLater();
    // Removing the frame may already have activated another one through the area's signal.
    // m_pActive is therefore cleared only if it still points to the removed frame.
    if (m_pActive == frame) m_pActive = nullptr;
    if (wasActive && !m_frames.empty()) {
        // The next frame is the one the removal already activated, otherwise the area's current
        // window, otherwise the last frame in the list.
        CChildFrame* next = m_pActive;
        if (!next) next = dynamic_cast<CChildFrame*>(m_pMdi->currentSubWindow());
        if (!next) next = m_frames.back();
        // The window that comes forward after a maximised one is maximised too.
        if (wasMaximised && !next->isMaximized()) next->showMaximized();
        m_pMdi->setActiveSubWindow(next);
        SetActiveFrame(next);
    }
    ChooseMenuBar();
    UpdateTitle();
    MarkCommandUiDirty();
}

void CMainWindow::ActivateFrame(CEditorDoc& doc) {
    if (CChildFrame* frame = FrameOf(doc)) {
        m_pMdi->setActiveSubWindow(frame);
        SetActiveFrame(frame);
    }
}

void CMainWindow::TitleChanged(CEditorDoc& doc) {
    if (CChildFrame* frame = FrameOf(doc)) frame->UpdateTitle();
    UpdateTitle();
}

void CMainWindow::OpenFiles(const QStringList& paths) {
    if (platform::ui::WaitingForProgram()) {
        // Files held here are opened after the wait, together with the held commands.
        m_heldFiles << paths;
        return;
    }
    for (const QString& path : paths) m_pApp->OpenDocumentFile(path.toStdString());
    // A minimised window comes back maximised and is raised, so that the opened drawing can be
    // seen.
    if (isMinimized()) showMaximized();
    raise();
    activateWindow();
    RunHeldCommands();
}

// ---------------------------------------------------------------------------------------
// The application's host

platform::interaction::Answer CMainWindow::Message(std::string_view text,
                                                   platform::interaction::Buttons buttons,
                                                   platform::interaction::Icon icon) {
    return ui::MessageBox(text, buttons, icon, 0, this);
}

int CMainWindow::RunProgram(const std::string& name) {
    // Runs the named program from the program folder and waits for its exit code.
    const int exitCode = platform::ui::RunServed(platform::fs::InProgramFolder(name));
    if (platform::ui::StopSignalTaken()) {
        // The command that waited puts back what it lent the program, then the editor ends by
        // the signal, back in its event loop (or where its start-up returns).
        QTimer::singleShot(0, qApp, [] { platform::ui::EndByStopSignal(); });
        // When a stop signal arrived, an exit by that signal is reported as kProgramStopped; any
        // other code is passed on unchanged.
        return exitCode == platform::process::kStoppedBySignal ? kProgramStopped : exitCode;
    }
    return exitCode;
}

void CMainWindow::RunHeldCommands() {
    // Nothing is replayed while a program is still awaited or while the editor is being stopped.
    if (platform::ui::WaitingForProgram() || platform::ui::StopSignalTaken()) return;
    if (m_heldCommands.empty() && m_heldFiles.isEmpty()) return;
    // In their order, back in the event loop: after the command that waited, its last message
    // box included.
    QTimer::singleShot(
        0, this,
        [this, ids = std::exchange(m_heldCommands, {}), files = std::exchange(m_heldFiles, {})] {
            for (int id : ids) RouteCommand(id);
            if (!files.isEmpty()) OpenFiles(files);
        });
}

void CMainWindow::ShowMainFrameMaximised() {
    // An editor being stopped is not shown any more.
    if (!platform::ui::StopSignalTaken()) showMaximized();
}

std::optional<std::string> CMainWindow::OpenFileDialog(std::string_view title,
                                                       const std::string& folder,
                                                       std::string_view filter) {
    return ui::OpenFileDialog(title, folder, filter, this);
}

std::optional<std::string> CMainWindow::SaveFileDialog(
    std::string_view title, const std::string& initialPath, std::string_view filter,
    std::string_view defaultExtension, const platform::interaction::NameRefusal& refusal) {
    return ui::SaveFileDialog(title, initialPath, filter, defaultExtension, this, refusal);
}

void CMainWindow::ShowAboutBox() {
    const char text[] = "Tebrix_ｻｰｷｯﾄ (Tebrix_Drafter)\n回路図エディタ";
    // With no user to answer, the text goes to the trace instead of a modal box.
    if (ui::IsUnattended()) {
        platform::trace::WriteMessageLine(text);
        return;
    }
    QMessageBox box(this);
    box.setWindowTitle(U("ﾊﾞｰｼﾞｮﾝ情報"));
    box.setIconPixmap(ProgramIcon().pixmap(48, 48));
    box.setText(U(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool CMainWindow::RunPrinterSetupDialog(CPrinterSetup& setup) {
    if (ui::IsUnattended()) {
        // The next prepared answer decides; with no answer left, the setup counts as cancelled.
        std::optional<std::string> answer = ui::TakeDialogAnswer();
        return answer && ui::AcceptsPrintDialog(*answer);
    }
    CPrinterSetupForm form(setup, this);
    return form.exec() == QDialog::Accepted;
}

void CMainWindow::Quit() {
    // Set before close(), so closeEvent accepts instead of routing the exit command again.
    m_bQuitting = true;
    close();
    QApplication::quit();
}

void CMainWindow::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainWindow::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

CPrinterSetup CMainWindow::DefaultPrinter() {
    CPrinterSetup setup;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    setup.m_strDevice = printer.printerName().toStdString();
    setup.m_nPaperSize =
        printer.isNull() ? kPaperA4 : PaperCodeOfPageSize(printer.defaultPageSize().id());
    return setup;
}

EPrintResult CMainWindow::PrintDocumentsDirect(const std::vector<CEditorDoc*>& docs,
                                               const CPrintTarget& target) {
    std::vector<CPrintJob> jobs;
    for (CEditorDoc* doc : docs) {
        CChildFrame* frame = FrameOf(*doc);
        // A drawing without a window stops the whole print before any job is handed over.
        if (!frame) return EPrintResult::NoPrinter;
        jobs.push_back(frame->Pane().DirectPrintJob());
    }
    CPrintService* service = PrintService();
    // There is no service before CreateMainFrame, and then the result is NoPrinter.
    return service ? service->Print(jobs, target) : EPrintResult::NoPrinter;
}

bool CMainWindow::PrinterExists(const std::string& device) {
    return !QPrinterInfo::printerInfo(QString::fromStdString(device)).isNull();
}

// ---------------------------------------------------------------------------------------
// The main frame's host

void CMainWindow::ShowToolBar(bool visible) {
    m_bToolBarShown = visible;
    // The flag is kept even while the tool bar does not exist; BuildBars applies it.
    if (m_pToolBar) m_pToolBar->setVisible(visible);
}

void CMainWindow::ShowStatusBar(bool visible) {
    m_bStatusBarShown = visible;
    if (m_bBarsBuilt) statusBar()->setVisible(visible);
}

void CMainWindow::SetStatusPosition(CPoint units) {
    if (m_frame) m_frame->SetStatusPosition(units);
}

void CMainWindow::SetStatusPane(int pane, const std::string& text) {
    // Pane numbers outside the stored texts are ignored.
    if (pane < 0 || pane >= static_cast<int>(m_paneTexts.size())) return;
    m_paneTexts[pane] = text;
    if (!m_bBarsBuilt) return;
    m_panes[pane]->setText(QString::fromStdString(text));
    // repaint draws at once, so the text shows even before control returns to the event loop.
    m_panes[pane]->repaint();
}

void CMainWindow::RunLibrarySettings() {
    if (ui::IsUnattended()) return;
    CSetLibQtHost host(this);
    // The model lives on the stack and is gone when the dialog closes.
    CSetLib model(m_pApp->Profile(), host, m_docServices->Messages());
    CSetLibForm form(model, this);
    form.exec();
}

bool CMainWindow::ChooseCommentFont(LOGFONT& font) {
    if (ui::IsUnattended()) return false;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font), this, U("注記のﾌｫﾝﾄ"));
    if (!ok) return false;
    // On failure, the caller's font is left unchanged, since FromQFont writes nothing before its
    // checks.
    if (!FromQFont(chosen, font)) {
        Message("このﾌｫﾝﾄ名は注記に使えません。", platform::interaction::Buttons::Ok,
                platform::interaction::Icon::Exclamation);
        return false;
    }
    return true;
}

bool CMainWindow::OpenWithDesktop(const std::string& path) {
    return platform::process::OpenDocument(path);
}

// ---------------------------------------------------------------------------------------
// Window events

bool CMainWindow::event(QEvent* event) {
    // Polish is when the bars are first built; BuildBars ignores later calls.
    if (event->type() == QEvent::Polish) BuildBars();
    return QMainWindow::event(event);
}

void CMainWindow::closeEvent(QCloseEvent* event) {
    // A close after Quit, or with no application, goes through at once.
    if (m_bQuitting || !m_pApp) {
        event->accept();
        return;
    }
    // Closing the window is the exit command: it asks about every changed drawing.
    event->ignore();
    RouteCommand(ids::ID_APP_EXIT);
}

void CMainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any URLs are accepted on entry; only local files are kept on drop.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    // A drop with no local file is not accepted.
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    OpenFiles(paths);
}
