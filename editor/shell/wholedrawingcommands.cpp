#include "editor/shell/wholedrawingcommands.h"

#include <cerrno>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/missingparts.h"
#include "drawing/qarnfile.h"
#include "editor/shell/commandids.h"
#include "editor/shell/drawingcopy.h"
#include "editor/shell/editordoc.h"
#include "editor/shell/handovercopy.h"
#include "editor/shell/shellhost.h"
#include "editor/view/antennawires.h"
#include "editor/view/backanno.h"
#include "parts/refnumbertables.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace fs = platform::fs;
using platform::interaction::Answer;
using platform::interaction::Buttons;
using platform::interaction::Icon;

namespace {

// The pauses after a start, as the commands have always had them.
constexpr int kPauseAfterCheck = 50;
constexpr int kPauseAfterList = 1000;

constexpr std::string_view kNoAntennaWires = "アンテナ線はありませんでした。     ";
constexpr std::string_view kAntennaWiresDeleted =
    "アンテナ線がありました。\r\n\r\n削除した回路図データを [ DRWフォルダ内の 削除.drw ] "
    "に保存します。     ";
// A copy of the drawing could not be made.
constexpr std::string_view kNoMemoryForCopy =
    "メモリが不足しているため、図面の複写を作れません。図面は変更されていません。";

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

// Files beside the program that a save rewrites on its way (the numbering file of the saved
// drawing): taken before the save of a copy and put back when that save failed, so that a
// command that did not come through leaves them as they were.
class CSideFileSnapshot {
public:
    explicit CSideFileSnapshot(std::initializer_list<std::string> paths) {
        for (const std::string& path : paths)
            m_files.push_back({path, fs::Exists(path), fs::ReadFile(path)});
    }
    void Restore() const {
        for (const CFile& f : m_files) {
            bool restored = true;
            if (f.bytes)
                restored = fs::WriteFile(f.path, *f.bytes);
            else if (!f.existed)
                restored = fs::RemoveFile(f.path) || !fs::Exists(f.path);
            // A file that existed but could not be read is left as the save left it.
            if (!restored)
                platform::trace::Trace("Cannot restore " + f.path, "CWholeDrawingCommands");
        }
    }

private:
    struct CFile {
        std::string path;
        bool existed;
        std::optional<std::string> bytes;
    };
    std::vector<CFile> m_files;
};

}  // namespace

const CCommandTable<CWholeDrawingCommands>& CWholeDrawingCommands::Table() {
    using W = CWholeDrawingCommands;
    static const CCommandTable<CWholeDrawingCommands> table{
        {ids::ID_DATA_CHECK, ids::ID_DATA_CHECK, &W::OnDataCheck, nullptr},
        {ids::ID_DELETE_ANTENNA_WIRES, ids::ID_DELETE_ANTENNA_WIRES, &W::OnDeleteAntennaWires,
         nullptr},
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

// --- The copy the commands work on --------------------------------------------------------

std::unique_ptr<CDrawingCopy> CWholeDrawingCommands::MakeCopy() {
    auto copy = std::make_unique<CDrawingCopy>(m_host.Document());
    if (copy->IsComplete()) return copy;
    m_host.Ask(kNoMemoryForCopy, Buttons::Ok, Icon::Exclamation);
    return nullptr;
}

bool CWholeDrawingCommands::SaveCopyAndReopen(CDrawingCopy& copy, const char* name,
                                              const std::string& backAnnoFile) {
    CEditorDoc& doc = m_host.Document();
    // The copy leaves out the parts that the drawing's loading could not find in the libraries,
    // as a save of the drawing would: asked first, as such a save asks.
    const int missing = doc.GetMissingPartCount();
    if (missing > 0 && !doc.Services().AskSaveWithoutMissingParts(MissingPartsQuestion(missing)))
        return false;
    const std::string path = fs::InProgramFolder(name);
    (void)fs::MakeFolders(fs::FolderOf(path));
    const CSideFileSnapshot sideFiles{fs::InProgramFolder(PorFileName(fs::FileName(path)))};
    // A save that fails says so itself; the drawing of the window was never touched.
    CQarnFile file(path);
    file.SetBackAnnoFile(backAnnoFile);
    if (!copy.OnSaveDocument(file)) {
        sideFiles.Restore();
        return false;
    }
    (void)doc.OnOpenDocument(path);
    // The window now shows the copy: a save goes to the copy, never over the original.
    doc.SetPathName(path, false);
    doc.UpdateAllViews();
    return true;
}

// --- Data check ----------------------------------------------------------------------------

void CWholeDrawingCommands::OnDataCheck(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.Options().m_bPrintPreview = false;
    // The check program keeps its marker while it runs: this click only takes the marker away,
    // so that the next one goes ahead (a check that crashed leaves its marker behind).
    const std::string marker = fs::InProgramFolder(kBusyMarker);
    if (fs::Exists(marker)) {
        (void)fs::RemoveFile(marker);
        return;
    }
    // What floats is drawn in its final form and numbered, and goes on floating: the user keeps
    // the selection and its undo step. The check's copy has it fixed where it floats.
    m_host.EndFloating();
    std::unique_ptr<CDrawingCopy> copy = MakeCopy();
    if (!copy) return;
    copy->FixTmpData();
    // The check names nothing after the drawing: "cmpname.txt" stays. When the hand-over cannot
    // be written, the check is not started on the earlier one.
    if (const std::optional<CHandOverFailure> failed =
            WriteHandOver(*copy, CQarnDoc::ECopyForm::HandOverPages, std::nullopt)) {
        m_host.Ask(HandOverFailureMessage(*failed), Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (!m_host.StartProgram(kVerifyProgram))
        m_host.Ask(kShellStartFailed, Buttons::Ok, Icon::None);
    m_host.Pause(kPauseAfterCheck);
}

// --- Antenna wires ---------------------------------------------------------------------------

void CWholeDrawingCommands::OnDeleteAntennaWires(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    // The wires are deleted in a copy, and the window takes the drawing saved from it: when the
    // copy cannot be saved, the drawing of the window stays as it was. Floating objects are part
    // of the drawing: they are fixed in the copy, or wires ending on them would count as free.
    m_host.EndFloating();
    std::unique_ptr<CDrawingCopy> copy = MakeCopy();
    if (!copy) return;
    copy->FixTmpData();
    // Every run leaves its own report or none: never one of an earlier run.
    const std::string reportPath = fs::InProgramFolder(kAntennaReport);
    (void)fs::RemoveFile(reportPath);
    const CAntennaScan scan = DeleteAntennaWires(*copy);
    // The report closes with the path of the saved drawing. A report that cannot be written is
    // no reason to keep the wires.
    const std::string report =
        scan.m_report +
        AntennaReportClosing(
            platform::text::Utf8ToCp932(fs::InProgramFolder(kAntennaDrawing)).value_or(""));
    if (scan.m_nDeleted == 0) {
        // Nothing is saved, and the report still names the path; nobody is started to show it.
        (void)fs::WriteFile(reportPath, report);
        m_host.Ask(kNoAntennaWires, Buttons::Ok, Icon::None);
        return;
    }
    m_host.Ask(kAntennaWiresDeleted, Buttons::Ok, Icon::None);
    // The report tells of wires deleted and of the drawing saved without them: when the save
    // failed (it said so) or was declined, neither happened, the window keeps every wire, and
    // there is no report, nor a list to show it.
    if (!SaveCopyAndReopen(*copy, kAntennaDrawing)) return;
    (void)fs::WriteFile(reportPath, report);
    (void)m_host.StartProgram(kDangListProgram);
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
        m_host.Ask(fs::CannotReadFileMessage(*refPath), Buttons::Ok, Icon::Exclamation);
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
        m_host.Ask(fs::WriteFailureMessage(changePath, fs::EWriteName::Own, errno), Buttons::Ok,
                   Icon::Exclamation);
        return;
    }
    // The renames and swaps take effect while the copy is written: the drawing of the window,
    // its parts and its pin-number table change only by taking the saved file.
    std::unique_ptr<CDrawingCopy> copy = MakeCopy();
    const bool saved = copy && SaveCopyAndReopen(*copy, kBackAnnoDrawing, changePath);
    // The change list is used by that save only.
    (void)fs::RemoveFile(changePath);
    if (!saved) return;
    m_host.Ask(kBackAnnoDone, Buttons::Ok, Icon::Information);
    m_host.Document().SetModifiedFlag(false);
}
