#include "editor/shell/filecommands.h"

#include <cerrno>

#include "drawing/packingcheck.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "drawing/removedatopening.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "editor/shell/handovercopy.h"
#include "parts/partnumbering.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"

namespace fs = platform::fs;

namespace {

constexpr char kPackedFolder[] = "CMP";

constexpr std::string_view kPackedFilter = "回路図圧縮ファイル(*.cmp) (*.cmp *.CMP)";
constexpr std::string_view kFrameFilter = "図面枠ファイル(*.drw) (*.drw *.DRW)";

constexpr std::string_view kPeriodInName = "ファイル名に　ピリオド ' . ' は使えません。　";
constexpr std::string_view kPacked = "圧縮保存しました。         ";
constexpr char kPackingStopped[] = "圧縮保存を中止しました。";

// A folder of the program folder with its closing "/", spelled as it exists.
std::string ProgramSubfolder(const char* name) {
    return fs::ResolveCase(fs::InProgramFolder(name)) + "/";
}

// The file name of the drawing's title without its extension: the name a dialog proposes.
std::string TitleStem(const CEditorDoc& doc) {
    return fs::SplitPath(doc.GetTitle()).name;
}

// The name save as proposes: the drawing's own file as it is spelled on disk when it is a
// drawing file ("DRW/OLD.DRW" opened: "OLD.DRW"), so that Enter asks whether to replace that
// file; else the title's stem with ".drw" ("draw1.drw").
std::string ProposedDrawingName(const CEditorDoc& doc) {
    const std::string path = doc.GetPathName();
    if (!path.empty() && fs::HasExtension(path, ".drw")) return fs::FileName(fs::ResolveCase(path));
    return TitleStem(doc) + ".drw";
}

}  // namespace

const CCommandTable<CFileCommands>& CFileCommands::Table() {
    using F = CFileCommands;
    static const CCommandTable<CFileCommands> table{
        {ids::ID_FILE_NEW_FROM_FRAME, ids::ID_FILE_NEW_FROM_FRAME, &F::OnNewFromFrame, nullptr},
        {ids::ID_FILE_OPEN_DRAWING, ids::ID_FILE_OPEN_DRAWING, &F::OnOpenDrawing, nullptr},
        {ids::ID_FILE_SAVE_DRAWING, ids::ID_FILE_SAVE_DRAWING, &F::OnSaveDrawing, nullptr},
        {ids::ID_FILE_SAVE_DRAWING_AS, ids::ID_FILE_SAVE_DRAWING_AS, &F::OnSaveDrawingAs, nullptr},
        {ids::ID_FILE_UNCOMPRESS_OPEN, ids::ID_FILE_UNCOMPRESS_OPEN, &F::OnUncompressOpen, nullptr},
        {ids::ID_FILE_COMPRESS_SAVE, ids::ID_FILE_COMPRESS_SAVE, &F::OnCompressSave, nullptr},
    };
    return table;
}

bool CFileCommands::OnCommand(int id) {
    return Table().Dispatch(*this, id);
}

bool CFileCommands::HasHandler(int id) const {
    return Table().Has(id);
}

void CFileCommands::OnNewFromFrame(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    const std::optional<std::string> path = m_host.OpenFileDialog(
        "図面枠を選んでください", ProgramSubfolder(kFrameFolder), kFrameFilter);
    if (!path) return;
    CEditorDoc* doc = m_host.OpenDocumentFile(*path);
    // A sheet frame opens as a new untitled drawing: its parts are numbered from 1, whatever
    // numbering the frame file carries. A drawing opened under its own name keeps its own.
    if (doc && doc->GetPathName().empty()) PartNumbering(*doc).Reset();
}

void CFileCommands::OnOpenDrawing(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    const std::optional<std::string> path = m_host.OpenFileDialog(
        "回路図ファイルを開く", ProgramSubfolder(kDrawingFolder), kDrawingFileFilter);
    if (path) m_host.OpenDocumentFile(*path);
}

void CFileCommands::OnSaveDrawing(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.CommitFloating();
    CEditorDoc& doc = m_host.Document();
    // A drawing without a file is saved under a name the user gives.
    if (doc.GetPathName().empty()) {
        SaveAs();
        return;
    }
    const std::string path = doc.GetPathName();
    // A failed save has said why; the drawing stays modified.
    if (doc.OnSaveDocument(path)) doc.SetPathName(path);
}

void CFileCommands::OnSaveDrawingAs(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.CommitFloating();
    SaveAs();
}

bool CFileCommands::SaveAs() {
    CEditorDoc& doc = m_host.Document();
    // The dialog gives the name with its extension, as it asked about it; it refuses the
    // hand-over and the place that every opening of a drawing empties.
    const std::optional<std::string> chosen = m_host.SaveFileDialog(
        "回路図ファイルを保存する", ProgramSubfolder(kDrawingFolder) + ProposedDrawingName(doc),
        kDrawingFileFilter, ".drw", RemovedAtOpeningRefusal);
    if (!chosen) return false;
    const std::string& path = *chosen;
    if (!doc.OnSaveDocument(path)) return false;
    doc.SetPathName(path);
    m_host.SetBackupName(fs::FileName(path));
    return true;
}

void CFileCommands::OnUncompressOpen(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.CommitFloating();
    const std::optional<std::string> path =
        m_host.OpenFileDialog("圧縮ファイルを開く", ProgramSubfolder(kPackedFolder), kPackedFilter);
    // Only a compressed drawing is unpacked; nothing is written for any other file.
    if (!path || !fs::HasExtension(*path, ".cmp")) return;
    // The application hands the path to `uncompress`, asks before an unpacked drawing of that
    // name is replaced, waits for the unpacker and opens its drawing.
    m_host.OpenDocumentFile(*path);
}

void CFileCommands::OnCompressSave(int) {
    if (m_host.RefuseWhilePlacementConflict()) return;
    m_host.CommitFloating();
    CEditorDoc& doc = m_host.Document();
    // The dialog refuses a name whose drawing would be unpacked where every opening of a
    // drawing removes it ("tmp.cmp").
    const std::optional<std::string> chosen = m_host.SaveFileDialog(
        "圧縮ファイルを保存", ProgramSubfolder(kPackedFolder) + TitleStem(doc) + ".cmp",
        kPackedFilter, ".cmp", PackedRemovedAtOpeningRefusal);
    if (!chosen) return;
    const std::string& target = *chosen;
    // A packed drawing is "<name>.cmp" (".cmp" in any letter case), and comes back unpacked under
    // its name cut before the first ".": any other "." in the file name would not come back under
    // its own name, nor would the editor's unpacking take a name of another extension.
    const fs::PathParts parts = fs::SplitPath(target);
    const std::string name = fs::HasExtension(target, ".cmp") ? parts.name : parts.name + parts.ext;
    if (name.find('.') != std::string::npos) {
        m_host.Message(kPeriodInName);
        return;
    }
    const std::optional<std::string> handOver = fs::ToFilePath(target);
    if (!handOver) {
        m_host.Message(UnusablePackedNameMessage(target), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return;
    }
    // The drawing to pack, made in memory first: what the packer would refuse for before it runs
    // the archiver (the work copy "SSS.ZIP" or the target that cannot be written or put in place,
    // no folder of its own below the temporary folder, what "POST" would hold then that cannot be
    // packed, or too little room there for it) is found with those bytes, before they are
    // written: a packing that cannot go on changes no file.
    const std::string drawing = fs::InProgramFolder(kPackingDrawing);
    CQarnFile copy(drawing);
    if (!doc.WriteCopy(copy, CQarnDoc::ECopyForm::Drawing)) {
        m_host.Message(fs::WriteFailureMessage(drawing) + kPackingStopped,
                       platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return;
    }
    const std::string refusal = PackingRefusal(target, copy.Bytes().size());
    if (!refusal.empty()) {
        m_host.Message(refusal + kPackingStopped, platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return;
    }

    // The drawing to pack is lent to the packer: a packing that fails (the packer could not
    // start, or ended with a failure, such as a temporary folder that fills) gets the earlier
    // "POST/tmp.drw" back as it was, or takes the new one away where there was none. One whose
    // bytes this user cannot read is not replaced: the new one would take its bits, so the packer
    // could not read it either.
    CLentFile lentDrawing(drawing);
    if (lentDrawing.Unreadable()) {
        m_host.Message(fs::CannotReadFileMessage(drawing) + kPackingStopped,
                       platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return;
    }
    if (!fs::MakeFolders(fs::InProgramFolder(kPackingFolder)) || !copy.Flush()) {
        m_host.Message(
            fs::WriteFailureMessage(drawing, fs::EWriteName::Own, errno) + kPackingStopped,
            platform::interaction::Buttons::Ok, platform::interaction::Icon::Exclamation);
        return;
    }
    // The packer takes the target's path in the name of the last hand-over, which gets it back
    // once the packer has ended.
    CLentHandOverName lent;
    if (!fs::WriteFile(lent.Path(), *handOver)) {
        m_host.Message(
            fs::WriteFailureMessage(lent.Path(), fs::EWriteName::Own, errno) + kPackingStopped,
            platform::interaction::Buttons::Ok, platform::interaction::Icon::Exclamation);
        if (!lentDrawing.PutBack())
            m_host.Message(lentDrawing.PutBackFailure(), platform::interaction::Buttons::Ok,
                           platform::interaction::Icon::Exclamation);
        return;
    }
    m_host.BeginWaitCursor();
    const int exitCode = m_host.RunProgram(kCompressProgram);
    m_host.EndWaitCursor();
    if (!lent.PutBack())
        m_host.Message(lent.PutBackFailure(), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
    const bool drawingBack = exitCode == 0 || lentDrawing.PutBack();
    if (exitCode == -1)
        m_host.Message(ProgramStartFailedMessage(kCompressProgram));
    else if (exitCode == 0)
        m_host.Message(kPacked, platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Information);
    // Any other end: the packer has said what went wrong, or it was ended with the editor
    // (kProgramStopped), which has nothing more to say.
    if (!drawingBack)
        m_host.Message(lentDrawing.PutBackFailure(), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
}
