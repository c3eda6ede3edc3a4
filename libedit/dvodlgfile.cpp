// The file side of the main dialog: open, save, save as, the changes question, a new empty
// library, a new library file from the template, and the timed backup.
//
// A library whose path ends in ".LB3" (any letter case) is a text library; any other path is a
// binary library. The store shows no messages: a failed read or write is reported here with
// the store's reason, and the command that needed it stops.
#include <charconv>
#include <climits>
#include <cmath>

#include "libedit/dvodlg.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/text/backupinterval.h"
#include "platform/text/cp932.h"

using libedit::Answer;
using libedit::Buttons;
using libedit::EWindow;
using libedit::Icon;
using libedit::SFileChoice;
using libedit::SFileDialog;

namespace {

constexpr char kTemplateName[] = "emb.LB3";

std::string LibFolder() {
    return platform::fs::InProgramFolder(kLibraryFolder);
}

// The file's path with the extension of the chosen file type when it has none: the library of
// that folder that bears it in other letters ("Analog" -> "Analog.lb3"), else the type's own. The
// dialog has already done so before it asked about the file (by the same rule); a path given
// otherwise gets it here.
std::string WithExtension(const std::string& path, int type) {
    return platform::fs::WithDefaultExtension(path, type == libedit::kTypeLib ? ".LIB" : ".LB3");
}

}  // namespace

bool CDvoDlg::IsTextLibrary(std::string_view path) {
    return platform::fs::HasExtension(path, ".LB3");
}

void CDvoDlg::SetPathName(const std::string& path) {
    m_Data.m_strPath = path;
    m_Data.m_strTitle = platform::fs::FileName(path);
    m_Data.m_bNamed = 1;
}

// --- Reading -------------------------------------------------------------------------------------

void CDvoDlg::EmptyLibrary() {
    // The view and the list let go of the parts before the library destroys them.
    m_View.SetPartInfo(nullptr);
    m_List.ResetContent();
    m_Data.RemoveAll();
}

bool CDvoDlg::ReadLibrary(const std::string& path, bool reportFailure) {
    EmptyLibrary();
    const bool read = IsTextLibrary(path) ? m_Data.ReadLb3(path) : m_Data.ReadQxLibrary(path);
    if (!read) {
        // Nothing of a library that could not be read stays: an empty untitled library, so that
        // a later save cannot write an incomplete library over the file.
        const std::string reason = m_Data.GetLastError();
        m_Data.RemoveAll();
        UpdateNameField();
        ShowFirstPin();
        if (reportFailure)
            Ask("ライブラリ " + platform::fs::FileName(path) + " を読み込めません。\n" + reason,
                Buttons::Ok, Icon::Exclamation);
        return false;
    }
    m_Data.m_bModified = 0;
    m_List.SetRedraw(false);
    for (const auto& entry : m_Data.m_Names)
        m_List.InsertItem(-1, entry->m_strName, entry->m_pPart);
    if (m_List.GetCount() > 0) {
        m_List.SetCurSel(0);
        HighlightSamePart(0);
        m_View.SetPartInfo(m_List.GetItemData(0));
    } else {
        m_View.SetPartInfo(nullptr);
    }
    UpdateNameField();
    ShowFirstPin();
    m_List.SetRedraw(true);
    return true;
}

bool CDvoDlg::OpenLibrary(std::optional<std::string> path) {
    if (!path) {
        SFileDialog dialog;
        dialog.folder = LibFolder();
        dialog.fileName = "*.LB3";
        auto choice = AskPath(dialog);
        if (!choice) return false;
        path = choice->path;
    }
    const bool read = ReadLibrary(*path, true);
    if (read) SetPathName(*path);
    m_Host.SetFocus(EWindow::List);
    m_View.SetPinCursor(0, 0);
    const CPartInfo* first = m_List.GetItemData(0);
    m_View.SetHalfPitch(first && first->m_nHalfPitch != 0);
    m_Host.UpdateControls();
    return read;
}

void CDvoDlg::OnFileOpen(int) {
    if (!SaveModified()) return;
    OpenLibrary(std::nullopt);
}

void CDvoDlg::OnFileNew(int) {
    if (!SaveModified()) return;
    EmptyLibrary();
    m_Host.SetFocus(EWindow::List);
    UpdateNameField();
    ShowFirstPin();
}

void CDvoDlg::OnNewLibrary(int) {
    if (!SaveModified()) return;
    std::string path;
    for (;;) {
        SFileDialog dialog;
        dialog.save = true;
        dialog.title = "新しい部品ライブラリ";
        dialog.folder = LibFolder();
        dialog.fileName = "*.LB3";
        dialog.followType = true;
        auto choice = AskPath(dialog);
        if (!choice) return;
        path = WithExtension(choice->path, choice->type);
        if (!platform::fs::Exists(path)) break;
        if (Ask(platform::fs::kOverwriteQuestion, Buttons::YesNo, Icon::Exclamation) == Answer::Yes)
            break;
    }
    // The template holds a header and its closing line; a template that cannot be read makes
    // an empty library all the same.
    ReadLibrary(platform::fs::ResolveCase(platform::fs::InProgramFolder(kTemplateName)), false);
    m_View.SetPinCursor(0, 0);
    m_View.SetHalfPitch(false);
    if (WriteLibrary(path)) {
        SetPathName(path);
        m_Data.m_bModified = 0;
    }
    m_Host.SetFocus(EWindow::List);
}

// --- Writing -------------------------------------------------------------------------------------

void CDvoDlg::RebuildNames() {
    m_Data.m_Names.clear();
    for (int i = 0; i < m_List.GetCount(); ++i) {
        auto entry = std::make_unique<CNameEntry>();
        entry->m_strName = m_List.GetItemText(i);
        entry->m_pPart = m_List.GetItemData(i);
        m_Data.m_Names.push_back(std::move(entry));
    }
}

bool CDvoDlg::WriteLibrary(const std::string& path) {
    RebuildNames();
    m_Host.BeginWaitCursor();
    const bool written = IsTextLibrary(path) ? m_Data.WriteLb3(path) : m_Data.WriteQxLibrary(path);
    m_Host.EndWaitCursor();
    if (written) return true;
    // The binary writer's text is the whole message where the data cannot be written; the text
    // writer gives a reason only, and so does any writer whose file could not be written: the
    // library is named first.
    std::string text = m_Data.GetLastError();
    if (IsTextLibrary(path) || m_Data.GetLastWriteError() == CDvoData::kLibWriteFailed)
        text = "ライブラリ " + platform::fs::FileName(path) + " を保存できません。\n" + text;
    Ask(text, Buttons::Ok, Icon::Exclamation);
    return false;
}

bool CDvoDlg::DoSave() {
    if (!WriteLibrary(m_Data.m_strPath)) return false;
    m_Data.m_bModified = 0;
    return true;
}

bool CDvoDlg::DoSaveAs() {
    SFileDialog dialog;
    dialog.save = true;
    dialog.folder = LibFolder();
    dialog.fileName = m_Data.m_strPath;
    dialog.type = platform::fs::HasExtension(m_Data.m_strPath, ".LIB") ? libedit::kTypeLib
                                                                       : libedit::kTypeLb3;
    dialog.confirmOverwrite = true;
    dialog.followType = true;
    auto choice = AskPath(dialog);
    if (!choice) return false;
    const std::string path = WithExtension(choice->path, choice->type);
    // The library takes the new path only once it is written there.
    if (!WriteLibrary(path)) return false;
    SetPathName(path);
    m_Data.m_bModified = 0;
    return true;
}

void CDvoDlg::OnFileSave(int) {
    if (m_Data.m_bNamed) {
        DoSave();
    } else {
        DoSaveAs();
    }
}

void CDvoDlg::OnFileSaveAs(int) {
    DoSaveAs();
}

bool CDvoDlg::SaveModified() {
    if (!m_Data.m_bModified) return true;
    const std::string title = m_Data.m_strTitle.empty() ? "LIB" : m_Data.m_strTitle;
    switch (Ask(title + " への変更を保存しますか?", Buttons::YesNoCancel, Icon::Question)) {
        case Answer::Cancel:
            return false;
        case Answer::No:
            return true;
        default:
            return m_Data.m_bNamed ? DoSave() : DoSaveAs();
    }
}

// --- Timed backup --------------------------------------------------------------------------------

std::optional<int> CDvoDlg::BackupInterval(std::string_view text) {
    return platform::text::BackupIntervalMs(text);
}

void CDvoDlg::ArmBackupTimer() {
    const std::string path = platform::fs::InProgramFolder(kBackupIntervalFile);
    std::optional<int> interval;
    // Read only: a missing file stays missing.
    if (platform::fs::Exists(path)) {
        auto bytes = platform::fs::ReadFile(path, platform::text::kBackupIntervalFileLimit);
        if (bytes) {
            if (bytes->size() > platform::text::kBackupIntervalTextBytes)
                bytes->resize(platform::text::kBackupIntervalTextBytes);
            interval = BackupInterval(*bytes);
        }
    }
    if (interval) {
        m_Host.SetTimer(kTimerBackup, *interval);
    } else {
        m_Host.KillTimer(kTimerBackup);
    }
}

void CDvoDlg::OnTimer(int id) {
    if (id == CColList::kTimerAutoScroll) {
        m_List.OnTimer(id);
        return;
    }
    if (id != kTimerBackup || m_bClosing) return;
    // Nothing to back up before the library has a path; the timer goes on.
    if (!m_Data.m_bNamed) {
        ArmBackupTimer();
        return;
    }
    // Never under an open modal window or a drag: the backup runs as soon as they end.
    if (IsModalOpen() || m_List.IsDragging()) {
        m_bBackupPending = true;
        return;
    }
    RunBackup();
}

void CDvoDlg::RunPendingBackup() {
    if (!m_bBackupPending || IsModalOpen() || m_List.IsDragging() || m_bClosing) return;
    m_bBackupPending = false;
    if (m_Data.m_bNamed) RunBackup();
}

void CDvoDlg::RunBackup() {
    m_bBackupPending = false;
    m_Host.KillTimer(kTimerBackup);
    WriteTimedBackup();
    // A changed interval takes effect from now on.
    ArmBackupTimer();
}

bool CDvoDlg::WriteTimedBackup() {
    const std::string folder = platform::fs::InProgramFolder(kLibraryBackupFolder) + "/";
    const std::string target = folder + kBackupPrefix + platform::fs::FileName(m_Data.m_strPath);
    RebuildNames();
    bool written = platform::fs::MakeFolders(folder);
    if (written) {
        // A backup is a copy under a name of the suite's own.
        const auto own = platform::fs::EWriteName::Own;
        written = IsTextLibrary(m_Data.m_strPath) ? m_Data.WriteLb3(target, own)
                                                  : m_Data.WriteQxLibrary(target, own);
    }
    if (written) {
        m_bBackupFailReported = false;
        return true;
    }
    // Said once; the next failures stay quiet until a backup succeeds again.
    if (!m_bBackupFailReported) {
        m_bBackupFailReported = true;
        std::string reason = m_Data.GetLastError();
        if (reason.empty()) reason = platform::fs::CannotMakeFolderMessage(kLibraryBackupFolder);
        Ask("自動バックアップ " + platform::fs::FileName(target) + " を保存できませんでした。\n" +
                reason,
            Buttons::Ok, Icon::Exclamation);
    }
    return false;
}
