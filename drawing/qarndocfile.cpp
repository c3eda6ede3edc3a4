// The document's side of opening, saving, creating and closing a drawing: the load and store
// cycle, emptying the document, the sheet size settings, the missing-parts report and the
// open-drawings counter "openf.opn".
//
// Saving writes the whole stream in memory, replaces the file with it (temporary file and
// rename), empties the document and reads the written bytes back, so that what the user sees
// after a save is exactly what the file holds.
#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "drawing/docservices.h"
#include "drawing/drawingsettings.h"
#include "drawing/editorglobals.h"
#include "drawing/missingparts.h"
#include "drawing/partlibtable.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnfile.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/programnames.h"
#include "platform/fs/wholefile.h"
#include "platform/profile/profile.h"

namespace fs = platform::fs;

namespace {

int DigitValue(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->empty()) return 0;
    const unsigned char c = static_cast<unsigned char>((*bytes)[0]);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Counts "openf.opn" up (step +1) or down (step -1, not below 0). A missing file counts up to 1.
void StepOpenCounter(int step) {
    const std::string path = fs::InProgramFolder(kOpenCounterFile);
    const std::optional<std::string> bytes = fs::ReadFile(path, 16);
    int count;
    if (step > 0)
        count = bytes ? DigitValue(bytes) + 1 : 1;
    else
        count = std::max(DigitValue(bytes) - 1, 0);
    // A counter that cannot be written is not reported and changes nothing else.
    (void)fs::WriteFile(path, std::to_string(count).substr(0, 1));
}

std::string Quoted(const std::string& path) {
    return "\"" + fs::FileName(path) + "\"";
}

void ReportDamage(const CQarnDoc& doc, const std::string& path) {
    doc.Services().Messages().ShowMessage(
        "図面ファイル " + Quoted(path) + " は壊れています。\n先頭から " +
        std::to_string(doc.GetReadBytes()) + " バイト（図形 " +
        std::to_string(doc.GetReadObjects()) + " 個）までを読み込みました。");
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Document handling

bool CQarnDoc::OnNewDocument() {
    DeleteContents();
    CSize size;
    const int index = LoadSheetSize(&size);
    SetSheetSize(index, &size);
    return true;
}

bool CQarnDoc::OnOpenDocument(const std::string& path) {
    m_bReadInPart = false;
    DeleteContents();
    std::optional<CQarnFile> file = CQarnFile::ReadWholeFile(path);
    if (!file) {
        m_services.Messages().ShowMessage("図面ファイル " + Quoted(path) + " を開けません。");
        return false;
    }
    const bool ok = Serialize(*file, false);
    SetModifiedFlag(false);
    if (ok) return true;
    if (GetReadBytes() == 0) {
        m_services.Messages().ShowMessage(Quoted(path) +
                                          " は図面ファイルではないか、読み込めない版です。");
        return false;
    }
    ReportDamage(*this, path);
    m_bReadInPart = true;
    return true;
}

bool CQarnDoc::OnSaveDocument(const std::string& path) {
    // The drawing saved under the name it is kept under, through links wherever they lead.
    CQarnFile file(path);
    file.SetWriteName(platform::fs::EWriteName::Given);
    return OnSaveDocument(file);
}

bool CQarnDoc::OnSaveDocument(CQarnFile& file) {
    if (!Serialize(file, true)) return false;
    SetModifiedFlag(false);
    return true;
}

bool CQarnDoc::Serialize(CQarnFile& file, bool bStoring) {
    const std::string& path = file.GetFileName();
    const std::string name = fs::FileName(path);
    if (bStoring) {
        // A save into the user's drawing would lose the parts its loading left out: ask first.
        // Backups and hand-over files are copies and go ahead.
        const bool userSave = !file.IsAutoBackup() && !file.IsClipStream();
        if (userSave && m_nMissingParts > 0 &&
            !m_services.AskSaveWithoutMissingParts(MissingPartsQuestion(m_nMissingParts)))
            return false;
        g_bUseRememberedPage = true;
        // The old file is replaced only by a complete stream; until then nothing is lost.
        const bool streamed = WriteQX2(file, nullptr, nullptr);
        const bool flushed = streamed && file.Flush();
        // Why the disk took it not, where that lies not in the file (a full disk, a quota).
        const int error = streamed && !flushed ? errno : 0;
        if (!flushed) {
            // A name refused before anything was written (a FIFO, a folder, a loop of links, a
            // link onto what the suite keeps) says why, and where its links lead, first.
            std::optional<std::string> refusal;
            if (!path.empty()) refusal = fs::WriteRefusal(path, file.GetWriteName());
            m_services.Messages().ShowMessage(
                (refusal ? *refusal + "\n" : std::string()) +
                fs::WithWriteErrorReason(
                    "図面ファイル " + Quoted(path) + " に保存できませんでした。", error) +
                "\n図面はそのまま残り、元のファイルは変更されていません。");
            return false;
        }
        DeleteContents();
        if (userSave) {
            m_nMissingParts = 0;
            m_missingPartNames.clear();
        }
        file.SeekToBegin();
        // Side files are restored only when a drawing is opened, not from the file just
        // written.
        file.SetRestoreSideFiles(false);
        if (!ReadQX2(file, nullptr)) ReportDamage(*this, path);
        if (!file.IsAutoBackup()) UpdateAllViews();
        return true;
    }

    file.SetRestoreSideFiles(true);
    // "tmp.pto99" beside the program belongs to the last hand-over, not to the drawing being
    // read: the drawing's own table comes with its records.
    if (GetPartData()) GetPartData()->LoadStarting(file);
    CMissingPartReport missing;
    missing.Open();
    m_nMissingParts = 0;

    file.SetMissingReport(&missing);
    const bool ok = ReadQX2(file, nullptr);
    file.SetMissingReport(nullptr);

    fs::RemoveFile(fs::InProgramFolder(kUnpackedDrawing));
    g_strLastOpenedName = name;
    StepOpenCounter(+1);
    missing.Close();
    m_missingPartNames = missing.Names();
    if (missing.HasMissingParts())
        m_services.ShowMissingPartList(fs::InProgramFolder(kMissingReportFile));
    return ok;
}

bool CQarnDoc::WriteCopy(const std::string& path, ECopyForm form) {
    CQarnFile file(path);
    if (WriteCopy(file, form)) return file.Flush();
    errno = 0;
    return false;
}

bool CQarnDoc::WriteCopy(CQarnFile& file, ECopyForm form) {
    file.SetClipStream(form != ECopyForm::Drawing);
    file.SetLayerSections(form == ECopyForm::HandOverPages);
    // A copy is not a save: the version code the drawing's next save writes under stays.
    const int version = m_nDataVersion;
    // The parts write this drawing's side-file records.
    file.SetPartData(GetPartData());
    const bool written = WriteDrawingSections(file, true);
    m_nDataVersion = version;
    return written;
}

void CQarnDoc::DeleteContents() {
    FixTmpData();
    for (auto& list : m_listData) list.clear();
    m_nBase = 0;
    m_nDepth = 0;
    if (m_pPartData) m_pPartData->Emptied();
    SetModifiedFlag(false);
    // The numbering tables of the drawing left; the next load restores its own.
    fs::RemoveMatching(fs::ProgramFolder(), "*.por");
    if (!m_bNewFrame) StepOpenCounter(-1);
    m_bNewFrame = false;
}

// ---------------------------------------------------------------------------------------
// Sheet size settings

int CQarnDoc::LoadSheetSize(const platform::Profile& profile, CSize* pSize) {
    if (pSize) {
        pSize->cx = std::clamp(profile.Get(editorsettings::kSheetSizeX), 640, 5000);
        pSize->cy = std::clamp(profile.Get(editorsettings::kSheetSizeY), 400, 3000);
    }
    return profile.Get(editorsettings::kSheetSize);
}

int CQarnDoc::LoadSheetSize(CSize* pSize) {
    const platform::Profile profile(platform::ChooseSettingsFile(kEditorSettingsFile));
    return LoadSheetSize(profile, pSize);
}

bool CQarnDoc::SaveSheetSize(platform::Profile& profile, int index, const CSize* pSize) {
    if (!pSize) return profile.Set(editorsettings::kSheetSize, index);
    return profile.SetAll({{editorsettings::kSheetSize, index},
                           {editorsettings::kSheetSizeX, pSize->cx},
                           {editorsettings::kSheetSizeY, pSize->cy}});
}
