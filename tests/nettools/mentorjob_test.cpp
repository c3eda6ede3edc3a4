#include "nettools/core/mentorjob.h"

#include <gtest/gtest.h>

#include "mentordrawing.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

std::vector<std::string> Pins(const std::string& net, int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(net + " U" + std::to_string(i) + " " + std::to_string(i));
    return lines;
}

TEST(MentorNetTest, FivePinsALine) {
    struct Case {
        const char* what;
        std::vector<std::string> in, out;
    } cases[] = {
        {"seven pins", Pins("X", 7), {"NET 'X' U1-1 U2-2 U3-3 U4-4 U5-5", "NET 'X' U6-6 U7-7"}},
        {"five pins, then a bare line",
         Pins("X", 5),
         {"NET 'X' U1-1 U2-2 U3-3 U4-4 U5-5", "NET 'X'"}},
        {"five pins before another net",
         [] {
             auto v = Pins("A", 5);
             v.push_back("B R1 2");
             return v;
         }(),
         {"NET 'A' U1-1 U2-2 U3-3 U4-4 U5-5", "NET 'A'", "NET 'B' R1-2"}},
        {"blanks around the fields", {"  N1   U1  3 ", "N1 U2 4"}, {"NET 'N1' U1-3 U2-4"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteMentorNet(c.in), c.out) << c.what;
}

TEST(MentorNetTest, SortByBytes) {
    std::vector<std::string> lines = {"N00002 U1 1",   "N00001 U2 3",
                                      "N00001 U1 2",   "N00001 U1 10",
                                      "\x83\x41 U1 1", "N00001 " + std::string(40, 'R') + " 1"};
    SortNetLines(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"N00001 " + std::string(40, 'R') + " 1",
                                               "N00001 U1 10", "N00001 U1 2", "N00001 U2 3",
                                               "N00002 U1 1", "\x83\x41 U1 1"}));
    // More lines than the old fixed table held are all kept.
    std::vector<std::string> many;
    for (int i = 2500; i > 0; --i) many.push_back("N" + std::to_string(100000 + i) + " U1 1");
    SortNetLines(many);
    ASSERT_EQ(many.size(), 2500u);
    EXPECT_EQ(many.front(), "N100001 U1 1");
    EXPECT_EQ(many.back(), "N102500 U1 1");
}

TEST(MentorNetTest, WorkFileName) {
    struct Case {
        const char* path;
        const char* work;
    } cases[] = {{"/p/OUT/abc.net", "/p/OUT/abc.f"},
                 {"/p/OUT/a.b.net", "/p/OUT/a.b.f"},
                 {"/p/OUT/abc", "/p/OUT/abc.f"},
                 {"/p/x.y/abc", "/p/x.y/abc.f"},
                 {"C:\\x.y\\abc", "C:\\x.y\\abc.f"}};
    for (const Case& c : cases) EXPECT_EQ(ReplaceExtension(c.path, ".f"), c.work) << c.path;
}

class MentorJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("LIB/t.LB3", kTestLibrary);
        folder.Write("Tebrix_Drafter.INI",
                     CrLf("[Library]\nLIB0=" + (folder / "LIB/t.LB3") + "\n"));
        folder.Write("tmp.drw", MentorDrawing());
        state.output.text = "abc.net";
    }

    CTempProgramFolder folder;
    CRecordingHost host;
    CNetToolDlgState state;
};

TEST_F(MentorJobTest, Completed) {
    state.usePwrSym = true;
    EXPECT_EQ(RunMentorJob(state, false, {}, host), EJobEnd::Completed);
    // Pins sorted by bytes within each net: J10 before J2; R1's second pin is alone.
    EXPECT_EQ(folder.Read("OUT/abc.net"), CrLf("NET 'N00001' J10-1 R1-1\n"
                                               "NET 'SIG' J1-1 J2-1 J3-1 J4-1 J5-1\n"
                                               "NET 'SIG' J6-1 J7-1\n"));
    EXPECT_EQ(folder.Read("buhind.tmp"), folder / "OUT/abc.net-mentor\r\n");
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"処理が終了しました。\n\nﾈｯﾄﾘｽﾄ　を表示します。   "});
    EXPECT_EQ(host.started, std::vector<std::string>{"netlist"});
    EXPECT_EQ(host.settings,
              (std::vector<std::pair<std::string, int>>{{"UsePWRSYM", 1}, {"CSVMODE", 0}}));
    for (const char* gone : {"OUT/abc.f", "OUT/abc.netpart", "OUT/abc.net2"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
    EXPECT_EQ(state.input.entries, std::vector<std::string>{folder / "tmp.drw"});
    EXPECT_EQ(state.input.text, folder / "tmp.drw");
    EXPECT_EQ(state.output.entries, std::vector<std::string>{folder / "OUT/abc.net"});
}

TEST_F(MentorJobTest, OutputNames) {
    struct Case {
        bool atStart;
        std::string text;
        std::string output;
    } cases[] = {
        {false, "x.net", "OUT/x.net"},
        {true, "x.net", "OUT/abc.net"},
        {false, folder / "OUT/full.net", "OUT/full.net"},
        // A name typed without an extension (Execute) takes the rule of the save dialogs: the
        // file there that bears ".net" in any letter case, else ".net" added; the name given to
        // the program that runs at once keeps its form, but ".net" in other letters than the
        // file there is that file, as for the Telesis program that runs at once.
        {false, folder / "OUT/nodot", "OUT/nodot.net"},
        {true, folder / "OUT/nodot", "OUT/nodot"},
        {false, "up", "OUT/up.NET"},
        {false, "up.net", "OUT/up.NET"},
        {true, folder / "OUT/up.net", "OUT/up.NET"},
        {false, "rev.2", "OUT/rev.2"},
    };
    folder.Write("OUT/up.NET", "a netlist of a board tool");
    for (const Case& c : cases) {
        state.output.text = c.text;
        EXPECT_EQ(RunMentorJob(state, c.atStart, {}, host), EJobEnd::Completed) << c.text;
        EXPECT_NE(folder.Read(c.output).find("NET 'SIG'"), std::string::npos) << c.text;
        EXPECT_EQ(folder.Read("buhind.tmp"), (folder / c.output) + "-mentor\r\n");
    }
    EXPECT_EQ(folder.Read("OUT/nodot.f"), "<missing>");
    EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"),
              (std::vector<std::string>{"abc.net", "full.net", "nodot", "nodot.net", "rev.2",
                                        "up.NET", "x.net"}));
    state.output.text.clear();
    EXPECT_EQ(RunMentorJob(state, true, {}, host), EJobEnd::Stopped);
    // An output that cannot be created ends the job with a message, as a file that cannot be
    // written (not as a stop that waits for another name).
    host.messages.clear();
    state.output.text = folder / "NOFOLDER/x.net";
    EXPECT_EQ(RunMentorJob(state, false, {}, host), EJobEnd::BuilderFailed);
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "NOFOLDER/x.net") +
                                                      "のｵｰﾌﾟﾝに失敗しました"});
}

TEST_F(MentorJobTest, OverwriteDeclined) {
    folder.Write("OUT/abc.net", "old");
    host.answer = Answer::No;
    EXPECT_EQ(RunMentorJob(state, false, {}, host), EJobEnd::Stopped);
    EXPECT_EQ(folder.Read("OUT/abc.net"), "old");
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？"});
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(folder.Read("work/list.txt"), "<missing>");
}

TEST_F(MentorJobTest, DataErrorStartsList) {
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes());
    folder.Write("OUT/abc.net", "old");
    EXPECT_EQ(RunMentorJob(state, false, {}, host), EJobEnd::DataError);
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？",
                                        "データエラーです。ネットリストは出力されません。"}));
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");
    EXPECT_EQ(folder.Read("OUT/abc.f"), "<missing>");
    EXPECT_NE(folder.Read("work/list.txt").find("\x81\x9C"), std::string::npos);  // "●"
}

// A builder failure ends the job with the builder's own message: no completion message, no
// viewer, and no empty netlist left behind.
TEST_F(MentorJobTest, BuilderFailureEndsWithItsMessage) {
    platform::fs::RemoveFile(folder / "tmp.drw");
    EXPECT_EQ(RunMentorJob(state, true, {}, host), EJobEnd::BuilderFailed);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました"});
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
}

TEST_F(MentorJobTest, FailedViewerStartIsReported) {
    host.startSucceeds = false;
    EXPECT_EQ(RunMentorJob(state, false, {}, host), EJobEnd::Completed);
    EXPECT_EQ(host.messages.back(), "ｼｪﾙ処理ができません。");
}

// With the CSV option the builder writes its direct form and the netlist comes out empty.
TEST_F(MentorJobTest, CsvOptionGivesAnEmptyNetlist) {
    state.csvMode = true;
    EXPECT_EQ(RunMentorJob(state, false, {}, host), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.net"), "");
}

// The wait cursor shows from before the build to before the job's closing message, on each
// ending, and is never left on.
TEST_F(MentorJobTest, WaitCursorEndsBeforeTheClosingMessage) {
    class CCursorHost : public CRecordingHost {
    public:
        std::vector<std::string> log;
        Answer Message(std::string_view text, Icon icon, Buttons buttons) override {
            log.push_back(std::string(text).substr(0, 9));  // the first three characters
            return CRecordingHost::Message(text, icon, buttons);
        }
        void BeginWaitCursor() override { log.push_back("wait"); }
        void EndWaitCursor() override { log.push_back("end"); }
    };
    struct Case {
        const char* what;
        std::string drawing;  // empty: no drawing at all
        std::vector<std::string> log;
    } cases[] = {
        {"completed", folder.Read("tmp.drw"), {"wait", "end", "処理が"}},
        {"data error",
         CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes(),
         {"wait", "end", "データ"}},
        {"builder failure", "", {"wait", "ﾌｧｲ", "end"}},  // the builder's own message first
    };
    for (const Case& c : cases) {
        platform::fs::RemoveFile(folder / "OUT/abc.net");
        platform::fs::RemoveFile(folder / "tmp.drw");
        if (!c.drawing.empty()) folder.Write("tmp.drw", c.drawing);
        CCursorHost cursorHost;
        RunMentorJob(state, false, {}, cursorHost);
        EXPECT_EQ(cursorHost.log, c.log) << c.what;
    }
}

}  // namespace
}  // namespace nettools::test
