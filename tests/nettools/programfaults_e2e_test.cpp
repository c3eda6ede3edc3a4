// The programs that run at once, run as programs on a disk that fails (a file-size limit, and a
// disk that is really full) and on a hand-over drawing that is a FIFO: each ends by itself with a
// non-zero exit code and the message naming the output, starts no viewer and leaves the earlier
// outputs as they were. Options that cannot be saved in the settings file end them the same way,
// before they build; a settings file is never written past the size its readers take.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "atonceprograms.h"
#include "platform/profile/profile.h"
#include "tests/common/smalldisk.h"

namespace nettools::test {
namespace {

using CProgram = CAtOnceProgram;
using CProgramFolder = CAtOnceFolder;

const std::vector<CProgram>& Programs() {
    return AtOncePrograms();
}

// Gives the folder `root` and everything below it but the programs `keep` to the user "nobody",
// so that a program run as that user may write there as in a folder of its own.
void GiveToNobody(const std::string& root, const std::vector<const char*>& keep) {
    ASSERT_EQ(::chown(root.c_str(), tests::kNobody, tests::kNobody), 0);
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
        ASSERT_EQ(::lchown(entry.path().c_str(), tests::kNobody, tests::kNobody), 0) << name;
    }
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

// A file-size limit that takes no file beyond a size (the write fails with EFBIG, a fault of the
// file as the system sees it, so no reason follows the line): the output the first file that
// grows past it was becoming is named, the program ends with exit code 2 without a viewer, and
// the earlier outputs stay whole.
//   Tebrix_WireA2  limit 50: the report (four line ends and "データチェック結果 OK.", 30 bytes)
//                  and the settings (34) fit; the work file "OUT/abc.f" ("$PACKAGES", "CN J1",
//                  "CN J2", "$NETS", "SIG J1 1", "SIG J2 1", "$END": 58 bytes) does not, and it
//                  is the netlist "OUT/abc.net" to be
//   Tebrix_WireB2  limit 1024: the work file and the companion fit; the netlist (15 records of
//                  96 bytes, 1440) does not, and its companion must not stand alone
//   Tebrix_Bom2    limit 0: the work file "OUT/abc.f" is the first file it writes, the parts file
//                  to be, of which `riziv` makes the parts list "OUT/abc.part"
TEST(ProgramFaultsTest, AFileSizeLimitEndsWithTheOutputNamed) {
    struct Case {
        const char* program;
        rlim_t limit;
        const char* failing;
    } cases[] = {
        {"Tebrix_WireA2", 50, "OUT/abc.net"},
        {"Tebrix_WireB2", 1024, "OUT/abc.net"},
        {"Tebrix_Bom2", 0, "OUT/abc.part"},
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

// A disk that is full: "OUT" a file system of 16 KiB filled to its last byte, the program run as
// an ordinary user. Each program that writes into "OUT" names the output it was writing there, as
// the user knows it (never the work file that becomes it, which is not there afterwards), with the
// reason in brackets, and ends with exit code 2: no viewer, the earlier outputs whole, no
// temporary left.
TEST(ProgramFaultsTest, AFullDiskNamesTheOutputAndWhy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to mount a small disk and become another user";
    struct Case {
        const char* program;
        const char* output;
        bool asks;  // the earlier output is there: the question comes first
    } cases[] = {
        {"Tebrix_WireA2", "OUT/abc.net", true},
        {"Tebrix_WireB2", "OUT/abc.net", false},
        {"Tebrix_WireT2", "OUT/board.net", true},
        {"Tebrix_Bom2", "OUT/abc.part", false},
    };
    for (const Case& c : cases) {
        const CProgram& program = AtOnceProgram(c.program);
        CProgramFolder run(program);
        const CTempProgramFolder& folder = run.folder;
        const CTempFolder home("tebrix-nobody-home");
        GiveToNobody(folder.Path(), {program.name});
        ASSERT_EQ(::chown(home.Path().c_str(), tests::kNobody, tests::kNobody), 0);
        const std::optional<std::string> found = tests::InOwnMounts([&]() -> std::string {
            if (!tests::MountSmallDisk(folder / "OUT", 16384, tests::kNobody)) return "<no disk>";
            run.WriteEarlierOutputs();
            if (!tests::FillDisk(folder / "OUT/filler")) return "<not full>";
            const tests::CProgramResult result = RunProgramAsNobody(folder, c.program, home.Path());
            std::string said = "exit " + std::to_string(result.exitCode) + "\n" +
                               ShownMessages(folder) + "started " + folder.Read("started.txt") +
                               "\n";
            for (const std::string& name : platform::fs::ListFolder(folder / "OUT")) {
                if (name == "filler") continue;
                said += name + ": " + folder.Read("OUT/" + name) + "\n";
            }
            return said;
        });
        if (found == "<no disk>") GTEST_SKIP() << "no small disk can be mounted here";
        std::string expected = "exit 2\n";
        if (c.asks) expected += "message: ﾌｧｲﾙが既に存在します。上書きしますか？\n";
        expected += "message: ﾌｧｲﾙ " + (folder / c.output) +
                    "の書き込みに失敗しました(ディスクに空きがありません)\nstarted <missing>\n";
        for (const std::string& name : program.outputs)
            expected += platform::fs::FileName(name) + ": earlier\r\n\n";
        EXPECT_EQ(found, expected) << c.program;
    }
}

// A settings file the suite takes, it can take again: "Tebrix_PartNet.INI" at the size the
// readers take at most (1,048,576 bytes), or so close to it that the options would not fit, is
// not written: `Tebrix_WireA2` names it and why and ends with exit code 2, the file byte for byte
// as it was, and the next program still reads it. Options that fit exactly are written (the file
// then is exactly at the limit), and the next run takes the file again.
TEST(ProgramFaultsTest, ASettingsFileIsNeverWrittenPastWhatIsRead) {
    // "[Option]\r\nUsePWRSYM=1\r\nCSVMODE=0\r\n": what the run adds to a file without them.
    constexpr std::size_t kOptions = 10 + 13 + 11;
    const auto padded = [](std::size_t size) {
        return "[Pad]\r\n" + std::string(size - 7 - 2, ';') + "\r\n";
    };
    for (const std::size_t size :
         {platform::kSettingsFileLimit, platform::kSettingsFileLimit - kOptions + 1,
          platform::kSettingsFileLimit - kOptions}) {
        const bool fits = size + kOptions <= platform::kSettingsFileLimit;
        CProgramFolder run(AtOnceProgram("Tebrix_WireA2"));
        const CTempProgramFolder& folder = run.folder;
        const std::string before = padded(size);
        folder.Write("Tebrix_PartNet.INI", before);
        EXPECT_EQ(RunProgram(folder, "Tebrix_WireA2"), fits ? 0 : 2) << size;
        const std::string after = folder.Read("Tebrix_PartNet.INI");
        if (fits) {
            EXPECT_EQ(after, before + "[Option]\r\nUsePWRSYM=1\r\nCSVMODE=0\r\n") << size;
            EXPECT_EQ(after.size(), platform::kSettingsFileLimit) << size;
        } else {
            EXPECT_EQ(ShownMessages(folder),
                      "message: ﾌｧｲﾙ " + (folder / "Tebrix_PartNet.INI") +
                          "の書き込みに失敗しました(書き込むと 1048576 "
                          "バイトを超え、設定ファイルとして読めなくなります)\n")
                << size;
            EXPECT_TRUE(after == before) << size;
            EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"), std::vector<std::string>{}) << size;
        }
        // Taken again: by the same program, and by another.
        EXPECT_EQ(RunProgram(folder, "Tebrix_WireA2"), fits ? 0 : 2) << size;
        EXPECT_EQ(folder.Read("Tebrix_PartNet.INI") == after, true) << size;
        folder.AddProgram("Tebrix_WireB2");
        WriteNativeLibraries(folder);
        folder.Write("tmp.drw", NativeDrawing());
        InstallStandIn(folder, "wireshow");
        EXPECT_EQ(RunProgram(folder, "Tebrix_WireB2"), 0) << size;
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
