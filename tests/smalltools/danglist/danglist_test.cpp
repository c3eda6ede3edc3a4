// `danglist` as the editor starts it after its antenna-wire deletion, in a temporary program
// folder, unattended: it shows "antena.txt" of the program folder through the text viewer
// `report` and leaves it there, and ends with 1, after a message where it has one to give, when
// the list is missing or the viewer is missing, cannot be started or fails.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/smalltools/testfolder.h"

namespace smalltools {
namespace {

using test::CTestFolder;

TEST(Danglist, ShowsTheListOrEndsWithOne) {
    const std::string list = platform::text::Sjis("アンテナ線\r\n");
    const struct {
        const char* what;
        std::function<void(CTestFolder&)> prepare;
        int exitCode;
        std::string message;  // what it writes on standard error, <folder> for the folder
        bool shown;
    } cases[] = {
        {"list and viewer",
         [&](CTestFolder& f) {
             f.Write("antena.txt", list);
             f.AddRecorder("report");
         },
         0, "", true},
        {"no list", [](CTestFolder& f) { f.AddRecorder("report"); }, 1,
         "message: ファイル <folder>antena.txt がありません。\n", false},
        {"no viewer", [&](CTestFolder& f) { f.Write("antena.txt", list); }, 1,
         "message: ワードパッドを起動 53 : ファイルが見つかりません。(<folder>report)\n", false},
        {"a viewer that is no program",
         [&](CTestFolder& f) {
             f.Write("antena.txt", list);
             f.Write("report", "not a program");
         },
         1, "message: ファイルを表示出来ません。\n", false},
        // The viewer names what it could not read itself.
        {"a viewer that fails",
         [&](CTestFolder& f) {
             f.Write("antena.txt", list);
             f.AddFailingProgram("report", 1);
         },
         1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTestFolder folder;
        folder.AddProgram("danglist");
        c.prepare(folder);
        const test::CRunResult run = folder.Run("danglist");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        std::string message = c.message;
        if (const auto at = message.find("<folder>"); at != std::string::npos)
            message.replace(at, 8, folder.Path());
        EXPECT_EQ(run.errors, message);
        if (c.shown) {
            EXPECT_EQ(folder.RecordedArgs("report"),
                      std::vector<std::string>{folder / "antena.txt"});
        } else {
            EXPECT_FALSE(folder.WaitForRecord("report", 300));
        }
        if (folder.Has("antena.txt")) {
            EXPECT_EQ(folder.Read("antena.txt"), list);
        }
    }
}

}  // namespace
}  // namespace smalltools
