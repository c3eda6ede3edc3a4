/*
 * Routes the drawing window's hand-over commands through one static command table to private
 * handlers that act only through the host. Net output and the parts list share one path: switch
 * print preview off, commit the floating selection, write the hand-over files with WriteHandOver,
 * start the program without waiting, then pause for a fixed time. Only net output first checks for
 * the busy marker. Part creation and the other-folder build start their program without writing a
 * hand-over, while the backup-interval and half-grid commands change the host's options.
 */
#include "editor/shell/handovercommands.h"

#include <cerrno>

#include "drawing/qarndoc.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "editor/shell/handovercopy.h"
#include "editor/shell/partmethod.h"
#include "editor/shell/timeset.h"
#include "editor/view/backupinterval.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/fs/wholefile.h"
#include "platform/text/cp932.h"

namespace fs = platform::fs;

namespace {

// The pause after a start, as the programs have always had it.
constexpr int kPauseAfterStart = 50;

const std::string kToolRunning = std::string("ﾈｯﾄ出力またはﾃﾞｰﾀﾁｪｯｸが実行中です（") + kBusyMarker +
                                 "）。終了していれば、もう一度選ぶと実行します。";

}  // namespace

// Built once on first use as a function-local static. Both net-output ids map to OnNetOutput,
// which tells them apart by the id it is given. Only the half-grid entry carries an update
// handler.
const CCommandTable<CHandOverCommands>& CHandOverCommands::Table() {
    using H = CHandOverCommands;
    static const CCommandTable<CHandOverCommands> table{
        {ids::ID_NET_OUTPUT, ids::ID_NET_OUTPUT, &H::OnNetOutput, nullptr},
        {ids::ID_OTHER_NET_OUTPUT, ids::ID_OTHER_NET_OUTPUT, &H::OnNetOutput, nullptr},
        {ids::ID_NET_OUTPUT_OTHER_FOLDER, ids::ID_NET_OUTPUT_OTHER_FOLDER,
         &H::OnNetOutputOtherFolder, nullptr},
        {ids::ID_PARTS_LIST_METHOD, ids::ID_PARTS_LIST_METHOD, &H::OnPartsListMethod, nullptr},
        {ids::ID_PARTS_LIST, ids::ID_PARTS_LIST, &H::OnPartsList, nullptr},
        {ids::ID_PART_CREATE, ids::ID_PART_CREATE, &H::OnPartCreate, nullptr},
        {ids::ID_BACKUP_INTERVAL, ids::ID_BACKUP_INTERVAL, &H::OnBackupInterval, nullptr},
        {ids::ID_HALF_GRID, ids::ID_HALF_GRID, &H::OnHalfGrid, &H::OnUpdateHalfGrid},
    };
    return table;
}

bool CHandOverCommands::OnCommand(int id) {
    return Table().Dispatch(*this, id);
}

bool CHandOverCommands::OnUpdateCommand(CCmdUI& ui) {
    return Table().Update(*this, ui);
}

bool CHandOverCommands::HasHandler(int id) const {
    return Table().Has(id);
}

// A removal that fails is ignored: the command is still refused this time, and a marker that stays
// refuses the next choice as well.
bool CHandOverCommands::BusyMarkerFound() {
    const std::string marker = fs::InProgramFolder(kBusyMarker);
    if (!fs::Exists(marker)) return false;
    (void)fs::RemoveFile(marker);
    m_host.SetStatusText(kToolRunning);
    return true;
}

bool CHandOverCommands::WriteHandOver(CQarnDoc::ECopyForm form) {
    CEditorDoc& doc = m_host.Document();
    // The title names the programs' output files: it must be a file name that Shift-JIS holds.
    const std::string& title = doc.GetTitle();
    // Utf8ToCp932 gives nullopt for a title that Shift-JIS cannot hold. An empty result or any '/'
    // or '\' in the UTF-8 title also refuses.
    const std::optional<std::string> name = platform::text::Utf8ToCp932(title);
    if (!name || name->empty() || title.find_first_of("/\\") != std::string::npos) {
        m_host.Message(
            "図面名 \"" + title + "\" は出力ファイル名に使えません。名前を付けて保存してください。",
            platform::interaction::Buttons::Ok, platform::interaction::Icon::Exclamation);
        return false;
    }
    // Without the whole set the program would work on an older drawing: nothing is started.
    if (const std::optional<CHandOverFailure> failed = ::WriteHandOver(doc, form, *name)) {
        m_host.Message(HandOverFailureMessage(*failed), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return false;
    }
    return true;
}

void CHandOverCommands::Start(const std::string& name) {
    if (!m_host.StartProgram(name)) m_host.Message(kShellStartFailed);
}

void CHandOverCommands::OnNetOutput(int id) {
    // Print preview is switched off before the busy check, so a net output that the marker refuses
    // still leaves it off.
    m_host.Options().m_bPrintPreview = false;
    if (BusyMarkerFound()) return;
    // The commit comes before the copy is written, so the copy holds what was floating. A
    // hand-over that then fails still leaves the selection committed.
    m_host.CommitFloating();
    if (!WriteHandOver(CQarnDoc::ECopyForm::HandOverPages)) return;
    // ID_OTHER_NET_OUTPUT starts kPickerBProgram. ID_NET_OUTPUT, the only other id routed here,
    // starts kPickerAProgram.
    Start(id == ids::ID_OTHER_NET_OUTPUT ? kPickerBProgram : kPickerAProgram);
    // The pause follows whether or not the start succeeded.
    m_host.Pause(kPauseAfterStart);
}

void CHandOverCommands::OnNetOutputOtherFolder(int) {
    // The one-shot build asks for its own drawing: nothing is written.
    Start(kAssignProgram);
    m_host.Pause(kPauseAfterStart);
}

void CHandOverCommands::OnPartsListMethod(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    // The dialog's command buttons reach the active drawing window through SendCommand. Once the
    // dialog returns, ID_TOOL_SELECT is posted to the view.
    CPartMethod dialog(m_host.Options(), [this](int command) { m_host.SendCommand(command); });
    m_host.RunPartMethodDialog(dialog);
    m_host.PostCommand(ID_TOOL_SELECT);
}

void CHandOverCommands::OnPartsList(int) {
    m_host.Options().m_bPrintPreview = false;
    m_host.CommitFloating();
    // The parts list takes the single-section HandOver form, not HandOverPages, and skips the
    // busy-marker check.
    if (!WriteHandOver(CQarnDoc::ECopyForm::HandOver)) return;
    // The first method falls back to the second without a word when its program is missing.
    if (m_host.Options().m_nPartsListMethod != 0 || !m_host.StartProgram(kBomProgram))
        Start(kBom2Program);
    m_host.Pause(kPauseAfterStart);
}

void CHandOverCommands::OnPartCreate(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.CommitFloating();
    Start(kLibEditProgram);
    // The library editor may have changed the interval; the view's next repaint arms the timer
    // with it.
    m_host.Options().m_nBackupInterval = ReadBackupInterval();
}

void CHandOverCommands::OnBackupInterval(int) {
    CTimeSet dialog;
    dialog.Load();
    if (!m_host.RunTimeSetDialog(dialog)) return;
    const bool written = dialog.Apply();
    // errno is taken right after Apply, before Message or anything else can change it, so the
    // message gives Apply's reason.
    const int error = errno;
    // The chosen interval holds for this session even when writing it failed. The timer below is
    // armed with it, and 0 turns the timer off.
    m_host.Options().m_nBackupInterval = dialog.m_nInterval;
    if (!written)
        m_host.Message(platform::fs::WithWriteErrorReason(
                           platform::fs::CannotWriteFileMessage(kBackupIntervalFile), error) +
                           "この時間は次の起動まで使われません。",
                       platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
    m_host.ArmBackupTimer(m_host.Options().m_nBackupInterval);
}

void CHandOverCommands::OnHalfGrid(int) {
    CEditorOptions& options = m_host.Options();
    // Redrawing every view of the document shows the changed grid at once.
    options.HalfGridFlag = !options.HalfGridFlag;
    m_host.Document().UpdateAllViews();
}

void CHandOverCommands::OnUpdateHalfGrid(CCmdUI& ui) {
    ui.SetCheck(m_host.Options().HalfGridFlag ? 1 : 0);
}
