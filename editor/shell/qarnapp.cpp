#include "editor/shell/qarnapp.h"

#include <cerrno>

#include "drawing/docservices.h"
#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "drawing/qarnclip.h"
#include "drawing/qarnfont.h"
#include "drawing/removedatopening.h"
#include "drawing/unpackedname.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editorstate.h"
#include "editor/shell/handovercopy.h"
#include "parts/pinnumbertable.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/text/cp932.h"
#include "platform/trace/trace.h"

namespace fs = platform::fs;

namespace {

constexpr std::string_view kAskOverwriteUnpacked =
    "解凍ファイル名は既に存在します。上書きしてよろしいですか？      ";
constexpr std::string_view kUnpackCancelled = "解凍処理は、途中で中止されました。     ";

// What a print leaves out with the parts missing from the libraries.
constexpr std::string_view kPartsNotPrinted = "印刷されていません。";

// "図面 <path> の部品 <name>, <name> がライブラリにないため、<leftOut>" (names CP932).
std::string PartsLeftOutMessage(const std::string& path, const std::vector<std::string>& names,
                                std::string_view leftOut) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + platform::text::Cp932ToUtf8(name);
    return "図面 " + path + " の部品 " + list + " がライブラリにないため、" + std::string(leftOut);
}

// "ファイル <path> にライブラリの一覧がありません。": no LIB0 in [Library].
std::string NoLibraryListMessage(const std::string& path) {
    return "ファイル " + path + " にライブラリの一覧がありません。";
}

std::string Replace(std::string_view text, std::string_view arg) {
    std::string out(text);
    if (std::size_t at = out.find("%1"); at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

}  // namespace

CQarnApp::CQarnApp(CAppHost& host, CFrameHost& frames, CDocServices& services)
    : m_host(host),
      m_profile(platform::ChooseSettingsFile(kEditorSettingsFile)),
      m_template(frames, services),
      m_recent(m_profile),
      m_printer(m_profile, host) {
    m_template.SetRecentFileSink([this](const std::string& path) { m_recent.Add(path); });
}

CQarnApp::~CQarnApp() {
    m_template.CloseAllDocuments();
    FreeLibraries();
}

bool CQarnApp::InitInstance(const std::vector<std::string>& files,
                            const CPrintTarget* printRequest) {
    if (printRequest) {
        m_nShellPrintExitCode = PrintDrawings(files, *printRequest);
        m_template.CloseAllDocuments();
        return false;
    }
    // Settings that cannot be read leave every option at its default and no library loaded;
    // the person is told which file, and the editor starts all the same.
    if (const std::optional<std::string> problem = m_profile.Problem()) m_host.Message(*problem);
    if (!StartUp(false)) return false;

    OpenCommandLine(files);
    m_host.ShowMainFrameMaximised();

    if (g_strLastOpenedName.empty()) {
        m_template.CloseAllDocuments();
        m_template.ResetUntitledCount();
        OpenDocumentFile(fs::InProgramFolder(kA3FrameTemplate));
    }
    return true;
}

int CQarnApp::PrintDrawings(const std::vector<std::string>& files, const CPrintTarget& target) {
    // The shell's print: no window shown, then the end. Settings that cannot be read would
    // print with default options, no libraries and the default printer: refused first.
    if (const std::optional<std::string> problem = m_profile.Problem()) {
        m_host.Message(*problem);
        return kNotPrinted;
    }
    if (!StartUp(false) || files.empty()) return kNotPrinted;

    // Every drawing is opened before anything is printed: a drawing that cannot be opened, or
    // is damaged, stops the print (its opening has said why), so that a script never gets a
    // part of what it asked for in place of the file it had.
    std::vector<CEditorDoc*> docs;
    bool whole = true;
    for (const std::string& file : files) {
        CEditorDoc* doc = OpenDocumentFile(file);
        if (!doc || doc->IsReadInPart())
            whole = false;
        else
            docs.push_back(doc);
    }
    if (!whole) return kNotPrinted;

    // Parts whose library entry was not found are left out of the drawing: said, naming them,
    // with the libraries that failed to load, and the print counts as incomplete.
    const std::vector<std::string> leftOut = PartsLeftOutMessages(docs, kPartsNotPrinted);
    for (const std::string& text : leftOut) m_host.Message(text);
    if (m_host.PrintDocumentsDirect(docs, target) != EPrintResult::Printed) return kNotPrinted;
    return leftOut.empty() ? kPrintedWhole : kPrintedWithoutParts;
}

std::vector<std::string> CQarnApp::PartsLeftOutMessages(const std::vector<CEditorDoc*>& docs,
                                                        std::string_view leftOut) const {
    std::vector<std::string> lines;
    for (const CEditorDoc* doc : docs)
        if (!doc->GetMissingPartNames().empty())
            lines.push_back(PartsLeftOutMessage(
                doc->GetPathName().empty() ? doc->GetTitle() : doc->GetPathName(),
                doc->GetMissingPartNames(), leftOut));
    if (lines.empty()) return lines;
    std::vector<std::string> libraries = m_libraryMessages.Texts();
    if (libraries.empty() && !m_profile.Has(kLibraryList, 0))
        libraries.push_back(NoLibraryListMessage(m_profile.Path()));
    lines.insert(lines.begin(), libraries.begin(), libraries.end());
    return lines;
}

bool CQarnApp::InitOneShot(const std::vector<std::string>& files) {
    if (!StartUp(true)) return false;
    OpenCommandLine(files);
    return true;
}

bool CQarnApp::StartUp(bool oneShot) {
    m_options.HalfGridFlag = false;

    LoadCommentFont(m_profile, CommentFontSettings);
    CommentFontSettings.lfHeight = std::abs(CommentFontSettings.lfHeight);

    // The one-shot build leaves the editor's files of the program folder alone: an editor may
    // be running there.
    if (!oneShot) {
        // The cleaner deletes the "*.tmpf" files of the last run; they must be gone before the
        // first drawing is drawn, so it is waited for. It ends as soon as the sweep is done: a
        // file it could not delete it tells by itself, without holding the start.
        if (m_host.RunProgram(kTmpSweepProgram) == -1) m_host.Message(kShellStartFailed);
        fs::RemoveFile(fs::InProgramFolder(kVectorPatternFile));
    }
    ResetEditorStateAtStartUp();
    m_options.m_bPrintPreview = false;
    m_recent.Load();
    LoadLibraries(&m_libraryMessages, m_profile);
    RegisterQarnClipboardFormat(m_template.Services().Clipboard());

    if (!m_host.CreateMainFrame()) return false;
    m_options.UsePreviewFlag = GetUsePreviewOption(m_profile);
    m_options.SnapFlag = true;
    return true;
}

void CQarnApp::OpenCommandLine(const std::vector<std::string>& files) {
    // A file that cannot be opened is reported by the opening; the editor then starts with
    // the sheet frame as it does without a file.
    if (files.empty())
        m_template.OpenNewDocument();
    else
        for (const std::string& file : files) OpenDocumentFile(file);
}

std::optional<std::string> CQarnApp::UnpackCompressedDrawing(const std::string& archivePath) {
    const std::optional<std::string> unpacked = UnpackedDrawingPath(archivePath);
    const std::optional<std::string> stored = fs::ToFilePath(archivePath);
    if (!unpacked || !stored) {
        m_host.Message(UnusablePackedNameMessage(archivePath), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return std::nullopt;
    }
    const std::string& target = *unpacked;
    const std::string folder = fs::FolderOf(target);

    // The hand-over to the unpacker: exactly the path's bytes, no line end, in the name of the
    // last hand-over, which gets it back once the unpacker has ended.
    CLentHandOverName lent;
    if (!fs::WriteFile(lent.Path(), *stored)) {
        m_host.Message(fs::WriteFailureMessage(lent.Path(), fs::EWriteName::Own, errno),
                       platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return std::nullopt;
    }
    fs::MakeFolders(folder);
    const bool unpack =
        !fs::Exists(target) ||
        m_host.Message(kAskOverwriteUnpacked, platform::interaction::Buttons::YesNo,
                       platform::interaction::Icon::Question) == platform::interaction::Answer::Yes;
    int exitCode = 0;
    if (unpack) {
        m_host.BeginWaitCursor();
        exitCode = m_host.RunProgram(kUncompressProgram);
        m_host.EndWaitCursor();
    }
    if (!lent.PutBack())
        m_host.Message(lent.PutBackFailure(), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
    if (!unpack) {
        m_host.Message(kUnpackCancelled, platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Information);
        return std::nullopt;
    }
    // The unpacker was ended with the editor: nothing is opened.
    if (exitCode == kProgramStopped) return std::nullopt;
    if (exitCode < 0) {
        m_host.Message(ProgramStartFailedMessage(kUncompressProgram));
        return std::nullopt;
    }
    // A failing unpacker has shown its own message.
    if (exitCode != 0) return std::nullopt;
    if (!fs::Exists(target)) {
        m_host.Message("解凍した回路図 " + target + " がありません。",
                       platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        return std::nullopt;
    }
    return target;
}

CEditorDoc* CQarnApp::OpenDocumentFile(const std::string& given) {
    std::string path = given;
    if (fs::HasExtension(path, ".cmp")) {
        std::optional<std::string> unpacked = UnpackCompressedDrawing(path);
        if (!unpacked) return nullptr;
        path = *unpacked;
    }
    platform::trace::TraceRaw("OpenDocument(" + given + ")\n");
    return m_template.OpenDocumentFile(fs::ResolveCase(path));
}

void CQarnApp::UpdateAllDocuments() {
    for (const auto& doc : m_template.Documents()) doc->UpdateAllViews();
}

// ---------------------------------------------------------------------------------------
// Saving and closing

bool CQarnApp::DoFileSaveAs(CEditorDoc& doc) {
    std::string initial = doc.GetPathName();
    if (initial.empty()) {
        std::string title = doc.GetTitle();
        if (!fs::HasExtension(title, ".drw")) title += ".drw";
        initial = fs::ResolveCase(fs::InProgramFolder(kDrawingFolder)) + "/" + title;
    }
    // Never where every opening of a drawing removes it.
    const std::optional<std::string> path = m_host.SaveFileDialog(
        "名前を付けて保存", initial, kDrawingFilter, ".drw", RemovedAtOpeningRefusal);
    if (!path) return false;
    if (!doc.OnSaveDocument(*path)) return false;
    doc.SetPathName(*path);
    return true;
}

bool CQarnApp::DoFileSave(CEditorDoc& doc) {
    if (doc.GetPathName().empty()) return DoFileSaveAs(doc);
    return doc.OnSaveDocument(doc.GetPathName());
}

bool CQarnApp::SaveModified(CEditorDoc& doc) {
    if (!doc.IsModified()) return true;
    switch (m_host.Message(Replace("%1 への変更を保存しますか?", doc.GetTitle()),
                           platform::interaction::Buttons::YesNoCancel,
                           platform::interaction::Icon::Exclamation)) {
        case platform::interaction::Answer::Yes:
            return DoFileSave(doc);
        case platform::interaction::Answer::No:
            return true;
        default:
            return false;
    }
}

bool CQarnApp::SaveAllModified() {
    for (const auto& doc : m_template.Documents())
        if (!SaveModified(*doc)) return false;
    return true;
}

bool CQarnApp::CloseDocument(CEditorDoc& doc) {
    if (!SaveModified(doc)) return false;
    m_template.CloseDocument(doc);
    return true;
}

// ---------------------------------------------------------------------------------------
// Commands

const CCommandTable<CQarnApp>& CQarnApp::Table() {
    static const CCommandTable<CQarnApp> table{
        {ids::ID_APP_ABOUT, ids::ID_APP_ABOUT, &CQarnApp::OnAppAbout, nullptr},
        {ids::ID_FILE_PRINT_SETUP, ids::ID_FILE_PRINT_SETUP, &CQarnApp::OnFilePrintSetup, nullptr},
        {ids::ID_FILE_NEW, ids::ID_FILE_NEW, &CQarnApp::OnFileNew, nullptr},
        {ids::ID_FILE_OPEN, ids::ID_FILE_OPEN, &CQarnApp::OnFileOpen, nullptr},
        {ids::ID_FILE_MRU_FILE1, ids::ID_FILE_MRU_LAST, &CQarnApp::OnOpenRecentFile,
         &CQarnApp::OnUpdateRecentFile},
        {ids::ID_APP_EXIT, ids::ID_APP_EXIT, &CQarnApp::OnAppExit, nullptr},
    };
    return table;
}

bool CQarnApp::OnCommand(int id) {
    return Table().Dispatch(*this, id);
}

bool CQarnApp::OnUpdateCommand(CCmdUI& ui) {
    return Table().Update(*this, ui);
}

bool CQarnApp::HasHandler(int id) const {
    return Table().Has(id);
}

void CQarnApp::OnAppAbout(int) {
    m_host.ShowAboutBox();
}

void CQarnApp::OnFilePrintSetup(int) {
    m_printer.RestorePrinterSetup(false);
    CPrinterSetup setup = m_printer.Current();
    if (m_host.RunPrinterSetupDialog(setup)) m_printer.SetCurrent(setup);
    // OK or Cancel: the choice now held is what the settings keep.
    if (!m_printer.SavePrinterSetup())
        m_host.Message(m_printer.WriteFailureMessage(), platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
}

void CQarnApp::OnFileNew(int) {
    m_template.OpenNewDocument();
}

void CQarnApp::OnFileOpen(int) {
    const std::optional<std::string> path = m_host.OpenFileDialog(
        "開く", fs::ResolveCase(fs::InProgramFolder(kDrawingFolder)) + "/", kDrawingFilter);
    if (path) OpenDocumentFile(*path);
}

void CQarnApp::OnOpenRecentFile(int id) {
    const int index = id - ids::ID_FILE_MRU_FILE1;
    if (index >= static_cast<int>(m_recent.Paths().size())) return;
    const std::string path = m_recent.Paths()[index];
    // A file that is gone leaves the list.
    if (!fs::Exists(path) && !fs::HasExtension(path, ".cmp")) {
        m_host.Message("ファイル " + path + " が見つかりません。",
                       platform::interaction::Buttons::Ok,
                       platform::interaction::Icon::Exclamation);
        m_recent.Remove(index);
        return;
    }
    if (!OpenDocumentFile(path) && !fs::Exists(path)) m_recent.Remove(index);
}

void CQarnApp::OnUpdateRecentFile(CCmdUI& ui) {
    // The placeholder item stands for the list; it is greyed while the list is empty.
    const int index = ui.m_nID - ids::ID_FILE_MRU_FILE1;
    ui.Enable(index < static_cast<int>(m_recent.Paths().size()));
}

void CQarnApp::OnAppExit(int) {
    if (!SaveAllModified()) return;
    m_template.CloseAllDocuments();
    m_host.Quit();
}
