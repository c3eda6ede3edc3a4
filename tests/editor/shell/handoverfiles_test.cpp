// The hand-over files belong to the hand-over: "tmp.drw", its pin-number table "tmp.pto99" and
// "cmpname.txt" change only with the next hand-over, never with a save, a copy or the opening of
// another drawing; they go in place together or not at all, and a stop at any step leaves the
// old hand-over, no drawing, or the new one.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "editor/shell/commandids.h"
#include "editor/shell/doctemplate.h"
#include "editor/shell/filecommands.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/handovercopy.h"
#include "tests/common/diskfaults.h"
#include "tests/parts/partfolder.h"
#include "windowtest.h"

namespace {

using Files = std::map<std::string, std::string>;

// Two drawings with a part U2 each, saved in "DRW", each with its own swap of pin A: A's
// hand-over must reach the net programs with A's table whatever is done to B meanwhile.
class HandOverFilesTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "DRW"));
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "CMP"));
        for (auto [doc, name, swap] :
             {std::tuple{&m_a, "A.drw", "U2 A 81\r\n"}, std::tuple{&m_b, "B.drw", "U2 A 82\r\n"}}) {
            doc->OnNewDocument();
            auto part = MakePart("LEFT", {200, 200});
            part->SetRef(std::string("U2"));
            doc->GetDataList(0)->push_back(std::move(part));
            PartNumbering(*doc).m_PinTable.Set(swap);
            ASSERT_TRUE(doc->OnSaveDocument(m_folder + "DRW/" + name));
            doc->SetPathName(m_folder + "DRW/" + name, false);
        }
        m_host.installed = {"pickera"};
    }
    void TearDown() override {
        m_a.OnCloseDocument();
        m_b.OnCloseDocument();
        PartFolderTest::TearDown();
    }
    // The net output command of the drawing's window.
    void NetOutput(CEditorDoc& doc) {
        m_host.doc = &doc;
        CHandOverCommands(m_host).OnCommand(ids::ID_NET_OUTPUT);
    }
    // The hand-over files as they stand ("<missing>" for none).
    Files HandOver() {
        Files files;
        for (const char* name : {"tmp.drw", "tmp.pto99", "cmpname.txt"}) files[name] = Read(name);
        return files;
    }

    shelltest::CWindowHost m_host;
    CEditorDoc m_a{m_services};
    CEditorDoc m_b{m_services};
};

TEST_F(HandOverFilesTest, NothingButTheNextHandOverChangesWhatAHandOverWrote) {
    NetOutput(m_a);
    const Files handedOver = HandOver();
    ASSERT_EQ(handedOver.at("tmp.pto99"), "U2 A 81\r\n");
    ASSERT_EQ(handedOver.at("cmpname.txt"), "A.drw");
    ASSERT_EQ(handedOver.at("tmp.drw").substr(0, 20), "f QX DATA FILE $0001");

    const std::string bPath = m_b.GetPathName();
    const struct {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"Ctrl+S on B", [&] { EXPECT_TRUE(m_b.OnSaveDocument(bPath)); }},
        {"B saved under another name",
         [&] { EXPECT_TRUE(m_b.OnSaveDocument(m_folder + "DRW/B2.drw")); }},
        {"a copy of B as its backup writes it",
         [&] {
             EXPECT_TRUE(m_b.WriteCopy(m_folder + "back_B.drw", CQarnDoc::ECopyForm::Drawing));
         }},
        {"B packed into a .cmp (compress takes its path in cmpname.txt)",
         [&] {
             std::string lent;
             m_host.doc = &m_b;
             m_host.programs = {{"compress", [&] {
                                     lent = Read("cmpname.txt");
                                     return 0;
                                 }}};
             m_host.fileAnswers = {m_folder + "CMP/B"};
             CFileCommands(m_host).OnCommand(ids::ID_FILE_COMPRESS_SAVE);
             EXPECT_EQ(lent, m_folder + "CMP/B.cmp");
         }},
        {"B opened in a new window",
         [&] {
             PrepareDrawingWindow();
             CEditorDoc c(m_services);
             c.SetNewFrame(true);
             EXPECT_TRUE(c.OnOpenDocument(bPath));
             EXPECT_EQ(PartNumbering(c).m_PinTable.Text(), "U2 A 82\r\n");
             c.OnCloseDocument();
         }},
        {"a new drawing window", [] { PrepareDrawingWindow(); }},
        {"A closed", [&] { m_a.OnCloseDocument(); }},
    };
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(HandOver(), handedOver) << step.what;
    }

    // The next hand-over replaces all three; a drawing without swaps leaves no table.
    NetOutput(m_b);
    EXPECT_EQ(Read("tmp.pto99"), "U2 A 82\r\n");
    EXPECT_EQ(Read("cmpname.txt"), "B.drw");
    PartNumbering(m_b).m_PinTable.Set(std::nullopt);
    NetOutput(m_b);
    EXPECT_EQ(Read("tmp.pto99"), "<missing>");
    EXPECT_EQ(m_host.messages, std::vector<std::string>{"圧縮保存しました。         "});
}

// A hand-over that cannot be written whole starts nothing and leaves the earlier one as it was,
// byte for byte; the message names the file.
TEST_F(HandOverFilesTest, AHandOverThatCannotBeWrittenLeavesTheEarlierOne) {
    NetOutput(m_a);
    const Files handedOver = HandOver();
    const std::size_t drawingSize = handedOver.at("tmp.drw").size();
    const struct {
        const char* what;
        std::function<void(CDiskFaultPlan&)> fault;
        const char* named;
    } cases[] = {
        {"a full disk", [&](CDiskFaultPlan& d) { d.Full(m_folder); }, "tmp.drw"},
        {"room for part of the drawing",
         [&](CDiskFaultPlan& d) { d.Full(m_folder, drawingSize - 1); }, "tmp.drw"},
        {"room for the drawing only", [&](CDiskFaultPlan& d) { d.Full(m_folder, drawingSize); },
         "tmp.pto99"},
        {"the name cannot be made",
         [&](CDiskFaultPlan& d) {
             d.Fail(CDiskFaultPlan::EDiskStep::Create, m_folder + "cmpname.txt");
         },
         "cmpname.txt"},
        {"the old drawing cannot be removed",
         [&](CDiskFaultPlan& d) {
             d.Fail(CDiskFaultPlan::EDiskStep::Remove, m_folder + "tmp.drw");
         },
         "tmp.drw"},
    };
    for (const auto& c : cases) {
        m_host.messages.clear();
        m_host.events.clear();
        {
            CDiskFaultPlan disk;
            c.fault(disk);
            NetOutput(m_b);
        }
        EXPECT_EQ(HandOver(), handedOver) << c.what;
        EXPECT_EQ(m_host.messages, std::vector<std::string>{"ファイル " + m_folder + c.named +
                                                            " に書き込めません。"})
            << c.what;
        EXPECT_EQ(m_host.events, std::vector<std::string>{"commit floating"}) << c.what;
    }
    // Nothing of the attempts is left beside the files.
    for (const std::string& name : platform::fs::ListFolder(m_folder))
        EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
}

// Stopped after any step on the disk, the hand-over of B over that of A leaves A's whole, no
// "tmp.drw" at all (whatever the other two hold: every reader refuses without a drawing), or
// B's whole: never a drawing beside the other drawing's pin table or name.
TEST_F(HandOverFilesTest, AStopAtAnyStepLeavesTheOldHandOverNoDrawingOrTheNew) {
    NetOutput(m_b);
    const Files newer = HandOver();
    NetOutput(m_a);
    const Files older = HandOver();
    ASSERT_NE(older.at("tmp.pto99"), newer.at("tmp.pto99"));
    int withoutDrawing = 0;
    for (std::size_t steps = 0;; ++steps) {
        NetOutput(m_a);
        bool completed;
        {
            CDiskFaultPlan disk;
            disk.StopAfter(steps);
            NetOutput(m_b);
            completed = disk.Steps().size() <= steps;
        }
        const Files left = HandOver();
        if (left.at("tmp.drw") == "<missing>")
            ++withoutDrawing;
        else
            EXPECT_TRUE(left == older || left == newer) << "stopped after " << steps << " steps";
        if (completed) {
            EXPECT_EQ(left, newer);
            break;
        }
        ASSERT_LT(steps, 100u);
    }
    // The old drawing goes before the others are put in place and the new one comes last.
    EXPECT_EQ(withoutDrawing, 3);
}

}  // namespace
