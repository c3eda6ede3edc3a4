// The net, check and parts-list programs run as a script runs them (unattended, no screen): a
// program that would wait for a person says so and ends; a job waits for the programs it starts
// before it ends; settings far beyond any the programs write stop every program before its work.
#include <gtest/gtest.h>
#include <unistd.h>

#include "atonceprograms.h"
#include "platform/fs/filemessages.h"

namespace nettools::test {
namespace {

// Nobody can press Execute: one line says so, and names the twin that runs at once. Nothing is
// read or written.
TEST(ScriptingTest, AProgramThatWaitsForExecuteSaysWhyAndEnds) {
    struct Case {
        const char* program;
        const char* twin;  // "" for none
    } cases[] = {
        {"Tebrix_WireA", "Tebrix_WireA2"},
        {"Tebrix_WireT", "Tebrix_WireT2"},
        {"Tebrix_WireB", "Tebrix_WireB2"},
        {"Tebrix_Bom", "Tebrix_Bom2"},
        {"Tebrix_Verify", ""},
    };
    for (const Case& c : cases) {
        CTempProgramFolder folder;
        ASSERT_TRUE(folder.AddProgram(c.program));
        WriteLibrary(folder, "t.LB3", kTestLibrary);
        folder.Write("cmpname.txt", "test.drw");
        EXPECT_EQ(RunProgram(folder, c.program), 1) << c.program;
        std::string expected = std::string("message: ") + c.program +
                               ": 「実行」を押す人がいないため、何もせずに終了します。";
        if (*c.twin) expected += std::string("すぐに実行する ") + c.twin + " を使ってください。";
        EXPECT_EQ(ShownMessages(folder), expected + "\n") << c.program;
        EXPECT_TRUE(platform::fs::ListFolder(folder / "OUT").empty()) << c.program;
        for (const char* none : {"Tebrix_PartNet.INI", "work/list.txt", "watch.wch"}) {
            EXPECT_EQ(folder.Read(none), "<missing>") << c.program << ": " << none;
        }
    }
}

// A stand-in that takes its time before it records: a job that did not wait for it would end
// before the record is there, and leave it running.
std::string SlowStandIn() {
    return "#!/bin/sh\nsleep 1\n" + std::string(kStandIn).substr(std::string("#!/bin/sh\n").size());
}

// Run from a script, a job ends only after what it started: at its end the viewer (or `list`
// after a data error) has done its work and nothing of the run is left (no grace is given).
TEST(ScriptingTest, AJobEndsAfterTheProgramsItStarted) {
    struct Case {
        const char* program;
        bool dataError;
        std::string started;  // the stand-in's record, "buhind.tmp" after its name
    } cases[] = {
        {"Tebrix_WireA2", false, "netlist\n<folder>OUT/abc.net-mentor\r\n"},
        {"Tebrix_WireA2", true, "list\n"},
        {"Tebrix_WireB2", false, "wireshow\n<folder>OUT/abc.nxt\r\n"},
        {"Tebrix_WireT2", false, "viewtel\n<folder>OUT/board.net\r\n"},
        {"Tebrix_Bom2", false, "riziv\n<folder>OUT/abc.part\r\n"},
    };
    for (const Case& c : cases) {
        CAtOnceFolder run(AtOnceProgram(c.program), SlowStandIn());
        const CTempProgramFolder& folder = run.folder;
        if (c.dataError) {
            CDrwBuilder drw;
            drw.Page().Part({.x = 60, .y = 300, .library = "NOPIN", .name = "IC", .ref = "U1"});
            folder.Write("tmp.drw", drw.PadTo(30).Bytes());
        }
        const tests::CProgramResult result = RunProgramWith(folder, c.program, {.graceSeconds = 0});
        EXPECT_EQ(result.exitCode, c.dataError ? 3 : 0) << c.program;
        EXPECT_TRUE(result.leftovers.empty()) << c.program;
        std::string started = c.started;
        if (const std::size_t at = started.find("<folder>"); at != std::string::npos) {
            started.replace(at, 8, folder.Path());
        }
        EXPECT_EQ(folder.Read("started.txt"), started) << c.program;
    }
}

// A settings file of 1 GiB (sparse, so the test is fast), or one that is a symbolic link to
// itself (there, and never readable): every program names it and ends with exit code 1 before
// its work, whether it is "Tebrix_PartNet.INI" or the "Tebrix_Drafter.INI" that lists the
// libraries. The earlier outputs stay, nothing is reported or started.
TEST(ScriptingTest, SettingsFarBeyondAnySettingsStopEveryProgram) {
    const char* waiting[] = {"Tebrix_WireA", "Tebrix_WireT", "Tebrix_WireB", "Tebrix_Bom",
                             "Tebrix_Verify"};
    for (const bool loop : {false, true})
        for (const char* settings : {"Tebrix_PartNet.INI", "Tebrix_Drafter.INI"}) {
            std::vector<std::string> programs(std::begin(waiting), std::end(waiting));
            for (const CAtOnceProgram& program : AtOncePrograms()) programs.push_back(program.name);
            for (const std::string& name : programs) {
                CTempProgramFolder own;
                std::optional<CAtOnceFolder> atOnce;
                const CTempProgramFolder* folder = &own;
                if (name.back() == '2') {
                    atOnce.emplace(AtOnceProgram(name));
                    atOnce->WriteEarlierOutputs();
                    folder = &atOnce->folder;
                } else {
                    ASSERT_TRUE(own.AddProgram(name));
                }
                if (loop) {
                    ASSERT_TRUE(platform::fs::RemoveFile(*folder / settings) ||
                                !platform::fs::Exists(*folder / settings));
                    ASSERT_EQ(::symlink(settings, (*folder / settings).c_str()), 0);
                } else {
                    folder->Write(settings, "[Option]\r\nCSVMODE=0\r\n");
                    ASSERT_EQ(::truncate((*folder / settings).c_str(), 1LL << 30), 0);
                }
                const std::vector<std::string> outputs = platform::fs::ListFolder(*folder / "OUT");

                EXPECT_EQ(RunProgram(*folder, name), 1) << name << ": " << settings;
                EXPECT_EQ(ShownMessages(*folder),
                          "message: " +
                              (loop ? platform::fs::CannotReadFileMessage(*folder / settings)
                                    : platform::fs::TooLargeFileMessage(*folder / settings)) +
                              "\n")
                    << name << ": " << settings;
                EXPECT_EQ(platform::fs::ListFolder(*folder / "OUT"), outputs) << name;
                for (const std::string& output : outputs) {
                    EXPECT_EQ(folder->Read("OUT/" + output), "earlier\r\n")
                        << name << ": " << output;
                }
                for (const char* none :
                     {"work/list.txt", "started.txt", "buhind.tmp", "watch.wch"}) {
                    EXPECT_EQ(folder->Read(none), "<missing>") << name << ": " << none;
                }
            }
        }
}

}  // namespace
}  // namespace nettools::test
