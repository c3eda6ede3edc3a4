// Where the programs that run at once may write, run as a script runs them: every file a job
// will write is found writable before the job writes or removes anything; a file that is no
// regular file (a FIFO, a device node, a folder, also where a link leads) or a fixed file whose
// link leads onto a library or another program's fixed file ends the job with exit code 2 and
// leaves it as it was; a removal goes where the write went; a name that cannot be carried is
// refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "atonceprograms.h"
#include "platform/fs/filemessages.h"
#include "platform/text/cp932.h"

namespace nettools::test {
namespace {

namespace fs = platform::fs;

// lstat of a name (mode 0 when nothing is there).
struct stat Of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) st.st_mode = 0;
    return st;
}

std::string LinkOf(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

bool Link(const std::string& to, const std::string& name) {
    return ::symlink(to.c_str(), name.c_str()) == 0;
}

// A job whose file is no regular file, or whose fixed file leads onto a library, a drawing or
// another program's fixed file, names it and ends with exit code 2 before anything of it is
// written: no report, no board-kind file, no options, no viewer, and what stands there (a FIFO,
// a device node, a library, another job's output) unchanged.
TEST(WriteTargetsE2eTest, AFileThatCannotBeReplacedEndsTheJobBeforeAnything) {
    struct Case {
        const char* what;
        const char* program;
        std::function<bool(const CTempProgramFolder&)> make;
        std::string arg;    // the name on the command line, below the folder ("": none)
        const char* named;  // the file the message names
        const char* spelt;  // where its links lead, as they spell it (nullptr: itself)
        const char* there;  // what must stay as it was
        bool refusedLink;   // a fixed file led where it may not go (not a file that is none)
    } cases[] = {
        {"the native netlist led onto a FIFO", "Tebrix_WireB2",
         [](const CTempProgramFolder& f) {
             return ::mkfifo((f / "x/pipe").c_str(), 0600) == 0 &&
                    Link("../x/pipe", f / "OUT/abc.net");
         },
         "", "OUT/abc.net", "OUT/../x/pipe", "x/pipe", false},
        {"a FIFO named as the Mentor netlist", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) {
             return ::mkfifo((f / "x/pipe.net").c_str(), 0600) == 0;
         },
         "x/pipe.net", "x/pipe.net", nullptr, "x/pipe.net", false},
        {"a device node named as the Mentor netlist", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) {
             return ::mknod((f / "x/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         "x/null", "x/null", nullptr, "x/null", false},
        {"the report led onto a FIFO", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) {
             return ::mkfifo((f / "x/pipe").c_str(), 0600) == 0 &&
                    Link("../x/pipe", f / "work/list.txt");
         },
         "", "work/list.txt", "work/../x/pipe", "x/pipe", false},
        {"the report led onto the library", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) { return Link("../LIB/t.LB3", f / "work/list.txt"); }, "",
         "work/list.txt", "work/../LIB/t.LB3", "LIB/t.LB3", true},
        {"the Telesis hand-over led onto a drawing", "Tebrix_WireT2",
         [](const CTempProgramFolder& f) {
             f.Write("DRW/board.drw", "the user's drawing");
             return Link("DRW/board.drw", f / "buhind.tmp");
         },
         "", "buhind.tmp", "DRW/board.drw", "DRW/board.drw", true},
        // The fixed netlists of the programs that take no name: nobody gave the name, so a link
        // of it that leads where it may not go is a file that cannot be written, said with where
        // it leads, not a refused name.
        {"the native netlist led onto a library", "Tebrix_WireB2",
         [](const CTempProgramFolder& f) {
             f.Write("LIB/kept.LB3", "the user's library");
             return Link("../LIB/kept.LB3", f / "OUT/abc.net");
         },
         "", "OUT/abc.net", "OUT/../LIB/kept.LB3", "LIB/kept.LB3", true},
        {"the native companion led onto the editor's settings", "Tebrix_WireB2",
         [](const CTempProgramFolder& f) {
             return Link("../Tebrix_Drafter.INI", f / "OUT/abc.nxt");
         },
         "", "OUT/abc.nxt", "OUT/../Tebrix_Drafter.INI", "Tebrix_Drafter.INI", true},
        {"the native netlist led onto a library listed under another extension", "Tebrix_WireB2",
         [](const CTempProgramFolder& f) {
             f.Write("Tebrix_Drafter.INI",
                     f.Read("Tebrix_Drafter.INI") + "LIB40=" + (f / "LIB/listed.bin") + "\r\n");
             f.Write("LIB/listed.bin", "the user's library");
             return Link("../LIB/listed.bin", f / "OUT/abc.net");
         },
         "", "OUT/abc.net", "OUT/../LIB/listed.bin", "LIB/listed.bin", true},
        {"the Mentor netlist of the run at once led onto a packed drawing", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) {
             f.Write("CMP/old.cmp", "the user's packed drawing");
             return Link("../CMP/old.cmp", f / "OUT/abc.net");
         },
         "", "OUT/abc.net", "OUT/../CMP/old.cmp", "CMP/old.cmp", true},
        {"the parts list led onto a drawing", "Tebrix_Bom2",
         [](const CTempProgramFolder& f) {
             f.Write("DRW/sample.drw", "the user's drawing");
             return Link("../DRW/sample.drw", f / "OUT/abc.part");
         },
         "", "OUT/abc.part", "OUT/../DRW/sample.drw", "DRW/sample.drw", true},
        {"the parts file led onto a drawing", "Tebrix_Bom2",
         [](const CTempProgramFolder& f) {
             f.Write("DRW/sample.drw", "the user's drawing");
             return Link("../DRW/sample.drw", f / "OUT/abc.partpart");
         },
         "", "OUT/abc.partpart", "OUT/../DRW/sample.drw", "DRW/sample.drw", true},
        // Nor onto another program's fixed file, whatever it is called: one job's output never
        // lands on another's, also where that file is not there yet.
        {"the parts file led onto the native netlist", "Tebrix_Bom2",
         [](const CTempProgramFolder& f) {
             f.Write("OUT/abc.net", "the native netlist");
             return Link("abc.net", f / "OUT/abc.partpart");
         },
         "", "OUT/abc.partpart", "OUT/abc.net", "OUT/abc.net", true},
        {"the native netlist led onto the parts file", "Tebrix_WireB2",
         [](const CTempProgramFolder& f) {
             f.Write("OUT/abc.partpart", "10K R1\r\n");
             return Link("abc.partpart", f / "OUT/abc.net");
         },
         "", "OUT/abc.net", "OUT/abc.partpart", "OUT/abc.partpart", true},
        {"the parts list led onto the native companion", "Tebrix_Bom2",
         [](const CTempProgramFolder& f) {
             f.Write("OUT/abc.nxt", "the companion");
             return Link("abc.nxt", f / "OUT/abc.part");
         },
         "", "OUT/abc.part", "OUT/abc.nxt", "OUT/abc.nxt", true},
        {"the Mentor netlist led onto the native companion, not there yet", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) { return Link("abc.nxt", f / "OUT/abc.net"); }, "",
         "OUT/abc.net", "OUT/abc.nxt", "OUT/abc.nxt", true},
        {"the report led onto the parts list", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) {
             f.Write("OUT/abc.part", "the parts-list report");
             return Link("../OUT/abc.part", f / "work/list.txt");
         },
         "", "work/list.txt", "work/../OUT/abc.part", "OUT/abc.part", true},
        {"the Telesis hand-over led onto the native netlist", "Tebrix_WireT2",
         [](const CTempProgramFolder& f) {
             f.Write("OUT/abc.net", "the native netlist");
             return Link("OUT/abc.net", f / "buhind.tmp");
         },
         "", "buhind.tmp", "OUT/abc.net", "OUT/abc.net", true},
        {"the settings whose options a run saves led onto a library", "Tebrix_WireA2",
         [](const CTempProgramFolder& f) { return Link("LIB/t.LB3", f / "Tebrix_PartNet.INI"); },
         "", "Tebrix_PartNet.INI", "LIB/t.LB3", "LIB/t.LB3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAtOnceFolder run(AtOnceProgram(c.program));
        const CTempProgramFolder& folder = run.folder;
        for (const char* sub : {"x", "work", "LIB", "DRW", "CMP"})
            ASSERT_TRUE(fs::MakeFolders(folder / sub));
        if (!c.make(folder)) {
            ASSERT_EQ(std::string(c.what).find("device node"), 0u) << std::strerror(errno);
            GTEST_LOG_(INFO) << "skipped: device nodes cannot be made here";
            continue;
        }
        const struct stat before = Of(folder / c.there);
        const std::string bytesBefore = folder.Read(c.there);
        const std::vector<std::string> out = fs::ListFolder(folder / "OUT");

        std::vector<std::string> args;
        if (!c.arg.empty()) args.push_back(folder / c.arg);
        const tests::CProgramResult result = RunProgramWith(folder, c.program, {.args = args});
        EXPECT_EQ(result.exitCode, 2);
        const std::string named = folder / c.named;
        const std::string target = c.spelt ? folder / c.spelt : named;
        EXPECT_EQ(ShownMessages(folder),
                  "message: " +
                      (c.refusedLink ? fs::ProtectedLinkMessage(named, target)
                                     : fs::NotRegularFileMessage(named, target)) +
                      "\n");
        const struct stat after = Of(folder / c.there);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        if (S_ISREG(before.st_mode)) {
            EXPECT_EQ(folder.Read(c.there), bytesBefore);
        }
        EXPECT_EQ(fs::ListFolder(folder / "OUT"), out);
        for (const char* none : {"work/list.txt", "netoption.txt", "Tebrix_PartNet.INI",
                                 "started.txt", "x/pipe.f", "x/null.f"}) {
            if (std::string(none) != c.named) {
                EXPECT_EQ(Of(folder / none).st_mode, 0u) << none;
            }
        }
    }
}

// The settings are taken from the current folder when one is there, else from the program
// folder; people keep them in one place and link them. Run from a project folder, a run saves its
// options where the project's settings lead, also where the program folder's lead to the same
// file, or where the project's lead to the program folder's (exit code 0, the links kept). A link
// onto the file where a fixed file of another kind lies (the editor's settings) still ends the job
// with exit code 2 and the line that names it, before anything is written.
TEST(WriteTargetsE2eTest, TheSettingsOfBothFoldersMayBeOneFile) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name -> what the link says
        const char* real;  // the file the project's settings lead to
        bool refused;
    } cases[] = {
        {"both linked to one dotfile",
         {{"Tebrix_PartNet.INI", "dot/Tebrix_PartNet.INI"},
          {"proj/Tebrix_PartNet.INI", "../dot/Tebrix_PartNet.INI"}},
         "dot/Tebrix_PartNet.INI",
         false},
        {"the project's linked to the program folder's",
         {{"proj/Tebrix_PartNet.INI", "../Tebrix_PartNet.INI"}},
         "Tebrix_PartNet.INI",
         false},
        {"the project's linked onto the editor's settings",
         {{"Tebrix_Drafter.INI", "dot/shared.ini"},
          {"proj/Tebrix_PartNet.INI", "../dot/shared.ini"}},
         "dot/shared.ini",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAtOnceFolder run(AtOnceProgram("Tebrix_WireA2"));
        const CTempProgramFolder& folder = run.folder;
        for (const char* sub : {"proj", "dot"}) ASSERT_TRUE(fs::MakeFolders(folder / sub));
        // The file the links lead to: the editor's settings where they are linked there, else net
        // settings.
        const bool editors = std::string(c.real) == "dot/shared.ini";
        folder.Write(c.real, editors ? folder.Read("Tebrix_Drafter.INI") : "[Option]\r\n");
        for (const auto& [name, link] : c.links) {
            std::filesystem::remove(folder / name);
            ASSERT_TRUE(Link(link, folder / name));
        }
        const std::string before = folder.Read(c.real);

        const tests::CProgramResult result = RunProgramWith(
            folder, "Tebrix_WireA2", {.args = {"x.net"}, .current = folder / "proj"});
        if (c.refused) {
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_EQ(ShownMessages(folder),
                      "message: " +
                          fs::ProtectedLinkMessage(folder / "proj/Tebrix_PartNet.INI",
                                                   folder / "proj/../dot/shared.ini") +
                          "\n");
            EXPECT_EQ(folder.Read(c.real), before);
            EXPECT_EQ(Of(folder / "OUT/abc.net").st_mode, 0u);
        } else {
            EXPECT_EQ(result.exitCode, 0) << result.errors;
            EXPECT_EQ(ShownMessages(folder).find("書き込めません"), std::string::npos);
            EXPECT_NE(folder.Read(c.real).find("UsePWRSYM="), std::string::npos);
            EXPECT_TRUE(S_ISREG(Of(folder / "OUT/abc.net").st_mode));
        }
        for (const auto& [name, link] : c.links) EXPECT_EQ(LinkOf(folder / name), link);
    }
}

// "OUT/abc.net" and "OUT/abc.nxt" links to the files a board tool reads elsewhere: a good run
// writes there; a run that must remove the earlier pair (a net name the format cannot hold,
// exit code 2; a data error, exit code 3) removes the files the links lead to, so that the tool
// does not take the earlier drawing's netlist for this one's. The links stay.
TEST(WriteTargetsE2eTest, ARemovalGoesWhereTheWriteWent) {
    CAtOnceFolder run(AtOnceProgram("Tebrix_WireB2"));
    const CTempProgramFolder& folder = run.folder;
    folder.Write("tmp.pto99", "J10 1 2\r\n");  // as the netlists of nativedrawing.h are made
    ASSERT_TRUE(fs::MakeFolders(folder / "board"));
    ASSERT_TRUE(Link("../board/main.net", folder / "OUT/abc.net"));
    ASSERT_TRUE(Link("../board/main.nxt", folder / "OUT/abc.nxt"));
    const std::string good = folder.Read("tmp.drw");
    CDrwBuilder longName;
    longName.Page().Wire(0, 0, 100, 0).Label(50, 0, "DISCHARGE_LONG_NAME");
    longName.Part({.x = 20, .y = 0, .library = "CONN", .ref = "J1"});
    longName.Part({.x = 120, .y = 0, .library = "CONN", .ref = "J2"});
    const std::string dataError =
        CDrwBuilder().Page().Part({.library = "NOPIN", .ref = "U1"}).Bytes();

    for (const auto& [drawing, exitCode] :
         {std::pair{longName.Bytes(), 2}, std::pair{dataError, 3}}) {
        SCOPED_TRACE(exitCode);
        folder.Write("tmp.drw", good);
        ASSERT_EQ(RunProgram(folder, "Tebrix_WireB2"), 0);
        EXPECT_EQ(folder.Read("board/main.net"), NativeNetlist(10, 40));
        EXPECT_EQ(folder.Read("board/main.nxt"), kNativeCompanion);

        folder.Write("tmp.drw", drawing);
        EXPECT_EQ(RunProgram(folder, "Tebrix_WireB2"), exitCode);
        EXPECT_TRUE(fs::ListFolder(folder / "board").empty());
        EXPECT_EQ(LinkOf(folder / "OUT/abc.net"), "../board/main.net");
        EXPECT_EQ(LinkOf(folder / "OUT/abc.nxt"), "../board/main.nxt");
    }
}

// A run whose netlist cannot be replaced (a folder stands there, or the name leads to one)
// stops before the earlier companion goes: the earlier pair stays as it was.
TEST(WriteTargetsE2eTest, ARefusalComesBeforeAnythingIsRemoved) {
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink);
        CAtOnceFolder run(AtOnceProgram("Tebrix_WireB2"));
        const CTempProgramFolder& folder = run.folder;
        folder.Write("tmp.pto99", "J10 1 2\r\n");
        ASSERT_EQ(RunProgram(folder, "Tebrix_WireB2"), 0);
        ASSERT_TRUE(fs::RemoveFile(folder / "OUT/abc.net"));
        ASSERT_TRUE(fs::MakeFolders(folder / "x"));
        if (throughLink) {
            ASSERT_TRUE(Link("../x", folder / "OUT/abc.net"));
        } else {
            ASSERT_TRUE(fs::MakeFolders(folder / "OUT/abc.net"));
        }
        const std::string report = folder.Read("work/list.txt");

        EXPECT_EQ(RunProgram(folder, "Tebrix_WireB2"), 2);
        EXPECT_EQ(
            ShownMessages(folder),
            "message: " +
                fs::NotRegularFileMessage(folder / "OUT/abc.net",
                                          folder / (throughLink ? "OUT/../x" : "OUT/abc.net")) +
                "\n");
        EXPECT_EQ(folder.Read("OUT/abc.nxt"), kNativeCompanion);
        EXPECT_EQ(folder.Read("work/list.txt"), report);
        EXPECT_TRUE(fs::IsFolder(folder / "OUT/abc.net"));
    }
}

// The two programs that take an output name on their command line: a name that is not UTF-8,
// or that holds a line break, is refused with its reason (exit code 1) before anything is
// written; an output that cannot be made (no such folder) ends the job as a file that cannot be
// written (exit code 2), with nobody asked to change the name.
TEST(WriteTargetsE2eTest, ANameThatCannotBeCarriedIsRefusedAndOneThatCannotBeMadeFails) {
    for (const char* program : {"Tebrix_WireA2", "Tebrix_WireT2"}) {
        SCOPED_TRACE(program);
        struct Case {
            std::string name;  // below the folder
            int exitCode;
            std::string message;  // after "message: ", with the folder in front of the name
        } cases[] = {
            {"T/bad\xFF.net", 1,
             "出力ファイル名 {}T/bad\\xFF.net は UTF-8 の名前ではないため使えません。"},
            {"T/a\nb.net", 1, "出力ファイル名 {}T/a\\nb.net は改行を含むため使えません。"},
            {"NOFOLDER/x.net", 2, "ﾌｧｲﾙ {}NOFOLDER/x.netのｵｰﾌﾟﾝに失敗しました"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(platform::text::ShowableUtf8(c.name));
            CAtOnceFolder run(AtOnceProgram(program));
            const CTempProgramFolder& folder = run.folder;
            ASSERT_TRUE(fs::MakeFolders(folder / "T"));
            std::string message = c.message;
            message.replace(message.find("{}"), 2, folder.Path());

            const tests::CProgramResult result =
                RunProgramWith(folder, program, {.args = {folder / c.name}});
            EXPECT_EQ(result.exitCode, c.exitCode);
            EXPECT_EQ(ShownMessages(folder), "message: " + message + "\n");
            EXPECT_TRUE(fs::ListFolder(folder / "T").empty());
            EXPECT_TRUE(fs::ListFolder(folder / "OUT").empty());
            for (const char* none : {"work/list.txt", "buhind.tmp", "started.txt"}) {
                EXPECT_EQ(folder.Read(none), "<missing>") << none;
            }
        }
    }
}

}  // namespace
}  // namespace nettools::test
