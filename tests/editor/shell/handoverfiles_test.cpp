// The hand-over files belong to the hand-over: "tmp.drw", its pin-number table "tmp.pto99" and
// "cmpname.txt" change only with the next hand-over, never with a save, a copy or the opening of
// another drawing; they go in place together or not at all, and a stop at any step leaves the
// old hand-over, no drawing, or the new one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "editor/shell/commandids.h"
#include "editor/shell/doctemplate.h"
#include "editor/shell/filecommands.h"
#include "editor/shell/handovercommands.h"
#include "editor/shell/handovercopy.h"
#include "platform/fs/filemessages.h"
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
    // What the symbolic link `name` of the folder names ("<no link>" when it is none).
    std::string LinkText(const std::string& name) {
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(m_folder + name, error);
        return error ? "<no link>" : text.string();
    }
    void Link(const std::string& name, const std::string& leadsTo) {
        std::error_code error;
        std::filesystem::remove(m_folder + name, error);
        ASSERT_EQ(::symlink(leadsTo.c_str(), (m_folder + name).c_str()), 0) << name;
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
// byte for byte; the message names the file, and why where the disk is at fault.
TEST_F(HandOverFilesTest, AHandOverThatCannotBeWrittenLeavesTheEarlierOne) {
    NetOutput(m_a);
    const Files handedOver = HandOver();
    const std::size_t drawingSize = handedOver.at("tmp.drw").size();
    const struct {
        const char* what;
        std::function<void(CDiskFaultPlan&)> fault;
        const char* named;
        const char* reason;
    } cases[] = {
        {"a full disk", [&](CDiskFaultPlan& d) { d.Full(m_folder); }, "tmp.drw",
         "(ディスクに空きがありません)"},
        {"room for part of the drawing",
         [&](CDiskFaultPlan& d) { d.Full(m_folder, drawingSize - 1); }, "tmp.drw",
         "(ディスクに空きがありません)"},
        {"room for the drawing only", [&](CDiskFaultPlan& d) { d.Full(m_folder, drawingSize); },
         "tmp.pto99", "(ディスクに空きがありません)"},
        {"the name cannot be made",
         [&](CDiskFaultPlan& d) {
             d.Fail(CDiskFaultPlan::EDiskStep::Create, m_folder + "cmpname.txt");
         },
         "cmpname.txt", ""},
        {"the old drawing cannot be removed",
         [&](CDiskFaultPlan& d) {
             d.Fail(CDiskFaultPlan::EDiskStep::Remove, m_folder + "tmp.drw");
         },
         "tmp.drw", ""},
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
                                                            " に書き込めません。" + c.reason})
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

// "tmp.pto99" may be a link to a table kept elsewhere: a hand-over writes the new table where
// the link leads, and removes the table there when the drawing has none; the link stays, and
// through it, left without a file, the next table is made anew.
TEST_F(HandOverFilesTest, ThePinTableGoesWhereItsLinkLeads) {
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "shared"));
    Put("shared/table", "U7 B 12\r\n");
    Link("tmp.pto99", "shared/table");

    NetOutput(m_a);
    EXPECT_EQ(Read("shared/table"), "U2 A 81\r\n");
    EXPECT_EQ(LinkText("tmp.pto99"), "shared/table");

    PartNumbering(m_b).m_PinTable.Set(std::nullopt);
    NetOutput(m_b);
    EXPECT_EQ(Read("cmpname.txt"), "B.drw");
    EXPECT_FALSE(std::filesystem::exists(m_folder + "shared/table"));
    EXPECT_EQ(LinkText("tmp.pto99"), "shared/table");

    NetOutput(m_a);
    EXPECT_EQ(Read("shared/table"), "U2 A 81\r\n");
    EXPECT_EQ(LinkText("tmp.pto99"), "shared/table");
    EXPECT_EQ(Read("cmpname.txt"), "A.drw");
    EXPECT_TRUE(m_host.messages.empty());
}

// A "tmp.pto99" whose link leads onto what a hand-over may neither replace nor remove (a FIFO,
// a library) refuses the whole hand-over before anything changes, whether the drawing has a
// table to write or only an earlier one to remove: the earlier "tmp.drw" and "cmpname.txt"
// stay, the link and what it leads to stay, the message says why and nothing is started.
TEST_F(HandOverFilesTest, APinTableLinkOntoWhatMayNotGoRefusesTheHandOver) {
    NetOutput(m_a);
    const std::string drawing = Read("tmp.drw");
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "shared"));
    ASSERT_EQ(::mkfifo((m_folder + "shared/fifo").c_str(), 0600), 0);
    const std::string library = Read("LIB/test.LB3");
    const std::string table = m_folder + "tmp.pto99";
    const struct {
        const char* what;
        const char* leadsTo;
        std::string message;
    } cases[] = {
        {"a FIFO", "shared/fifo",
         platform::fs::NotRegularFileMessage(table, m_folder + "shared/fifo")},
        {"a library", "LIB/test.LB3",
         platform::fs::ProtectedLinkMessage(table, m_folder + "LIB/test.LB3")},
    };
    for (const auto& c : cases) {
        Link("tmp.pto99", c.leadsTo);
        for (bool withTable : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withTable ? ", a table" : ", no table"));
            PartNumbering(m_b).m_PinTable.Set(withTable ? std::optional<std::string>("U2 A 82\r\n")
                                                        : std::nullopt);
            m_host.messages.clear();
            m_host.events.clear();
            NetOutput(m_b);
            EXPECT_TRUE(Read("tmp.drw") == drawing) << "the earlier tmp.drw changed";
            EXPECT_EQ(Read("cmpname.txt"), "A.drw");
            EXPECT_EQ(LinkText("tmp.pto99"), c.leadsTo);
            EXPECT_EQ(m_host.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(m_host.events, std::vector<std::string>{"commit floating"});
        }
    }
    struct stat fifo {};
    ASSERT_EQ(::lstat((m_folder + "shared/fifo").c_str(), &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    EXPECT_EQ(Read("LIB/test.LB3"), library);
    for (const char* folder : {"", "shared", "LIB"}) {
        for (const std::string& name : platform::fs::ListFolder(m_folder + folder))
            EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
    }
}

}  // namespace
