#include "smalltools/archive/archive.h"

#include <gtest/gtest.h>

#include "../testfolder.h"
#include "platform/fs/paths.h"

namespace smalltools {
namespace {

TEST(Archive, UnpackedDrawingName) {
    struct Case {
        const char* archive;
        std::optional<std::string> drawing;
    } cases[] = {
        {"/x/plan.cmp", "plan.drw"},
        {"/x/plan.rev.cmp", "plan.drw"},
        {"C:\\x\\plan.cmp", "plan.drw"},
        {"/x/a.cmp/plan", std::nullopt},  // a ".cmp" folder, a file name without "."
    };
    for (const Case& c : cases) EXPECT_EQ(UnpackedDrawingName(c.archive), c.drawing) << c.archive;
}

TEST(Archive, ArgumentVectors) {
    EXPECT_EQ(PackArguments(), (std::vector<std::string>{"a", "-tzip", "SSS.ZIP", "./POST/*"}));
    EXPECT_EQ(UnpackArguments(),
              (std::vector<std::string>{"x", "-tzip", "-oPOST", "SSS.ZIP", "-y"}));
}

TEST(Archive, ArchiverOfTheProgramFolderComesFirst) {
    test::CTestFolder folder;
    platform::fs::SetProgramFolderForTesting(folder.Path());
    EXPECT_NE(FindArchiver(), folder / "7z");  // the one on the search path
    folder.AddFailingProgram("7z", 0);
    EXPECT_EQ(FindArchiver(), folder / "7z");
    platform::fs::SetProgramFolderForTesting("");
}

}  // namespace
}  // namespace smalltools
