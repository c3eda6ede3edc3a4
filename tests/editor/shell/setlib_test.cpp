// The library settings dialog's model: list rules, button states, writing the list and
// loading the libraries again.
#include "editor/shell/setlib.h"

#include <gtest/gtest.h>

#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "platform/profile/profile.h"
#include "shelltest.h"
#include "tests/common/diskfaults.h"
#include "tests/drawing/libfolder.h"

namespace {

using shelltest::CScriptedSetLibHost;

class SetLibTest : public LibFolderTest {
protected:
    void SetUp() override {
        LibFolderTest::SetUp();
        m_profile = std::make_unique<platform::Profile>(m_folder + "Tebrix_Drafter.INI");
        m_dialog = std::make_unique<CSetLib>(*m_profile, m_host, m_sink);
    }
    CSetLib& Open() {
        m_dialog->OnInitDialog();
        return *m_dialog;
    }
    CScriptedSetLibHost m_host;
    std::unique_ptr<platform::Profile> m_profile;
    std::unique_ptr<CSetLib> m_dialog;
};

TEST(SetLibName, TakenBeforeTheTextLibraryExtension) {
    struct Case {
        std::string path;
        std::optional<std::string> name;
    } cases[] = {
        {"C:\\x\\MYLIB.LB3", "MYLIB"},
        {"/prog/LIB/Analog.lb3", "Analog"},
        {"MYLIB.LB3", "MYLIB"},
        {"C:\\x\\OLD.LIB", std::nullopt},
        {"C:\\x\\mixed.Lb3", std::nullopt},
        // ".LB3" is looked for before ".lb3".
        {"/a.lb3/b.LB3", "b"},
        // 0x5C as the trail byte of 表 (0x95 0x5C) is no folder separator.
        {"D:\\\x95\x5C\\MY.LB3", "MY"},
        {"D:\\\x95\x5CMY.LB3", "\x95\x5CMY"},
    };
    for (const Case& c : cases) EXPECT_EQ(CSetLib::LibraryName(c.path), c.name) << c.path;
    // The shipped libraries are spelled "Analog.lb3", "Pwrsym.LB3": letter case does not count.
    for (const char* name : {"ANALOG", "Analog", "Pwrsym", "p-com001", "USERLIB"})
        EXPECT_TRUE(CSetLib::IsDefaultLibrary(name)) << name;
    for (const char* name : {"MYLIB", "ANALOG2", "PWRSY", ""})
        EXPECT_FALSE(CSetLib::IsDefaultLibrary(name)) << name;
}

TEST_F(SetLibTest, OpeningSelectsTheLastEntry) {
    PutList({"/a/A.LB3", "/b/B.LB3"});
    CSetLib& dlg = Open();
    EXPECT_EQ(dlg.Entries(), (std::vector<std::string>{"/a/A.LB3", "/b/B.LB3"}));
    EXPECT_EQ(dlg.Selection(), 1);
    EXPECT_TRUE(dlg.IsEnabled(CSetLib::IDC_UP));
    EXPECT_FALSE(dlg.IsEnabled(CSetLib::IDC_DOWN));
    EXPECT_TRUE(dlg.IsEnabled(CSetLib::IDC_ADD));

    PutList({});
    CSetLib& empty = Open();
    EXPECT_EQ(empty.Selection(), -1);
    EXPECT_FALSE(empty.IsEnabled(CSetLib::IDC_UP));
    EXPECT_FALSE(empty.IsEnabled(CSetLib::IDC_DELETE));
}

TEST_F(SetLibTest, MovingStopsAtTheEndsAndFollowsTheSelection) {
    PutList({"/a/A.LB3", "/b/B.LB3", "/c/C.LB3"});
    CSetLib& dlg = Open();
    dlg.OnDown();  // the last entry stays last
    EXPECT_EQ(dlg.Entries()[2], "/c/C.LB3");
    dlg.OnUp();
    dlg.OnUp();
    EXPECT_EQ(dlg.Entries(), (std::vector<std::string>{"/c/C.LB3", "/a/A.LB3", "/b/B.LB3"}));
    EXPECT_EQ(dlg.Selection(), 0);
    EXPECT_FALSE(dlg.IsEnabled(CSetLib::IDC_UP));
    EXPECT_TRUE(dlg.IsEnabled(CSetLib::IDC_DOWN));
    dlg.OnUp();  // the first entry stays first
    EXPECT_EQ(dlg.Entries()[0], "/c/C.LB3");
}

TEST_F(SetLibTest, ADisabledButtonHandsTheFocusToUpdate) {
    PutList({"/a/A.LB3", "/b/B.LB3"});
    CSetLib& dlg = Open();
    dlg.SetFocus(CSetLib::IDC_UP);
    dlg.OnUp();
    EXPECT_FALSE(dlg.IsEnabled(CSetLib::IDC_UP));
    EXPECT_EQ(dlg.Focus(), CSetLib::IDOK);
}

TEST_F(SetLibTest, DeletingMovesTheSelectionToTheNextOrNewLastEntry) {
    PutList({"/a/A.LB3", "/b/B.LB3", "/c/C.LB3"});
    CSetLib& dlg = Open();
    dlg.OnSelchangeLibList(1);
    dlg.OnDelete();
    EXPECT_EQ(dlg.Entries(), (std::vector<std::string>{"/a/A.LB3", "/c/C.LB3"}));
    EXPECT_EQ(dlg.Selection(), 1);
    dlg.OnDelete();
    EXPECT_EQ(dlg.Selection(), 0);
    dlg.OnDelete();
    EXPECT_TRUE(dlg.Entries().empty());
    EXPECT_FALSE(dlg.IsEnabled(CSetLib::IDC_DELETE));
}

// A library chosen again replaces its entry from any folder, whatever the letter case of its
// name; defaults go last, the rest first; a binary library never replaces anything.
TEST_F(SetLibTest, AddingReplacesByNameAndKeepsDefaultsLast) {
    PutList({"D:\\y\\MYLIB.LB3", "/prog/LIB/Analog.lb3", "/prog/LIB/OLD.LIB"});
    CSetLib& dlg = Open();
    m_host.choices = {{"/x/mylib.LB3"}, {"/x/ANALOG.LB3"}, {"/x/OLD.LIB"}};
    dlg.OnAdd();
    EXPECT_EQ(dlg.Entries(), (std::vector<std::string>{"/x/mylib.LB3", "/prog/LIB/Analog.lb3",
                                                       "/prog/LIB/OLD.LIB"}));
    EXPECT_EQ(dlg.Selection(), 0);
    dlg.OnAdd();
    // ANALOG replaces Analog and, a default library, goes last.
    EXPECT_EQ(dlg.Entries(),
              (std::vector<std::string>{"/x/mylib.LB3", "/prog/LIB/OLD.LIB", "/x/ANALOG.LB3"}));
    EXPECT_EQ(dlg.Selection(), 2);
    dlg.OnAdd();
    EXPECT_EQ(dlg.Entries().front(), "/x/OLD.LIB");
    EXPECT_EQ(dlg.Entries().size(), 4u);
}

TEST_F(SetLibTest, NinetyNineEntriesTakeNoMore) {
    std::vector<std::string> list;
    for (int i = 0; i < 99; ++i) list.push_back("/l/L" + std::to_string(i) + ".LB3");
    PutList(list);
    CSetLib& dlg = Open();
    EXPECT_FALSE(dlg.IsEnabled(CSetLib::IDC_ADD));
    m_host.choices = {{"/n/NEW.LB3"}};
    dlg.OnAdd();
    EXPECT_EQ(m_host.dialogs, 0);
    EXPECT_EQ(dlg.Entries().size(), 99u);

    dlg.OnDelete();
    EXPECT_TRUE(dlg.IsEnabled(CSetLib::IDC_ADD));
    // Several chosen at once: adding stops when the list is full again.
    m_host.choices = {{"/n/NEW.LB3", "/n/MORE.LB3"}};
    dlg.OnAdd();
    EXPECT_EQ(dlg.Entries().size(), 99u);
    EXPECT_EQ(dlg.Entries().front(), "/n/NEW.LB3");
    EXPECT_FALSE(dlg.IsEnabled(CSetLib::IDC_ADD));
}

TEST_F(SetLibTest, UpdateWritesTheListAndEmptiesTheKeysAfterIt) {
    PutList({"/a/A.LB3", "/b/B.LB3", "/c/C.LB3"});
    CSetLib& dlg = Open();
    dlg.OnDelete();
    dlg.OnSelchangeLibList(0);
    dlg.OnDown();
    m_messages.clear();
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(Read("Tebrix_Drafter.INI"),
              "[Library]\r\nLIB0=/b/B.LB3\r\nLIB1=/a/A.LB3\r\nLIB2=\r\n");
}

TEST_F(SetLibTest, UpdateWithAnEmptyListWritesNothingButReloads) {
    const std::string lib = Put("LIB/a.LB3", Lb3("+COMP,N:X,X:1,Y:1,B:1,-COMP\r\n"));
    PutList({lib});
    CSetLib& dlg = Open();
    dlg.OnDelete();
    const std::string before = Read("Tebrix_Drafter.INI");
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(m_host.messages,
              std::vector<std::string>{"ライブラリの設定がありません。設定してください。"});
    EXPECT_EQ(Read("Tebrix_Drafter.INI"), before);
    EXPECT_EQ(g_nPartLib, 1);
}

// The reload after "更新" reports a library that fails, keeps those before it and counts
// them, and closes the footprint file.
TEST_F(SetLibTest, AMissingThirdLibraryLeavesTwoLoaded) {
    const std::string a = Put("LIB/a.LB3", Lb3("+COMP,N:A,X:1,Y:1,B:1,-COMP\r\n"));
    const std::string b = Put("LIB/b.LB3", Lb3("+COMP,N:B,X:1,Y:1,B:1,-COMP\r\n"));
    const std::string missing = m_folder + "LIB/gone.LB3";
    PutList({a, b, missing});
    CSetLib& dlg = Open();
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(m_messages,
              std::vector<std::string>{"ﾌｧｲﾙ \"" + missing + "\" の読み込みに失敗しました"});
    EXPECT_EQ(g_nPartLib, 2);
    EXPECT_TRUE(platform::fs::Exists(m_folder + "allpattern.vec"));
}

// "更新" reloads the list the user has just confirmed, also while "libdone.lib" is missing: the
// reload used to go through the start-up load, whose first-run step wrote the ten default
// libraries over the confirmed list (in the settings and in the library table).
TEST_F(SetLibTest, UpdateKeepsTheConfirmedListWithOrWithoutTheFirstRunMarker) {
    const std::string a = Put("LIB/a.LB3", Lb3("+COMP,N:PA,X:1,Y:1,B:1,-COMP\r\n"));
    const std::string b = Put("LIB/b.LB3", Lb3("+COMP,N:PB,X:1,Y:1,B:1,-COMP\r\n"));
    for (bool marker : {true, false}) {
        SCOPED_TRACE(marker ? "with the marker" : "without the marker");
        PutList({a});
        if (!marker) {
            ASSERT_TRUE(platform::fs::RemoveFile(m_folder + "libdone.lib"));
        }
        CSetLib& dlg = Open();
        m_host.choices = {{b}};
        dlg.OnAdd();
        ASSERT_EQ(dlg.Entries(), (std::vector<std::string>{b, a}));
        m_messages.clear();
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(Read("Tebrix_Drafter.INI"), "[Library]\r\nLIB0=" + b + "\r\nLIB1=" + a + "\r\n");
        ASSERT_EQ(g_nPartLib, 2);
        int library = -1;
        ASSERT_NE(FindPart("PB", &library), nullptr);
        EXPECT_EQ(library, 0);
        ASSERT_NE(FindPart("PA", &library), nullptr);
        EXPECT_EQ(library, 1);
        EXPECT_EQ(g_pPartLib[2], nullptr);
    }
}

// A list the settings file cannot take is reported once, naming the file; the reload then loads
// what the file still holds, the list before the change.
TEST_F(SetLibTest, UpdateReportsAListTheSettingsCannotTake) {
    const std::string a = Put("LIB/a.LB3", Lb3("+COMP,N:PA,X:1,Y:1,B:1,-COMP\r\n"));
    const std::string b = Put("LIB/b.LB3", Lb3("+COMP,N:PB,X:1,Y:1,B:1,-COMP\r\n"));
    PutList({a});
    const std::string before = Read("Tebrix_Drafter.INI");
    CSetLib& dlg = Open();
    m_host.choices = {{b}};
    dlg.OnAdd();
    CDiskFaultPlan disk;
    disk.Fail(CDiskFaultPlan::EDiskStep::Rename, m_folder + "Tebrix_Drafter.INI");
    dlg.OnOK();
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"ファイル " + m_folder +
                                                        "Tebrix_Drafter.INI に書き込めません。"});
    EXPECT_EQ(Read("Tebrix_Drafter.INI"), before);
    EXPECT_EQ(g_nPartLib, 1);
    EXPECT_NE(FindPart("PA"), nullptr);
}

}  // namespace
