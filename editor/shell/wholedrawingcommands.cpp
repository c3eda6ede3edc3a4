#include "editor/shell/wholedrawingcommands.h"

#include "drawing/editorglobals.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "editor/shell/handovercopy.h"
#include "editor/shell/shellhost.h"
#include "editor/view/antennawires.h"
#include "editor/view/backanno.h"
#include "editor/view/viewglobals.h"
#include "parts/pinnumbertable.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"

namespace fs = platform::fs;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// The pauses after a start, as the commands have always had them.
constexpr int kPauseAfterCheck = 50;
constexpr int kPauseAfterList = 1000;

constexpr std::string_view kNoAntennaWires = "アンテナ線はありませんでした。     ";
constexpr std::string_view kAntennaWiresDeleted =
    "アンテナ線がありました。\r\n\r\n削除した回路図データを [ DRWフォルダ内の 削除.drw ] "
    "に保存します。     ";
constexpr std::string_view kAntennaTitle = "削除.drw";

constexpr std::string_view kBackAnnoAskReopened =
    "回路図を全て閉じた後、ﾊﾞｯｸｱﾉﾃｰｼｮﾝする回路図のみを再度開いてください。　\n\n実行しましたか？ "
    "\n";
constexpr std::string_view kBackAnnoNoDrawing = "処理回路図が開いていません。 　　　   \n";
constexpr std::string_view kBackAnnoDialogTitle =
    "バックアノテーションデータの指定　( . ref ファイル　を指定してください。)";
constexpr std::string_view kBackAnnoFilter =
    "*.ref (*.ref *.REF);;全てのﾌｧｲﾙ(*.*) (*);;*.swp (*.swp *.SWP)";
constexpr std::string_view kBackAnnoNotRef = "\n . refファイル　を指定してください。 　　  \n\n";
constexpr std::string_view kBackAnnoAskRun =
    "       \nﾊﾞｯｸｱﾉﾃｰｼｮﾝ実行した回路図ﾃﾞｰﾀは\n\nDRWフォルダの[ backano.drw "
    "]に自動的に保存されます。"
    "　       \n\n\n実行しますか。\n\n";
constexpr std::string_view kBackAnnoDone = "\n終了しました。         \n\n";
constexpr std::string_view kBackAnnoTitle = "backano.drw";
// A sheet-frame template is no drawing to annotate.
constexpr std::string_view kFrameTemplateName = "図面枠.drw";

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The text after the last '.' of the file name.
std::string Extension(const std::string& path) {
    const std::string name = fs::FileName(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string{} : name.substr(dot + 1);
}

}  // namespace

const CCommandTable<CWholeDrawingCommands>& CWholeDrawingCommands::Table() {
    using W = CWholeDrawingCommands;
    static const CCommandTable<CWholeDrawingCommands> table{
        {ID_DATA_CHECK, ID_DATA_CHECK, &W::OnDataCheck, nullptr},
        {ID_DELETE_ANTENNA_WIRES, ID_DELETE_ANTENNA_WIRES, &W::OnDeleteAntennaWires, nullptr},
        // Its check mark is the sheet commands'.
        {ids::ID_BACK_ANNOTATION, ids::ID_BACK_ANNOTATION, &W::OnBackAnnotation, nullptr},
    };
    return table;
}

bool CWholeDrawingCommands::OnCommand(int id) {
    return Table().Dispatch(*this, id);
}

bool CWholeDrawingCommands::HasHandler(int id) const {
    return Table().Has(id);
}

// --- Data check ----------------------------------------------------------------------------

void CWholeDrawingCommands::OnDataCheck(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    g_bPrintPreview = false;
    // The check program keeps its marker while it runs: this click only takes the marker away,
    // so that the next one goes ahead (a check that crashed leaves its marker behind).
    const std::string marker = fs::InProgramFolder(kCheckBusyMarker);
    if (fs::Exists(marker)) {
        (void)fs::RemoveFile(marker);
        return;
    }
    m_host.EndFloating();
    CEditorDoc& doc = m_host.Document();
    // Writing the check's copy changes nothing the user would have to save.
    const bool modified = doc.IsModified();
    const std::string copyPath = fs::InProgramFolder(kCheckDrawing);
    const bool written = WriteHandOverCopy(doc, copyPath);
    doc.SetModifiedFlag(modified);
    if (!written) {
        // The check must not run on a stale copy of an earlier hand-over.
        (void)fs::RemoveFile(copyPath);
        m_host.Ask("ファイル " + copyPath + " に書き込めません。", Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (!m_host.StartProgram("Tebrix_Verify"))
        m_host.Ask(kShellStartFailed, Buttons::Ok, Icon::None);
    m_host.Pause(kPauseAfterCheck);
}

// --- Antenna wires ---------------------------------------------------------------------------

bool CWholeDrawingCommands::SaveAsCopyAndReopen(const char* name) {
    CEditorDoc& doc = m_host.Document();
    const std::string path = fs::InProgramFolder(name);
    (void)fs::MakeFolders(fs::FolderOf(path));
    if (!doc.OnSaveDocument(path)) return false;
    (void)doc.OnOpenDocument(path);
    // The window now shows the copy: a save goes to the copy, never over the original.
    doc.SetPathName(path, false);
    doc.UpdateAllViews();
    return true;
}

void CWholeDrawingCommands::OnDeleteAntennaWires(int) {
    // Floating objects are part of the drawing: fixed first, or wires ending on them would
    // count as free. While they conflict with pins they cannot be fixed, and nothing runs.
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.EndFloating();
    CEditorDoc& doc = m_host.Document();
    const std::string reportPath = fs::InProgramFolder(kAntennaReport);
    (void)fs::RemoveFile(reportPath);
    const CAntennaScan scan = DeleteAntennaWires(doc);
    const std::string savedPath = fs::InProgramFolder(kAntennaDrawing);
    // A report that cannot be written is no reason to keep the wires.
    (void)fs::WriteFile(
        reportPath,
        scan.m_report + AntennaReportClosing(platform::text::Utf8ToCp932(savedPath).value_or("")));
    if (scan.m_nDeleted == 0) {
        m_host.Ask(kNoAntennaWires, Buttons::Ok, Icon::None);
        return;
    }
    m_host.Ask(kAntennaWiresDeleted, Buttons::Ok, Icon::None);
    doc.SetTitle(std::string(kAntennaTitle));
    if (!SaveAsCopyAndReopen(kAntennaDrawing)) return;
    (void)m_host.StartProgram("danglist");
    m_host.Pause(kPauseAfterList);
}

// --- Back annotation -------------------------------------------------------------------------

std::optional<std::string> CWholeDrawingCommands::ChooseRefFile() {
    const std::string folder = fs::FolderOf(m_host.Document().GetPathName());
    for (;;) {
        std::optional<std::string> path =
            m_host.OpenFileDialog(kBackAnnoDialogTitle, folder, kBackAnnoFilter);
        if (!path) return std::nullopt;
        if (Lower(Extension(*path)) == "ref") return path;
        m_host.Ask(kBackAnnoNotRef, Buttons::Ok, Icon::Information);
    }
}

void CWholeDrawingCommands::OnBackAnnotation(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    g_bBackAnnotated = false;
    if (m_host.Ask(kBackAnnoAskReopened, Buttons::OkCancel, Icon::Information) != Answer::Ok)
        return;
    // The drawing of this window (not whichever was read last).
    const std::string drawing = m_host.Document().GetPathName();
    if (drawing.empty() || drawing.find(kFrameTemplateName) != std::string::npos) {
        m_host.Ask(kBackAnnoNoDrawing, Buttons::Ok, Icon::None);
        return;
    }
    const std::optional<std::string> refPath = ChooseRefFile();
    if (!refPath) return;

    // Both files are read whole.
    const std::optional<std::string> refBytes = fs::ReadFile(*refPath);
    if (!refBytes) {
        m_host.Ask("ファイル " + *refPath + " を読み込めません。", Buttons::Ok, Icon::Exclamation);
        return;
    }
    // The swaps: the same name with ".swp" (any case); none is no swap, and no file is made.
    const std::string swpPath = fs::ResolveCase(refPath->substr(0, refPath->rfind('.')) + ".swp");
    const std::string swpText = fs::ReadFile(swpPath).value_or(std::string{});

    if (m_host.Ask(kBackAnnoAskRun, Buttons::OkCancel, Icon::Information) != Answer::Ok) return;

    const CBackAnnoChanges changes =
        MergeBackAnnotation(RefRecordsToChangeLines(*refBytes), ParseSwapFile(swpText));
    for (const CBackAnnoRefusal& refusal : changes.m_refused)
        m_host.Ask(BackAnnoRefusalMessage(refusal), Buttons::Ok, Icon::Information);

    const std::string changePath = fs::InProgramFolder(kBackAnnoChanges);
    if (!fs::WriteFile(changePath, changes.Text())) {
        m_host.Ask("ファイル " + changePath + " に書き込めません。", Buttons::Ok,
                   Icon::Exclamation);
        return;
    }
    g_strBackAnnoFile = changePath;
    g_bBackAnnoPending = true;
    // The pin table beside the program exists from here on (the save writes the drawing's).
    const std::string pinTable = fs::InProgramFolder(kPinTableFile);
    if (!fs::Exists(pinTable)) (void)fs::WriteFile(pinTable, "");

    CEditorDoc& doc = m_host.Document();
    doc.SetTitle(std::string(kBackAnnoTitle));
    const bool saved = SaveAsCopyAndReopen(kBackAnnoDrawing);
    // The change list is used by that save only.
    g_bBackAnnoPending = false;
    g_strBackAnnoFile.clear();
    (void)fs::RemoveFile(changePath);
    if (!saved) return;
    m_host.Ask(kBackAnnoDone, Buttons::Ok, Icon::Information);
    g_bBackAnnotated = true;
    doc.SetModifiedFlag(false);
}
