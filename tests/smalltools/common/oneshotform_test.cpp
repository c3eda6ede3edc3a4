// The hand-over of a one-shot program's failure to the form program `oneshotform`: the form
// takes the failing process's place, so that whoever waits for the program gets the form's
// end and exit code; without the form the message goes to standard error.
#include "smalltools/common/oneshotform.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/paths.h"
#include "tests/common/programrunner.h"
#include "tests/smalltools/testfolder.h"

namespace smalltools {
namespace {

using test::CTestFolder;

// Hands `message` over from a child process whose program folder is `folder`, unattended,
// and waits for that process and all it started.
tests::CProgramResult HandOverFrom(const CTestFolder& folder, const std::string& message) {
    tests::CProgramRun run;
    run.errorsFile = folder / "handover.stderr";
    run.set = tests::kUnattendedHeadless;
    run.body = [&] {
        platform::fs::SetProgramFolderForTesting(folder.Path());
        const std::string self = folder / "tmpsweep";
        return ShowFailureInForm(self.c_str(), "tmpsweep", message);
    };
    return tests::RunProgram(run);
}

TEST(OneShotForm, ShowsTheFailureInTheProgramsPlace) {
    const std::string message = "作業ファイルを削除できません: a.tmpf, -b.tmpf";
    struct Case {
        const char* what;
        bool withForm;
        std::string expected;  // a line of standard error
    };
    const Case cases[] = {
        // The form's message box, unattended: its text on standard error; the failed job's
        // exit code comes from the form, which ran in the waited-for process.
        {"with the form", true, "message: " + message + "\n"},
        // No form to show it: the message is not lost.
        {"without the form", false, "tmpsweep: " + message + "\n"},
    };
    for (const Case& c : cases) {
        CTestFolder folder;
        if (c.withForm) folder.AddProgram("oneshotform");
        const tests::CProgramResult run = HandOverFrom(folder, message);
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.what << ": " << run.errors;
    }
}

}  // namespace
}  // namespace smalltools
