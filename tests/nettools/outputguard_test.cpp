// Where a job may write: the names a script may pass, and what each of them lands on.
#include "nettools/core/outputguard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "testsupport.h"

namespace nettools::test {
namespace {

TEST(OutputGuardTest, ADrawingNameBecomesTheOutputsName) {
    struct Case {
        const char* given;
        const char* extension;
        const char* output;
    } cases[] = {
        {"DRW/sample.drw", ".net", "DRW/sample.net"},
        {"DRW/SAMPLE.DRW", ".net", "DRW/SAMPLE.net"},
        {"/x/a.b.cmp", ".part", "/x/a.b.part"},
        {"CMP/s.Cmp", ".net", "CMP/s.net"},
        // Anything else is kept as given: the job's own rules go on from it.
        {"OUT/abc.net", ".net", "OUT/abc.net"},
        {"abc", ".net", "abc"},
        {"DRW.drw/x", ".net", "DRW.drw/x"},
        {"x.drw.txt", ".net", "x.drw.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COutputGuard::OutputNameFor(c.given, c.extension), c.output) << c.given;
    }
}

// A program folder with every file a job reads, and two libraries listed in the editor's
// settings: one by its ".LB3" name, one whose name says nothing of a library.
class OutputGuardFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* input : {"tmp.drw", "tmp.pto99", "temp.lst", "cmpname.txt",
                                  "netoption.txt", "buhind.tmp", "Tebrix_PartNet.INI"}) {
            folder.Write(input, "x");
        }
        folder.Write("LIB/a.LB3", "x");
        folder.Write("LIB/listed.dat", "x");
        folder.Write("Tebrix_Drafter.INI", CrLf("[Library]\nLIB0=" + (folder / "LIB/a.LB3") +
                                                "\nLIB3=" + (folder / "LIB/listed.dat") + "\n"));
        folder.Write("x/keep", "");
    }
    std::optional<std::string> Collision(const std::string& path) const {
        return COutputGuard(folder / "Tebrix_PartNet.INI").Collision({folder / "OUT/ok.net", path});
    }

    CTempProgramFolder folder;
};

TEST_F(OutputGuardFolderTest, NamesThatLandOnWhatTheJobReads) {
    ASSERT_EQ(::link((folder / "tmp.drw").c_str(), (folder / "OUT/hard.net").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "cmpname.txt").c_str(), (folder / "OUT/soft.net").c_str()), 0);
    // A link is written where it leads: to a library not there yet, or, through a second link,
    // to "tmp.pto99" spelt in another letter case (a file not there, which the programs would
    // read as the pin table).
    ASSERT_EQ(::symlink("../LIB/new.LB3", (folder / "OUT/tolib.net").c_str()), 0);
    ASSERT_EQ(::symlink("../TMP.PTO99", (folder / "OUT/totable.f").c_str()), 0);
    ASSERT_EQ(::symlink("totable.f", (folder / "OUT/chain.net").c_str()), 0);
    const char* refused[] = {
        "tmp.drw",
        "tmp.pto99",
        "temp.lst",
        "cmpname.txt",
        "netoption.txt",
        "buhind.tmp",
        "Tebrix_PartNet.INI",
        "Tebrix_Drafter.INI",
        "x/../tmp.pto99",        // through a folder and back
        "./OUT/../CMPNAME.TXT",  // in another letter case
        "OUT/hard.net",          // a hard link to "tmp.drw"
        "OUT/soft.net",          // a symbolic link to "cmpname.txt"
        "OUT/tolib.net",         // a link to a library name
        "OUT/chain.net",         // links that end on "tmp.pto99"
        "LIB/listed.dat",        // listed in the settings (LIB3, after a gap)
        "LIB/a.LB3",
        "OUT/new.lb3",  // a library name, even where there is none yet
        "OUT/new.Lib",
    };
    for (const char* name : refused) {
        EXPECT_EQ(Collision(folder / name), folder / name) << name;
    }
    for (const char* name : {"OUT/abc.net", "OUT/abc.netpart", "OUT/tmp.drw.net", "x/tmp.drw2",
                             "work/list.txt", "OUT/abc.f", "LIB/a.LB3.net"}) {
        EXPECT_EQ(Collision(folder / name), std::nullopt) << name;
    }
}

// The question is asked of every file a job writes, and the refusal names the one that lands.
TEST_F(OutputGuardFolderTest, SaysWhichFileIsRefused) {
    CRecordingHost host;
    const COutputGuard guard(folder / "Tebrix_PartNet.INI");
    EXPECT_EQ(guard.Admit({folder / "OUT/a.net", folder / "OUT/a.f"}, {}, host),
              EAdmission::Admitted);
    EXPECT_EQ(guard.Admit({folder / "OUT/a.net", folder / "tmp.pto99"}, {}, host),
              EAdmission::Refused);
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "ファイル " + (folder / "tmp.pto99") +
                                 " はライブラリまたは入力ファイルのため、出力先にできません。"});
}

}  // namespace
}  // namespace nettools::test
