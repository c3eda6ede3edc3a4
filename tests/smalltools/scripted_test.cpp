// End to end: the report programs and viewers as a script runs them, unattended. What a script
// may rely on: the exit code says whether the file was read (and, for a program that writes,
// written), a failure says which file in one line, and nothing of a job runs after the job has
// ended: the viewer it starts is waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "testfolder.h"
#include "tests/common/programrunner.h"

namespace smalltools {
namespace {

using platform::text::Sjis;
using test::CTestFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The hand-over of the Mentor-style job to `netlist`, the netlist there or not.
void MentorHandOver(CTestFolder& folder, bool netlistThere) {
    folder.Write("buhind.tmp", (folder / "OUT/abc.net") + "-mentor\r\n");
    if (netlistThere) folder.Write("OUT/abc.net", "NET 'GND' U1-7\r\n");
}

// Each program with the real viewer `report`: 0 only when the file was read (and written), else
// a non-zero code and one line naming the file.
TEST(Scripted, ExitCodeSaysWhetherTheFileWasRead) {
    struct Case {
        const char* what;
        const char* program;
        std::function<void(CTestFolder&)> setUp;
        int exitCode;
        // The line of standard error, after "message: " ("" for none); "<folder>" stands for the
        // program folder.
        std::string line;
    };
    const std::string cannotOpen = "ファイル <folder>OUT/abc.net を開けません。";
    const Case cases[] = {
        {"wireshow without buhind.tmp", "wireshow", [](CTestFolder&) {}, 1,
         "ファイル <folder>buhind.tmp を読めません。"},
        {"wireshow without its netlist", "wireshow",
         [](CTestFolder& f) { f.Write("buhind.tmp", (f / "OUT/abc.nxt") + "\r\n"); }, 1,
         "ネットリスト <folder>OUT/abc.nxt を読めません。"},
        {"wireshow", "wireshow",
         [](CTestFolder& f) {
             f.Write("buhind.tmp", (f / "OUT/abc.nxt") + "\r\n");
             f.Write("OUT/abc.nxt", "GND U1 7\r\n");
         },
         0, ""},
        {"netlist without buhind.tmp", "netlist", [](CTestFolder&) {}, 1,
         "ファイル <folder>buhind.tmp を読めません。"},
        {"netlist without its netlist", "netlist", [](CTestFolder& f) { MentorHandOver(f, false); },
         1, cannotOpen},
        {"netlist", "netlist", [](CTestFolder& f) { MentorHandOver(f, true); }, 0, ""},
        {"viewtel without its netlist", "viewtel",
         [](CTestFolder& f) { f.Write("buhind.tmp", (f / "OUT/abc.net") + "\r\n"); }, 1,
         cannotOpen},
        {"list without its report", "list", [](CTestFolder&) {}, 1,
         "ファイル <folder>work/list.txt を開けません。"},
        {"list", "list", [](CTestFolder& f) { f.Write("work/list.txt", Sjis("エラー\r\n")); }, 0,
         ""},
        {"pickerc without cmpname.txt", "pickerc", [](CTestFolder&) {}, 1,
         "ファイル <folder>cmpname.txt を読めません。"},
        {"danglist without its list", "danglist", [](CTestFolder&) {}, 1,
         "ファイル <folder>antena.txt がありません。"},
        {"dupnames with unreadable records", "dupnames",
         [](CTestFolder& f) {
             f.Write("libd.tmp", "pppp\r\n");
             std::filesystem::create_directory(f / "dupnames.tmp");
         },
         1, "ファイル <folder>dupnames.tmp を読めません。"},
        {"dupnames with an unwritable list", "dupnames",
         [](CTestFolder& f) {
             f.Write("libd.tmp", "pppp\r\n");
             f.Write("dupnames.tmp", "a;b;c\r\n");
             std::filesystem::create_directory(f / "dupnames10.tmp");
         },
         // A folder in the list's place: why it cannot be written, as every program says it.
         1,
         "ファイル <folder>dupnames10.tmp "
         "は通常のファイルではない（フォルダ、装置、FIFO、ソケット）"
         "ため、書き込めません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestFolder folder;
        folder.AddProgram(c.program);
        folder.AddProgram("report");
        c.setUp(folder);
        const test::CRunResult run = folder.Run(c.program);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        std::string line = c.line;
        if (const std::size_t at = line.find("<folder>"); at != std::string::npos)
            line.replace(at, 8, folder.Path());
        if (!line.empty())
            EXPECT_TRUE(Contains(run.errors, "message: " + line + "\n")) << run.errors;
        else
            EXPECT_FALSE(Contains(run.errors, "message: ")) << run.errors;
    }
    // What could not be read stays for the next try.
    CTestFolder folder;
    folder.AddProgram("dupnames");
    folder.Write("libd.tmp", "pppp\r\n");
    std::filesystem::create_directory(folder / "dupnames.tmp");
    EXPECT_EQ(folder.Run("dupnames").exitCode, 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dupnames.tmp"));
    EXPECT_FALSE(folder.Has("dupnames10.tmp"));
}

// Unattended, a job ends only after the viewer it started: a script that goes on to read or
// replace the files, or runs the next job, finds nothing of this one still running. The
// viewer's failure is the failure of a program that only shows a file; a program that writes a
// file says by its code whether the file was written.
TEST(Scripted, AJobWaitsForItsViewerUnattended) {
    struct Case {
        const char* program;
        std::function<void(CTestFolder&)> setUp;
        int viewerExitCode;
        int exitCode;
    };
    auto report = [](CTestFolder& f) { f.Write("work/list.txt", "x\r\n"); };
    const Case cases[] = {
        {"netlist", [](CTestFolder& f) { MentorHandOver(f, true); }, 0, 0},
        {"netlist", [](CTestFolder& f) { MentorHandOver(f, true); }, 1, 1},
        {"viewtel", [](CTestFolder& f) { f.Write("buhind.tmp", (f / "OUT/abc.net") + "\r\n"); }, 1,
         1},
        {"list", report, 1, 1},
        {"danglist", [](CTestFolder& f) { f.Write("antena.txt", "x\r\n"); }, 1, 1},
        {"dupnames", [](CTestFolder& f) { f.Write("libd.tmp", "pppp\r\n"); }, 1, 0},
        {"riziv",
         [](CTestFolder& f) {
             f.Write("buhind.tmp", (f / "OUT/abc.part") + "\r\n");
             f.Write("OUT/abc.partpart", "R1K R1\r\n");
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ", viewer ending with " +
                     std::to_string(c.viewerExitCode));
        CTestFolder folder;
        folder.AddProgram(c.program);
        folder.AddHeldProgram("report");
        c.setUp(folder);
        tests::CRunningProgram running(folder.Prepare(c.program));
        bool started = false;
        EXPECT_EQ(folder.RecordedArgs("report", &started).size(), 1u);
        EXPECT_TRUE(started);
        EXPECT_TRUE(running.Running()) << "ended while its viewer was still open";
        folder.Release("report", c.viewerExitCode);
        EXPECT_EQ(running.Wait().exitCode, c.exitCode);
    }
}

// As a build server runs them (`env -i PATH=/usr/bin:/bin TEBRIX_UNATTENDED=1`, no HOME, no
// DISPLAY, from another folder), each small program writes nothing to standard error but its
// own lines: the unattended message lines. Qt's line on the missing runtime folder is another
// layer's to mend and is left out here.
TEST(Scripted, StandardErrorHoldsOnlyTheProgramsOwnLines) {
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::function<void(CTestFolder&)> setUp;
    };
    auto nothing = [](CTestFolder&) {};
    const Case cases[] = {
        {"report", {}, nothing},
        {"wireshow", {}, nothing},
        {"netlist", {}, nothing},
        {"viewtel", {}, nothing},
        {"list", {}, nothing},
        {"list", {}, [](CTestFolder& f) { f.Write("work/list.txt", "x\r\n"); }},
        {"riziv", {}, nothing},
        {"dupnames", {}, nothing},
        {"danglist", {}, nothing},
        {"pickera", {}, nothing},
        {"pickerb", {}, nothing},
        {"pickerc", {}, nothing},
        {"compress", {}, nothing},
        {"uncompress", {}, nothing},
        {"tmpsweep", {}, [](CTestFolder& f) { f.Write("a.tmpf", "x"); }},
        {"oneshotform", {"tmpsweep", "作業ファイルを削除できません: a.tmpf"}, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        CTestFolder folder;
        folder.AddProgram(c.program);
        folder.AddProgram("report");
        c.setUp(folder);
        const tests::CProgramResult run =
            tests::RunProgram(folder.PrepareBare(c.program, {"TEBRIX_UNATTENDED=1"}, c.args));
        EXPECT_NE(run.exitCode, -1);
        std::size_t start = 0;
        for (std::size_t end; (end = run.errors.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = run.errors.substr(start, end - start);
            if (line.rfind("QStandardPaths: XDG_RUNTIME_DIR not set", 0) == 0) continue;
            EXPECT_EQ(line.rfind("message: ", 0), 0u)
                << "a line not of the program's own: " << line;
        }
        EXPECT_EQ(start, run.errors.size()) << "an unfinished line: " << run.errors.substr(start);
    }
}

}  // namespace
}  // namespace smalltools
