#include "nettools/telesis/telesisjob.h"

#include <gtest/gtest.h>

#include "telesisdrawing.h"

namespace nettools::test {
namespace {

const CNetBuildSettings kTelesis{ECodeGeneration::B, ELibraryFailure::Stop, false};

class TelesisJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLibrary(folder, "t.LB3", kTelesisLibrary);
        folder.Write("tmp.drw", TelesisDrawing());
        folder.Write("tmp.pto99", TelesisPinTable());
        state.usePwrSym = true;
    }
    EJobEnd Run(const std::string& outputText) {
        state.output.text = outputText;
        return RunTelesisJob(state, kTelesis, host);
    }
    bool MarkerLeft() const { return folder.Read("watch.wch") != "<missing>"; }

    CTempProgramFolder folder;
    CRecordingHost host;
    CNetToolDlgState state;
};

TEST_F(TelesisJobTest, Completed) {
    EXPECT_EQ(Run("board.net"), EJobEnd::Completed);
    EXPECT_NE(folder.Read("OUT/board.net").find("GND;   R1.1 R2.1 R3.9 R4.1 ,\r\n"),
              std::string::npos);
    EXPECT_EQ(folder.Read("buhind.tmp"), folder / "OUT/board.net\r\n");
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"処理が終了しました。\n\nﾈｯﾄﾘｽﾄ　を表示します。   "});
    EXPECT_EQ(host.started, std::vector<std::string>{"viewtel"});
    EXPECT_EQ(host.settings,
              (std::vector<std::pair<std::string, int>>{{"UsePWRSYM", 1}, {"CSVMODE", 0}}));
    EXPECT_FALSE(MarkerLeft());
    EXPECT_EQ(state.input.entries, std::vector<std::string>{folder / "tmp.drw"});
    EXPECT_EQ(state.output.entries, std::vector<std::string>{folder / "OUT/board.net"});
    EXPECT_EQ(state.output.text, "board.net");  // the combo's text stays as typed
}

// The output name, the file written and what "buhind.tmp" names. The netlist goes to one file
// only: the one the overwrite question is about, with the extension in lower case where no file
// is there, and "buhind.tmp" names that file as it is spelled, so that `viewtel` shows it.
TEST_F(TelesisJobTest, OutputNames) {
    platform::fs::MakeFolders(folder / "sub");
    struct Case {
        std::string text;
        std::string file;      // in the program folder
        std::string handOver;  // in the program folder
    } cases[] = {
        {"abc", "OUT/abc.net", "OUT/abc.net"},
        {"abc.txt", "OUT/abc.txt.net", "OUT/abc.txt.net"},
        {folder / "sub/x.NET", "sub/x.net", "sub/x.net"},
        {folder / "sub/y.Net", "sub/y.net", "sub/y.net"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.text), EJobEnd::Completed) << c.text;
        EXPECT_EQ(folder.Read(c.file).substr(0, 7), "$NETS\r\n") << c.text;
        EXPECT_EQ(folder.Read("buhind.tmp"), (folder / c.handOver) + "\r\n") << c.text;
    }
    EXPECT_EQ(platform::fs::ListFolder(folder / "sub"),
              (std::vector<std::string>{"x.net", "y.net"}));
}

// An upper-case ".NET" beside an existing lower-case file is that file: the question is asked,
// and declining leaves everything as it was.
TEST_F(TelesisJobTest, OverwriteQuestionIsAboutTheFileWritten) {
    folder.Write("OUT/x.net", "old");
    host.answer = Answer::No;
    EXPECT_EQ(Run(folder / "OUT/x.NET"), EJobEnd::Stopped);
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？"});
    EXPECT_EQ(folder.Read("OUT/x.net"), "old");
    EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{"x.net"});
    EXPECT_TRUE(host.started.empty());
    EXPECT_TRUE(host.settings.empty());
    EXPECT_FALSE(MarkerLeft());

    host.answer = Answer::Yes;
    EXPECT_EQ(Run(folder / "OUT/x.NET"), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/x.net"), kTelesisNet);
}

// The output name takes the rule of the save dialogs: a name without an extension, or with ".net"
// in other letters, is the file there whose extension is ".net" in any letter case, so that the
// question is about that file and the netlist goes there. "abc" with "OUT/abc.NET" there used to
// write "OUT/abc.net" beside it.
TEST_F(TelesisJobTest, ANameIsTheFileThatBearsNetInAnyCase) {
    for (const char* typed : {"abc", "abc.net"}) {
        SCOPED_TRACE(typed);
        folder.Write("OUT/abc.NET", "a netlist of a board tool");
        host.messages.clear();
        host.answer = Answer::No;
        EXPECT_EQ(Run(typed), EJobEnd::Stopped);
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？"});
        EXPECT_EQ(folder.Read("OUT/abc.NET"), "a netlist of a board tool");
        host.answer = Answer::Yes;
        EXPECT_EQ(Run(typed), EJobEnd::Completed);
        EXPECT_EQ(folder.Read("OUT/abc.NET").substr(0, 7), "$NETS\r\n");
        EXPECT_EQ(folder.Read("buhind.tmp"), (folder / "OUT/abc.NET") + "\r\n");
        EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{"abc.NET"});
    }
}

// Every way out removes the busy marker, also one that was left by an earlier run.
TEST_F(TelesisJobTest, EarlyStopsRemoveTheMarker) {
    folder.Write("watch.wch", "");
    EXPECT_EQ(Run(""), EJobEnd::Stopped);
    EXPECT_FALSE(MarkerLeft());
    EXPECT_EQ(Run(folder / "NOFOLDER/x.net"), EJobEnd::BuilderFailed);
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "NOFOLDER/x.net") +
                                                      "のｵｰﾌﾟﾝに失敗しました"});
    EXPECT_FALSE(MarkerLeft());
}

// A writer failure ends with the writer's message only: no completion, no viewer, no
// hand-over, and no file under the output's name.
TEST_F(TelesisJobTest, WriterFailureEndsWithItsMessage) {
    platform::fs::RemoveFile(folder / "tmp.drw");
    EXPECT_EQ(Run("abc"), EJobEnd::BuilderFailed);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました"});
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    EXPECT_FALSE(MarkerLeft());
}

TEST_F(TelesisJobTest, DataErrorStartsList) {
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes());
    EXPECT_EQ(Run("abc"), EJobEnd::DataError);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"データエラーです。ネットリストは出力されません。"});
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    EXPECT_EQ(folder.Read("OUT/abc.net"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    EXPECT_NE(folder.Read("work/list.txt"), "<missing>");
    EXPECT_FALSE(MarkerLeft());
}

TEST_F(TelesisJobTest, CsvOption) {
    state.csvMode = true;
    EXPECT_EQ(Run("abc"), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.net"), kTelesisCsv);
    EXPECT_EQ(host.settings.back(), (std::pair<std::string, int>{"CSVMODE", 1}));
}

}  // namespace
}  // namespace nettools::test
