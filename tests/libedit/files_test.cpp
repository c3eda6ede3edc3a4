// The main dialog's file commands and the timed backup: what is written, in which form, what a
// failure leaves, and when a backup runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libedit/dvodlg.h"
#include "tests/common/diskfaults.h"
#include "tests/libedit/libedittest.h"

using libedit::Answer;
using libedit::EKey;
using libedit::SFileChoice;
using libedit::test::CDlgFixture;
using libedit::test::CEditorFolder;
using libedit::test::CScriptHost;
using libedit::test::Fixture;
using libedit::test::ListText;

namespace {

// The library made by MakeTiny in ".LB3" form: part R (1 x 1, one block, prefix R) with pin A
// on the left at 0, number 1 shown; R2, an alias of R.
const std::string kTinyLb3 =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:R\r\n"
    "D:0,X:1,Y:1,B:1\r\n"
    "R:R\r\n"
    "+PIN,N:A,L:L0,T:,M:1,-PIN\r\n"
    "-COMP\r\n"
    "+ALIAS,A:R2,N:R,-ALIAS\r\n"
    "-QARN3_LIB_V.1.0\r\n";

std::string Hex(const char* text) {
    std::string out;
    unsigned value = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (v < 0) continue;
        value = value * 16 + static_cast<unsigned>(v);
        if (++digits == 2) {
            out += static_cast<char>(value);
            value = 0;
            digits = 0;
        }
    }
    return out;
}

// The same library in ".LIB" form, 91 bytes.
const std::string kTinyLib =
    Hex("4C 49 42 20 46 4F 52 20 51 58 30 30 30 1A"  // "LIB FOR QX000", 1A
        "00 00"                                      // zero, reserved
        "02 00"                                      // two names
        "36 00 00 00"                                // name table at 54
        "3E 00 00 00"                                // part-offset table at 54 + 4 * 2
        "42 00 00 00"                                // part records at 54 + 6 * 2
        "54 00 00 00"                                // pattern table at 84: no patterns
        "54 00 00 00"                                // pattern data at 84
        "54 00 00 00"                                // string pool at 84
        "00 00 00 00 00 00 00 00 00 00 00 00"        //
        "00 00 00 00"                                // R: pool 0
        "04 00 00 00"                                // R2: pool 4
        "00 00 00 00"                                // both names: part record 0
        "01 01 01 00 00 00"                          // X 1, Y 1, one block
        "00 00"                                      // prefix at pool 0 (shared with the name R)
        "FF FF"                                      // no pattern
        "01 80"                                      // one pin, a pin on the left side
        "00 00"                                      // left, position 0, no marks
        "02 00"                                      // pin name at pool 2
        "01 00"                                      // block 1: number 1, shown
        "52 00"                                      // pool 0: "R"
        "01 41"                                      // pool 2: "A", length-prefixed
        "52 32 00");                                 // pool 4: "R2"

class FilesTest : public CDlgFixture {
protected:
    // Builds the tiny library with the editor's commands, in a new untitled library.
    void MakeTiny() {
        host.names = {"R"};
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_PART));
        host.attributes = [](CDvoAttb& d) {
            d.m_strEditX = "1";
            d.m_strEditY = "1";
            d.m_strEditPrefix = "R";
        };
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_ATTRIBUTES));
        dlg.OnShape(CDvoDlg::kShapeNormal);
        dlg.SetPinNameField("A");
        dlg.SetPinNumberField("1");
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_UPDATE_PIN));
        host.names = {"R2"};
        ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_ALIAS));  // above R: drag it below
        const int lh = dlg.List().GetLineHeight();
        dlg.List().OnLButtonDown(5, 2);
        dlg.List().OnMouseMove(5, 2 * lh + 2);
        dlg.List().OnLButtonUp(5, 2 * lh + 2);
        ASSERT_EQ(ListText(dlg.List()), "R R2=");
    }
    SFileChoice Choice(const std::string& name, int type) { return {folder / name, type}; }
};

TEST_F(FilesTest, OpenAndSaveUnchangedGivesTheSameBytes) {
    OpenSmall();
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R");
    EXPECT_EQ(dlg.Caption(), "部品作成１　Tebrix_LibEdt : small.LB3");
    EXPECT_EQ(dlg.NameField(), "IC1");
    EXPECT_EQ(dlg.Panel().name, "A");
    EXPECT_EQ(dlg.Panel().number, "1");
    ASSERT_TRUE(platform::fs::WriteFile(folder / "LIB/small.LB3", "gone"));
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE));
    EXPECT_EQ(folder.Read("LIB/small.LB3"), platform::fs::ReadFile(Fixture("small.LB3")).value());
}

TEST_F(FilesTest, SaveAsWritesBothForms) {
    MakeTiny();
    // Untitled: Ctrl+S asks for a name. The first type without extension gives ".LB3".
    host.paths = {Choice("LIB/tiny", libedit::kTypeLb3)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE));
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_TRUE(host.dialogs[0].save);
    EXPECT_EQ(host.dialogs[0].type, libedit::kTypeLb3);
    EXPECT_EQ(host.dialogs[0].folder, folder / "LIB");
    EXPECT_EQ(folder.Read("LIB/tiny.LB3"), kTinyLb3);
    EXPECT_EQ(dlg.Library().m_bModified, 0);
    EXPECT_EQ(dlg.Caption(), "部品作成１　Tebrix_LibEdt : tiny.LB3");
    // The second type without extension gives ".LIB" and the binary form.
    host.paths = {Choice("LIB/tiny", libedit::kTypeLib)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(folder.Read("LIB/tiny.LIB"), kTinyLib);
    EXPECT_EQ(dlg.Library().m_strPath, folder / "LIB/tiny.LIB");
    // The next Save As offers the second type first.
    host.paths.clear();
    dlg.OnCommand(ID_LIB_FILE_SAVE_AS);
    EXPECT_EQ(host.dialogs.back().type, libedit::kTypeLib);
    EXPECT_EQ(host.dialogs.back().fileName, folder / "LIB/tiny.LIB");
    // Read back, the binary library is the same library.
    ASSERT_TRUE(dlg.OpenLibrary(folder / "LIB/tiny.LIB"));
    EXPECT_EQ(ListText(dlg.List()), "R R2=");
    host.paths = {Choice("LIB/again.LB3", libedit::kTypeLb3)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(folder.Read("LIB/again.LB3"), kTinyLb3);
}

// A write that fails keeps the library open, under its old path, and changed; the commands that
// needed the save stop. The message names the library, text or binary, and says why where the
// disk is at fault.
TEST_F(FilesTest, FailedWritesKeepTheLibraryOpenAndChanged) {
    OpenSmall();
    dlg.Library().m_bModified = 1;
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "LIB/dir.LB3"));
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "LIB/dir.LIB"));
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "FULL"));
    const struct {
        const char* target;
        const char* says;
    } cases[] = {
        {"LIB/dir.LB3",
         "ライブラリ dir.LB3 を保存できません。\nファイルへの書き込みに失敗しました"},
        {"LIB/dir.LIB",
         "ライブラリ dir.LIB を保存できません。\nファイルへの書き込みに失敗しました"},
        {"FULL/full.LB3",
         "ライブラリ full.LB3 を保存できません。\nファイルへの書き込みに失敗しました"
         "(ディスクに空きがありません)"},
        {"FULL/full.LIB",
         "ライブラリ full.LIB を保存できません。\nファイルへの書き込みに失敗しました"
         "(ディスクに空きがありません)"},
    };
    for (const auto& c : cases) {
        host.messages.clear();
        host.paths = {Choice(c.target, libedit::kTypeLb3)};
        {
            CDiskFaultPlan disk;
            disk.Full(folder / "FULL");
            EXPECT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
        }
        EXPECT_EQ(host.messages, std::vector<std::string>{c.says}) << c.target;
        EXPECT_EQ(dlg.Library().m_strPath, folder / "LIB/small.LB3");
        EXPECT_EQ(dlg.Library().m_bModified, 1);
    }
    EXPECT_TRUE(platform::fs::ListFolder(folder / "FULL").empty());
    // The library's own file cannot be written: the close question's Yes fails and the program
    // stays; so do open and new.
    ASSERT_TRUE(std::filesystem::remove(folder / "LIB/small.LB3"));
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "LIB/small.LB3"));
    host.messages.clear();
    host.answers = {Answer::Yes, Answer::Ok, Answer::Yes, Answer::Ok, Answer::Yes};
    EXPECT_FALSE(dlg.OnClose());
    dlg.OnCommand(ID_LIB_FILE_NEW);
    host.paths = {Choice("LIB/small.LB3", libedit::kTypeLb3)};
    dlg.OnCommand(ID_LIB_FILE_OPEN);
    EXPECT_EQ(host.messages.size(), 6u);
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R");
    EXPECT_EQ(dlg.Library().m_bModified, 1);
    EXPECT_EQ(host.paths.size(), 1u);  // the open dialog never came
}

// ".LIB" cannot hold a half-pitch part: the store's refusal is shown and the save fails.
TEST_F(FilesTest, BinaryFormRefusesWhatItCannotHold) {
    host.names = {"HALF"};
    host.halfPitch = 1;
    dlg.OnCommand(ID_LIB_NEW_PART);
    host.paths = {Choice("LIB/half.LIB", libedit::kTypeLib)};
    EXPECT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("ハーフピッチ"), std::string::npos);
    EXPECT_FALSE(platform::fs::Exists(folder / "LIB/half.LIB"));
    EXPECT_EQ(dlg.Library().m_bNamed, 0);
    EXPECT_EQ(dlg.Library().m_bModified, 1);
}

// A library that cannot be read leaves an empty untitled library and says why.
TEST_F(FilesTest, FailedOpenLeavesAnEmptyUntitledLibrary) {
    OpenSmall();
    ASSERT_TRUE(folder.Write("LIB/bad.LB3", "+NOT_A_LIBRARY\r\n"));
    host.paths = {Choice("LIB/bad.LB3", libedit::kTypeLb3)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_OPEN));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("bad.LB3"), std::string::npos);
    EXPECT_EQ(dlg.List().GetCount(), 0);
    EXPECT_EQ(dlg.View().GetPartInfo(), nullptr);
    EXPECT_EQ(dlg.Library().m_bNamed, 0);
    EXPECT_EQ(dlg.Caption(), "部品作成１　Tebrix_LibEdt : ");
    EXPECT_EQ(dlg.NameField(), "");
    // Ctrl+S asks for a name: it never writes an empty library over the old file.
    dlg.Library().m_bModified = 1;
    dlg.OnCommand(ID_LIB_FILE_SAVE);
    EXPECT_TRUE(host.dialogs.back().save);
    EXPECT_EQ(folder.Read("LIB/bad.LB3"), "+NOT_A_LIBRARY\r\n");
    EXPECT_EQ(platform::fs::ReadFile(folder / "LIB/small.LB3"),
              platform::fs::ReadFile(Fixture("small.LB3")));
}

TEST_F(FilesTest, ChangesQuestion) {
    // Nothing changed: nothing asked.
    dlg.OnCommand(ID_LIB_FILE_NEW);
    EXPECT_TRUE(host.messages.empty());
    host.names = {"X"};
    dlg.OnCommand(ID_LIB_NEW_PART);
    host.answers = {Answer::Cancel};
    dlg.OnCommand(ID_LIB_FILE_NEW);
    EXPECT_EQ(host.messages, std::vector<std::string>{"LIB への変更を保存しますか?"});
    EXPECT_EQ(dlg.List().GetCount(), 1);
    // Yes on an untitled library shows the save dialog; its Cancel keeps everything.
    host.answers = {Answer::Yes};
    EXPECT_FALSE(dlg.OnClose());
    EXPECT_EQ(host.dialogs.size(), 1u);
    host.answers = {Answer::No};
    dlg.OnCommand(ID_LIB_FILE_NEW);
    EXPECT_EQ(dlg.List().GetCount(), 0);
    EXPECT_EQ(dlg.Library().m_bModified, 0);
}

TEST_F(FilesTest, NewLibraryFromTheTemplate) {
    OpenSmall();
    ASSERT_TRUE(folder.Write("LIB/old.LB3", "old"));
    // An existing file: No shows the dialog again, Yes replaces the file at once.
    host.paths = {Choice("LIB/old", libedit::kTypeLb3), Choice("LIB/old.LB3", libedit::kTypeLb3)};
    host.answers = {Answer::No, Answer::Yes};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_LIBRARY));
    EXPECT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].title, "新しい部品ライブラリ");
    EXPECT_EQ(host.messages, (std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？",
                                                       "ﾌｧｲﾙが既に存在します。上書きしますか？"}));
    EXPECT_EQ(folder.Read("LIB/old.LB3"), "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n");
    EXPECT_EQ(dlg.List().GetCount(), 0);
    EXPECT_EQ(dlg.Library().m_strPath, folder / "LIB/old.LB3");
    EXPECT_EQ(dlg.Library().m_bModified, 0);
    // In the binary form.
    host.paths = {Choice("LIB/fresh.LIB", libedit::kTypeLib)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_LIBRARY));
    EXPECT_EQ(folder.Read("LIB/fresh.LIB").size(), 54u);
}

// Linux tells "Analog.lb3" from "Analog.LB3", and seven of the shipped libraries end in ".lb3": a
// name typed without extension is the library of that folder whose extension is the type's in any
// letter case. Save As "Analog" with "LIB/Analog.lb3" open used to write a second library
// "LIB/Analog.LB3" and go on editing it while "Tebrix_Drafter.INI" listed the first; now it
// writes the library open, which stays the one the settings list. The new-library command asks
// before that library is replaced and writes the template there.
TEST_F(FilesTest, ANameWithoutExtensionIsTheLibraryWhoseExtensionDiffersInCase) {
    ASSERT_TRUE(platform::fs::CopyFile(Fixture("small.LB3"), folder / "LIB/Analog.lb3"));
    ASSERT_TRUE(folder.Write("Tebrix_Drafter.INI", "[Library]\r\nLIB0=LIB/Analog.lb3\r\n"));
    ASSERT_TRUE(dlg.OpenLibrary(folder / "LIB/Analog.lb3"));
    host.names = {"NEW"};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_PART));
    host.paths = {Choice("LIB/Analog", libedit::kTypeLb3)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(dlg.Library().m_strPath, folder / "LIB/Analog.lb3");
    EXPECT_EQ(dlg.Caption(), "部品作成１　Tebrix_LibEdt : Analog.lb3");
    EXPECT_NE(folder.Read("LIB/Analog.lb3").find("N:NEW"), std::string::npos);
    EXPECT_EQ(platform::fs::ListFolder(folder / "LIB"), std::vector<std::string>{"Analog.lb3"});
    // The library the settings list is the one edited: its listing holds the new part.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));
    EXPECT_NE(folder.Read("work/list.txt").find("[LIB] " + (folder / "LIB/Analog.lb3")),
              std::string::npos);
    EXPECT_NE(folder.Read("work/list.txt").find("NEW"), std::string::npos);

    // A new library named "Analog": asked about the library there, which the template replaces.
    host.messages.clear();
    host.paths = {Choice("LIB/Analog", libedit::kTypeLb3)};
    host.answers = {Answer::Yes};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_NEW_LIBRARY));
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？"});
    EXPECT_EQ(folder.Read("LIB/Analog.lb3"), "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n");
    EXPECT_EQ(dlg.Library().m_strPath, folder / "LIB/Analog.lb3");
    EXPECT_EQ(platform::fs::ListFolder(folder / "LIB"), std::vector<std::string>{"Analog.lb3"});
}

// --- Timed backup --------------------------------------------------------------------------------

TEST(BackupInterval, MinutesFromTimeoutText) {
    struct Case {
        const char* text;
        std::optional<int> ms;
    };
    const Case cases[] = {
        {"5", 300000},
        {"0.5", 30000},
        {" 2", 120000},
        {"+1", 60000},
        {"1.5min", 90000},
        {"0.001", 60},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"0.00001", std::nullopt},
        {"1e300", 2147483647},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CDvoDlg::BackupInterval(c.text), c.ms) << c.text;
}

class BackupTest : public FilesTest {
protected:
    std::string BackupOf(const std::string& name) { return folder.Read("Back/LIB/back_" + name); }
    void StopAtEveryStep(const std::string& name);
    void BackUpAndSaveThroughLinks(const std::string& ext, const std::string& listed);
};

TEST_F(BackupTest, IntervalFromTimeoutFile) {
    // No "timeout.txt": no timed backup, and the file is not made.
    EXPECT_EQ(host.timers.count(CDvoDlg::kTimerBackup), 0u);
    EXPECT_FALSE(platform::fs::Exists(folder / "timeout.txt"));
    ASSERT_TRUE(folder.Write("timeout.txt", "0.5"));
    dlg.ArmBackupTimer();
    EXPECT_EQ(host.timers[CDvoDlg::kTimerBackup], 30000);
    ASSERT_TRUE(folder.Write("timeout.txt", ""));
    dlg.ArmBackupTimer();
    EXPECT_EQ(host.timers.count(CDvoDlg::kTimerBackup), 0u);
}

TEST_F(BackupTest, TextLibraryBackupLeavesTheLibraryAsItIs) {
    ASSERT_TRUE(folder.Write("timeout.txt", "0.001"));
    dlg.ArmBackupTimer();
    ASSERT_EQ(host.timers[CDvoDlg::kTimerBackup], 60);
    // Untitled: nothing to back up.
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    EXPECT_TRUE(platform::fs::ListFolder(folder / "Back/LIB").empty());
    OpenSmall();
    dlg.List().SetCurSel(2);
    host.names = {"R9"};
    dlg.OnCommand(ID_LIB_RENAME_PART);
    ASSERT_TRUE(folder.Write("timeout.txt", "2"));  // taken up after this backup
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    std::string expected = platform::fs::ReadFile(Fixture("small.LB3")).value();
    expected.replace(expected.find("N:R\r"), 4, "N:R9\r");
    EXPECT_EQ(BackupOf("small.LB3"), expected);
    EXPECT_EQ(folder.Read("LIB/small.LB3"), platform::fs::ReadFile(Fixture("small.LB3")).value());
    EXPECT_EQ(dlg.Library().m_bModified, 1);
    EXPECT_EQ(dlg.Library().m_strPath, folder / "LIB/small.LB3");
    EXPECT_EQ(host.timers[CDvoDlg::kTimerBackup], 120000);
    // An ordinary save afterwards writes the library itself.
    dlg.OnCommand(ID_LIB_FILE_SAVE);
    EXPECT_EQ(folder.Read("LIB/small.LB3"), expected);
    EXPECT_EQ(dlg.Library().m_bModified, 0);
}

TEST_F(BackupTest, BinaryLibraryBackupIsABinaryCopy) {
    MakeTiny();
    host.paths = {Choice("LIB/tiny.LIB", libedit::kTypeLib)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    ASSERT_TRUE(platform::fs::WriteFile(folder / "LIB/tiny.LIB", "untouched"));
    dlg.Library().m_bModified = 1;
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    EXPECT_EQ(BackupOf("tiny.LIB"), kTinyLib);
    EXPECT_EQ(folder.Read("LIB/tiny.LIB"), "untouched");
    EXPECT_EQ(dlg.Library().m_bModified, 1);
}

// A backup that falls due under a box or during a drag waits until it has closed.
TEST_F(BackupTest, WaitsForModalWindowsAndDrags) {
    OpenSmall();
    dlg.Library().m_bModified = 1;
    bool seenUnderBox = true;
    host.whileModal = [&] {
        dlg.OnTimer(CDvoDlg::kTimerBackup);
        seenUnderBox = platform::fs::Exists(folder / "Back/LIB/back_small.LB3");
    };
    host.answers = {Answer::Cancel};
    dlg.OnCommand(ID_LIB_FILE_NEW);
    host.whileModal = nullptr;
    EXPECT_FALSE(seenUnderBox);
    EXPECT_TRUE(platform::fs::Exists(folder / "Back/LIB/back_small.LB3"));

    ASSERT_TRUE(platform::fs::RemoveFile(folder / "Back/LIB/back_small.LB3"));
    host.SetFocus(libedit::EWindow::List);
    dlg.List().OnLButtonDown(5, 2);  // on the selected name: a drag
    ASSERT_TRUE(dlg.List().IsDragging());
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    EXPECT_FALSE(platform::fs::Exists(folder / "Back/LIB/back_small.LB3"));
    dlg.List().OnLButtonUp(5, 2);
    EXPECT_TRUE(platform::fs::Exists(folder / "Back/LIB/back_small.LB3"));
}

TEST_F(BackupTest, AFailingBackupSaysSoOnce) {
    OpenSmall();
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "Back/LIB/back_small.LB3"));
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("back_small.LB3"), std::string::npos);
    // After a backup that works, the next failure is reported again.
    ASSERT_TRUE(std::filesystem::remove(folder / "Back/LIB/back_small.LB3"));
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    EXPECT_EQ(host.messages.size(), 1u);
    ASSERT_TRUE(platform::fs::RemoveFile(folder / "Back/LIB/back_small.LB3"));
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "Back/LIB/back_small.LB3"));
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    EXPECT_EQ(host.messages.size(), 2u);
}

// The timed backup goes under a name of the editor's own: where "Back/LIB/back_<name>" is a link
// onto a library (the one open, or another) it is refused, said once, and the library there stays
// byte for byte; the link stays. The library saved under its own name, which is a link (a name
// the user gave), is written where the link leads, and the link stays. The library open is
// "LIB/link<ext>", a link to "../shared/real<ext>", with a part renamed since it was read;
// `listed`: its list.
void BackupTest::BackUpAndSaveThroughLinks(const std::string& ext, const std::string& listed) {
    const std::string real = "shared/real" + ext;
    const std::string library = folder.Read(real);
    const std::string other = "another library";
    ASSERT_TRUE(folder.Write("LIB/other" + ext, other));
    const std::string backup = folder / ("Back/LIB/back_link" + ext);
    for (const std::string& leadsTo : {"../../" + real, "../../LIB/other" + ext}) {
        SCOPED_TRACE(leadsTo);
        std::filesystem::remove(backup);
        ASSERT_EQ(::symlink(leadsTo.c_str(), backup.c_str()), 0);
        dlg.OnTimer(CDvoDlg::kTimerBackup);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(backup, error).string(), leadsTo);
        EXPECT_FALSE(error);
        EXPECT_TRUE(folder.Read(real) == library) << "the library open was written over";
        EXPECT_EQ(folder.Read("LIB/other" + ext), other);
    }
    ASSERT_EQ(host.messages.size(), 1u);
    const std::string said = "自動バックアップ back_link" + ext + " を保存できませんでした。\n";
    EXPECT_EQ(host.messages[0].substr(0, said.size()), said);
    EXPECT_EQ(dlg.Library().m_bModified, 1);

    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE));
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(dlg.Library().m_bModified, 0);
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(folder / ("LIB/link" + ext), error).string(),
              "../" + real);
    EXPECT_FALSE(error);
    for (const char* sub : {"LIB", "shared", "Back/LIB"}) {
        for (const std::string& name : platform::fs::ListFolder(folder / sub))
            EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
    }
    ASSERT_TRUE(dlg.OpenLibrary(folder / real));
    EXPECT_EQ(ListText(dlg.List()), listed);
}

TEST_F(BackupTest, ATextLibraryIsBackedUpNeverThroughALinkOntoALibraryButSavedThroughOne) {
    const std::string small = platform::fs::ReadFile(Fixture("small.LB3")).value();
    ASSERT_TRUE(folder.Write("shared/real.LB3", small));
    ASSERT_EQ(::symlink("../shared/real.LB3", (folder / "LIB/link.LB3").c_str()), 0);
    ASSERT_TRUE(dlg.OpenLibrary(folder / "LIB/link.LB3"));
    dlg.List().SetCurSel(2);
    host.names = {"R9"};
    dlg.OnCommand(ID_LIB_RENAME_PART);
    BackUpAndSaveThroughLinks(".LB3", "IC1 IC2= R9");
    std::string renamed = small;
    renamed.replace(renamed.find("N:R\r"), 4, "N:R9\r");
    EXPECT_EQ(folder.Read("shared/real.LB3"), renamed);
}

TEST_F(BackupTest, ABinaryLibraryIsBackedUpNeverThroughALinkOntoALibraryButSavedThroughOne) {
    MakeTiny();
    host.paths = {Choice("shared/real.LIB", libedit::kTypeLib)};
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "shared"));
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    ASSERT_EQ(folder.Read("shared/real.LIB"), kTinyLib);
    ASSERT_EQ(::symlink("../shared/real.LIB", (folder / "LIB/link.LIB").c_str()), 0);
    ASSERT_TRUE(dlg.OpenLibrary(folder / "LIB/link.LIB"));
    dlg.List().SetCurSel(0);
    host.names = {"R7"};
    dlg.OnCommand(ID_LIB_RENAME_PART);
    BackUpAndSaveThroughLinks(".LIB", "R7 R2=");
}

// A timed backup stopped after any step on the disk leaves the backup before it or the new one,
// never a part, and the library itself untouched; one that fails is said once, and the next
// backup puts the new one in place. `name`: the open library in "LIB".
void BackupTest::StopAtEveryStep(const std::string& name) {
    const std::string library = folder.Read("LIB/" + name);
    dlg.Library().m_bModified = 1;
    dlg.OnTimer(CDvoDlg::kTimerBackup);
    const std::string fresh = BackupOf(name);
    ASSERT_NE(fresh, "<missing>");
    auto previous = [&] { ASSERT_TRUE(folder.Write("Back/LIB/back_" + name, "previous")); };

    previous();
    std::size_t steps = 0;
    {
        CDiskFaultPlan count;
        dlg.OnTimer(CDvoDlg::kTimerBackup);
        steps = count.Steps().size();
    }
    ASSERT_EQ(BackupOf(name), fresh);
    for (std::size_t stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE("stopped after " + std::to_string(stop));
        previous();
        host.messages.clear();
        {
            CDiskFaultPlan disk;
            disk.StopAfter(stop);
            dlg.OnTimer(CDvoDlg::kTimerBackup);
        }
        const std::string now = BackupOf(name);
        EXPECT_TRUE(now == "previous" || now == fresh) << now;
        EXPECT_EQ(now == fresh, stop == steps);
        EXPECT_EQ(host.messages.size(), stop == steps ? 0u : 1u);
        EXPECT_EQ(folder.Read("LIB/" + name), library);
        dlg.OnTimer(CDvoDlg::kTimerBackup);
        EXPECT_EQ(BackupOf(name), fresh);
        for (const std::string& file : platform::fs::ListFolder(folder / "Back/LIB"))
            EXPECT_NE(file.rfind(".tebrix-save-", 0), 0u) << file;
    }
}

TEST_F(BackupTest, AStopAtAnyStepOfATextBackupLeavesABackupWhole) {
    OpenSmall();
    StopAtEveryStep("small.LB3");
}

TEST_F(BackupTest, AStopAtAnyStepOfABinaryBackupLeavesABackupWhole) {
    MakeTiny();
    host.paths = {Choice("LIB/tiny.LIB", libedit::kTypeLib)};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_FILE_SAVE_AS));
    StopAtEveryStep("tiny.LIB");
}

}  // namespace
