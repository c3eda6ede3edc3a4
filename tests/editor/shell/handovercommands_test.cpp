// The hand-over commands: what they write before a program starts, the busy marker, the
// fallback of the parts list, the settings dialogs' files, and that a hand-over leaves the
// drawing (undo history, modified flag, name) as it was.
#include "editor/shell/handovercommands.h"

#include <gtest/gtest.h>

#include "drawing/qarnfile.h"
#include "editor/shell/commandids.h"
#include "platform/fs/filemessages.h"
#include "windowtest.h"

namespace {

using shelltest::WindowTest;

class HandOverTest : public WindowTest {
protected:
    bool Run(int id) { return m_commands.OnCommand(id); }
    // The sections of a hand-over file: each is the version byte "f" and the header.
    static int CountSections(const std::string& bytes) {
        int n = 0;
        for (std::size_t at = 0; (at = bytes.find(" QX DATA FILE $0001", at)) != std::string::npos;
             ++at)
            n += at > 0 && bytes[at - 1] == 'f';
        return n;
    }
    CHandOverCommands m_commands{m_host};
};

TEST_F(HandOverTest, NetOutputWritesTitleAndPagesThenStartsTheLauncher) {
    // Undo history of one step and a modified drawing, which the hand-over must keep.
    ASSERT_TRUE(m_doc.SetSel(CRect{150, 95, 160, 105}));
    m_doc.MoveTmpData(CSize{0, 10});
    m_doc.FixTmpData();
    m_doc.SetModifiedFlag(true);
    const int depth = m_doc.GetDepth();
    m_host.installed = {"pickera", "pickerb"};

    for (int id : {ids::ID_NET_OUTPUT, ids::ID_OTHER_NET_OUTPUT}) {
        m_host.events.clear();
        platform::fs::RemoveFile(m_prog + "tmp.drw");
        ASSERT_TRUE(Run(id));
        const char* launcher = id == ids::ID_NET_OUTPUT ? "pickera" : "pickerb";
        EXPECT_EQ(m_host.events,
                  (std::vector<std::string>{"commit floating", std::string("start ") + launcher,
                                            "pause 50"}));
        EXPECT_EQ(Read("cmpname.txt"), "draw1");
        EXPECT_EQ(CountSections(Read("tmp.drw")), 30);
        EXPECT_EQ(m_doc.GetDepth(), depth);
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.GetTitle(), "draw1");
    }
    // The hand-over leaves the modified flag as it was, set or clear (also after a back
    // annotation, which clears it).
    Run(ids::ID_NET_OUTPUT);
    EXPECT_TRUE(m_doc.IsModified());
    m_doc.SetModifiedFlag(false);
    Run(ids::ID_NET_OUTPUT);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_host.messages.empty());
}

// A net program keeps "watch.wch" while it runs. Net output then starts nothing, tells the
// user in the status bar and removes the marker, which a crashed program would have left; the
// next choice goes ahead.
TEST_F(HandOverTest, TheBusyMarkerStopsOneNetOutput) {
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "watch.wch", ""));
    m_host.installed = {"pickera"};
    Run(ids::ID_NET_OUTPUT);
    EXPECT_TRUE(m_host.events.empty());
    EXPECT_FALSE(Has("watch.wch"));
    EXPECT_FALSE(Has("tmp.drw"));
    EXPECT_NE(m_host.status.find("watch.wch"), std::string::npos);
    Run(ids::ID_NET_OUTPUT);
    EXPECT_EQ(m_host.events,
              (std::vector<std::string>{"commit floating", "start pickera", "pause 50"}));
    EXPECT_FALSE(Has("watch.wch"));
}

// Nothing is started on a stale "tmp.drw": a hand-over whose files cannot be written, or whose
// title cannot name an output file, stops with a message.
TEST_F(HandOverTest, AHandOverThatCannotBeWrittenStartsNothing) {
    m_host.installed = {"pickera"};
    struct Case {
        std::string title;
        bool blockDrawing;  // a folder stands where "tmp.drw" would go
        std::string message;
    } cases[] = {
        {"a/b", false,
         "図面名 \"a/b\" は出力ファイル名に使えません。名前を付けて保存してください。"},
        {"回路😀", false,
         "図面名 \"回路😀\" は出力ファイル名に使えません。名前を付けて保存してください。"},
        // The message says why: a folder is no file that a hand-over may replace.
        {"draw1", true,
         platform::fs::NotRegularFileMessage(m_prog + "tmp.drw", m_prog + "tmp.drw")},
    };
    for (const Case& c : cases) {
        m_host.messages.clear();
        m_host.events.clear();
        m_doc.SetTitle(c.title);
        if (c.blockDrawing) platform::fs::MakeFolders(m_prog + "tmp.drw/x");
        Run(ids::ID_NET_OUTPUT);
        EXPECT_EQ(m_host.messages, std::vector<std::string>{c.message}) << c.title;
        EXPECT_EQ(m_host.events, std::vector<std::string>{"commit floating"}) << c.title;
    }
}

TEST_F(HandOverTest, PartsListFallsBackToTheSecondProgramSilently) {
    struct Case {
        int method;
        std::vector<std::string> installed;
        std::vector<std::string> starts;
        size_t messages;
    } cases[] = {
        {0, {"Tebrix_Bom", "Tebrix_Bom2"}, {"start Tebrix_Bom"}, 0},
        {0, {"Tebrix_Bom2"}, {"start Tebrix_Bom", "start Tebrix_Bom2"}, 0},
        {0, {}, {"start Tebrix_Bom", "start Tebrix_Bom2"}, 1},
        {1, {"Tebrix_Bom", "Tebrix_Bom2"}, {"start Tebrix_Bom2"}, 0},
    };
    for (const Case& c : cases) {
        m_host.options.m_nPartsListMethod = c.method;
        m_host.installed = c.installed;
        m_host.events.clear();
        m_host.messages.clear();
        Run(ids::ID_PARTS_LIST);
        std::vector<std::string> expected{"commit floating"};
        expected.insert(expected.end(), c.starts.begin(), c.starts.end());
        expected.push_back("pause 50");
        EXPECT_EQ(m_host.events, expected);
        EXPECT_EQ(m_host.messages.size(), c.messages);
        EXPECT_EQ(Read("cmpname.txt"), "draw1");
        EXPECT_EQ(CountSections(Read("tmp.drw")), 1);
        EXPECT_TRUE(m_doc.IsModified());
    }
}

// The method dialog keeps its choice in "ptcnt.npc": OK writes the 5 bytes over the start and
// runs the parts list while the dialog stays open; closing it chooses the select tool.
TEST_F(HandOverTest, PartsListMethodDialog) {
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "ptcnt.npc", "part2xyz"));
    m_host.installed = {"Tebrix_Bom"};
    std::vector<int> shown;
    m_host.onMethodDialog = [&](CPartMethod& dialog) {
        dialog.OnInitDialog();
        shown.push_back(dialog.m_nMethod);
        dialog.m_nMethod = 0;
        dialog.OnRunButton();
        dialog.OnRunButton();
    };
    m_host.onSend = [&](int id) { m_commands.OnCommand(id); };
    Run(ids::ID_PARTS_LIST_METHOD);
    EXPECT_EQ(shown, std::vector<int>{1});
    EXPECT_EQ(Read("ptcnt.npc"), "part1xyz");
    EXPECT_EQ(m_host.options.m_nPartsListMethod, 0);
    EXPECT_EQ(std::count(m_host.events.begin(), m_host.events.end(), "start Tebrix_Bom"), 2);
    EXPECT_EQ(m_host.events.back(), "post 32787");

    // No file: the first method, and an empty file is made.
    platform::fs::RemoveFile(m_prog + "ptcnt.npc");
    CPartMethod fresh(m_host.options, nullptr);
    fresh.m_nMethod = 1;
    fresh.OnInitDialog();
    EXPECT_EQ(fresh.m_nMethod, 0);
    EXPECT_EQ(Read("ptcnt.npc"), "");

    // Under the placement-conflict lock the dialog does not open.
    m_host.conflict = true;
    m_host.events.clear();
    Run(ids::ID_PARTS_LIST_METHOD);
    EXPECT_EQ(m_host.events, std::vector<std::string>{"guard"});
}

TEST_F(HandOverTest, PartCreationStartsTheLibraryEditorAndRereadsTheInterval) {
    m_host.installed = {"Tebrix_LibEdit"};
    ASSERT_TRUE(platform::fs::WriteFile(m_prog + "timeout.txt", "2.5"));
    Run(ids::ID_PART_CREATE);
    EXPECT_EQ(m_host.events,
              (std::vector<std::string>{"guard", "commit floating", "start Tebrix_LibEdit"}));
    EXPECT_EQ(m_host.options.m_nBackupInterval, 150000);
    // A missing file gives no backup and stays missing.
    platform::fs::RemoveFile(m_prog + "timeout.txt");
    Run(ids::ID_PART_CREATE);
    EXPECT_EQ(m_host.options.m_nBackupInterval, 0);
    EXPECT_FALSE(Has("timeout.txt"));
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(HandOverTest, BackupIntervalDialogWritesWhatWasTypedAndArmsTheTimer) {
    struct Case {
        const char* file;  // nullptr: missing
        const char* typed;
        int ms;
    } cases[] = {
        {"1.5", "1.5", 90000}, {"10\r\n", "10\r\n", 600000},  {nullptr, "abc", 0}, {"5", "0", 0},
        {"5", "-2", 0},        {"5", "99999999", 2147483647},
    };
    for (const Case& c : cases) {
        if (c.file)
            ASSERT_TRUE(platform::fs::WriteFile(m_prog + "timeout.txt", c.file));
        else
            platform::fs::RemoveFile(m_prog + "timeout.txt");
        m_host.events.clear();
        m_host.minutes = c.typed;
        m_host.armed.reset();
        Run(ids::ID_BACKUP_INTERVAL);
        EXPECT_EQ(m_host.events,
                  std::vector<std::string>{"interval dialog showing \"" +
                                           std::string(c.file ? c.file : "") + "\""});
        EXPECT_EQ(Read("timeout.txt"), c.typed);
        EXPECT_EQ(m_host.armed, c.ms) << c.typed;
    }
    // Cancel: the file and the timer stay.
    m_host.minutes.reset();
    m_host.armed.reset();
    Run(ids::ID_BACKUP_INTERVAL);
    EXPECT_EQ(Read("timeout.txt"), "99999999");
    EXPECT_FALSE(m_host.armed);
}

TEST_F(HandOverTest, OtherFolderAndHalfGrid) {
    m_host.installed = {"Tebrix_Assign"};
    Run(ids::ID_NET_OUTPUT_OTHER_FOLDER);
    EXPECT_EQ(m_host.events, (std::vector<std::string>{"start Tebrix_Assign", "pause 50"}));
    EXPECT_FALSE(Has("cmpname.txt"));
    EXPECT_FALSE(Has("tmp.drw"));

    Run(ids::ID_HALF_GRID);
    EXPECT_TRUE(m_host.options.HalfGridFlag);
    CCmdUI ui = shelltest::Ui(ids::ID_HALF_GRID);
    ASSERT_TRUE(m_commands.OnUpdateCommand(ui));
    EXPECT_EQ(ui.m_nCheck, 1);
}

}  // namespace
