// Where a job may write: the names a script may pass, and what each of them lands on.
#include "nettools/core/outputguard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/filemessages.h"
#include "platform/fs/wholefile.h"
#include "tests/common/asanotheruser.h"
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

// Two files of one job that are one file, judged by where their links lead: two links to one
// file, a link to the other name, two ways through a folder link, or one name not there yet by
// two spellings. The message names both, each with where its link leads; a given name is refused
// (1), the fixed names of a program that runs at once cannot be written (2). Names that are hard
// links of one file are two files: each write replaces its own name.
TEST_F(OutputGuardFolderTest, TwoFilesOfAJobThatAreOneFileAreRefused) {
    ASSERT_TRUE(platform::fs::MakeFolders(folder / "work"));
    folder.Write("x/shared", "shared");
    ASSERT_EQ(::symlink("../x/shared", (folder / "OUT/a.net").c_str()), 0);
    ASSERT_EQ(::symlink((folder / "x/shared").c_str(), (folder / "OUT/a.nxt").c_str()), 0);
    ASSERT_EQ(::symlink("b.net", (folder / "OUT/b.nxt").c_str()), 0);
    ASSERT_EQ(::symlink("../OUT", (folder / "x/out").c_str()), 0);
    folder.Write("OUT/hard.net", "hard");
    ASSERT_EQ(::link((folder / "OUT/hard.net").c_str(), (folder / "OUT/hard.nxt").c_str()), 0);
    ASSERT_EQ(::symlink("../x/later", (folder / "OUT/later.net").c_str()), 0);
    ASSERT_EQ(::symlink("../x/later", (folder / "OUT/later.nxt").c_str()), 0);
    const std::string out = folder.Path() + "OUT/";
    const std::string x = folder.Path() + "x/";
    const auto both = [](const std::string& a, const std::string& b) {
        return "ファイル " + a + " と " + b + " は同じファイルのため、両方には書き込めません。";
    };
    struct Case {
        const char* what;
        std::vector<std::string> outputs, own;
        std::string message;  // empty: admitted
    } cases[] = {
        {"two links to one file",
         {out + "a.net", out + "a.nxt", out + "a.netpart"},
         {},
         both(out + "a.net（リンク先 " + out + "../x/shared）",
              out + "a.nxt（リンク先 " + x + "shared）")},
        {"a companion linked to the netlist",
         {out + "b.net", out + "b.nxt"},
         {},
         both(out + "b.net", out + "b.nxt（リンク先 " + out + "b.net）")},
        {"one name through a folder link",
         {out + "c.net", out + "c.f"},
         {x + "out/c.net"},
         both(out + "c.net", x + "out/c.net")},
        {"one name twice", {out + "d.f", out + "d.f"}, {}, both(out + "d.f", out + "d.f")},
        {"two links to one file not there yet",
         {out + "later.net", out + "later.nxt"},
         {},
         both(out + "later.net（リンク先 " + out + "../x/later）",
              out + "later.nxt（リンク先 " + out + "../x/later）")},
        {"hard links of one file", {out + "hard.net", out + "hard.nxt"}, {}, ""},
        {"names of one letter case apart", {out + "e.net", out + "e.NET"}, {}, ""},
    };
    for (const Case& c : cases) {
        for (const EOutputName name : {EOutputName::Given, EOutputName::Fixed}) {
            CRecordingHost host;
            const EAdmission expected = c.message.empty()            ? EAdmission::Admitted
                                        : name == EOutputName::Given ? EAdmission::Refused
                                                                     : EAdmission::Unwritable;
            EXPECT_EQ(
                COutputGuard(folder / "Tebrix_PartNet.INI").Admit(c.outputs, c.own, host, name),
                expected)
                << c.what;
            EXPECT_EQ(host.messages, c.message.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.message})
                << c.what;
        }
    }
    EXPECT_EQ(folder.Read("x/shared"), "shared");
    EXPECT_EQ(folder.Read("OUT/hard.net"), "hard");
    EXPECT_EQ(folder.Read("x/later"), "<missing>");
}

// As a user who is not root: every file of a job must go in place where it lands, judged before
// anything is written. An output whose folder takes no new file (a root's folder, 0755) or is not
// there is named with 104; a file of the job's own ("buhind.tmp" in such a folder) with 105; the
// report's folder, which the job makes, may be missing where it can be made. Links are followed:
// what counts is the folder where a name lands.
TEST(OutputGuardPlaceTest, EveryFileMustGoInPlaceAsTheUserWhoRunsTheJob) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    CTempProgramFolder folder;
    const std::string root = folder.Path();
    for (const char* mine : {"OUT", "mine", "mine/work"}) {
        ASSERT_TRUE(platform::fs::MakeFolders(root + mine));
        ASSERT_EQ(::chown((root + mine).c_str(), tests::kNobody, tests::kNobody), 0) << mine;
    }
    ASSERT_TRUE(platform::fs::MakeFolders(root + "OUT/theirs"));  // root's, 0755
    ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
    ASSERT_EQ(::symlink("theirs/x.net", (root + "OUT/led.net").c_str()), 0);
    ASSERT_EQ(::symlink("../mine/y.net", (root + "OUT/ledaway.nxt").c_str()), 0);
    struct Case {
        const char* what;
        std::vector<std::string> outputs, own;
        std::string message;  // empty: admitted
    } cases[] = {
        {"files where this user may put them",
         {root + "OUT/a.net", root + "OUT/ledaway.nxt"},
         {root + "mine/work/list.txt", root + "mine/work2/list.txt"},
         ""},
        {"the hand-over in a folder of another's",
         {root + "OUT/a.net"},
         {root + "mine/work/list.txt", root + "buhind.tmp"},
         msg::Format(msg::kWriteFailed, root + "buhind.tmp")},
        {"a report whose folder cannot be made",
         {root + "OUT/a.net"},
         {root + "work/list.txt"},
         msg::Format(msg::kWriteFailed, root + "work/list.txt")},
        {"an output in a folder of another's",
         {root + "OUT/theirs/a.net"},
         {},
         msg::Format(msg::kOpenFailed, root + "OUT/theirs/a.net")},
        {"an output led into a folder of another's",
         {root + "OUT/a.net", root + "OUT/led.net"},
         {},
         msg::Format(msg::kOpenFailed, root + "OUT/led.net")},
        {"an output whose folder is not there",
         {root + "OUT/none/a.net"},
         {},
         msg::Format(msg::kOpenFailed, root + "OUT/none/a.net")},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> said = tests::AsNobody([&c, &folder]() -> std::string {
            CRecordingHost host;
            const EAdmission admission =
                COutputGuard(folder / "Tebrix_PartNet.INI").Admit(c.outputs, c.own, host);
            std::string messages;
            for (const std::string& m : host.messages) messages += m + "\n";
            return std::to_string(static_cast<int>(admission)) + " " + messages;
        });
        const EAdmission expected =
            c.message.empty() ? EAdmission::Admitted : EAdmission::Unwritable;
        EXPECT_EQ(said, std::to_string(static_cast<int>(expected)) + " " +
                            (c.message.empty() ? "" : c.message + "\n"))
            << c.what;
    }
    // Judged, not tried: nothing was made.
    EXPECT_TRUE(platform::fs::ListFolder(root + "OUT/theirs").empty());
    EXPECT_EQ(platform::fs::ListFolder(root + "mine/work"), std::vector<std::string>{});
    EXPECT_FALSE(platform::fs::Exists(root + "mine/work2"));
}

}  // namespace
}  // namespace nettools::test
