// End to end: `Tebrix_Assign` as a process in a fresh program folder with the shipped
// libraries. The drawing is chosen through the dialog answers; the hand-over it writes is what
// `Tebrix_WireA2` turns into the sample's reviewed netlist, and the launcher `pickerc` (a
// stand-in) is started. A drawing that is not read whole, a dialog without an answer and a
// hand-over that cannot be written hand nothing over: the earlier hand-over stays byte for byte
// and the exit code says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/tempfolder.h"
#include "tests/nettools/programrun.h"

namespace {

using namespace nettools::test;

const std::string kSource = TEBRIX_SOURCE_DIR;
const char* const kLibraries[] = {"Logic74.lb3",  "Discrete.lb3", "Digital.lb3", "Consw.lb3",
                                  "Analog.lb3",   "Testic.lb3",   "Userlib.LB3", "Pwrsym.LB3",
                                  "P-COM001.LB3", "P-COM002.LB3"};

class AssignProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.AddProgram("Tebrix_Assign"));
        ASSERT_TRUE(folder.AddProgram("Tebrix_WireA2"));
        for (const char* standIn : {"pickerc", "netlist", "list", "report"})
            InstallStandIn(folder, standIn);
        for (const char* name : kLibraries)
            folder.Write("LIB/" + std::string(name),
                         platform::fs::ReadFile(kSource + "/data/LIB/" + name).value_or(""));
        drawing = elsewhere.Path() + "回路/sample.drw";
        platform::fs::MakeFolders(elsewhere.Path() + "回路");
        ASSERT_TRUE(platform::fs::CopyFile(kSource + "/data/DRW/sample.drw", drawing));
    }
    // Runs `Tebrix_Assign` with the dialog answered by `answer`.
    int RunWithAnswer(const std::string& answer,
                      std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        const std::string answers = elsewhere.Path() + "answers.txt";
        EXPECT_TRUE(platform::fs::WriteFile(answers, answer + "\n"));
        return RunProgram(folder, "Tebrix_Assign", fileSizeLimit,
                          {{"TEBRIX_DIALOG_ANSWERS", answers}});
    }
    // The files of a hand-over ("<missing>" for none).
    std::vector<std::string> HandOver() const {
        return {folder.Read("tmp.drw"), folder.Read("tmp.pto99"), folder.Read("cmpname.txt")};
    }
    // An earlier hand-over in the program folder, or none; what it holds.
    std::vector<std::string> EarlierHandOver(bool present) {
        for (const char* name : {"tmp.drw", "tmp.pto99", "cmpname.txt", "started.txt"})
            (void)platform::fs::RemoveFile(folder / name);
        if (present) {
            folder.Write("tmp.drw", "f an earlier hand-over");
            folder.Write("tmp.pto99", "U2 1 81\r\n");
            folder.Write("cmpname.txt", "earlier.drw");
        }
        return HandOver();
    }
    // The sample cut after `bytes` bytes, beside it.
    std::string CutSample(std::size_t bytes, const std::string& name) {
        const std::string cut = elsewhere.Path() + "回路/" + name;
        EXPECT_TRUE(platform::fs::WriteFile(
            cut, platform::fs::ReadFile(drawing).value_or("").substr(0, bytes)));
        return cut;
    }
    // Sections of a hand-over file: the version byte "f" before each header.
    static int Sections(const std::string& bytes) {
        int n = 0;
        for (std::size_t at = 0; (at = bytes.find(" QX DATA FILE $0001", at)) != std::string::npos;
             ++at)
            n += at > 0 && bytes[at - 1] == 'f';
        return n;
    }

    nettools::test::CTempProgramFolder folder;
    CTempFolder elsewhere{"tebrix-assign-drawings"};
    std::string drawing;
};

TEST_F(AssignProgramTest, HandsTheChosenDrawingToNetOutput) {
    ASSERT_EQ(RunWithAnswer(drawing), 0);
    // The full path, in Shift-JIS, without line end.
    EXPECT_EQ(folder.Read("cmpname.txt"), platform::fs::ToFilePath(drawing).value());
    EXPECT_EQ(Sections(folder.Read("tmp.drw")), 30);
    EXPECT_EQ(StartedRecord(folder), "pickerc\n");
    EXPECT_EQ(ShownMessages(folder), "");

    // What the Mentor program then writes from it: with the drawing's full path in
    // "cmpname.txt" the netlist goes beside the drawing.
    ASSERT_TRUE(platform::fs::RemoveFile(folder / "started.txt"));
    EXPECT_EQ(RunProgram(folder, "Tebrix_WireA2"), 0);
    EXPECT_EQ(platform::fs::ReadFile(elsewhere.Path() + "回路/sample.net").value_or("<missing>"),
              platform::fs::ReadFile(kSource + "/tests/fixtures/data/sample-mentor.net")
                  .value_or("<missing golden>"));
}

// Unattended, the launcher is run to its end before the program ends, so that the script's
// next program finds "cmpname.txt" as `pickerc` rewrites it; a launcher that fails makes the
// run fail. (No grace: anything still running when the program has ended fails the run.)
TEST_F(AssignProgramTest, WaitsForTheLauncherItStarts) {
    const struct {
        const char* what;
        int launcherExit;
        int expected;
    } cases[] = {{"the launcher rewrites the name", 0, 0}, {"the launcher fails", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EarlierHandOver(false);
        InstallStandIn(folder, "pickerc",
                       std::string("#!/bin/sh\nsleep 1\n") + kStandIn + "exit " +
                           std::to_string(c.launcherExit) + "\n");
        const std::string answers = elsewhere.Path() + "answers.txt";
        ASSERT_TRUE(platform::fs::WriteFile(answers, drawing + "\n"));
        const tests::CProgramResult result = RunProgramWith(
            folder, "Tebrix_Assign",
            {.environment = {{"TEBRIX_DIALOG_ANSWERS", answers}}, .graceSeconds = 0});
        EXPECT_EQ(result.exitCode, c.expected);
        EXPECT_EQ(StartedRecord(folder), "pickerc\n");
    }
}

// Parts that no loaded library holds are left out of the drawing handed over, so its netlists
// lack them: the hand-over goes on as for a person (who is shown "abc.txt"), but a script is told
// which parts (and which listed library failed to load) and gets exit code 3, not 0.
TEST_F(AssignProgramTest, PartsMissingFromTheLibrariesAreNamedAndNoSuccess) {
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> says;  // in this order; "<folder>" is the program folder
    } cases[] = {
        {"the settings list only the power symbols",
         [&] {
             folder.Write("libdone.lib", "");
             folder.Write("Tebrix_Drafter.INI",
                          "[Library]\r\nLIB0=" + (folder / "LIB/Pwrsym.LB3") + "\r\n");
         },
         {"message: 図面 " + drawing + " の部品 C, PWR14, ", ", NE555",
          " がライブラリにないため、ネット出力に引き渡していません。\n"}},
        {"a listed library missing",
         [&] { std::filesystem::remove(folder / "LIB/Logic74.lb3"); },
         {"message: ﾌｧｲﾙ \"<folder>LIB/Logic74.lb3\" の読み込みに失敗しました\n",
          "message: 図面 " + drawing + " の部品 ", "74HC74",
          " がライブラリにないため、ネット出力に引き渡していません。\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EarlierHandOver(false);
        // A first start: the default list of the shipped libraries, all of them there.
        for (const char* file : {"Tebrix_Drafter.INI", "libdone.lib"})
            (void)platform::fs::RemoveFile(folder / file);
        for (const char* name : kLibraries)
            folder.Write("LIB/" + std::string(name),
                         platform::fs::ReadFile(kSource + "/data/LIB/" + name).value_or(""));
        c.prepare();
        // A viewer that takes its time: the run waits for it as for the launcher, so nothing of
        // the run goes on after it (no grace is given).
        InstallStandIn(folder, "report", "#!/bin/sh\nsleep 1\n" + std::string(kStandIn));
        const std::string answers = elsewhere.Path() + "answers.txt";
        ASSERT_TRUE(platform::fs::WriteFile(answers, drawing + "\n"));
        const tests::CProgramResult result = RunProgramWith(
            folder, "Tebrix_Assign",
            {.environment = {{"TEBRIX_DIALOG_ANSWERS", answers}}, .graceSeconds = 0});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        EXPECT_EQ(Sections(folder.Read("tmp.drw")), 30);
        EXPECT_EQ(folder.Read("cmpname.txt"), platform::fs::ToFilePath(drawing).value());
        // The list of missing parts in the viewer, as the opening shows it, then the launcher.
        EXPECT_EQ(folder.Read("started.txt"), "report " + (folder / "abc.txt") + "\npickerc\n");
        const std::string shown = folder.Read("stderr.txt");
        std::size_t at = 0;
        for (std::string text : c.says) {
            if (const std::size_t f = text.find("<folder>"); f != std::string::npos)
                text.replace(f, 8, folder.Path());
            at = shown.find(text, at);
            EXPECT_NE(at, std::string::npos) << text << "\n" << shown;
        }
        (void)platform::fs::RemoveFile(folder / "started.txt");
    }
}

// A dialog that nobody answers (no answer file, an empty one, an empty line), or a file that
// is no drawing: nothing is handed over, the script is told so and gets exit code 1.
TEST_F(AssignProgramTest, HandsNothingOverWithoutADrawing) {
    const std::string junk = elsewhere.Path() + "junk.drw";
    ASSERT_TRUE(platform::fs::WriteFile(junk, "not a drawing"));
    const std::string emptyAnswers = elsewhere.Path() + "empty.txt";
    ASSERT_TRUE(platform::fs::WriteFile(emptyAnswers, ""));
    const std::string noAnswer =
        "message: 回路図ファイルが指定されませんでした。ネット出力には何も引き渡していません。\n";
    const struct {
        const char* what;
        std::function<int()> run;
        std::string lastMessage;
    } cases[] = {
        {"no answer file", [&] { return RunProgram(folder, "Tebrix_Assign"); }, noAnswer},
        {"an empty answer file",
         [&] {
             return RunProgram(folder, "Tebrix_Assign", std::nullopt,
                               {{"TEBRIX_DIALOG_ANSWERS", emptyAnswers}});
         },
         noAnswer},
        {"an empty line", [&] { return RunWithAnswer(""); }, noAnswer},
        {"a file that is no drawing", [&] { return RunWithAnswer(junk); },
         "message: 図面ファイル " + junk +
             " を読み込めなかったため、ネット出力には何も引き渡していません。\n"},
    };
    for (bool earlier : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", earlier hand-over" : ", none"));
            const std::vector<std::string> before = EarlierHandOver(earlier);
            EXPECT_EQ(c.run(), 1);
            EXPECT_EQ(HandOver(), before);
            const std::string shown = ShownMessages(folder);
            EXPECT_EQ(shown.substr(shown.size() - std::min(shown.size(), c.lastMessage.size())),
                      c.lastMessage);
            EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        }
    }
}

// A launcher that cannot be started (not there, or not a program this user may run) is known
// before anything is written: the run says so as a failed start, hands nothing over, leaves the
// earlier hand-over byte for byte (or none) and ends with 1.
TEST_F(AssignProgramTest, HandsNothingOverWithoutALauncherToStart) {
    const struct {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no launcher", [&] { ASSERT_TRUE(platform::fs::RemoveFile(folder / "pickerc")); }},
        {"a launcher that may not be run",
         [&] { ASSERT_EQ(::chmod((folder / "pickerc").c_str(), 0644), 0); }},
    };
    for (bool earlier : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (earlier ? ", earlier hand-over" : ", none"));
            InstallStandIn(folder, "pickerc");
            c.spoil();
            const std::vector<std::string> before = EarlierHandOver(earlier);
            EXPECT_EQ(RunWithAnswer(drawing), 1);
            EXPECT_EQ(HandOver(), before);
            EXPECT_EQ(ShownMessages(folder), "message: ｼｪﾙ処理ができません。\n");
            EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        }
    }
}

// Run as a user that may read the answers file but not write its folder (a root's folder, 0755),
// the dialog cannot take its answer off the file: the run names the file and why before the
// dialog goes on without an answer, then hands nothing over and ends with 1, the answer still in
// the file. It used to end so without a word of the file, as if no answer had been given.
TEST_F(AssignProgramTest, AnAnswersFileThatCannotBeRewrittenIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const std::string answers = elsewhere.Path() + "answers.txt";
    ASSERT_TRUE(platform::fs::WriteFile(answers, drawing + "\n"));
    ASSERT_EQ(::chmod(elsewhere.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(answers.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
    const CTempFolder own("tebrix-assign-nobody");
    ASSERT_EQ(::chown(own.Path().c_str(), tests::kNobody, tests::kNobody), 0);

    tests::CProgramRun run;
    run.program = folder / "Tebrix_Assign";
    run.folder = folder.Path();
    run.errorsFile = elsewhere.Path() + "stderr.txt";
    run.unset = {"XDG_RUNTIME_DIR"};
    run.set = tests::kUnattendedHeadless;
    run.set.insert(
        run.set.end(),
        {{"TEBRIX_DIALOG_ANSWERS", answers}, {"HOME", own.Path()}, {"TMPDIR", own.Path()}});
    run.user = tests::kNobody;
    const tests::CProgramResult result = tests::RunProgram(run);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors,
              "message: ファイル " + answers +
                  " に書き込めないため、TEBRIX_DIALOG_ANSWERS の応答を使えません。\n"
                  "message: 回路図ファイルが指定されませんでした。ネット出力には何も引き渡して"
                  "いません。\n");
    EXPECT_EQ(HandOver(), (std::vector<std::string>{"<missing>", "<missing>", "<missing>"}));
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");
    EXPECT_EQ(platform::fs::ReadFile(answers), drawing + "\n");
}

// A drawing cut short is read up to its damage, which the editor's own message shows; it is
// handed over by nobody, the earlier hand-over (or none) stays, and the exit code is 1. A cut
// exactly at a record boundary is a shorter drawing (a drawing file has no end mark): it is
// handed over as any other.
TEST_F(AssignProgramTest, ADamagedDrawingStopsTheChainWhereItEnters) {
    const struct {
        std::size_t bytes;
        bool whole;
    } cuts[] = {{18234, false}, {144715, false}, {184700, false}, {95540, true}};
    for (const auto& cut : cuts) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::to_string(cut.bytes) + (earlier ? ", earlier hand-over" : ", none"));
            const std::vector<std::string> before = EarlierHandOver(earlier);
            const std::string name = "cut" + std::to_string(cut.bytes) + ".drw";
            const std::string cutDrawing = CutSample(cut.bytes, name);
            const int exitCode = RunWithAnswer(cutDrawing);
            const std::string shown = ShownMessages(folder);
            if (cut.whole) {
                EXPECT_EQ(exitCode, 0);
                EXPECT_EQ(Sections(folder.Read("tmp.drw")), 30);
                EXPECT_EQ(folder.Read("cmpname.txt"), platform::fs::ToFilePath(cutDrawing).value());
                EXPECT_EQ(StartedRecord(folder), "pickerc\n");
                EXPECT_EQ(shown.find("壊れて"), std::string::npos);
                continue;
            }
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(HandOver(), before);
            EXPECT_EQ(folder.Read("started.txt"), "<missing>");
            EXPECT_NE(shown.find("message: 図面ファイル \"" + name + "\" は壊れています。"),
                      std::string::npos);
            EXPECT_NE(shown.find("message: 図面ファイル " + cutDrawing +
                                 " は壊れているため、ネット出力には何も引き渡していません。\n"),
                      std::string::npos);
        }
    }
}

// With the disk full when "tmp.drw" is written, nothing is handed over: the earlier hand-over
// stays whole (it is not deleted first, and "cmpname.txt" does not switch), the message names
// the file and the exit code is 2.
TEST_F(AssignProgramTest, AFullDiskLeavesTheEarlierHandOver) {
    // Room for every other file the run writes, not for the hand-over drawing.
    ASSERT_EQ(RunWithAnswer(drawing), 0);
    const std::size_t drawingSize = folder.Read("tmp.drw").size();
    const rlim_t limit = drawingSize - 1;
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "earlier hand-over" : "none");
        const std::vector<std::string> before = EarlierHandOver(earlier);
        EXPECT_EQ(RunWithAnswer(drawing, limit), 2);
        EXPECT_EQ(HandOver(), before);
        EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        EXPECT_EQ(ShownMessages(folder),
                  "message: ファイル " + (folder / "tmp.drw") +
                      " に書き込めません。ネット出力には何も引き渡していません。\n");
        for (const std::string& name : platform::fs::ListFolder(folder.Path()))
            EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
    }
}

// A ".cmp" drawing lends "cmpname.txt" to `uncompress`, which gets the archive's path there,
// and is read as any drawing: damaged, it hands nothing over and "cmpname.txt" is back as it
// was; whole, it is handed over under the archive's path.
TEST_F(AssignProgramTest, ACompressedDrawingFollowsTheSameRule) {
    ASSERT_TRUE(folder.AddProgram("uncompress"));
    const struct {
        const char* name;
        std::size_t bytes;
        int exitCode;
    } cases[] = {{"cut", 18234, 1}, {"whole", std::string::npos, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Packed as `compress` packs: the drawing as "tmp.drw" at the top of a zip archive.
        const std::string packing = elsewhere.Path() + c.name + "/";
        ASSERT_TRUE(platform::fs::MakeFolders(packing));
        ASSERT_TRUE(platform::fs::WriteFile(
            packing + "tmp.drw", platform::fs::ReadFile(drawing).value_or("").substr(0, c.bytes)));
        const std::string archive = elsewhere.Path() + c.name + ".cmp";
        tests::CProgramRun zip;
        zip.program = "/usr/bin/7z";
        zip.args = {"a", "-tzip", archive, "tmp.drw"};
        zip.folder = packing;
        ASSERT_EQ(tests::RunProgram(zip).exitCode, 0);

        const std::vector<std::string> before = EarlierHandOver(true);
        EXPECT_EQ(RunWithAnswer(archive), c.exitCode);
        EXPECT_EQ(folder.Read(std::string("DRW/") + c.name + ".drw").size(),
                  std::min(c.bytes, platform::fs::ReadFile(drawing).value_or("").size()));
        if (c.exitCode == 0) {
            EXPECT_EQ(folder.Read("cmpname.txt"), platform::fs::ToFilePath(archive).value());
            EXPECT_EQ(Sections(folder.Read("tmp.drw")), 30);
            EXPECT_EQ(StartedRecord(folder), "pickerc\n");
            continue;
        }
        EXPECT_EQ(HandOver(), before);
        EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        EXPECT_NE(ShownMessages(folder).find("message: 図面ファイル " + archive +
                                             " は壊れているため、ネット出力には何も引き渡していま"
                                             "せん。\n"),
                  std::string::npos);
    }
}

// A "tmp.drw" that is a link onto a drawing, the one being handed over or another, is never
// written through: nothing is handed over, the drawing stays byte for byte and the link a link,
// the rest of the earlier hand-over stays, the launcher is not started, the message says why and
// the exit code is 2.
TEST_F(AssignProgramTest, AHandOverLinkOntoADrawingHandsNothingOver) {
    const std::string sample = platform::fs::ReadFile(drawing).value_or("");
    ASSERT_FALSE(sample.empty());
    folder.Write("DRW/sample.drw", sample);
    for (const std::string& chosen : {folder / "DRW/sample.drw", drawing}) {
        SCOPED_TRACE(chosen);
        std::filesystem::remove(folder / "tmp.drw");
        EarlierHandOver(true);
        std::filesystem::remove(folder / "tmp.drw");
        ASSERT_EQ(::symlink("DRW/sample.drw", (folder / "tmp.drw").c_str()), 0);

        EXPECT_EQ(RunWithAnswer(chosen), 2);
        EXPECT_TRUE(folder.Read("DRW/sample.drw") == sample) << "the drawing was written over";
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(folder / "tmp.drw", error).string(),
                  "DRW/sample.drw");
        EXPECT_FALSE(error);
        EXPECT_EQ(folder.Read("tmp.pto99"), "U2 1 81\r\n");
        EXPECT_EQ(folder.Read("cmpname.txt"), "earlier.drw");
        EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        EXPECT_EQ(ShownMessages(folder), "message: " +
                                             platform::fs::ProtectedLinkMessage(
                                                 folder / "tmp.drw", folder / "DRW/sample.drw") +
                                             "ネット出力には何も引き渡していません。\n");
        for (const char* sub : {"", "DRW"}) {
            for (const std::string& name : platform::fs::ListFolder(folder / sub))
                EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
        }
    }
}

// A hand-over file kept in another folder under its own name ("tmp.drw" and "cmpname.txt" links to
// files of the same names there) is written where its link leads, as any fixed name is: the
// hand-over goes through, the links stay links.
TEST_F(AssignProgramTest, AHandOverLinkToAFileOfItsOwnNameIsFollowed) {
    EarlierHandOver(true);
    const std::string kept = elsewhere.Path() + "else/";
    ASSERT_TRUE(platform::fs::MakeFolders(kept));
    for (const char* name : {"tmp.drw", "cmpname.txt"}) {
        std::filesystem::remove(folder / name);
        ASSERT_EQ(::symlink((kept + name).c_str(), (folder / name).c_str()), 0);
    }

    EXPECT_EQ(RunWithAnswer(drawing), 0);
    EXPECT_EQ(ShownMessages(folder), "");
    EXPECT_EQ(StartedRecord(folder), "pickerc\n");
    EXPECT_EQ(Sections(platform::fs::ReadFile(kept + "tmp.drw").value_or("")), 30);
    EXPECT_EQ(platform::fs::ReadFile(kept + "cmpname.txt").value_or("<missing>"),
              platform::fs::ToFilePath(drawing).value());
    for (const char* name : {"tmp.drw", "cmpname.txt"})
        EXPECT_TRUE(std::filesystem::is_symlink(folder / name)) << name;
}

// The chosen path goes into one-line hand-over files: a path that holds a line break is refused
// before the drawing is read, and nothing is handed over (exit code 1). An answer of the
// answers file ends at "\n", so a carriage return inside the name is what a script can give.
TEST_F(AssignProgramTest, APathWithALineBreakHandsNothingOver) {
    const std::string odd = elsewhere.Path() + "回路/two\rlines.drw";
    ASSERT_TRUE(platform::fs::CopyFile(drawing, odd));
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "earlier hand-over" : "none");
        const std::vector<std::string> before = EarlierHandOver(earlier);
        EXPECT_EQ(RunWithAnswer(odd), 1);
        EXPECT_EQ(HandOver(), before);
        EXPECT_EQ(folder.Read("started.txt"), "<missing>");
        // A message line shows the carriage return as "\r".
        EXPECT_EQ(ShownMessages(folder), "message: ファイル名 " + elsewhere.Path() +
                                             "回路/two\\rlines.drw は改行を含むため使えません。"
                                             "ネット出力には何も引き渡していません。\n");
    }
}

}  // namespace
