// `riziv`'s job on its hand-over: what it says and its exit code for each way it ends, and what
// it leaves. Its messages (unattended) go to standard error, one "message: " line each.
#include "smalltools/postproc/partsreport.h"

#include <gtest/gtest.h>

#include "tests/common/diskfaults.h"
#include "tests/common/partsreport.h"
#include "tests/common/shownmessages.h"
#include "tests/common/tempfolder.h"

namespace smalltools {
namespace {

class RizivTest : public ::testing::Test {
protected:
    // The job's exit code; `messages` gets the lines it showed.
    int Run() {
        ::testing::internal::CaptureStderr();
        const int exitCode = BuildPartsReport();
        messages = tests::ShownMessages(::testing::internal::GetCapturedStderr());
        return exitCode;
    }
    void HandOver(const std::string& partsLines) {
        ASSERT_TRUE(folder.Write("buhind.tmp", (folder / "OUT/abc.part") + "\r\n"));
        ASSERT_TRUE(folder.Write("OUT/abc.partpart", partsLines));
    }

    CTempProgramFolder folder{"tebrix-riziv"};
    std::string messages;
};

TEST_F(RizivTest, WritesTheReportAndConsumesItsInput) {
    HandOver("R1K R1\r\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(folder.Read("OUT/abc.part"),
              tests::kPartsReportHeader + "\r\n   R1K" + tests::Blanks(13) + "R1\r\n");
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), "<missing>");
    EXPECT_EQ(folder.Read("buhind.tmp"), "<missing>");
}

// Each failure says "ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ" and, on a line of its own, the file; the input stays as it
// was handed over, and an earlier report stays whole.
TEST_F(RizivTest, EveryFailureNamesItsFile) {
    const std::string error = "message: ﾌｧｲﾙｵｰﾌﾟﾝｴﾗｰ\\n";
    EXPECT_EQ(Run(), 1);  // nothing handed over
    EXPECT_EQ(messages, error + "ファイル " + (folder / "buhind.tmp") + " を読めません。\n");

    ASSERT_TRUE(folder.Write("buhind.tmp", (folder / "OUT/abc.part") + "\r\n"));
    EXPECT_EQ(Run(), 2);  // no parts file
    EXPECT_EQ(messages, error + "ファイル " + (folder / "OUT/abc.partpart") + " を読めません。\n");

    HandOver("R1K R1\r\nR1K\r\n");
    EXPECT_EQ(Run(), 3);  // a line without a blank
    EXPECT_EQ(messages,
              error + "ファイル " + (folder / "OUT/abc.partpart") + " は部品表ではありません。\n");
    EXPECT_EQ(folder.Read("OUT/abc.part"), "<missing>");

    // The disk takes 100 bytes below "OUT": the report, 95 bytes of header and group, does,
    // with a second reference line of 103 characters it does not.
    HandOver("R1K R1\r\nR1K R2\r\n");
    ASSERT_TRUE(folder.Write("OUT/abc.part", "earlier report\r\n"));
    {
        CDiskFaultPlan disk;
        disk.Full(folder / "OUT", 100);
        EXPECT_EQ(Run(), 2);
    }
    // The disk is at fault, not the file: the reason follows.
    EXPECT_EQ(messages, error + "ファイル " + (folder / "OUT/abc.part") +
                            " に書き込めません。(ディスクに空きがありません)\n");
    EXPECT_EQ(folder.Read("OUT/abc.part"), "earlier report\r\n");
    EXPECT_EQ(folder.Read("OUT/abc.partpart"), "R1K R1\r\nR1K R2\r\n");
    EXPECT_EQ(folder.Read("buhind.tmp"), (folder / "OUT/abc.part") + "\r\n");
    EXPECT_EQ(platform::fs::ListFolder(folder / "OUT"),
              (std::vector<std::string>{"abc.part", "abc.partpart"}));
}

}  // namespace
}  // namespace smalltools
