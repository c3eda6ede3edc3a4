// The library editor's main dialog (dialog 102, "部品作成"): one library at a time, its
// part-name list (CColList), the pin panel and the part view (CPartView), the menu and
// accelerator commands, the file commands and the timed backup. This is the dialog's logic; the
// Qt form (libedit/ui/dvodlgform.h) shows it and hands it the user's input.
//
// The list holds the library's names between saves; every save rebuilds the library's name
// list from it. The pin panel's fields reach the library only by the update command (the
// dialog's OK, button "ピンの更新", also the Enter key).
//
// Files: the file dialogs start in the folder "LIB" of the program folder; a new library is
// made from the template "emb.LB3" there; timed backups go to "Back/LIB/back_" + the library's
// file name. The path of the library and the timed-backup marker live in this object only.
//
// Sources are split by topic: dvodlg.cpp (frame, commands, part commands), dvodlgpins.cpp (the
// pin panel), dvodlgfile.cpp (file commands and the timed backup), dvodlgclip.cpp (the library
// clipboard), dvodlglisting.cpp (the library listing).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libedit/collist.h"
#include "libedit/libedithost.h"
#include "libedit/partview.h"
#include "libstore/dvodata.h"
#include "platform/interaction/commandtarget.h"
#include "platform/interaction/standardcommandids.h"

// Command ids of menu 129 and accelerator table 128, and the dialog's buttons; the standard
// commands keep the window class library's numbers.
enum ELibEditCommand : int {
    ID_LIB_NEW_LIBRARY = 32805,
    ID_LIB_NEW_PART = 32772,
    ID_LIB_FILE_OPEN = platform::interaction::ID_FILE_OPEN,
    ID_LIB_FILE_SAVE_AS = platform::interaction::ID_FILE_SAVE_AS,
    ID_LIB_FILE_SAVE = platform::interaction::ID_FILE_SAVE,
    ID_LIB_APP_EXIT = platform::interaction::ID_APP_EXIT,
    ID_LIB_FILE_NEW = platform::interaction::ID_FILE_NEW,
    ID_LIB_EDIT_CUT = platform::interaction::ID_EDIT_CUT,
    ID_LIB_EDIT_COPY = platform::interaction::ID_EDIT_COPY,
    ID_LIB_EDIT_PASTE = platform::interaction::ID_EDIT_PASTE,
    ID_LIB_EDIT_CLEAR = platform::interaction::ID_EDIT_CLEAR,
    ID_LIB_RENAME_PART = 32776,
    ID_LIB_NEW_ALIAS = 32773,
    ID_LIB_ATTRIBUTES = 32771,
    ID_LIB_INSERT_PIN = 32775,
    ID_LIB_DELETE_PIN = 32774,
    ID_LIB_EDIT_PATTERN = 32787,
    ID_LIB_APP_ABOUT = platform::interaction::ID_APP_ABOUT,
    ID_LIB_UPDATE_PIN = platform::interaction::IDOK,      // button "ピンの更新" (OK, Enter)
    ID_LIB_RELOAD_PIN = platform::interaction::IDCANCEL,  // button "キャンセル" (Cancel, Esc)
    ID_LIB_LIST_ALL = 1049,                               // button "全ﾗｲﾌﾞﾗﾘ印刷"
    ID_LIB_LIST_CHOSEN = 1050,                            // button "指定ﾗｲﾌﾞﾗﾘ印刷"
};

// The clipboard format of the library editor's parts.
inline constexpr char kDvoClipboardFormatName[] = "Dvo Qarn Library data";

// One entry of the menu bar: a popup with its items (id 0: a separator).
struct SLibEditMenuItem {
    int id;
    const char* text;  // UTF-8, "\t" before the key shown
};
struct SLibEditMenuPopup {
    const char* text;
    std::vector<SLibEditMenuItem> items;
};

// One accelerator of table 128.
struct SLibEditAccelerator {
    char key;  // 'C' ... for Ctrl + letter; 0 for the Delete key alone
    int id;
};

class CDvoDlg : public CCommandTarget {
public:
    static constexpr int kResourceId = 102;
    static constexpr int kTimerBackup = 5;
    static constexpr int kShapeButtonFirst = 1043;  // 1043 .. 1048: shapes 0 .. 5
    static constexpr std::size_t kMaxPinNumberBytes = 7;
    static constexpr int kBlockBufferSize = 256;

    // Shapes of the pin panel's radio buttons.
    enum EShape {
        kShapeNone = 0,
        kShapeNormal,
        kShapeClock,
        kShapeNegation,
        kShapeNegClock,
        kShapeShort
    };

    // What the pin panel shows (the form mirrors it; the user's typing comes back through the
    // setters below).
    struct SPinPanel {
        std::string name;    // edit 1009, CP932
        std::string number;  // edit 1010, CP932, at most 7 bytes
        bool hide = false;   // check box 1021
        int shape = kShapeNone;
        int block = 1;  // field 1019: the shown block, 1-based
        int blockMax = 1;
        bool spinEnabled = false;  // spin 1020
        bool nameEnabled = false;  // 1024, 1009 and 1021
        bool numberEnabled = false;
        bool shapesEnabled = false;
    };

    explicit CDvoDlg(libedit::CLibEditHost& host);
    ~CDvoDlg() override;

    // The dialog's start: empty untitled library, cursor (0, 0), the no-pin panel, the focus on
    // the list, the timed backup armed from "timeout.txt".
    void OnInitDialog();

    // --- Commands ------------------------------------------------------------------------------
    // Runs the command when it is handled and enabled now; true when it ran.
    bool OnCommand(int id) override;
    // The menu state of one command (greyed entries give no command, by menu or key).
    bool OnUpdateCommand(CCmdUI& ui) override;
    bool IsCommandEnabled(int id);
    static const std::vector<SLibEditMenuPopup>& Menu();
    static const std::vector<SLibEditAccelerator>& Accelerators();
    // The close box, Alt+F4 and the exit command: true when the program may end (the changes
    // question was not cancelled).
    bool OnClose();
    void OnTimer(int id);
    bool IsClosing() const { return m_bClosing; }

    // --- Pin panel input -----------------------------------------------------------------------
    const SPinPanel& Panel() const { return m_Panel; }
    void SetPinNameField(std::string cp932) { m_Panel.name = std::move(cp932); }
    void SetPinNumberField(std::string cp932);
    void SetHideField(bool hide) { m_Panel.hide = hide; }
    // Buttons 1043 .. 1048.
    void OnShape(int shape);
    // The spin button reports its new position (1-based).
    void OnBlockSpin(int position);
    // The rule of the pin-number edit: at most 7 bytes.
    static std::optional<std::string> NumberText(std::string_view current,
                                                 std::string_view proposed);

    // --- What the form shows ------------------------------------------------------------------
    // "部品作成１　Tebrix_LibEdt : " and the library's title (UTF-8).
    std::string Caption() const;
    // The read-only edit 1052: the selected name (CP932).
    const std::string& NameField() const { return m_strNameField; }
    const std::vector<std::string>& PinNumberBuffer() const { return m_PinNumberBuffer; }
    CDvoData& Library() { return m_Data; }
    CColList& List() { return m_List; }
    CPartView& View() { return m_View; }
    // True while a modal window of the dialog is open.
    bool IsModalOpen() const { return m_nModal > 0; }

    // --- Library clipboard ----------------------------------------------------------------------
    // The selected name's part onto the clipboard; false (after a message when the clipboard
    // refused it) when nothing was copied.
    bool CopyPart();
    // The clipboard's part into the library, above the selected name.
    void PastePart();
    bool IsPartOnClipboard() const;

    // --- Operations shared by the commands -----------------------------------------------------
    void HighlightSamePart(int index);
    CPinInfo* FindPin(int side, int pos) const;
    void UpdateBlockControls();
    void ShowPin(const CPinInfo* pin);
    void EnablePinControls(bool noPin);
    int GetPinShape() const { return m_Panel.shape; }
    void SetPinShape(int shape) { m_Panel.shape = shape; }
    void SetShapeFromPin(bool noPin) { SetPinShape(noPin ? kShapeNone : kShapeNormal); }
    bool IsNoPinShape() const { return GetPinShape() == kShapeNone; }

    // File operations. A path is a UTF-8 file-system path. Each false: failed or cancelled
    // (after its message).
    bool OpenLibrary(std::optional<std::string> path);
    bool DoSave();
    bool DoSaveAs();
    bool SaveModified();
    void SetPathName(const std::string& path);
    // The timed backup: the library as it stands into "Back/LIB/back_" + its file name, in its
    // own form; the library, its path and its changed flag stay as they are. Reports a failure
    // once until a backup succeeds again.
    bool WriteTimedBackup();
    // Reads "timeout.txt" and arms the backup timer; no positive interval stops it.
    void ArmBackupTimer();
    // The backup interval in milliseconds from the text of "timeout.txt" (minutes, fractions
    // allowed); nullopt when it gives no timed backup.
    static std::optional<int> BackupInterval(std::string_view text);

private:
    static const CCommandTable<CDvoDlg>& Commands();
    // Commands.
    void OnNewLibrary(int);
    void OnNewPart(int);
    void OnFileOpen(int);
    void OnFileSaveAs(int);
    void OnFileSave(int);
    void OnFileNew(int);
    void OnEditClear(int);
    void OnEditCopy(int);
    void OnEditCut(int);
    void OnEditPaste(int);
    void OnEditPattern(int);
    void OnPrintAllLibraries(int);
    void OnPrintChosenLibraries(int);
    void OnRenamePart(int);
    void OnNewAlias(int);
    void OnAttributes(int);
    void OnInsertPin(int);
    void OnDeletePin(int);
    void OnAbout(int);
    void OnUpdatePin(int);
    void OnReloadPin(int);
    void OnExit(int);
    void UpdateNeedsSelection(CCmdUI& ui);
    void UpdateListEdit(CCmdUI& ui);
    void UpdatePaste(CCmdUI& ui);

    // Notifications of the list and the view.
    void OnListNotify(int code);
    void OnPartListSelChange();
    void OnPinCursorMove();
    void UpdateNameField();
    // The panel for the pin at (0, 0) of the shown part.
    void ShowFirstPin();

    // Reads a library file into the editor (the list, the view, the panel); on failure the
    // editor holds an empty untitled library and the reason is shown.
    bool ReadLibrary(const std::string& path, bool reportFailure);
    // Writes the library to `path` in the form of its extension; false after the message.
    bool WriteLibrary(const std::string& path);
    void RebuildNames();
    void EmptyLibrary();
    // The library's form by the path's extension: ".LB3" text, anything else binary.
    static bool IsTextLibrary(std::string_view path);

    // The listing: "work/list.txt" emptied at the start; one library read into the listing
    // library and added to `text` (false, after the message and with `text` written, when it
    // cannot be read); the text written and `list` started.
    bool StartListing();
    bool WriteListing(const std::string& text);
    bool ListLibrary(std::string& text, const std::string& valueCp932, bool chosen);
    void ShowListing(const std::string& text);

    // Modal windows, counted so that the timed backup waits for them.
    libedit::Answer Ask(std::string_view text, libedit::Buttons buttons, libedit::Icon icon);
    std::optional<libedit::SFileChoice> AskPath(const libedit::SFileDialog& dialog);
    template <class F>
    auto Modal(F&& f);
    void RunPendingBackup();
    void RunBackup();

    libedit::CLibEditHost& m_Host;
    CDvoData m_Data;
    CDvoData m_ListData;  // the listing reads each library into it
    CColList m_List;
    CPartView m_View;
    SPinPanel m_Panel;
    std::vector<std::string> m_PinNumberBuffer;
    std::string m_strNameField;
    bool m_bClosing = false;
    int m_nModal = 0;
    bool m_bBackupPending = false;
    bool m_bBackupFailReported = false;
};
