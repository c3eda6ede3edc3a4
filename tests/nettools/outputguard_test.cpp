// Where a job may write: the names a script may pass, and what each of them lands on.
#include "nettools/core/outputguard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/filemessages.h"
#include "platform/fs/wholefile.h"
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

// Everything a job will write is asked about before it writes or removes anything, and the
// answer says how it ends: a given name that cannot be carried or lands on what the job keeps
// is refused (exit code 1, the name can be changed); a file that cannot be replaced there, or a
// fixed file whose link leads onto what the job reads, is a file that cannot be written (2). The
// message names the first file that may not be written.
TEST_F(OutputGuardFolderTest, AdmitsOnlyFilesThatMayBeWrittenThere) {
    const std::string out = folder / "OUT/a.net";
    const std::string report = folder / "work/list.txt";
    const std::string handOver = folder / "buhind.tmp";
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "work"));
    ASSERT_EQ(::mkfifo((folder / "x/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("../x/pipe", (folder / "OUT/pipe.net").c_str()), 0);
    ASSERT_EQ(::symlink("loop.net", (folder / "OUT/loop.net").c_str()), 0);
    ASSERT_EQ(::symlink("../DRW/s.drw", (folder / "OUT/todrawing.net").c_str()), 0);
    ASSERT_EQ(::symlink("../LIB/a.LB3", (folder / "work/tolib.txt").c_str()), 0);
    ASSERT_EQ(::symlink("../LIB/listed.dat", (folder / "work/tolisted.txt").c_str()), 0);
    ASSERT_EQ(::symlink("../tmp.pto99", (folder / "work/totable.txt").c_str()), 0);
    ASSERT_EQ(::symlink("../x/keep", (folder / "work/elsewhere.txt").c_str()), 0);
    folder.Write("DRW/s.drw", "drawing");
    const auto unwritable = [&](const std::string& name) {
        return *platform::fs::WriteRefusal(folder / name, platform::fs::EWriteName::Own);
    };
    struct Case {
        const char* what;
        std::vector<std::string> outputs, own;
        EAdmission admission;
        std::string message;
        EOutputName name = EOutputName::Given;
    } cases[] = {
        {"a job's usual files",
         {out, folder / "OUT/a.f"},
         {report, handOver},
         EAdmission::Admitted,
         ""},
        {"a fixed report led elsewhere",
         {out},
         {folder / "work/elsewhere.txt"},
         EAdmission::Admitted,
         ""},
        {"an output that is a FIFO",
         {out, folder / "x/pipe"},
         {report},
         EAdmission::Unwritable,
         unwritable("x/pipe")},
        {"an output led onto a FIFO",
         {folder / "OUT/pipe.net"},
         {},
         EAdmission::Unwritable,
         unwritable("OUT/pipe.net")},
        {"an output that is a folder", {folder / "x"}, {}, EAdmission::Unwritable, unwritable("x")},
        {"a loop of links",
         {folder / "OUT/loop.net"},
         {},
         EAdmission::Unwritable,
         unwritable("OUT/loop.net")},
        {"an output led onto a drawing",
         {folder / "OUT/todrawing.net"},
         {},
         EAdmission::Refused,
         platform::fs::ProtectedOutputMessage(folder / "OUT/todrawing.net")},
        {"a report led onto a library",
         {out},
         {folder / "work/tolib.txt"},
         EAdmission::Unwritable,
         unwritable("work/tolib.txt")},
        {"a report led onto a listed library of another name",
         {out},
         {folder / "work/tolisted.txt"},
         EAdmission::Unwritable,
         platform::fs::ProtectedLinkMessage(folder / "work/tolisted.txt",
                                            folder / "work/../LIB/listed.dat")},
        {"a report led onto the pin table",
         {out},
         {folder / "work/totable.txt"},
         EAdmission::Unwritable,
         unwritable("work/totable.txt")},
        {"a fixed file that is a FIFO",
         {},
         {folder / "x/pipe"},
         EAdmission::Unwritable,
         unwritable("x/pipe")},
        {"a name that is not UTF-8",
         {folder / "OUT/bad\xFF.net"},
         {},
         EAdmission::Refused,
         "出力ファイル名 " + folder / "OUT/bad\\xFF.net" +
             " は UTF-8 の名前ではないため使えません。"},
        {"a name with a line break",
         {folder / "OUT/a\nb.net"},
         {},
         EAdmission::Refused,
         "出力ファイル名 " + folder / "OUT/a\nb.net" + " は改行を含むため使えません。"},
        // The fixed outputs of a program that runs at once are files of its own: a link onto a
        // drawing is a file that cannot be written, said with where it leads; their names must
        // still be carried into the hand-over.
        {"a fixed output led onto a drawing",
         {folder / "OUT/todrawing.net"},
         {report},
         EAdmission::Unwritable,
         platform::fs::ProtectedLinkMessage(folder / "OUT/todrawing.net",
                                            folder / "OUT/../DRW/s.drw"),
         EOutputName::Fixed},
        {"a fixed output led onto a listed library of another name",
         {folder / "work/tolisted.txt"},
         {},
         EAdmission::Unwritable,
         platform::fs::ProtectedLinkMessage(folder / "work/tolisted.txt",
                                            folder / "work/../LIB/listed.dat"),
         EOutputName::Fixed},
        {"fixed outputs led elsewhere",
         {out, folder / "work/elsewhere.txt"},
         {report},
         EAdmission::Admitted,
         "",
         EOutputName::Fixed},
        {"a fixed output whose name is not UTF-8",
         {folder / "OUT/bad\xFF.net"},
         {},
         EAdmission::Refused,
         "出力ファイル名 " + folder / "OUT/bad\\xFF.net" +
             " は UTF-8 の名前ではないため使えません。",
         EOutputName::Fixed},
        {"a name Shift-JIS cannot write",
         {folder / "OUT/回路😀.net"},
         {},
         EAdmission::Refused,
         "出力ファイル名 " + folder / "OUT/回路😀.net" + " はシフトJISで書けないため使えません。"},
    };
    for (const Case& c : cases) {
        CRecordingHost host;
        EXPECT_EQ(COutputGuard(folder / "Tebrix_PartNet.INI").Admit(c.outputs, c.own, host, c.name),
                  c.admission)
            << c.what;
        EXPECT_EQ(host.messages, c.message.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.message})
            << c.what;
    }
    EXPECT_EQ(folder.Read("DRW/s.drw"), "drawing");
    EXPECT_EQ(folder.Read("LIB/a.LB3"), "x");
}

}  // namespace
}  // namespace nettools::test
