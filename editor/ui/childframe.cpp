/*
 * Frames one drawing window: it owns the view pane and the window's command objects (sheet, file,
 * hand-over, document and whole-drawing), serves as their host, and passes most requests on to the
 * main window or the application behind it. The document repaints the pane through a view-updater
 * callback set here and cleared on destruction or adoption, so it never calls a dead view. A close
 * request goes through the application, which destroys the frame. Dialog runners return early when
 * the program runs unattended.
 */
#include "editor/ui/childframe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>

#include "editor/shell/editordoc.h"
#include "editor/shell/qarnapp.h"
#include "editor/ui/artwork.h"
#include "editor/ui/handoverforms.h"
#include "editor/ui/pttypeform.h"
#include "editor/ui/settingsforms.h"
#include "editor/view/qarnview.h"
#include "platform/process/process.h"
#include "platform/ui/messagebox.h"

// Each command object is handed this frame through the host interface it uses; the static_casts
// choose that base among the several the frame implements.
CChildFrame::CChildFrame(CChildFrameOwner& main, CEditorDoc& doc)
    : m_main(main),
      m_pDoc(&doc),
      m_pane(MakeViewPane(doc, *this)),
      m_sheet(std::make_unique<CSheetCommands>(static_cast<CSheetCommandHost&>(*this),
                                               main.App().Profile())),
      m_fileCommands(std::make_unique<CFileCommands>(static_cast<CFileCommandHost&>(*this))),
      m_handOver(std::make_unique<CHandOverCommands>(static_cast<CHandOverHost&>(*this))),
      m_docCommands(std::make_unique<CDocCommands>(main.App(), doc)),
      m_wholeDrawing(
          std::make_unique<CWholeDrawingCommands>(static_cast<CWholeDrawingHost&>(*this))) {
    setWidget(m_pane->Widget());
    setWindowIcon(ProgramIcon());
    // Qt must not delete the frame on close; the application destroys it (see closeEvent).
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(240, 160);
    resize(900, 620);
    // The callback captures this frame; the destructor and AdoptDocument clear it before the frame
    // or the link goes.
    doc.SetViewUpdater([this] { m_pane->Update(); });
}

CChildFrame::~CChildFrame() {
    // m_pDoc is null after AdoptDocument, whose document already had its callback cleared.
    if (m_pDoc) m_pDoc->SetViewUpdater({});
    // The view goes before the drawing it shows.
    delete widget();
}

// Takes ownership of a closed document so that it outlives the view still showing it; with m_pDoc
// null, the title, close and destructor no longer touch it.
void CChildFrame::AdoptDocument(std::unique_ptr<CEditorDoc> doc) {
    doc->SetViewUpdater({});
    m_closedDoc = std::move(doc);
    m_pDoc = nullptr;
}

void CChildFrame::InitialUpdate() {
    UpdateTitle();
    m_pane->InitialUpdate();
}

void CChildFrame::UpdateTitle() {
    if (m_pDoc) setWindowTitle(QString::fromStdString(m_pDoc->GetTitle()));
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // The window goes with its drawing: the application asks about changes and, when the
    // drawing is closed, destroys this window itself.
    event->ignore();
    // ignore keeps Qt from closing the frame itself; after AdoptDocument no document is left, so
    // the request does nothing.
    if (m_pDoc) m_main.App().CloseDocument(*m_pDoc);
}

void CChildFrame::SetStatusPosition(CPoint units) {
    m_main.SetStatusPosition(units);
}

void CChildFrame::RouteCommand(int id) {
    m_main.RouteCommand(id);
}

void CChildFrame::UpdateAllDocuments() {
    m_main.App().UpdateAllDocuments();
}

platform::interaction::Answer CChildFrame::Message(std::string_view text,
                                                   platform::interaction::Buttons buttons,
                                                   platform::interaction::Icon icon) {
    return platform::ui::MessageBox(text, buttons, icon, 0, m_main.DialogParent());
}

CEditorOptions& CChildFrame::Options() {
    return m_main.App().Options();
}

bool CChildFrame::RefuseWhilePlacementConflict() {
    // True, meaning the command must stop, when the pane refuses because of a placement conflict.
    return m_pane->RefusedByConflict();
}

void CChildFrame::OpenDrawing(const std::string& path) {
    m_main.App().OpenDocumentFile(path);
}

void CChildFrame::RunFrameCreationDialog(CPtType& dialog) {
    // An unattended run skips the dialog, and the dialog data stays as given.
    if (platform::ui::IsUnattended()) return;
    CPtTypeForm form(
        dialog, [this](int id) { m_main.RouteCommand(id); }, m_main.DialogParent());
    form.exec();
}

bool CChildFrame::RunSheetSizeDialog(CSetFSize& dialog) {
    // Unattended, it reports false, as for Cancel, without showing anything.
    if (platform::ui::IsUnattended()) return false;
    CSetFSizeForm form(dialog, m_main.DialogParent());
    return form.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------------------
// The file and hand-over commands' host

void CChildFrame::CommitFloating() {
    // Unlike EndFloating below, this goes through the view's CommitFloating.
    m_pane->View().CommitFloating();
}

std::optional<std::string> CChildFrame::OpenFileDialog(std::string_view title,
                                                       const std::string& folder,
                                                       std::string_view filter) {
    return m_main.OpenFileDialog(title, folder, filter);
}

std::optional<std::string> CChildFrame::SaveFileDialog(
    std::string_view title, const std::string& initialPath, std::string_view filter,
    std::string_view defaultExtension, const platform::interaction::NameRefusal& refusal) {
    return m_main.SaveFileDialog(title, initialPath, filter, defaultExtension, refusal);
}

CEditorDoc* CChildFrame::OpenDocumentFile(const std::string& path) {
    return m_main.App().OpenDocumentFile(path);
}

int CChildFrame::RunProgram(const std::string& name) {
    return m_main.RunProgram(name);
}

// The name is handed to the view with SetFileName; the backup timer is also armed through the view
// (see ArmBackupTimer).
void CChildFrame::SetBackupName(const std::string& fileName) {
    m_pane->View().SetFileName(fileName);
}

void CChildFrame::BeginWaitCursor() {
    m_main.BeginWaitCursor();
}

void CChildFrame::EndWaitCursor() {
    m_main.EndWaitCursor();
}

platform::ui::Answer CChildFrame::Ask(std::string_view text, platform::ui::Buttons buttons,
                                      platform::ui::Icon icon) {
    // The same modal box as Message, for the whole-drawing host, parented to the main window's
    // dialog parent.
    return platform::ui::MessageBox(text, buttons, icon, 0, m_main.DialogParent());
}

void CChildFrame::EndFloating() {
    // Drawn in final form and numbered; what floats goes on floating.
    m_pane->View().EndFloating();
}

bool CChildFrame::StartProgram(const std::string& name) {
    // Starts the program directly, unlike RunProgram, which goes through the main window and
    // returns an int; only whether the start succeeded comes back.
    return platform::process::StartInProgramFolder(name);
}

void CChildFrame::Pause(int milliseconds) {
    platform::process::Pause(milliseconds);
}

void CChildFrame::SetStatusText(const std::string& text) {
    m_main.SetStatusPane(0, text);
}

void CChildFrame::RunPartMethodDialog(CPartMethod& dialog) {
    if (platform::ui::IsUnattended()) return;
    CPartMethodForm form(dialog, m_main.DialogParent());
    form.exec();
}

bool CChildFrame::RunTimeSetDialog(CTimeSet& dialog) {
    if (platform::ui::IsUnattended()) return false;
    CTimeSetForm form(dialog, m_main.DialogParent());
    return form.exec() == QDialog::Accepted;
}

// Unlike SendCommand, which routes at once inside the current call, the command waits until
// control returns to the event loop.
void CChildFrame::PostCommand(int id) {
    // Runs later on the main window's queue; not at all once the main window is gone.
    QTimer::singleShot(0, m_main.DialogParent(),
                       [owner = &m_main, id] { owner->RouteCommand(id); });
}

void CChildFrame::ArmBackupTimer(int milliseconds) {
    // The timer is armed through the view's own timer set under TIMER_BACKUP.
    m_pane->View().Timers().SetTimer(TIMER_BACKUP, milliseconds);
}

// The same routing as RouteCommand, done synchronously.
void CChildFrame::SendCommand(int id) {
    m_main.RouteCommand(id);
}
