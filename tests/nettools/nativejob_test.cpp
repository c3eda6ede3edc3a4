#include "nettools/native/nativejob.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fifofeeder.h"
#include "nativedrawing.h"
#include "platform/text/cp932.h"

namespace nettools::test {
namespace {

const CNetBuildSettings kNative{ECodeGeneration::B, ELibraryFailure::KeepEmpty, true};
const std::string kCompleted = "処理が終了しました。\n\nﾈｯﾄﾘｽﾄ　を表示します。   ";

class NativeJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteNativeLibraries(folder);
        folder.Write("tmp.drw", NativeDrawing());
        folder.Write("tmp.pto99", "J10 1 2\r\n");
        state.usePwrSym = true;
    }
    EJobEnd Execute(const std::string& outputText) {
        state.output.text = outputText;
        return RunNativeJob(state, kNative, host);
    }
    bool MarkerLeft() const { return folder.Read("watch.wch") != "<missing>"; }

    CTempProgramFolder folder;
    CRecordingHost host;
    CNetToolDlgState state;
};

// The board kind of "netoption.txt" at once: its first character "1" gives two-layer codes;
// anything else, an empty or a missing file multilayer codes, and a missing file is left empty.
TEST_F(NativeJobTest, BoardKindOfTheOptionFile) {
    struct Case {
        const char* option;  // nullptr: no file
        int power, ground;
    } cases[] = {{"1", 1, 2}, {"1\r\n", 1, 2}, {"2", 10, 40}, {"", 10, 40}, {nullptr, 10, 40}};
    for (const Case& c : cases) {
        const std::string what = c.option ? c.option : "missing";
        platform::fs::RemoveFile(folder / "netoption.txt");
        if (c.option) folder.Write("netoption.txt", c.option);
        EXPECT_EQ(RunNativeJobAtOnce(kNative, host), EJobEnd::Completed) << what;
        EXPECT_EQ(folder.Read("OUT/abc.net"), NativeNetlist(c.power, c.ground)) << what;
        EXPECT_EQ(folder.Read("netoption.txt"), c.option ? c.option : "") << what;
    }
    EXPECT_EQ(folder.Read("OUT/abc.nxt"), kNativeCompanion);
    EXPECT_EQ(folder.Read("buhind.tmp"), (folder / "OUT/abc.nxt") + "\r\n");
    for (const char* gone : {"OUT/abc.f", "OUT/abc.netpart", "watch.wch"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
    EXPECT_TRUE(state.input.entries.empty());  // the program at once keeps no history
}

// A "netoption.txt" that is a FIFO is refused at once, not waited on, and gives the codes of an
// unreadable file: multilayer. (Should the job wait on it, it is fed "1", two-layer.)
TEST_F(NativeJobTest, AFifoOptionFileIsNotWaitedOn) {
    ASSERT_EQ(mkfifo((folder / "netoption.txt").c_str(), 0600), 0);
    CFifoFeeder feeder(folder / "netoption.txt", "1");
    EXPECT_EQ(RunNativeJobAtOnce(kNative, host), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.net"), NativeNetlist(10, 40));
}

// Execute: the output name of the combo, the board kind of the radio buttons (multilayer codes
// 11 and 41 here), the options to the settings and the names to the histories.
TEST_F(NativeJobTest, ExecuteWritesTheNamedOutput) {
    state.twoLayer = false;
    EXPECT_EQ(Execute("board"), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/board.net"), NativeNetlist(11, 41));
    EXPECT_EQ(folder.Read("OUT/board.nxt"), kNativeCompanion);
    EXPECT_EQ(folder.Read("buhind.tmp"), (folder / "OUT/board.nxt") + "\r\n");
    EXPECT_EQ(folder.Read("OUT/board.netpart"), "<missing>");
    EXPECT_EQ(host.messages, std::vector<std::string>{kCompleted});
    EXPECT_EQ(host.started, std::vector<std::string>{"wireshow"});
    EXPECT_EQ(host.settings,
              (std::vector<std::pair<std::string, int>>{{"UsePWRSYM", 1}, {"CSVMODE", 0}}));
    EXPECT_EQ(state.input.entries, std::vector<std::string>{folder / "tmp.drw"});
    EXPECT_EQ(state.output.entries, std::vector<std::string>{folder / "OUT/board.net"});
    EXPECT_FALSE(MarkerLeft());

    // Two-layer, and a name that ends in ".NET" is kept as it is.
    state.twoLayer = true;
    EXPECT_EQ(Execute(folder / "OUT/x.NET"), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/x.NET"), NativeNetlist(1, 2));
    EXPECT_EQ(folder.Read("OUT/x.nxt"), kNativeCompanion);

    // A name without an extension is the file there that bears ".net" in any letter case (the
    // rule of the save dialogs): the question is about it, and the netlist goes there.
    folder.Write("OUT/y.Net", "a netlist of a board tool");
    host.messages.clear();
    EXPECT_EQ(Execute("y"), EJobEnd::Completed);
    EXPECT_EQ(host.messages.front(), "ﾌｧｲﾙが既に存在します。上書きしますか？");
    EXPECT_EQ(folder.Read("OUT/y.Net"), NativeNetlist(1, 2));
    EXPECT_EQ(folder.Read("OUT/y.net"), "<missing>");
}

// A drawing's name gives its netlist's beside it; the drawing itself is never written.
TEST_F(NativeJobTest, ADrawingNameGivesItsNetlist) {
    folder.Write("DRW/s.drw", "drawing");
    EXPECT_EQ(Execute(folder / "DRW/s.drw"), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("DRW/s.drw"), "drawing");
    EXPECT_EQ(folder.Read("DRW/s.net"), NativeNetlist(1, 2));
    EXPECT_EQ(folder.Read("DRW/s.nxt"), kNativeCompanion);
    EXPECT_EQ(state.output.entries.front(), folder / "DRW/s.net");
}

// With the CSV option the work file has no sections: all of it is parts, the netlist is record 0
// alone with the count 0.0 and the companion is empty.
TEST_F(NativeJobTest, CsvOptionGivesAnEmptyNetlist) {
    state.csvMode = true;
    EXPECT_EQ(Execute("abc.net"), EJobEnd::Completed);
    EXPECT_EQ(folder.Read("OUT/abc.net"), HeaderRecord(std::string(8, '\0')));
    EXPECT_EQ(folder.Read("OUT/abc.nxt"), "");
}

// Every early stop removes the busy marker, also one left by an earlier run.
TEST_F(NativeJobTest, EarlyStops) {
    folder.Write("watch.wch", "");
    EXPECT_EQ(Execute(""), EJobEnd::Stopped);
    EXPECT_FALSE(MarkerLeft());

    folder.Write("OUT/old.net", "old");
    host.answer = Answer::No;
    EXPECT_EQ(Execute("old.net"), EJobEnd::Stopped);
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙが既に存在します。上書きしますか？"});
    EXPECT_EQ(folder.Read("OUT/old.net"), "old");
    EXPECT_TRUE(host.settings.empty());
    EXPECT_FALSE(MarkerLeft());
}

// A builder failure ends with the builder's message only: no completion, no viewer, no
// companion or hand-over, and nothing under the output's name.
TEST_F(NativeJobTest, BuilderFailureEndsWithItsMessage) {
    platform::fs::RemoveFile(folder / "tmp.drw");
    const std::vector<std::string> failed{"ﾌｧｲﾙ " + (folder / "tmp.drw") + "のｵｰﾌﾟﾝに失敗しました"};
    EXPECT_EQ(Execute("abc"), EJobEnd::BuilderFailed);
    EXPECT_EQ(host.messages, failed);
    EXPECT_EQ(RunNativeJobAtOnce(kNative, host), EJobEnd::BuilderFailed);
    EXPECT_EQ(host.messages, std::vector<std::string>(2, failed[0]));
    EXPECT_TRUE(host.started.empty());
    for (const char* gone :
         {"OUT/abc.net", "OUT/abc.nxt", "OUT/abc.f", "buhind.tmp", "watch.wch"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
}

TEST_F(NativeJobTest, DataErrorStartsList) {
    folder.Write("tmp.drw", CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes());
    EXPECT_EQ(Execute("abc"), EJobEnd::DataError);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"データエラーです。ネットリストは出力されません。"});
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    for (const char* gone :
         {"OUT/abc.net", "OUT/abc.nxt", "OUT/abc.f", "buhind.tmp", "watch.wch"}) {
        EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
    }
}

// What the records cannot hold is refused with its message: no netlist, no companion, no
// viewer, and the output of an earlier run does not stay behind as if it were this one's.
TEST_F(NativeJobTest, RefusesANetlistTheFormatCannotHold) {
    // A label of 17 bytes names the net of J1 and J2.
    CDrwBuilder longName;
    longName.Page().Wire(0, 0, 100, 0).Label(50, 0, "ABCDEFGHIJKLMNOPQ");
    longName.Part({.x = 20, .y = 0, .library = "CONN", .ref = "J1"});
    longName.Part({.x = 120, .y = 0, .library = "CONN", .ref = "J2"});
    // 9 rows of 1000 pins on a wire each: 9000 pin lines, one more than the table holds.
    CDrwBuilder manyPins;
    manyPins.Page();
    for (int row = 0; row < 9; ++row) {
        const int y = 100 * (row + 1);
        manyPins.Wire(0, y, 9990, y);
        for (int i = 0; i < 1000; ++i) {
            manyPins.Part({.x = 10 * i + 20,
                           .y = y,
                           .library = "CONN",
                           .ref = "J" + std::to_string(row) + "_" + std::to_string(i)});
        }
    }
    struct Case {
        std::string drawing, message;
    } cases[] = {
        {longName.Bytes(),
         "ネット名 \"ABCDEFGHIJKLMNOPQ\" が 16 "
         "バイトを超えています。ネットリストは出力されません。"},
        {manyPins.Bytes(),
         "ピン数 9000 がネットリストの上限 8999 を超えています。ネットリストは出力されません。"},
    };
    for (const Case& c : cases) {
        folder.Write("tmp.drw", c.drawing);
        folder.Write("OUT/abc.net", "earlier");
        folder.Write("OUT/abc.nxt", "earlier companion\r\n");
        host.messages.clear();
        EXPECT_EQ(RunNativeJobAtOnce(kNative, host), EJobEnd::BuilderFailed);
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        for (const char* gone : {"OUT/abc.net", "OUT/abc.nxt", "OUT/abc.f", "buhind.tmp"}) {
            EXPECT_EQ(folder.Read(gone), "<missing>") << gone;
        }
    }
    EXPECT_TRUE(host.started.empty());
}

// A power-symbol library that cannot be read is reported by the library loader and once by the
// power-class lookup, not once per record; its nets get the code for other nets.
TEST_F(NativeJobTest, UnreadablePowerSymbolLibrarySaysSoOncePerRun) {
    platform::fs::RemoveFile(folder / "LIB/PwrSym.lb3");
    folder.Write("tmp.drw", [] {
        CDrwBuilder drw;
        drw.Page()
            .Wire(0, 0, 100, 0)
            .Label(50, 0, "+5V")
            .Wire(0, 100, 100, 100)
            .Label(50, 100, "P");
        for (int y : {0, 100}) {
            drw.Part({.x = 20, .y = y, .library = "CONN", .ref = "A" + std::to_string(y)});
            drw.Part({.x = 120, .y = y, .library = "CONN", .ref = "B" + std::to_string(y)});
        }
        return drw.Bytes();
    }());
    EXPECT_EQ(RunNativeJobAtOnce(kNative, host), EJobEnd::Completed);
    const std::string failed =
        "ﾌｧｲﾙ \"" + (folder / "LIB/PwrSym.lb3") + "\" の読み込みに失敗しました";
    EXPECT_EQ(host.messages, (std::vector<std::string>{failed, failed, kCompleted}));
    EXPECT_EQ(folder.Read("OUT/abc.net"),
              HeaderRecord(std::string("\0\0\0\0\0\0\x10\x40", 8)) +  // 4.0 = 0x4010000000000000
                  PinRecord(0, "+5V", "A0", "1") + PinRecord(0, "+5V", "B0", "1") +
                  PinRecord(0, "P", "A100", "1") + PinRecord(0, "P", "B100", "1"));
}

}  // namespace
}  // namespace nettools::test
