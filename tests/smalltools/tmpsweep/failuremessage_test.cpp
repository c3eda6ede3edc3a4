// `tmpsweep` and the message box of its failure, `oneshotform`, as the editor and a script run
// them: the sweep ends with its own exit code as soon as it is done, never waiting for a person
// to read its message; the message is shown by `oneshotform`, which nobody waits for, or goes to
// standard error when nobody could read it; neither needs a display.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/programrunner.h"
#include "tests/smalltools/testfolder.h"

namespace smalltools {
namespace {

using test::CTestFolder;

const std::string kSweepMessage = "作業ファイルを削除できません: a.tmpf";

// Brings `tmpsweep` into the folder with two work files, "a.tmpf" made undeletable; false when
// that cannot be made here (or only by making the whole folder read-only, when the test needs
// to write there while the sweep runs).
bool SweepWithAnUndeletableFile(CTestFolder& folder, bool folderMayBeReadOnly = true) {
    folder.AddProgram("tmpsweep");
    folder.Write("a.tmpf", "x");
    folder.Write("b.tmpf", "x");
    bool readOnly = false;
    return folder.MakeUndeletable("a.tmpf", &readOnly) && (folderMayBeReadOnly || !readOnly);
}

// Unattended nobody reads a box: the message goes to standard error and no form is started.
TEST(TmpSweep, UnattendedTellsOnStandardErrorAndStartsNoForm) {
    CTestFolder folder;
    folder.AddHeldProgram("oneshotform");  // a form nobody closes
    if (!SweepWithAnUndeletableFile(folder)) GTEST_SKIP() << "no undeletable file here";
    const test::CRunResult run = folder.Run("tmpsweep");
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_TRUE(run.errors.find("message: " + kSweepMessage + "\n") != std::string::npos)
        << run.errors;
    EXPECT_FALSE(folder.WaitForRecord("oneshotform", 0));
    folder.MakeDeletableAgain();
    EXPECT_TRUE(folder.Has("a.tmpf"));
    EXPECT_FALSE(folder.Has("b.tmpf"));
}

// With a person at the screen the message is shown by `oneshotform`, and the sweep ends at once
// with its exit code while the box is still open: whoever waits for the sweep does not wait for
// the person.
TEST(TmpSweep, WithAPersonTheSweepEndsWhileItsMessageIsShown) {
    CTestFolder folder;
    folder.AddHeldProgram("oneshotform");
    if (!SweepWithAnUndeletableFile(folder, false)) GTEST_SKIP() << "no undeletable file here";
    // A platform that shows its windows, chosen by the caller; no unattended switch.
    tests::CRunningProgram sweep(
        folder.Prepare("tmpsweep", {{"TEBRIX_UNATTENDED", "0"}, {"QT_QPA_PLATFORM", "xcb"}}));
    bool shown = false;
    EXPECT_EQ(folder.RecordedArgs("oneshotform", &shown),
              (std::vector<std::string>{"tmpsweep", kSweepMessage}));
    ASSERT_TRUE(shown);
    bool ended = false;
    for (int i = 0; i < 3000 && !ended; ++i) {
        ended = !sweep.Running();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ended) << "the sweep waited for its message to be closed";
    folder.MakeDeletableAgain();
    folder.Release("oneshotform");
    const tests::CProgramResult& result = sweep.Wait();
    EXPECT_EQ(result.exitCode, 1) << result.errors;
}

// As a build server runs them: `env -i PATH=/usr/bin:/bin`, no display, no unattended switch.
// Nobody can see a window, so the sweep tells its message on standard error and starts no form;
// the form itself, started so, does not abort for want of a display. Nothing stays behind (the
// runner fails the test for a process left over).
TEST(TmpSweep, WithoutADisplayTheMessageGoesToStandardError) {
    {
        SCOPED_TRACE("tmpsweep");
        CTestFolder folder;
        folder.AddHeldProgram("oneshotform");  // a form nobody could close
        if (!SweepWithAnUndeletableFile(folder)) GTEST_SKIP() << "no undeletable file here";
        const tests::CProgramResult run = tests::RunProgram(folder.PrepareBare("tmpsweep"));
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_NE(run.errors.find("message: " + kSweepMessage + "\n"), std::string::npos)
            << run.errors;
        EXPECT_FALSE(folder.WaitForRecord("oneshotform", 0));
    }
    {
        SCOPED_TRACE("oneshotform");
        CTestFolder folder;
        folder.AddProgram("oneshotform");
        const tests::CProgramResult run =
            tests::RunProgram(folder.PrepareBare("oneshotform", {}, {"tmpsweep", kSweepMessage}));
        EXPECT_EQ(run.exitCode, 1) << run.errors;
        EXPECT_NE(run.errors.find("message: " + kSweepMessage + "\n"), std::string::npos)
            << run.errors;
    }
}

}  // namespace
}  // namespace smalltools
