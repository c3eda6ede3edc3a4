// The hand-over of a one-shot program's failure to the form program `oneshotform`: the form
// takes the failing process's place, so that whoever waits for the program gets the form's
// end and exit code; without the form the message goes to standard error.
#include "smalltools/common/oneshotform.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/fs/paths.h"
#include "tests/smalltools/testfolder.h"

namespace smalltools {
namespace {

using test::CTestFolder;

struct CHandOver {
    int exitCode = -1;
    std::string errors;
};

// Hands `message` over from a child process whose program folder is `folder`, unattended,
// and waits for that process.
CHandOver HandOverFrom(const CTestFolder& folder, const std::string& message) {
    const std::string errors = folder / "handover.stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TEBRIX_UNATTENDED", "1", 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!std::freopen(errors.c_str(), "w", stderr)) ::_exit(126);
        platform::fs::SetProgramFolderForTesting(folder.Path());
        const std::string self = folder / "tmpsweep";
        const int code = ShowFailureInForm(self.c_str(), "tmpsweep", message);
        std::fflush(stderr);
        ::_exit(code);
    }
    CHandOver result;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    std::ifstream in(errors, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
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
        const CHandOver run = HandOverFrom(folder, message);
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.what << ": " << run.errors;
    }
}

}  // namespace
}  // namespace smalltools
