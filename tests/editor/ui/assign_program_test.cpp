// End to end: `Tebrix_Assign` as a process in a fresh program folder with the shipped
// libraries. The drawing is chosen through the dialog answers; the hand-over it writes is what
// `Tebrix_WireA2` turns into the sample's reviewed netlist, and the launcher `pickerc` (a
// stand-in) is started.
#include <gtest/gtest.h>

#include "platform/fs/files.h"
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
    int RunWithAnswer(const std::string& answer) {
        const std::string answers = elsewhere.Path() + "answers.txt";
        EXPECT_TRUE(platform::fs::WriteFile(answers, answer + "\n"));
        return RunProgram(folder, "Tebrix_Assign", std::nullopt,
                          {{"TEBRIX_DIALOG_ANSWERS", answers}});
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

// Cancelled, or a file that is no drawing: no hand-over and no launcher.
TEST_F(AssignProgramTest, HandsNothingOverWithoutADrawing) {
    folder.Write("tmp.drw", "an older hand-over");
    EXPECT_EQ(RunWithAnswer(""), 0);
    EXPECT_EQ(folder.Read("cmpname.txt"), "<missing>");

    const std::string junk = elsewhere.Path() + "junk.drw";
    ASSERT_TRUE(platform::fs::WriteFile(junk, "not a drawing"));
    EXPECT_EQ(RunWithAnswer(junk), 1);
    // Only a drawing that was read is named.
    EXPECT_EQ(folder.Read("cmpname.txt"), "<missing>");
    EXPECT_EQ(folder.Read("tmp.drw"), "an older hand-over");
    EXPECT_NE(ShownMessages(folder).find("junk.drw"), std::string::npos);
    EXPECT_EQ(folder.Read("started.txt"), "<missing>");
}

}  // namespace
