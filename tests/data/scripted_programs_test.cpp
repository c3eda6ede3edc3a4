// End to end: the programs as a script on a machine without a screen runs them, over a remote
// shell: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, unattended. Each run gives the exit
// code, the files and the standard error of a run with a screen, and leaves no process behind:
// the real viewers and launchers that a job starts end by themselves. Every orphan of a run is
// reaped below it (tests/common/programrunner.h), so a viewer still open after the run is seen,
// named and killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/ui/headlessplatform.h"
#include "samplefolder.h"
#include "scriptedfolder.h"
#include "tests/common/fakedisplay.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/xserver.h"
#include "tests/nettools/partsdrawing.h"

namespace {

using nettools::test::CrLf;
using platform::text::Sjis;
using tests::Golden;
using tests::kNetlistDone;
using tests::SampleBytes;

class ScriptedPrograms : public tests::CScriptedFolder {
protected:
    ScriptedPrograms() : CScriptedFolder("tebrix-scripted") {}

    // Runs a program of the folder as the script does, from the program folder; waits for it
    // and then for every process it started to end by itself. The errors are those of the run
    // and of all it started.
    tests::CProgramResult Run(const std::string& name, const std::vector<std::string>& args = {},
                              bool unattended = true, const std::string& answers = "") {
        return tests::RunProgram(Script(name, args, unattended, answers));
    }
    // The run of Run(), to be changed before it starts.
    tests::CProgramRun Script(const std::string& name, const std::vector<std::string>& args = {},
                              bool unattended = true, const std::string& answers = "") {
        tests::CProgramRun run = ScriptRun(name, args, unattended, "errors.txt");
        if (!answers.empty()) {
            const std::string file = m_scratch.Path() + "answers.txt";
            EXPECT_TRUE(platform::fs::WriteFile(file, answers + "\n"));
            run.set.emplace_back("TEBRIX_DIALOG_ANSWERS", file);
        }
        return run;
    }
    // An X display of this machine as a remote shell forwards it ("localhost:N.0") whose port
    // nobody serves: the forwarding has gone away.
    std::string GoneDisplay() const {
        EXPECT_GE(m_gone.Display(), 0);
        return "localhost:" + std::to_string(m_gone.Display()) + ".0";
    }
    const tests::CUnservedDisplay m_gone{"127.0.0.1", 6000 + ::getpid() % 1000};
};

// The editor prints from the command line, unattended or not.
TEST_F(ScriptedPrograms, EditorPrintsToAPdf) {
    Install({"Tebrix_Drafter", "tmpsweep"});
    tests::InstallSample(m_folder);
    for (bool unattended : {true, false}) {
        SCOPED_TRACE(unattended ? "unattended" : "attended");
        const std::string pdf = m_scratch.Path() + (unattended ? "u.pdf" : "a.pdf");
        const tests::CProgramResult run =
            Run("Tebrix_Drafter", {"--print-to", pdf, m_folder / "DRW/sample.drw"}, unattended);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(platform::fs::ReadFile(pdf).value_or("").substr(0, 5), "%PDF-");
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.leftovers, m_nothing);
    }
}

// The one-shot build hands the chosen drawing over; `pickerc` rewrites "cmpname.txt" as the
// output path and ends.
TEST_F(ScriptedPrograms, AssignHandsOverAndItsLauncherEnds) {
    Install({"Tebrix_Assign", "pickerc"});
    tests::InstallSample(m_folder);
    const tests::CProgramResult run = Run("Tebrix_Assign", {}, true, m_folder / "DRW/sample.drw");
    EXPECT_EQ(run.exitCode, 0);
    const std::string handOver = m_folder.Read("tmp.drw");
    EXPECT_EQ(handOver.substr(0, 20), "f QX DATA FILE $0001");
    EXPECT_EQ(m_folder.Read("cmpname.txt"),
              platform::fs::ToFilePath(m_folder / "OUT/sample.net").value() + "\r\n");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.leftovers, m_nothing);
}

// The three net programs that run at once, each with its real viewer: `netlist` and `viewtel`
// consume "buhind.tmp" and start the text viewer `report`; `wireshow` leaves it.
TEST_F(ScriptedPrograms, NetProgramsWriteTheSampleNetlistsAndTheirViewersEnd) {
    Install({"Tebrix_WireA2", "Tebrix_WireT2", "Tebrix_WireB2", "netlist", "viewtel", "list",
             "wireshow", "report"});
    tests::HandOverSample(m_folder);
    struct Case {
        const char* program;
        const char* output;
        const char* golden;
        bool handOverConsumed;
    } cases[] = {
        {"Tebrix_WireA2", "OUT/abc.net", "sample-mentor.net", true},
        {"Tebrix_WireT2", "OUT/sample.net", "sample-telesis.net", true},
        {"Tebrix_WireB2", "OUT/abc.nxt", "sample-native.nxt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const tests::CProgramResult run = Run(c.program);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(m_folder.Read(c.output), Golden(c.golden));
        EXPECT_EQ(m_folder.Read("work/list.txt"),
                  CrLf("\n\n\n\n" + Sjis("データチェック結果 OK.")));
        EXPECT_EQ(m_folder.Read("buhind.tmp") == "<missing>", c.handOverConsumed);
        EXPECT_EQ(run.errors, kNetlistDone);
        EXPECT_EQ(run.leftovers, m_nothing);
    }
}

// After `Tebrix_Assign`, "cmpname.txt" names "OUT/sample.net"; where only a board tool's
// "OUT/sample.NET" is there, the two net programs that run at once both take that file (after
// their question, answered Yes), and the Telesis viewer shows the file its job wrote.
TEST_F(ScriptedPrograms, TheAtOnceNetProgramsTakeTheNetlistThereInAnyLetterCase) {
    Install({"Tebrix_WireA2", "Tebrix_WireT2", "netlist", "viewtel", "report"});
    tests::HandOverSample(m_folder);
    struct Case {
        const char* program;
        const char* golden;
    } cases[] = {
        {"Tebrix_WireA2", "sample-mentor.net"},
        {"Tebrix_WireT2", "sample-telesis.net"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_TRUE(m_folder.Write(
            "cmpname.txt", platform::fs::ToFilePath(m_folder / "OUT/sample.net").value() + "\r\n"));
        ASSERT_TRUE(m_folder.Write("OUT/sample.NET", "a netlist of a board tool"));
        const tests::CProgramResult run = Run(c.program);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(m_folder.Read("OUT/sample.NET"), Golden(c.golden));
        EXPECT_EQ(m_folder.Read("OUT/sample.net"), "<missing>");
        EXPECT_EQ(m_folder.Read("buhind.tmp"), "<missing>");
        EXPECT_EQ(run.errors, "message: ﾌｧｲﾙが既に存在します。上書きしますか？\n" + kNetlistDone);
        EXPECT_EQ(run.leftovers, m_nothing);
    }
}

// The parts list at once: `riziv` writes the report, consumes its input and starts `report`.
TEST_F(ScriptedPrograms, PartsListReportIsWrittenAndItsViewerEnds) {
    Install({"Tebrix_Bom2", "riziv", "report"});
    ASSERT_TRUE(m_folder.Write("LIB/p.LB3", nettools::test::kPartsLibrary));
    ASSERT_TRUE(m_folder.Write("Tebrix_Drafter.INI",
                               CrLf("[Library]\nLIB0=" + (m_folder / "LIB/p.LB3") + "\n")));
    ASSERT_TRUE(m_folder.Write("tmp.drw", nettools::test::PartsDrawing()));
    const tests::CProgramResult run = Run("Tebrix_Bom2");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(m_folder.Read("OUT/abc.part"), nettools::test::kPartsReport);
    EXPECT_EQ(m_folder.Read("OUT/abc.partpart"), "<missing>");
    EXPECT_EQ(m_folder.Read("buhind.tmp"), "<missing>");
    EXPECT_EQ(run.errors, "message: 処理が終わりました\nmessage: 部品表を表示します。\n");
    EXPECT_EQ(run.leftovers, m_nothing);
}

// Packing the sample into a ".cmp" and unpacking it into "DRW" through the archiver.
TEST_F(ScriptedPrograms, PackAndUnpackTheSample) {
    Install({"compress", "uncompress"});
    ASSERT_TRUE(m_folder.Write("POST/tmp.drw", SampleBytes()));
    const std::string archive = m_folder / "CMP/plan.cmp";
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "CMP"));
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "DRW"));
    ASSERT_TRUE(m_folder.Write("cmpname.txt", archive));
    tests::CProgramResult run = Run("compress");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(platform::fs::ReadFile(archive).value_or("").substr(0, 2), "PK");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.leftovers, m_nothing);

    ASSERT_TRUE(platform::fs::RemoveFile(m_folder / "POST/tmp.drw"));
    run = Run("uncompress");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(m_folder.Read("DRW/plan.drw") == SampleBytes());
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.leftovers, m_nothing);
}

// Started by themselves, the launchers and viewers end at once: a launcher changes nothing, a
// viewer says on standard error what it cannot open.
TEST_F(ScriptedPrograms, LaunchersAndViewersEndByThemselves) {
    Install({"pickera", "pickerb", "report", "wireshow"});
    ASSERT_TRUE(m_folder.Write("tmp.drw", "a hand-over"));
    ASSERT_TRUE(m_folder.Write("work/list.txt", "a report\r\n"));
    const std::string missing = m_folder / "OUT/missing.nxt";
    ASSERT_TRUE(m_folder.Write("buhind.tmp", missing + "\r\n"));
    struct Case {
        const char* program;
        std::vector<std::string> args;
        int exitCode;
        std::string errors;
    } cases[] = {
        {"pickera", {}, 0, ""},
        {"pickerb", {}, 0, ""},
        {"report", {m_folder / "work/list.txt"}, 0, ""},
        {"report",
         {m_folder / "work/none.txt"},
         1,
         "message: ファイル " + (m_folder / "work/none.txt") + " を開けません。\n"},
        // Like `report`, the netlist viewer ends with 1 when it cannot read its file.
        {"wireshow", {}, 1, "message: ネットリスト " + missing + " を読めません。\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + (c.args.empty() ? "" : " " + c.args[0]));
        const tests::CProgramResult run = Run(c.program, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(run.leftovers, m_nothing);
    }
    EXPECT_EQ(m_folder.Read("tmp.drw"), "a hand-over");
    EXPECT_EQ(m_folder.Read("buhind.tmp"), missing + "\r\n");
}

// The editors are for a person: where no display can be reached (none at all, or a forwarded
// one that has gone away) and nobody chose a platform, each says so in one line and ends with 1,
// unattended or not, before it touches the program folder; no editor stays behind to take the
// next start. A mistyped option is a wrong command line (exit code 2), never a drawing's name.
TEST_F(ScriptedPrograms, TheEditorsDoNotStartWhereNobodySeesThem) {
    Install({"Tebrix_Drafter", "Tebrix_LibEdit", "tmpsweep"});
    tests::InstallSample(m_folder);
    const std::vector<std::string> before = platform::fs::ListFolder(m_folder.Path());
    const std::string gone = GoneDisplay();
    const std::string usage =
        "usage: Tebrix_Drafter [--print | --print-to <printer|file.pdf>] [--] [drawing ...]\n";
    const std::string noDisplay = "DISPLAY も WAYLAND_DISPLAY もありません";
    auto refused = [](const char* program, const std::string& tried) {
        return "message: " + std::string(program) + ": 画面に接続できないため、起動しません（" +
               tried + "）。\n";
    };
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string display;
        bool unattended;
        int exitCode;
        std::string errors;
    } cases[] = {
        {"Tebrix_Drafter", {"DRW/sample.drw"}, "", false, 1, refused("Tebrix_Drafter", noDisplay)},
        {"Tebrix_Drafter",
         {"DRW/sample.drw"},
         gone,
         false,
         1,
         refused("Tebrix_Drafter", "DISPLAY=" + gone)},
        {"Tebrix_Drafter", {}, "", true, 1, refused("Tebrix_Drafter", noDisplay)},
        {"Tebrix_LibEdit", {}, "", false, 1, refused("Tebrix_LibEdit", noDisplay)},
        {"Tebrix_LibEdit", {}, gone, true, 1, refused("Tebrix_LibEdit", "DISPLAY=" + gone)},
        {"Tebrix_Drafter", {"--bogus", "x.pdf"}, "", false, 2, usage},
        {"Tebrix_Drafter", {"-print-to", "x.pdf", "DRW/sample.drw"}, "", false, 2, usage},
        {"Tebrix_Drafter", {"--print-to", "x.pdf"}, "", false, 2, usage},
        {"Tebrix_Drafter", {"--help"}, "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + (c.args.empty() ? "" : c.args[0]) +
                     (c.display.empty() ? "" : " on " + c.display) +
                     (c.unattended ? ", unattended" : ""));
        tests::CProgramRun run = Script(c.program, c.args, c.unattended);
        if (!c.display.empty()) run.set.emplace_back("DISPLAY", c.display);
        const tests::CProgramResult result = tests::RunProgram(run, 20);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.errors, c.errors);
        EXPECT_EQ(result.leftovers, m_nothing);
        EXPECT_EQ(platform::fs::ListFolder(m_folder.Path()), before);
        EXPECT_EQ(m_folder.Read("x.pdf"), "<missing>");
    }
}

// A program that runs without a person falls back from a display that cannot be reached (a
// forwarded one that has gone away, a host that does not answer) exactly as it does
// unattended, and standard error holds its own lines only.
TEST_F(ScriptedPrograms, ADisplayThatHasGoneAwayIsNoScreen) {
    Install({"Tebrix_WireA2", "Tebrix_Verify", "netlist", "report"});
    tests::HandOverSample(m_folder);
    for (const std::string& display : {GoneDisplay(), std::string("192.0.2.1:0")}) {
        SCOPED_TRACE(display);
        tests::CProgramRun netlist = Script("Tebrix_WireA2", {}, false);
        netlist.set.emplace_back("DISPLAY", display);
        ASSERT_TRUE(platform::fs::RemoveFile(m_folder / "OUT/abc.net") ||
                    m_folder.Read("OUT/abc.net") == "<missing>");
        tests::CProgramResult run = tests::RunProgram(netlist);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(m_folder.Read("OUT/abc.net"), Golden("sample-mentor.net"));
        EXPECT_EQ(run.errors, kNetlistDone);
        EXPECT_EQ(run.leftovers, m_nothing);

        tests::CProgramRun check = Script("Tebrix_Verify", {}, false);
        check.set.emplace_back("DISPLAY", display);
        run = tests::RunProgram(check);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors,
                  "message: Tebrix_Verify: 「実行」を押す人がいないため、何もせずに終了します。\n");
        EXPECT_EQ(run.leftovers, m_nothing);
    }
}

// What a run of a program is expected to give.
struct CDisplayRun {
    const char* program = "";
    std::vector<std::string> args{};
    bool unattended = true;
    std::string answers{};
    int exitCode = 0;
    std::string errors{};
    std::string output{};   // a file the run writes (full path), "" for none
    std::string content{};  // what it holds, or begins with (`begins`)
    bool begins = false;
};

// What a display that refuses us gives, after the hand-over of the sample in `folder`: the native
// netlist runs offscreen with its own line only, the editors for a person say that the display
// refused them and end with 1.
std::vector<CDisplayRun> RefusedByTheDisplay(const CTempProgramFolder& folder,
                                             const std::string& display) {
    auto refusal = [&display](const char* program) {
        return "message: " + std::string(program) +
               ": 画面が接続を拒否したため、起動しません（DISPLAY=" + display + "）。\n";
    };
    return {
        {.program = "Tebrix_WireB2",
         .errors = kNetlistDone,
         .output = folder / "OUT/abc.nxt",
         .content = Golden("sample-native.nxt")},
        {.program = "Tebrix_Drafter",
         .args = {"DRW/sample.drw"},
         .unattended = false,
         .exitCode = 1,
         .errors = refusal("Tebrix_Drafter")},
        {.program = "Tebrix_LibEdit", .exitCode = 1, .errors = refusal("Tebrix_LibEdit")},
    };
}

// Runs `r` as `run`, made for it by ScriptedPrograms::Script with the display's variables added,
// and checks what it gives: its exit code, its standard error, nothing left running, the file it
// writes.
void ExpectDisplayRun(const CDisplayRun& r, const tests::CProgramRun& run) {
    if (!r.output.empty()) ::unlink(r.output.c_str());
    const tests::CProgramResult result = tests::RunProgram(run, 30);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, r.exitCode);
    EXPECT_EQ(result.errors, r.errors);
    EXPECT_EQ(result.leftovers, std::vector<std::string>{});
    if (!r.output.empty()) {
        const std::string written = platform::fs::ReadFile(r.output).value_or("<missing>");
        EXPECT_EQ(r.begins ? written.substr(0, r.content.size()) : written, r.content);
    }
}

// A display that cannot be used is no screen, whatever the reason: one that takes the connection
// and never answers or stops halfway through its answer (a hung X server, a forwarding whose far
// end has stopped), one that refuses us, a screen it does not have, a name the X library does
// not take, one that serves the check and refuses Qt. Each program ends as it does with no
// display at all (the same files, exit code and standard error), after one question to the
// display however many programs it starts (the net programs start their viewers, which start
// `report`; `Tebrix_Assign` starts `pickerc`), and Qt's attempt where the check took it, and the
// editors say in their one line why they do not start (on a display that does not answer, after
// their longer wait: scripted_display_test.cpp). A program told by the one that
// started it that its display cannot be used does not ask it at all, and an editor names the
// variable that told it.
TEST_F(ScriptedPrograms, ADisplayThatCannotBeUsedIsNoScreen) {
    using EAnswer = tests::CFakeDisplay::EAnswer;
    Install({"Tebrix_WireA2", "Tebrix_WireB2", "Tebrix_Drafter", "Tebrix_LibEdit", "Tebrix_Assign",
             "tmpsweep", "netlist", "wireshow", "report", "pickerc"});
    tests::HandOverSample(m_folder);
    const int base = 7000 + ::getpid() % 1000;
    tests::CFakeDisplay hungForwarding("127.0.0.1", base, EAnswer::Silent);
    ASSERT_GE(hungForwarding.Display(), 0);
    tests::CFakeDisplay refusingHost("127.0.0.1", hungForwarding.Display() + 1, EAnswer::XFailed);
    ASSERT_GE(refusingHost.Display(), 0);
    tests::CFakeDisplay hungLocal(tests::CFakeDisplay::CLocalX{base}, EAnswer::Silent);
    ASSERT_GE(hungLocal.Display(), 0);
    tests::CFakeDisplay refusingLocal(tests::CFakeDisplay::CLocalX{hungLocal.Display() + 1},
                                      EAnswer::XFailed);
    ASSERT_GE(refusingLocal.Display(), 0);
    // A display that would serve anybody: a program that asked it would take it (and Qt would
    // fail on the fake server's short answer).
    tests::CFakeDisplay servedLocal(tests::CFakeDisplay::CLocalX{refusingLocal.Display() + 1},
                                    EAnswer::XSuccess);
    ASSERT_GE(servedLocal.Display(), 0);
    // Servers that send the first byte of their success and then nothing.
    tests::CFakeDisplay halfwayLocal(tests::CFakeDisplay::CLocalX{servedLocal.Display() + 1},
                                     EAnswer::XSuccess);
    ASSERT_GE(halfwayLocal.Display(), 0);
    halfwayLocal.SendOnly(1);
    tests::CFakeDisplay halfwayForwarding("127.0.0.1", refusingHost.Display() + 1,
                                          EAnswer::XSuccess);
    ASSERT_GE(halfwayForwarding.Display(), 0);
    halfwayForwarding.SendOnly(1);
    // It serves the check of a program, which holds its connection, and refuses Qt's own with a
    // reason: a display that Qt cannot use after all.
    tests::CFakeDisplay checkOnly(tests::CFakeDisplay::CLocalX{halfwayLocal.Display() + 1},
                                  EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();

    const std::string pdf = m_scratch.Path() + "print.pdf";
    auto refusal = [](const char* program, const std::string& why, const std::string& tried) {
        return "message: " + std::string(program) + ": " + why + "、起動しません（" + tried +
               "）。\n";
    };
    const std::string unreachable = "画面に接続できないため";
    const std::string refused = "画面が接続を拒否したため";
    const std::string told = "TEBRIX_NO_DISPLAY によると";
    auto runs = [&](const std::string& display, const std::string& why) {
        return std::vector<CDisplayRun>{
            {.program = "Tebrix_WireA2",
             .unattended = false,
             .errors = kNetlistDone,
             .output = m_folder / "OUT/abc.net",
             .content = Golden("sample-mentor.net")},
            {.program = "Tebrix_WireB2",
             .errors = kNetlistDone,
             .output = m_folder / "OUT/abc.nxt",
             .content = Golden("sample-native.nxt")},
            {.program = "Tebrix_Assign",
             .answers = m_folder / "DRW/sample.drw",
             .output = m_folder / "cmpname.txt",
             .content = platform::fs::ToFilePath(m_folder / "OUT/sample.net").value() + "\r\n"},
            {.program = "Tebrix_Drafter",
             .args = {"--print-to", pdf, m_folder / "DRW/sample.drw"},
             .unattended = false,
             .output = pdf,
             .content = "%PDF-",
             .begins = true},
            {.program = "Tebrix_Drafter",
             .args = {"DRW/sample.drw"},
             .unattended = false,
             .exitCode = 1,
             .errors = refusal("Tebrix_Drafter", why, "DISPLAY=" + display)},
            {.program = "Tebrix_LibEdit",
             .exitCode = 1,
             .errors = refusal("Tebrix_LibEdit", why, "DISPLAY=" + display)},
        };
    };
    const std::string forwarded = "localhost:" + std::to_string(hungForwarding.Display()) + ".0";
    const std::string stopped = hungLocal.LocalName();
    const std::string refusing = refusingLocal.LocalName();
    const std::string ofAHost = "127.0.0.1:" + std::to_string(refusingHost.Display());
    const std::string served = servedLocal.LocalName();
    const std::string noSuchScreen = served + ".1";
    const std::string noName = served + ".abc";
    const std::string halfway = halfwayLocal.LocalName();
    const std::string halfwayOfAHost = "localhost:" + std::to_string(halfwayForwarding.Display());
    const std::vector<CDisplayRun> onForwarded = runs(forwarded, unreachable);
    const std::vector<CDisplayRun> onStopped = runs(stopped, unreachable);
    const std::vector<CDisplayRun> onHalfway = runs(halfway, unreachable);
    const std::vector<CDisplayRun> onCheckOnly = runs(checkOnly.LocalName(), unreachable);
    struct Case {
        const char* what;
        std::string display;
        std::string mark;  // TEBRIX_NO_DISPLAY as the program that started it set it
        const tests::CFakeDisplay& server;
        std::vector<CDisplayRun> runs;
        int questions;  // how often a run asks the display
    } cases[] = {
        // The editors wait longer for a display that does not answer: scripted_display_test.cpp.
        {"a forwarding whose far end has stopped",
         forwarded,
         "",
         hungForwarding,
         {onForwarded[0], onForwarded[1], onForwarded[2], onForwarded[3]},
         1},
        {"a local X server that has stopped", stopped, "", hungLocal, {onStopped[1]}, 1},
        {"a local X server that refuses us", refusing, "", refusingLocal, runs(refusing, refused),
         1},
        {"an X server of a host that refuses us",
         ofAHost,
         "",
         refusingHost,
         {runs(ofAHost, refused)[1]},
         1},
        {"a display the program was told is refused", served,
         "refused DISPLAY=" + served + " WAYLAND_DISPLAY=", servedLocal,
         runs(served, told + refused), 0},
        {"a display the program was told cannot be reached",
         served,
         "unreachable DISPLAY=" + served + " WAYLAND_DISPLAY=",
         servedLocal,
         {runs(served, told + unreachable)[4]},
         0},
        {"a screen the X server does not have", noSuchScreen, "", servedLocal,
         runs(noSuchScreen, unreachable), 1},
        {"a screen number the X library does not take", noName, "", servedLocal,
         runs(noName, unreachable), 0},
        {"a local X server that stops after the first byte of its success",
         halfway,
         "",
         halfwayLocal,
         {onHalfway[1]},
         1},
        {"an X server of a host that stops after the first byte of its success",
         halfwayOfAHost,
         "",
         halfwayForwarding,
         {runs(halfwayOfAHost, unreachable)[0]},
         1},
        // The check and Qt ask it.
        {"a local X server that serves the check and refuses Qt",
         checkOnly.LocalName(),
         "",
         checkOnly,
         {onCheckOnly[1], onCheckOnly[4], onCheckOnly[5]},
         2},
    };
    for (const Case& c : cases) {
        for (const CDisplayRun& r : c.runs) {
            SCOPED_TRACE(std::string(c.what) + ": " + r.program + (r.args.empty() ? "" : " ") +
                         (r.args.empty() ? "" : r.args[0]));
            ASSERT_TRUE(m_folder.Write("cmpname.txt", "sample.drw"));
            tests::CProgramRun run = Script(r.program, r.args, r.unattended, r.answers);
            run.set.emplace_back("DISPLAY", c.display);
            if (!c.mark.empty()) run.set.emplace_back("TEBRIX_NO_DISPLAY", c.mark);
            const int before = c.server.Clients();
            ExpectDisplayRun(r, run);
            EXPECT_EQ(c.server.Clients() - before, c.questions);
        }
    }
}

// A real X server that wants its cookie, run without it (as after sudo, or from cron with
// DISPLAY=:0 left set): it answers and refuses us. That is a display that cannot be used: the
// programs that need none run offscreen with their own lines only, the editors say that the
// display refused them and end with 1. With its cookie, the same display serves us.
TEST_F(ScriptedPrograms, AnXServerThatRefusesUsIsNoScreen) {
    // The cookie is for every display number: the server chooses its own.
    const std::string cookie = "\x5e\x11\x03\xa9\x77\x42\x10\xfe\x01\x02\x03\x04\x05\x06\x07\x08";
    const std::string mit = "MIT-MAGIC-COOKIE-1";
    const std::string authority = m_scratch.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(
        authority, tests::XAuthorityEntry(256, tests::ThisHostName(), "", mit, cookie)));
    const std::string wrong = m_scratch.Path() + "wrong.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(
        wrong, tests::XAuthorityEntry(256, tests::ThisHostName(), "", mit, std::string(16, 'w'))));
    tests::CCookieXServer server(authority, m_scratch.Path() + "xvfb.log");
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& display = server.Display();

    using platform::ui::EXAnswer;
    const auto deadline = [] { return platform::ui::DeadlineIn(2000); };
    EXPECT_EQ(platform::ui::AskXDisplay(display, authority, deadline()), EXAnswer::Accepted);
    EXPECT_EQ(platform::ui::AskXDisplay(display, "", deadline()), EXAnswer::Refused);
    EXPECT_EQ(platform::ui::AskXDisplay(display, wrong, deadline()), EXAnswer::Refused);

    Install({"Tebrix_WireB2", "Tebrix_Drafter", "Tebrix_LibEdit", "tmpsweep", "wireshow"});
    tests::HandOverSample(m_folder);
    const std::string pdf = m_scratch.Path() + "print.pdf";
    std::vector<CDisplayRun> runs = RefusedByTheDisplay(m_folder, display);
    // A print needs no display.
    runs.insert(runs.begin() + 1, {.program = "Tebrix_Drafter",
                                   .args = {"--print-to", pdf, m_folder / "DRW/sample.drw"},
                                   .unattended = false,
                                   .output = pdf,
                                   .content = "%PDF-",
                                   .begins = true});
    for (const CDisplayRun& r : runs) {
        SCOPED_TRACE(std::string(r.program) + (r.args.empty() ? "" : " " + r.args[0]));
        tests::CProgramRun run = Script(r.program, r.args, r.unattended);
        // A home without an authority file, as root's after sudo.
        run.set.emplace_back("HOME", m_scratch.Path());
        run.set.emplace_back("DISPLAY", display);
        ExpectDisplayRun(r, run);
    }
}

// A real X server that takes only its cookie, and an authority file that holds the cookie and
// then an XDM-AUTHORIZATION-1 entry for the same display: the X library presents the entry,
// which ends its search, and the server refuses it, at its local socket and over TCP. That is a
// display that refuses us: the programs that need none run offscreen with their own lines only,
// the editors say that the display refused them and end with 1; no line of the server's or Qt's
// reaches standard error.
TEST_F(ScriptedPrograms, AnXdmEntryTheXServerDoesNotTakeIsARefusal) {
    const std::string cookie = "\x6b\x11\x03\xa9\x77\x42\x10\xfe\x01\x02\x03\x04\x05\x06\x07\x0a";
    const std::string entry("\x01\x02\x03\x04\x05\x06\x07\x08\x00\x11\x22\x33\x44\x55\x66\x7f", 16);
    const std::string mit =
        tests::XAuthorityEntry(256, tests::ThisHostName(), "", "MIT-MAGIC-COOKIE-1", cookie);
    const std::string authority = m_scratch.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(authority, mit));
    const std::string both = m_scratch.Path() + "both.xauth";
    ASSERT_TRUE(
        platform::fs::WriteFile(both, mit + tests::XAuthorityEntry(256, tests::ThisHostName(), "",
                                                                   "XDM-AUTHORIZATION-1", entry)));
    tests::CCookieXServer server(authority, m_scratch.Path() + "xvfb.log",
                                 tests::CCookieXServer::ETcp::Listen);
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";

    Install({"Tebrix_WireB2", "Tebrix_Drafter", "Tebrix_LibEdit", "tmpsweep", "wireshow"});
    tests::HandOverSample(m_folder);
    for (const std::string& display : {server.Display(), "localhost" + server.Display()}) {
        for (const CDisplayRun& r : RefusedByTheDisplay(m_folder, display)) {
            SCOPED_TRACE(display + ": " + r.program);
            tests::CProgramRun run = Script(r.program, r.args, r.unattended);
            run.set.emplace_back("XAUTHORITY", both);
            run.set.emplace_back("DISPLAY", display);
            ExpectDisplayRun(r, run);
        }
    }
}

// A compositor that cannot serve us beside a local X display that answers, as WAYLAND_DISPLAY or
// the session type leaves it in a script's environment: one that is not there (a name without a
// socket, set and empty, the session type alone), one that takes the connection and never answers
// (a stopped or hung compositor, by name and by path), one that answered the check and is gone
// when Qt connects. The X display serves the check and refuses Qt, so that the net program goes
// on to the offscreen platform (and tells the viewer it starts). Each run ends as it does without
// a display, with its own lines only on standard error: a compositor that never answers is waited
// for no longer than the check's budget, and Qt's lines about one it tried are no line of ours.
TEST_F(ScriptedPrograms, ACompositorThatCannotServeUsNeitherHoldsNorSpeaks) {
    using EAnswer = tests::CFakeDisplay::EAnswer;
    tests::CFakeDisplay checkOnly(tests::CFakeDisplay::CLocalX{7400 + ::getpid() % 1000},
                                  EAnswer::XSuccess);
    ASSERT_GE(checkOnly.Display(), 0);
    checkOnly.ServeOneAtATime();
    tests::CFakeDisplay hung(m_runtime + "/wayland-hung", false, EAnswer::Silent);
    ASSERT_TRUE(hung.Listening());
    tests::CFakeDisplay once(m_runtime + "/wayland-once", false, EAnswer::Wayland);
    ASSERT_TRUE(once.Listening());
    once.TakeOneMore();

    Install({"Tebrix_WireB2", "wireshow"});
    tests::HandOverSample(m_folder);
    const CDisplayRun netlist = {.program = "Tebrix_WireB2",
                                 .errors = kNetlistDone,
                                 .output = m_folder / "OUT/abc.nxt",
                                 .content = Golden("sample-native.nxt")};
    struct Case {
        const char* what;
        std::optional<std::string> wayland;  // WAYLAND_DISPLAY; none: unset
        const char* session;                 // XDG_SESSION_TYPE; nullptr: unset
        const tests::CFakeDisplay* compositor;
    } cases[] = {
        {"a name without a socket", "wayland-none", nullptr, nullptr},
        {"set and empty", "", nullptr, nullptr},
        {"a Wayland session without a compositor", std::nullopt, "wayland", nullptr},
        {"a compositor that never answers", "wayland-hung", nullptr, &hung},
        {"the same by its path", m_runtime + "/wayland-hung", nullptr, &hung},
        // Qt finds it gone.
        {"a compositor that answered the check only", "wayland-once", nullptr, &once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tests::CProgramRun run = Script(netlist.program);
        run.unset.push_back("XDG_SESSION_TYPE");
        run.set.emplace_back("DISPLAY", checkOnly.LocalName());
        if (c.wayland) run.set.emplace_back("WAYLAND_DISPLAY", *c.wayland);
        if (c.session) run.set.emplace_back("XDG_SESSION_TYPE", c.session);
        const int x = checkOnly.Clients();
        const int compositor = c.compositor ? c.compositor->Clients() : 0;
        ExpectDisplayRun(netlist, run);
        EXPECT_EQ(checkOnly.Clients() - x, 2) << "the check and Qt";
        if (c.compositor) {
            EXPECT_EQ(c.compositor->Clients() - compositor, 1) << "the check";
        }
    }
}

// A compositor that answers the check and closes Qt's connection as it is made (one that dies as
// the program starts), beside an X display that serves the check: Qt's Wayland plugin ends the
// process while the application is being made. Its last line still reaches standard error, the
// program says in its own line which display it could not use, and a program that needs no screen
// goes on without one (offscreen, the X display not asked again): the PDF and the netlist are
// written. The library editor, for a person, ends with 1 as Qt ends it.
TEST_F(ScriptedPrograms, ACompositorThatBreaksQtsConnectionIsNamedAndTheJobGoesOn) {
    using EAnswer = tests::CFakeDisplay::EAnswer;
    tests::CFakeDisplay x(tests::CFakeDisplay::CLocalX{7600 + ::getpid() % 1000},
                          EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    x.ServeOneAtATime();
    Install({"Tebrix_Drafter", "Tebrix_WireB2", "Tebrix_LibEdit", "tmpsweep", "wireshow", "pickera",
             "pickerb"});
    tests::InstallSample(m_folder);
    tests::HandOverSample(m_folder);
    // Qt's last line. Its Wayland plugin says it wherever it finds the connection broken, and two
    // of its threads can find the break at once: once or twice. It may also say, before or after
    // it, that it has taken the compositor without a screen of it (`fakeScreen`).
    const std::string broke = "The Wayland connection broke. Did the Wayland compositor die?\n";
    const std::string fakeScreen =
        "qt.qpa.wayland: Creating a fake screen in order for Qt not to crash\n";
    auto line = [](const char* program, const char* what) {
        return "message: " + std::string(program) + ": 画面に接続できないため、" + what +
               "（WAYLAND_DISPLAY=wayland-dies）。\n";
    };
    const std::string pdf = m_scratch.Path() + "dies.pdf";
    const CDisplayRun runs[] = {
        {.program = "Tebrix_Drafter",
         .args = {"--print-to", pdf, m_folder / "DRW/sample.drw"},
         .errors = broke + line("Tebrix_Drafter", "画面なしで続けます"),
         .output = pdf,
         .content = "%PDF-",
         .begins = true},
        {.program = "Tebrix_WireB2",
         .errors = broke + line("Tebrix_WireB2", "画面なしで続けます") + kNetlistDone,
         .output = m_folder / "OUT/abc.nxt",
         .content = Golden("sample-native.nxt")},
        {.program = "Tebrix_LibEdit",
         .unattended = false,
         .exitCode = 1,
         .errors = broke + line("Tebrix_LibEdit", "起動しません")},
        // The two launchers of one source: each line names the program that wrote it.
        {.program = "pickera", .errors = broke + line("pickera", "画面なしで続けます")},
        {.program = "pickerb", .errors = broke + line("pickerb", "画面なしで続けます")},
    };
    for (const CDisplayRun& r : runs) {
        SCOPED_TRACE(r.program);
        tests::CFakeDisplay compositor(m_runtime + "/wayland-dies", false, EAnswer::Wayland);
        ASSERT_TRUE(compositor.Listening());
        compositor.CloseAfterOneMore();
        tests::CProgramRun run = Script(r.program, r.args, r.unattended);
        run.set.emplace_back("DISPLAY", x.LocalName());
        run.set.emplace_back("WAYLAND_DISPLAY", "wayland-dies");
        const int before = x.Clients();
        if (!r.output.empty()) ::unlink(r.output.c_str());
        const tests::CProgramResult result = tests::RunProgram(run, 30);
        EXPECT_EQ(result.exitCode, r.exitCode);
        std::string errors = result.errors;
        if (const std::size_t at = errors.find(fakeScreen); at != std::string::npos)
            errors.erase(at, fakeScreen.size());
        if (errors.starts_with(broke + broke)) errors.erase(0, broke.size());
        EXPECT_EQ(errors, r.errors);
        EXPECT_EQ(result.leftovers, m_nothing);
        if (!r.output.empty()) {
            const std::string written = platform::fs::ReadFile(r.output).value_or("<missing>");
            EXPECT_EQ(r.begins ? written.substr(0, r.content.size()) : written, r.content);
        }
        EXPECT_EQ(x.Clients() - before, 1) << "the check only";
    }
}

// An X display that serves the check and Qt's connection setup, and goes as Qt begins to use the
// connection (a server that dies, is reset or killed as the program starts): Qt's X platform ends
// the process while the application is being made (it crashes on the answers it no longer gets).
// The program says in its own line which display it could not use; one that needs no screen goes
// on without it (offscreen, the display not asked again, neither by it nor by the viewer it
// starts): the PDF and the netlist are written. The editors for a person end with 1.
TEST_F(ScriptedPrograms, AnXDisplayThatBreaksQtsConnectionIsNamedAndTheJobGoesOn) {
    using EAnswer = tests::CFakeDisplay::EAnswer;
    tests::CFakeDisplay x(tests::CFakeDisplay::CLocalX{7700 + ::getpid() % 1000},
                          EAnswer::XSuccess);
    ASSERT_GE(x.Display(), 0);
    x.BreakAnotherOnceConnected();
    Install({"Tebrix_Drafter", "Tebrix_WireB2", "Tebrix_LibEdit", "tmpsweep", "wireshow"});
    tests::InstallSample(m_folder);
    tests::HandOverSample(m_folder);
    auto line = [&x](const char* program, const char* what) {
        return "message: " + std::string(program) + ": 画面に接続できないため、" + what +
               "（DISPLAY=" + x.LocalName() + "）。\n";
    };
    const std::string pdf = m_scratch.Path() + "broken.pdf";
    const CDisplayRun runs[] = {
        {.program = "Tebrix_Drafter",
         .args = {"--print-to", pdf, m_folder / "DRW/sample.drw"},
         .errors = line("Tebrix_Drafter", "画面なしで続けます"),
         .output = pdf,
         .content = "%PDF-",
         .begins = true},
        {.program = "Tebrix_WireB2",
         .unattended = false,
         .errors = line("Tebrix_WireB2", "画面なしで続けます") + kNetlistDone,
         .output = m_folder / "OUT/abc.nxt",
         .content = Golden("sample-native.nxt")},
        {.program = "Tebrix_LibEdit",
         .unattended = false,
         .exitCode = 1,
         .errors = line("Tebrix_LibEdit", "起動しません")},
        {.program = "Tebrix_Drafter",
         .args = {"DRW/sample.drw"},
         .unattended = false,
         .exitCode = 1,
         .errors = line("Tebrix_Drafter", "起動しません")},
    };
    for (const CDisplayRun& r : runs) {
        SCOPED_TRACE(r.program);
        tests::CProgramRun run = Script(r.program, r.args, r.unattended);
        run.set.emplace_back("DISPLAY", x.LocalName());
        const int before = x.Clients();
        ExpectDisplayRun(r, run);
        EXPECT_EQ(x.Clients() - before, 2) << "the check and Qt";
    }
}

// The lines of the display a program takes reach standard error as they do where Qt is given that
// display alone (QT_QPA_PLATFORM=xcb): Qt's debug lines of its platform plugins, where the
// caller's logging rules ask for them, and, in a build with the address sanitizer, the lines its
// runtime writes while Qt starts the display's threads. Only what belongs to a compositor that Qt
// tries and gives up (its reports and complaints) is left out.
TEST_F(ScriptedPrograms, TheLinesOfTheDisplayTakenReachStandardError) {
    CTempFolder folder("tebrix-xserver");
    tests::CXServerWithCookie x(folder.Path(), std::string(16, '\x2b'));
    ASSERT_TRUE(x.Written());
    if (x.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& authority = x.AuthorityFile();
    tests::CCookieXServer& server = x.Server();
    Install({"Tebrix_Drafter", "tmpsweep"});
    tests::InstallSample(m_folder);
    // The lines of a run that begin with `head`, sorted (the threads of the display write them in
    // an order of their own), without Qt's report of the list it was given and with the addresses
    // of objects, which differ from run to run, left out.
    auto linesOf = [&](const std::vector<std::pair<std::string, std::string>>& set,
                       const std::string& head) {
        tests::CProgramRun run =
            Script("Tebrix_Drafter",
                   {"--print-to", m_scratch.Path() + "lines.pdf", m_folder / "DRW/sample.drw"});
        run.set.emplace_back("DISPLAY", server.Display());
        run.set.emplace_back("XAUTHORITY", authority);
        run.set.insert(run.set.end(), set.begin(), set.end());
        const tests::CProgramResult result = tests::RunProgram(run, 60);
        EXPECT_EQ(result.exitCode, 0);
        std::vector<std::string> lines;
        for (const std::string& line : platform::fs::SplitLines(result.errors))
            if (line.starts_with(head) &&
                line.find("init_platform called with") == std::string::npos)
                lines.push_back(std::regex_replace(line, std::regex("0x[0-9a-f]+"), "0x"));
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::pair<std::string, std::string> debug = {"QT_LOGGING_RULES", "qt.qpa.*=true"};
    const std::pair<std::string, std::string> xcb = {"QT_QPA_PLATFORM", "xcb"};
    {
        SCOPED_TRACE("Qt's debug lines, beside a compositor that Qt tries and gives up");
        tests::CFakeDisplay once(m_runtime + "/wayland-once", false,
                                 tests::CFakeDisplay::EAnswer::Wayland);
        ASSERT_TRUE(once.Listening());
        once.TakeOneMore();
        const std::vector<std::string> alone = linesOf({debug, xcb}, "qt.qpa.");
        ASSERT_FALSE(alone.empty());
        EXPECT_NE(std::find_if(alone.begin(), alone.end(),
                               [](const std::string& l) { return l.starts_with("qt.qpa.xcb:"); }),
                  alone.end());
        EXPECT_EQ(linesOf({debug, {"WAYLAND_DISPLAY", "wayland-once"}}, "qt.qpa."), alone);
        EXPECT_EQ(once.Clients(), 1) << "the check";
    }
#if defined(__SANITIZE_ADDRESS__)
    {
        SCOPED_TRACE("the address sanitizer's lines");
        const std::pair<std::string, std::string> verbose = {"ASAN_OPTIONS",
                                                             "verbosity=1:detect_leaks=0"};
        // The process id and the numbers of the threads left out: the program's own watch of
        // its wait for the display (a thread that a run whose platform the caller chose does not
        // start) comes before the threads of the display.
        auto unnumbered = [](std::vector<std::string> lines) {
            for (std::string& line : lines)
                line = std::regex_replace(std::regex_replace(line, std::regex("^==[0-9]+=="), "=="),
                                          std::regex("^==T[0-9]+"), "==T");
            std::sort(lines.begin(), lines.end());
            return lines;
        };
        const std::vector<std::string> alone = unnumbered(linesOf({verbose, xcb}, "=="));
        ASSERT_FALSE(alone.empty());
        const std::vector<std::string> chosen = unnumbered(linesOf({verbose}, "=="));
        std::vector<std::string> beyond;
        std::set_difference(chosen.begin(), chosen.end(), alone.begin(), alone.end(),
                            std::back_inserter(beyond));
        EXPECT_EQ(chosen.size(), alone.size() + beyond.size()) << "lines of the display lost";
        EXPECT_EQ(beyond,
                  unnumbered({"==T exited", "==T TSDDtor", "==T: stack [0x,0x) size 0x; local=0x"}))
            << "the watch's thread";
    }
#endif
}

// A real X server of one screen that wants its cookie is taken exactly where the X library
// takes it: with the cookie at the head of an authority file over 1 MiB, or in a pipe, and
// under the names that carry a protocol, it serves us; a screen it does not have, or a screen
// number the X library does not take, is no screen: the net programs run offscreen with their
// own lines only and the editors say in their one line that no display can be reached.
TEST_F(ScriptedPrograms, AnXServerIsTakenWhereTheXLibraryTakesIt) {
    const std::string cookie = "\x33\x21\x03\xa9\x77\x42\x10\xfe\x01\x02\x03\x04\x05\x06\x07\x09";
    const std::string entry =
        tests::XAuthorityEntry(256, tests::ThisHostName(), "", "MIT-MAGIC-COOKIE-1", cookie);
    const std::string authority = m_scratch.Path() + "server.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(authority, entry));
    tests::CCookieXServer server(authority, m_scratch.Path() + "xvfb.log");
    if (server.Display().empty()) GTEST_SKIP() << "no X server (Xvfb) can start here";
    const std::string& display = server.Display();

    const std::string big = m_scratch.Path() + "big.xauth";
    ASSERT_TRUE(platform::fs::WriteFile(big, entry + tests::XAuthorityEntriesOfOtherHosts("")));
    const tests::CWrittenPipe pipe(entry);

    using platform::ui::EXAnswer;
    const auto ask = [](const std::string& name, const std::string& file) {
        return platform::ui::AskXDisplay(name, file, platform::ui::DeadlineIn(2000));
    };
    EXPECT_EQ(ask(display, big), EXAnswer::Accepted);
    EXPECT_EQ(ask(display, pipe.Name()), EXAnswer::Accepted);
    for (const std::string& name :
         {"unix/" + display, "unix/unix" + display, "unix/localhost" + display}) {
        EXPECT_EQ(ask(name, authority), EXAnswer::Accepted) << name;
    }

    Install({"Tebrix_WireB2", "Tebrix_LibEdit", "wireshow"});
    tests::HandOverSample(m_folder);
    for (const std::string& name :
         {display + ".1", display + ".abc", display + ".", display + ".0.0"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ask(name, authority), EXAnswer::Silent);
        const CDisplayRun runs[] = {
            {.program = "Tebrix_WireB2",
             .unattended = false,
             .errors = kNetlistDone,
             .output = m_folder / "OUT/abc.nxt",
             .content = Golden("sample-native.nxt")},
            {.program = "Tebrix_LibEdit",
             .unattended = false,
             .exitCode = 1,
             .errors = "message: Tebrix_LibEdit: 画面に接続できないため、起動しません（DISPLAY=" +
                       name + "）。\n"},
        };
        for (const CDisplayRun& r : runs) {
            SCOPED_TRACE(r.program);
            tests::CProgramRun run = Script(r.program, r.args, r.unattended);
            run.set.emplace_back("XAUTHORITY", authority);
            run.set.emplace_back("DISPLAY", name);
            ExpectDisplayRun(r, run);
        }
    }
}

}  // namespace
