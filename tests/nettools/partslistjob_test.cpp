#include "nettools/partslist/partslistjob.h"

#include <gtest/gtest.h>

#include "partsdrawing.h"

namespace nettools::test {
namespace {

const CNetBuildSettings kPartsList{ECodeGeneration::A, ELibraryFailure::KeepEmpty, true};

class PartsListJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLibrary(folder, "p.LB3", kPartsLibrary);
        folder.Write("tmp.drw", PartsDrawing());
    }
    EPartsListEnd Execute(const std::string& outputText) {
        state.output.text = outputText;
        return RunPartsListJob(state, kPartsList, host);
    }

    CTempProgramFolder folder;
    CRecordingHost host;
    CNetToolDlgState state;
};

const std::vector<std::string> kClosingMessages = {"処理が終わりました", "部品表を表示します。"};

// Tebrix_Bom2: the lines in drawing order in "OUT/abc.partpart", the work file "OUT/abc.part"
// gone (riziv writes the report under that name), "buhind.tmp" naming it.
TEST_F(PartsListJobTest, AtOnce) {
    EXPECT_EQ(RunPartsListAtOnce(kPartsList, host), EPartsListEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), kPartsLines);
    EXPECT_EQ(folder.Read("OUT/abc.part"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), folder / "OUT/abc.part\r\n");
    EXPECT_EQ(host.messages, kClosingMessages);
    EXPECT_EQ(host.started, std::vector<std::string>{"riziv"});
}

// A drawing that cannot be read must not turn the previous report, still under the work file's
// name, into a parts list: the reader's message, and nothing else happens.
TEST_F(PartsListJobTest, AtOnceStopsAtTheReadersFailure) {
    const std::string oldReport = "\r\n /*  Tebrix Drafter Parts List  */ \r\n";
    folder.Write("OUT/abc.part", oldReport);
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NONE"}).Bytes());
    EXPECT_EQ(RunPartsListAtOnce(kPartsList, host), EPartsListEnd::Failed);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{
                  "回路図ﾃﾞｰﾀに必要な部品ﾗｲﾌﾞﾗﾘが見つかりません\n部品 NONE (参照名 )"});
    EXPECT_EQ(folder.Read("OUT/abc.part"), oldReport);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    EXPECT_TRUE(host.started.empty());
}

// Tebrix_Bom: the report name, sorted lines, the work file and the nets file gone. The report is
// riziv's to write: the job makes no file under its name, not even an empty one.
TEST_F(PartsListJobTest, Execute) {
    state.usePwrSym = true;
    EXPECT_EQ(Execute("abc"), EPartsListEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.part"), "<missing>");
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), kSortedPartsLines);
    for (const char* gone : {"OUT/abc.f", "OUT/abc.partnet"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
    EXPECT_EQ(folder.Read("buhind.tmp"), folder / "OUT/abc.part\r\n");
    EXPECT_EQ(host.messages, kClosingMessages);
    EXPECT_EQ(host.started, std::vector<std::string>{"riziv"});
    EXPECT_EQ(host.settings,
              (std::vector<std::pair<std::string, int>>{{"UsePWRSYM", 1}, {"CSVMODE", 0}}));
    EXPECT_EQ(state.input.entries, std::vector<std::string>{folder / "tmp.drw"});
    EXPECT_EQ(state.output.entries, std::vector<std::string>{folder / "OUT/abc.part"});
}

TEST_F(PartsListJobTest, ReportNames) {
    struct Case {
        std::string text, report;
    } cases[] = {
        {"x", folder / "OUT/x.part"},
        {"x.txt", folder / "OUT/x.txt.part"},
        {"x.PART", folder / "OUT/x.PART"},
        {"/p/q/y.Part", "/p/q/y.Part"},
        {"C:\\p\\z", "C:/p/z.part"},
        // A drawing's name gives its parts list's.
        {"DRW/s.drw", "DRW/s.part"},
        {"x.CMP", folder / "OUT/x.part"},
        // The file there whose extension is ".part" in any letter case (the rule of the save
        // dialogs); exactly the name given where it is there.
        {"rep", folder / "OUT/rep.Part"},
        {"rep.part", folder / "OUT/rep.Part"},
        {"rep.Part", folder / "OUT/rep.Part"},
        {"rep.txt", folder / "OUT/rep.txt.part"},
    };
    folder.Write("OUT/rep.Part", "a report");
    for (const Case& c : cases) EXPECT_EQ(PartsReportName(c.text), c.report) << c.text;
}

TEST_F(PartsListJobTest, OverwriteDeclinedChangesNothing) {
    folder.Write("OUT/abc.part", "report");
    state.output.entries = {"/old.part"};
    host.answer = Answer::No;
    EXPECT_EQ(Execute("abc"), EPartsListEnd::Stopped);
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？"});
    EXPECT_EQ(folder.Read("OUT/abc.part"), "report");
    EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{"abc.part"});
    EXPECT_TRUE(host.settings.empty());
    EXPECT_EQ(state.output.entries, std::vector<std::string>{"/old.part"});
    EXPECT_EQ(Execute(""), EPartsListEnd::Stopped);
}

// A failure of the driver ends the job after its message; nothing is left under the report's
// name or beside it.
TEST_F(PartsListJobTest, ExecuteStopsAtTheReadersFailure) {
    platform::fs::RemoveFile(folder / "tmp.drw");
    EXPECT_EQ(Execute("abc"), EPartsListEnd::Failed);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました"});
    EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty());
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    EXPECT_TRUE(host.started.empty());
}

// More parts than the old fixed sort table held (3000) are all sorted.
TEST_F(PartsListJobTest, ManyPartsAreSorted) {
    CDrwBuilder drw;
    drw.Page();
    for (int i = 3001; i >= 1; --i) {
        drw.Part({.library = "CONN", .name = "P" + std::to_string(10000 + i), .ref = "J"});
    }
    folder.Write("tmp.drw", drw.Bytes());
    EXPECT_EQ(Execute("many"), EPartsListEnd::Completed);
    std::string expected;
    for (int i = 1; i <= 3001; ++i) expected += "P" + std::to_string(10000 + i) + " J\r\n";
    EXPECT_EQ(folder.Read("OUT/many.partpart"), expected);
    EXPECT_EQ(host.messages, kClosingMessages);
}

TEST_F(PartsListJobTest, CsvModeGivesAnEmptyList) {
    state.csvMode = true;
    EXPECT_EQ(Execute("abc"), EPartsListEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), "");
}

// Waited for (a job run from a script), `riziv` that does not write the report makes the job
// fail, and the hand-over, unused, is removed.
TEST_F(PartsListJobTest, RizivThatDoesNotWriteTheReport) {
    host.programExit = 2;
    EXPECT_EQ(RunPartsListAtOnce(kPartsList, host), EPartsListEnd::ReportFailed);
    EXPECT_EQ(Execute("abc"), EPartsListEnd::ReportFailed);
    EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty());
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
    host.programExit = 0;
    EXPECT_EQ(Execute("abc"), EPartsListEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), kSortedPartsLines);
}

// None of the job's files may land on a library or on what the job reads: a library of the
// settings' list named as the report is refused before the work, with its name; a library's
// own name gains ".part" and lands on nothing.
TEST_F(PartsListJobTest, AReportOnALibraryIsRefused) {
    folder.Write("LIB/old.part", "binary library");
    folder.Write("Tebrix_Drafter.INI", folder.Read("Tebrix_Drafter.INI") +
                                           CrLf("LIB1=" + (folder / "LIB/old.part") + "\n"));
    EXPECT_EQ(Execute(folder / "LIB/old.part"), EPartsListEnd::Stopped);
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "ファイル " + (folder / "LIB/old.part") +
                                 " はライブラリまたは入力ファイルのため、出力先にできません。"});
    EXPECT_EQ(folder.Read("LIB/old.part"), "binary library");
    EXPECT_TRUE(host.settings.empty());
    EXPECT_TRUE(host.started.empty());

    host.messages.clear();
    EXPECT_EQ(Execute(folder / "LIB/p.LB3"), EPartsListEnd::Completed);
    EXPECT_EQ(folder.Read("LIB/p.LB3.partpart"), kSortedPartsLines);
}

TEST_F(PartsListJobTest, RizivThatCannotStart) {
    host.startSucceeds = false;
    EXPECT_EQ(RunPartsListAtOnce(kPartsList, host), EPartsListEnd::ViewerFailed);
    EXPECT_EQ(host.messages.back(), "ｼｪﾙ処理ができません。");
    EXPECT_EQ(Execute("abc"), EPartsListEnd::ViewerFailed);
    EXPECT_EQ(folder.Read("OUT/abc.partnet"), "<missing>");
}

}  // namespace
}  // namespace nettools::test
