#include "platform/fs/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fs/files.h"
#include "tests/common/tempfolder.h"

using namespace platform::fs;

namespace {

class TempFolder : public ::testing::Test {
protected:
    CTempFolder temp_{"tebrix-paths"};
    std::string dir_ = temp_.Path();
};

TEST(Paths, ProgramFolderIsTheExecutablesFolder) {
    const std::string& folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(std::filesystem::canonical(folder),
              std::filesystem::canonical("/proc/self/exe").parent_path());
    SetProgramFolderForTesting("/tmp/x");
    EXPECT_EQ(InProgramFolder("tmp.drw"), "/tmp/x/tmp.drw");
    SetProgramFolderForTesting("");
    EXPECT_EQ(ProgramFolder(), folder);
}

TEST(Paths, DecodesBeforeSplitting) {
    // "C:\表\a.drw" in CP932: the trail byte of 表 is 0x5C and must not split the name.
    auto p = FromFilePath("C:\\\x95\x5C\\a.drw");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, "C:/表/a.drw");
    PathParts parts = SplitPath(*p);
    EXPECT_EQ(parts.folder, "C:/表/");
    EXPECT_EQ(parts.name, "a");
    EXPECT_EQ(parts.ext, ".drw");
    EXPECT_EQ(FileName("/x/ソ.drw"), "ソ.drw");
    auto back = ToFilePath("LIB/図面枠");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, "LIB/\x90\x7D\x96\xCA\x98\x67");
}

TEST(Paths, SplitsLikeWindows) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\work\\a.drw", "C:/work/", "a", ".drw"}, {"/work/", "/work/", "", ""},
        {"my.sch.drw", "", "my.sch", ".drw"},         {"noext", "", "noext", ""},
        {"dir.d/file", "dir.d/", "file", ""},
    };
    for (const Case& c : cases) {
        PathParts p = SplitPath(c.path);
        EXPECT_EQ(p.folder, c.folder) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
    EXPECT_TRUE(HasExtension("a/Logic74.LB3", ".lb3"));
    EXPECT_FALSE(HasExtension("a/Logic74.LB3x", ".lb3"));
}

TEST_F(TempFolder, ResolvesNamesWithoutRegardToCase) {
    ASSERT_TRUE(MakeFolders(dir_ + "LIB"));
    ASSERT_TRUE(WriteFile(dir_ + "LIB/Pwrsym.LB3", "x"));
    EXPECT_EQ(ResolveCase(dir_ + "lib/PWRSYM.lb3"), dir_ + "LIB/Pwrsym.LB3");
    EXPECT_EQ(ResolveCase(dir_ + "LIB\\Pwrsym.LB3"), dir_ + "LIB/Pwrsym.LB3");
    // An exact name is taken as it stands; a missing one comes back unchanged.
    EXPECT_EQ(ResolveCase(dir_ + "LIB/Pwrsym.LB3"), dir_ + "LIB/Pwrsym.LB3");
    EXPECT_EQ(ResolveCase(dir_ + "lib/none.lb3"), dir_ + "lib/none.lb3");
}

// A name typed into a save dialog without an extension is the file of its folder whose
// extension is the type's in any letter case: Linux tells "Analog.lb3" from "Analog.LB3", and a
// dialog that added ".LB3" wrote a second library beside the first without a question. Only the
// extension's letter case is free; the name stays as typed.
TEST_F(TempFolder, ANameWithoutExtensionIsTheFileThatBearsTheTypesExtensionInAnyCase) {
    for (const char* file : {"Analog.lb3", "OLD.DRW", "two.Drw", "two.DRW", "both.drw", "both.DRW",
                             "sch.drw.bak", "mixed.CmP"})
        ASSERT_TRUE(WriteFile(dir_ + file, "x"));
    ASSERT_TRUE(MakeFolders(dir_ + "dir.DRW"));
    ASSERT_EQ(::symlink("nowhere/gone.lb3", (dir_ + "dangling.Lb3").c_str()), 0);
    struct Case {
        const char* typed;
        const char* ext;
        const char* given;
    } cases[] = {
        {"Analog", ".LB3", "Analog.lb3"},
        {"OLD", ".drw", "OLD.DRW"},
        {"old", ".drw", "old.drw"},    // the name's own letters are not free
        {"two", ".drw", "two.DRW"},    // of several, the first by byte value
        {"both", ".drw", "both.drw"},  // of several, the one spelled as the type's
        {"mixed", ".cmp", "mixed.CmP"},
        {"sch", ".drw", "sch.drw"},            // "sch.drw.bak" is another file
        {"dir", ".drw", "dir.drw"},            // a folder is no file of the type
        {"dangling", ".LB3", "dangling.Lb3"},  // a link to a file not there yet is a name there
        {"new", ".drw", "new.drw"},
        {"notes.txt", ".drw", "notes.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithDefaultExtension(dir_ + c.typed, c.ext), dir_ + c.given) << c.typed;
    }
    // A name typed with the type's extension in other letters is, by the same rule, the file
    // whose extension differs only in letter case where exactly that name is not there: "OLD.drw"
    // typed into save as (or proposed by it) wrote a new "OLD.drw" beside "OLD.DRW" without a
    // question.
    const Case typedWithExtension[] = {
        {"OLD.drw", ".drw", "OLD.DRW"},           {"Analog.LB3", ".LB3", "Analog.lb3"},
        {"OLD.DRW", ".drw", "OLD.DRW"},            // exactly that file
        {"both.DRW", ".drw", "both.DRW"},          // exactly that file, though another is there
        {"both.Drw", ".drw", "both.drw"},          // of several, the one spelled as the type's
        {"two.drw", ".drw", "two.DRW"},            // of several, the first by byte value
        {"old.DRW", ".drw", "old.DRW"},            // the name's own letters are not free
        {"new.DRW", ".drw", "new.DRW"},            // none there: as typed
        {"dir.drw", ".drw", "dir.drw"},            // a folder is no file of the type
        {"dangling.lb3", ".LB3", "dangling.Lb3"},  // a link to a file not there yet
        {"sch.DRW", ".drw", "sch.DRW"},            // "sch.drw.bak" is another file
        {"mixed.txt", ".cmp", "mixed.txt"},        // another extension is kept
    };
    for (const Case& c : typedWithExtension) {
        EXPECT_EQ(WithDefaultExtension(dir_ + c.typed, c.ext), dir_ + c.given) << c.typed;
    }
    // A folder typed is the folder; a relative name is looked for in the current folder.
    EXPECT_EQ(WithDefaultExtension(dir_ + "dir.DRW", ".drw"), dir_ + "dir.DRW");
    const std::string back = CurrentFolder();
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    EXPECT_EQ(WithDefaultExtension("OLD", ".drw"), "OLD.DRW");
    EXPECT_EQ(WithDefaultExtension("OLD.drw", ".drw"), "OLD.DRW");
    ASSERT_EQ(::chdir(back.c_str()), 0);
}

}  // namespace

namespace {

TEST_F(TempFolder, FindsWindowsPathsInTheProgramFolder) {
    ASSERT_TRUE(MakeFolders(dir_ + "LIB"));
    ASSERT_TRUE(WriteFile(dir_ + "LIB/Logic74.lb3", "x"));
    SetProgramFolderForTesting(dir_);
    EXPECT_EQ(ResolveForeignPath("C:/Tebrix/LIB/LOGIC74.LB3"), dir_ + "LIB/Logic74.lb3");
    EXPECT_EQ(ResolveForeignPath("C:/Tebrix/lib/none.lb3"), "C:/Tebrix/lib/none.lb3");
    // Our own absolute paths are never redirected.
    EXPECT_EQ(ResolveForeignPath("/elsewhere/LIB/Logic74.lb3"), "/elsewhere/LIB/Logic74.lb3");
    SetProgramFolderForTesting("");
}

}  // namespace
