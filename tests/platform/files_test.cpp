#include "platform/fs/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

using namespace platform::fs;

namespace {

class Files : public ::testing::Test {
protected:
    CTempFolder temp_{"tebrix-files"};
    std::string dir_ = temp_.Path();
};

TEST_F(Files, TextModeWritesCrLfAndReadsEveryLineEnd) {
    ASSERT_TRUE(WriteTextFile(dir_ + "t.txt", "a\nb\n"));
    EXPECT_EQ(*ReadFile(dir_ + "t.txt"), "a\r\nb\r\n");
    ASSERT_TRUE(WriteFile(dir_ + "m.txt", "one\r\ntwo\nthree"));
    auto lines = ReadLines(dir_ + "m.txt");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_FALSE(ReadLines(dir_ + "missing.txt"));
}

TEST_F(Files, WritesExactBytesWithoutLineEnd) {
    ASSERT_TRUE(WriteFile(dir_ + "cmpname.txt", "OUT/my.net"));
    EXPECT_EQ(*ReadFile(dir_ + "cmpname.txt"), "OUT/my.net");
    ASSERT_TRUE(WriteFile(dir_ + "cmpname.txt", "x"));
    EXPECT_EQ(*ReadFile(dir_ + "cmpname.txt"), "x");
    ASSERT_TRUE(AppendFile(dir_ + "cmpname.txt", "yz"));
    EXPECT_EQ(*ReadFile(dir_ + "cmpname.txt"), "xyz");
    EXPECT_FALSE(ReadFile(dir_ + "cmpname.txt", 2));  // larger than the limit
    // Over the start: the tail of the longer old content stays; a missing file is created.
    ASSERT_TRUE(OverwriteStart(dir_ + "cmpname.txt", "Q"));
    EXPECT_EQ(*ReadFile(dir_ + "cmpname.txt"), "Qyz");
    ASSERT_TRUE(OverwriteStart(dir_ + "99.tmpf", "A.drw"));
    EXPECT_EQ(*ReadFile(dir_ + "99.tmpf"), "A.drw");
}

TEST_F(Files, ExclusiveCreateSaysWhetherTheFileWasNew) {
    EXPECT_EQ(CreateExclusive(dir_ + "watch.wch"), CreateResult::Created);
    EXPECT_EQ(CreateExclusive(dir_ + "watch.wch"), CreateResult::AlreadyThere);
    EXPECT_EQ(CreateExclusive(dir_ + "no/such/folder"), CreateResult::Failed);
}

TEST_F(Files, ReplaceKeepsTheOldFileWhenTheWriteFails) {
    ASSERT_TRUE(WriteFile(dir_ + "a.drw", "old"));
    ASSERT_TRUE(ReplaceFile(dir_ + "a.drw", "new"));
    EXPECT_EQ(*ReadFile(dir_ + "a.drw"), "new");
    // A folder that cannot be written: the replace fails and the old file stays.
    ASSERT_TRUE(MakeFolders(dir_ + "ro"));
    ASSERT_TRUE(WriteFile(dir_ + "ro/a.drw", "old"));
    chmod((dir_ + "ro").c_str(), 0555);
    if (geteuid() != 0) {
        EXPECT_FALSE(ReplaceFile(dir_ + "ro/a.drw", "new"));
        EXPECT_EQ(*ReadFile(dir_ + "ro/a.drw"), "old");
    }
    chmod((dir_ + "ro").c_str(), 0755);
    // No temporary file is left behind.
    EXPECT_EQ(ListFolder(dir_ + "ro"), std::vector<std::string>{"a.drw"});
    EXPECT_FALSE(ReplaceFile(dir_ + "missing/a.drw", "x"));
}

TEST_F(Files, DeletesByWildcardWithoutRegardToCase) {
    for (const char* n : {"a.tmpf", "B.TMPF", "c.tmp", "99.tmpf", "x.tmpfx"})
        ASSERT_TRUE(WriteFile(dir_ + n, ""));
    EXPECT_EQ(RemoveMatching(dir_, "*.tmpf"), 3);
    EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"c.tmp", "x.tmpfx"}));
    EXPECT_TRUE(MatchesWildcard("File0", "file?"));
    EXPECT_FALSE(MatchesWildcard("File10", "file?"));
}

TEST_F(Files, MakesNestedFolders) {
    EXPECT_TRUE(MakeFolders(dir_ + "Back/LIB"));
    EXPECT_TRUE(IsFolder(dir_ + "Back/LIB"));
    EXPECT_TRUE(MakeFolders(dir_ + "Back/LIB"));
    ASSERT_TRUE(WriteFile(dir_ + "f", ""));
    EXPECT_FALSE(MakeFolders(dir_ + "f/sub"));
}

}  // namespace
