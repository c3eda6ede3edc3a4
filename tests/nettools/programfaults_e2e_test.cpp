// The programs that run at once, run as programs on a disk that fails and on a hand-over drawing
// that is a FIFO: each ends by itself with a non-zero exit code and the message naming the file,
// starts no viewer and leaves the earlier outputs as they were. Options that cannot be saved in
// the settings file end them the same way, before they build.
#include <gtest/gtest.h>

#include "atonceprograms.h"

namespace nettools::test {
namespace {

using CProgram = CAtOnceProgram;
using CProgramFolder = CAtOnceFolder;

const std::vector<CProgram>& Programs() {
    return AtOncePrograms();
}

// "tmp.drw" is a FIFO: the read-failure message naming it, at once, and exit code 2. (Should a
// program wait on the FIFO, it is fed the drawing and would then write its outputs.)
TEST(ProgramFaultsTest, AFifoDrawingIsRefusedAtOnce) {
    for (const CProgram& program : Programs()) {
        CProgramFolder run(program);
        const CTempProgramFolder& folder = run.folder;
        const std::string drawing = folder.Read("tmp.drw");
        ASSERT_TRUE(platform::fs::RemoveFile(folder / "tmp.drw"));
        ASSERT_EQ(mkfifo((folder / "tmp.drw").c_str(), 0600), 0);
        int exitCode = -1;
        {
            CFifoFeeder feeder(folder / "tmp.drw", drawing);
            exitCode = RunProgram(folder, program.name);
        }
        EXPECT_EQ(exitCode, 2) << program.name;
        EXPECT_EQ(ShownMessages(folder),
                  "message: ﾌｧｲﾙ \"" + (folder / "tmp.drw") + "\" の読み込みに失敗しました\n")
            << program.name;
        EXPECT_EQ(folder.Read("started.txt"), "<missing>") << program.name;
        EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty()) << program.name;
    }
}

// A disk that takes no file beyond a size: the first file of "OUT" that grows past it is named,
// the program ends with exit code 2 without a viewer, and the earlier outputs stay whole.
//   Tebrix_WireA2  limit 50: the report (four line ends and "データチェック結果 OK.", 30 bytes)
//                  and the settings (34) fit; the work file "OUT/abc.f" ("$PACKAGES", "CN J1",
//                  "CN J2", "$NETS", "SIG J1 1", "SIG J2 1", "$END": 58 bytes) does not
//   Tebrix_WireB2  limit 1024: the work file and the companion fit; the netlist (15 records of
//                  96 bytes, 1440) does not, and its companion must not stand alone
//   Tebrix_Bom2    limit 0: the work file "OUT/abc.f" is the first file it writes
TEST(ProgramFaultsTest, AFullDiskEndsWithTheFileNamed) {
    struct Case {
        const char* program;
        rlim_t limit;
        const char* failing;
    } cases[] = {
        {"Tebrix_WireA2", 50, "OUT/abc.f"},
        {"Tebrix_WireB2", 1024, "OUT/abc.net"},
        {"Tebrix_Bom2", 0, "OUT/abc.f"},
    };
    for (const Case& c : cases) {
        const CProgram& program =
            *std::find_if(Programs().begin(), Programs().end(),
                          [&c](const CProgram& p) { return std::string(p.name) == c.program; });
        CProgramFolder run(program);
        const CTempProgramFolder& folder = run.folder;
        run.WriteEarlierOutputs();
        EXPECT_EQ(RunProgram(folder, program.name, c.limit), 2) << c.program;
        const std::string question = std::string(c.program) == "Tebrix_WireA2"
                                         ? "message: ﾌｧｲﾙが既に存在します。上書きしますか？\n"
                                         : "";
        EXPECT_EQ(ShownMessages(folder),
                  question + "message: ﾌｧｲﾙ " + (folder / c.failing) + "の書き込みに失敗しました\n")
            << c.program;
        EXPECT_EQ(folder.Read("started.txt"), "<missing>") << c.program;
        for (const std::string& name : program.outputs) {
            EXPECT_EQ(folder.Read(name), "earlier\r\n") << c.program << ": " << name;
        }
        EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>") << c.program;
    }
}

// The options cannot be saved: with no file beyond 20 bytes, the settings file
// "Tebrix_PartNet.INI" fails at its first key ("[Option]" and "UsePWRSYM=1", 23 bytes with their
// line ends), before any other file has grown. The program names it and ends with exit code 2,
// before the build: no netlist, no report, no hand-over, no viewer, and no file under the
// output's name.
TEST(ProgramFaultsTest, OptionsThatCannotBeSavedEndWithTheSettingsFileNamed) {
    for (const std::string name : {"Tebrix_WireA2", "Tebrix_WireT2"}) {
        const CProgram& program =
            *std::find_if(Programs().begin(), Programs().end(),
                          [&name](const CProgram& p) { return p.name == name; });
        CProgramFolder run(program);
        const CTempProgramFolder& folder = run.folder;
        EXPECT_EQ(RunProgram(folder, name, 20), 2) << name;
        EXPECT_EQ(ShownMessages(folder),
                  "message: ﾌｧｲﾙ " + (folder / "Tebrix_PartNet.INI") + "の書き込みに失敗しました\n")
            << name;
        EXPECT_EQ(folder.Read("started.txt"), "<missing>") << name;
        EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{}) << name;
        for (const char* gone :
             {"Tebrix_PartNet.INI", "work/list.txt", "buhind.tmp", "watch.wch"}) {
            EXPECT_EQ(folder.Read(gone), "<missing>") << name << ": " << gone;
        }
    }
}

}  // namespace
}  // namespace nettools::test
