// The sheet commands of a drawing window and the user sheet-size dialog's model.
#include "editor/shell/sheetcommands.h"

#include <gtest/gtest.h>

#include <deque>

#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "shelltest.h"
#include "tests/common/diskfaults.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/tempfolder.h"

namespace {

using shelltest::Ui;

// A scripted host for CSheetCommands. It owns the document, records the drawings and frame dialogs
// it is asked to open, answers each sheet-size dialog from a queue, and counts view refreshes.
// Messages the commands show land in messages through the base class.
class SheetHost : public shelltest::CRecordingMessages<CSheetCommandHost> {
public:
    CFakeDocServices services;
    CEditorDoc doc{services};
    // Returned by RefuseWhilePlacementConflict; setting it to true makes both sheet commands
    // refuse.
    bool locked = false;
    std::vector<std::string> calls;
    // The sizes entered in the successive sheet-size dialogs; none left: Cancel.
    std::deque<CSize> entries;
    // Records the width and height each dialog held when it opened, before the scripted entry
    // overwrote them, so a test can see the size each round started from.
    std::vector<CSize> presets;
    int viewUpdates = 0;

    SheetHost() {
        // Counts each view update the document asks for.
        doc.SetViewUpdater([this] { ++viewUpdates; });
    }
    bool RefuseWhilePlacementConflict() override { return locked; }
    CEditorDoc& Document() override { return doc; }
    void OpenDrawing(const std::string& path) override { calls.push_back("open " + path); }
    void RunFrameCreationDialog(CPtType& dialog) override {
        calls.push_back(dialog.Purpose() == CPtType::EPurpose::FrameCreation ? "frame dialog"
                                                                             : "paste dialog");
    }
    // Once entries is empty this returns false without touching the dialog, which ends the
    // command's loop. Otherwise it returns the dialog's own OnOK, so the range check and the
    // profile write run just as they would with a real dialog.
    bool RunSheetSizeDialog(CSetFSize& dialog) override {
        presets.push_back({dialog.m_nWidth, dialog.m_nHeight});
        if (entries.empty()) return false;
        dialog.m_nWidth = entries.front().cx;
        dialog.m_nHeight = entries.front().cy;
        entries.pop_front();
        return dialog.OnOK();
    }
};

class SheetCommandsTest : public ::testing::Test {
protected:
    // Points the program folder at the temporary folder, so the frame template path resolves
    // inside it. TearDown clears it again so later tests do not inherit it.
    void SetUp() override { platform::fs::SetProgramFolderForTesting(m_temp.Path()); }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }

    CTempFolder m_temp{"tebrix-sheet"};
    std::string m_ini = m_temp.Path() + "Tebrix_Drafter.INI";
    platform::Profile m_profile{m_ini};
    SheetHost m_host;
    // Declared last because it keeps references to m_host and m_profile, which must be built
    // first.
    CSheetCommands m_commands{m_host, m_profile};
};

// Each OK applies the size and opens the dialog again on the size now in force; Cancel ends.
TEST_F(SheetCommandsTest, UserSheetSizeLoopsUntilCancel) {
    m_host.entries = {{4000, 3000}, {1680, 1190}};
    ASSERT_TRUE(m_commands.OnCommand(ids::ID_SHEET_SIZE_USER));
    // Two entries open three dialogs: the first starts on 1000x750, each later one starts on the
    // size just applied, and the third finds the queue empty and cancels.
    EXPECT_EQ(m_host.presets, (std::vector<CSize>{{1000, 750}, {4000, 3000}, {1680, 1190}}));
    CSize size;
    // Index 255 goes with an explicit size, the same way the back-annotation test passes it to
    // SetSheetSize; the size itself comes back through the pointer.
    EXPECT_EQ(m_host.doc.GetSheetSize(&size), 255);
    EXPECT_EQ(size, (CSize{1680, 1190}));
    EXPECT_TRUE(m_host.doc.IsModified());
    // One update for each accepted size; the cancelled third dialog adds none.
    EXPECT_EQ(m_host.viewUpdates, 2);
    // New drawings start with it.
    CSize stored;
    // The accepted size is also stored in the profile, which is where LoadSheetSize reads it for
    // new drawings.
    EXPECT_EQ(CQarnDoc::LoadSheetSize(m_profile, &stored), 255);
    EXPECT_EQ(stored, (CSize{1680, 1190}));
}

TEST_F(SheetCommandsTest, LockedViewRefusesBothCommands) {
    m_host.locked = true;
    // A size is queued so that a dialog run by mistake would change the document and show up in
    // presets.
    m_host.entries = {{4000, 3000}};
    m_commands.OnCommand(ids::ID_SHEET_SIZE_USER);
    m_commands.OnCommand(ids::ID_CREATE_SHEET_FRAME);
    EXPECT_TRUE(m_host.presets.empty());
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_FALSE(m_host.doc.IsModified());
}

TEST_F(SheetCommandsTest, FrameCreationOpensTheTemplateThenTheDialog) {
    m_commands.OnCommand(ids::ID_CREATE_SHEET_FRAME);
    // The template lies in the folder named 図面枠 under the program folder set in SetUp. It is
    // opened before the frame dialog runs.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"open " + m_temp.Path() + "図面枠/DUMMY.drw",
                                                      "frame dialog"}));
    CCmdUI ui = Ui(ids::ID_CREATE_SHEET_FRAME);
    // OnUpdateCommand returns true for a command it handles; here the frame item is enabled and
    // unchecked.
    EXPECT_TRUE(m_commands.OnUpdateCommand(ui));
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 0);
}

// The back-annotation item is checked exactly while the 640 x 400 sheet is in force; its
// command stays the view's.
TEST_F(SheetCommandsTest, BackAnnotationCheckFollowsTheSmallestSheet) {
    // CSheetCommands only sets the check mark for this item; HasHandler being false leaves the
    // command itself to the view.
    EXPECT_FALSE(m_commands.HasHandler(ids::ID_BACK_ANNOTATION));
    struct Case {
        int index;
        int check;
    } cases[] = {{0, 1}, {1, 0}, {4, 0}, {255, 0}};
    for (const Case& c : cases) {
        CSize size{700, 500};
        // Only index 255 is given an explicit 700x500 size; the other indexes pass nullptr.
        m_host.doc.SetSheetSize(c.index, c.index == 255 ? &size : nullptr);
        CCmdUI ui = Ui(ids::ID_BACK_ANNOTATION);
        ASSERT_TRUE(m_commands.OnUpdateCommand(ui));
        EXPECT_EQ(ui.m_nCheck, c.check) << c.index;
        EXPECT_TRUE(ui.m_bEnabled);
    }
}

// --- The sheet-size dialog ---------------------------------------------------------------

TEST_F(SheetCommandsTest, SheetSizeDialogAcceptsOnlyItsRange) {
    struct Case {
        int width, height;
        bool ok;
    } cases[] = {{640, 400, true},   {4000, 3000, true}, {639, 400, false},
                 {4001, 400, false}, {640, 399, false},  {640, 3001, false}};
    for (const Case& c : cases) {
        m_host.messages.clear();
        CSetFSize dialog(m_profile, m_host);
        dialog.m_nWidth = c.width;
        dialog.m_nHeight = c.height;
        EXPECT_EQ(dialog.OnOK(), c.ok) << c.width << "x" << c.height;
        EXPECT_EQ(m_host.messages,
                  c.ok ? std::vector<std::string>{}
                       : std::vector<std::string>{"図面ｻｲｽﾞの設定が有効範囲外です"});
    }
}

TEST_F(SheetCommandsTest, StoredSizesAreKeptAsWidthXHeight) {
    // Size2 is missing and Size1 holds text that does not parse.
    ASSERT_TRUE(m_profile.WriteString("MyStdSheetSize", "Size0", "1680x1190"));
    ASSERT_TRUE(m_profile.WriteString("MyStdSheetSize", "Size1", "damaged"));
    ASSERT_TRUE(m_profile.WriteString("MyStdSheetSize", "Size3", "700x500"));
    CSetFSize dialog(m_profile, m_host);
    dialog.OnInitDialog();
    // The damaged and missing keys are skipped, so the list holds two sizes and index 1 is Size3's
    // 700x500.
    EXPECT_EQ(dialog.StoredSizes(), (std::vector<CSize>{{1680, 1190}, {700, 500}}));
    dialog.OnSelectSize(1);
    EXPECT_EQ(dialog.m_nWidth, 700);
    dialog.m_nWidth = 2400;
    dialog.m_nHeight = 1700;
    // The first add succeeds; the second call finds 2400x1700 already in the list and returns
    // false.
    EXPECT_TRUE(dialog.OnAddSize());
    EXPECT_FALSE(dialog.OnAddSize());  // there already
    // Deleting index 0 rewrites the list from Size0 upward and empties the keys left over. Size3
    // already existed, so it is blanked where it stands; Size2 did not, so it is appended at the
    // end.
    dialog.OnDeleteSize(0);
    EXPECT_EQ(platform::fs::ReadFile(m_ini).value_or(""),
              "[MyStdSheetSize]\r\nSize0=700x500\r\nSize1=2400x1700\r\nSize3=\r\nSize2=\r\n");

    CSetFSize again(m_profile, m_host);
    again.OnInitDialog();
    EXPECT_EQ(again.StoredSizes(), (std::vector<CSize>{{700, 500}, {2400, 1700}}));
    // ParseSize needs exactly one x with a number on each side; anything else gives nullopt.
    EXPECT_EQ(CSetFSize::ParseSize("12x"), std::nullopt);
    EXPECT_EQ(CSetFSize::ParseSize("x12"), std::nullopt);
    EXPECT_EQ(CSetFSize::ParseSize("1x2x3"), std::nullopt);
}

// A size the settings file cannot take is still used, and the user hears that the file did not
// keep it: once per OK, once per change of the stored list.
TEST_F(SheetCommandsTest, SizesTheSettingsCannotKeepAreReported) {
    const std::string stored = "[MyStdSheetSize]\r\nSize0=1680x1190\r\n";
    ASSERT_TRUE(platform::fs::WriteFile(m_ini, stored));
    const std::vector<std::string> said{"ファイル " + m_ini + " に書き込めません。"};
    CDiskFaultPlan disk;
    // From here on every write into the temporary folder fails, while the file written above can
    // still be read.
    disk.ReadOnly(m_temp.Path());

    m_host.entries = {{2400, 1700}};
    // The entered size still reaches the document even though storing it fails.
    m_commands.OnCommand(ids::ID_SHEET_SIZE_USER);
    CSize size;
    EXPECT_EQ(m_host.doc.GetSheetSize(&size), 255);
    EXPECT_EQ(size, (CSize{2400, 1700}));
    EXPECT_EQ(m_host.messages, said);

    CSetFSize dialog(m_profile, m_host);
    dialog.OnInitDialog();
    dialog.m_nWidth = 2400;
    dialog.m_nHeight = 1700;
    m_host.messages.clear();
    dialog.OnAddSize();
    EXPECT_EQ(m_host.messages, said);
    m_host.messages.clear();
    dialog.OnDeleteSize(0);
    EXPECT_EQ(m_host.messages, said);
    // None of the three failed writes changed the file.
    EXPECT_EQ(platform::fs::ReadFile(m_ini).value_or(""), stored);
}

}  // namespace
