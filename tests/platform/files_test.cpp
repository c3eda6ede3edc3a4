#include "platform/fs/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/fs/paths.h"
#include "platform/fs/textfilewriter.h"
#include "platform/fs/wholefile.h"
#include "tests/common/diskfaults.h"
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

namespace {

// Every way of writing a file whole, each given the target and its new bytes.
struct WholeWriter {
    const char* name;
    bool (*write)(const std::string& path, const std::string& bytes);
};
const WholeWriter kWholeWriters[] = {
    {"WriteFile", [](const std::string& p, const std::string& b) { return WriteFile(p, b); }},
    {"ReplaceFile", [](const std::string& p, const std::string& b) { return ReplaceFile(p, b); }},
    {"CopyFile",
     [](const std::string& p, const std::string& b) {
         // The source lies in a folder of its own and is written past the fault plan, so that
         // only the copy's own steps count and no step of it is missed.
         static CTempFolder source("tebrix-copysource");
         CDiskFaults* plan = InstallDiskFaults(nullptr);
         const bool written = WriteFile(source.Path() + "src", b);
         InstallDiskFaults(plan);
         return written && CopyFile(source.Path() + "src", p);
     }},
    {"CTextFileWriter",
     [](const std::string& p, const std::string& b) {
         platform::fs::CTextFileWriter out(p, platform::fs::CTextFileWriter::EMode::Rewrite);
         out.Write(b);
         return out.Close();
     }},
};

class WholeFiles : public ::testing::Test {
protected:
    CTempFolder temp_{"tebrix-whole"};
    std::string dir_ = temp_.Path();
    const std::string old_ = "old netlist";
    const std::string new_ = std::string(5000, 'n');  // no line end: the text writer would add CR
};

// A full disk or a read-only folder: the writer says so and the old file is as it was.
TEST_F(WholeFiles, AFailedWriteLeavesTheOldFile) {
    for (const WholeWriter& w : kWholeWriters) {
        for (std::size_t room : {std::size_t{0}, std::size_t{4096}}) {
            ASSERT_TRUE(WriteFile(dir_ + "abc.net", old_));
            CDiskFaultPlan disk;
            disk.Full(dir_, room);
            EXPECT_FALSE(w.write(dir_ + "abc.net", new_)) << w.name << " room " << room;
            EXPECT_EQ(*ReadFile(dir_ + "abc.net"), old_) << w.name << " room " << room;
            EXPECT_EQ(ListFolder(dir_), std::vector<std::string>{"abc.net"}) << w.name;
        }
        {
            CDiskFaultPlan disk;
            disk.ReadOnly(dir_);
            EXPECT_FALSE(w.write(dir_ + "abc.net", new_)) << w.name;
            EXPECT_EQ(*ReadFile(dir_ + "abc.net"), old_) << w.name;
        }
        // A file that did not exist before is not there at all.
        CDiskFaultPlan disk;
        disk.Full(dir_, 100);
        EXPECT_FALSE(w.write(dir_ + "new.net", new_)) << w.name;
        EXPECT_FALSE(Exists(dir_ + "new.net")) << w.name;
    }
}

// A program stopped after any step of a write leaves the old bytes or the new ones under the
// name, never a part; the temporary it may leave goes at the next write into that folder.
TEST_F(WholeFiles, AStopAtAnyStepLeavesTheOldFileOrTheNewOne) {
    for (const WholeWriter& w : kWholeWriters) {
        // Stopped amid the bytes, from right after the open of the file that takes them (0) to
        // just before the last one: the new bytes are not under the name yet.
        for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, new_.size() - 1}) {
            ASSERT_TRUE(WriteFile(dir_ + "abc.net", old_));
            {
                CDiskFaultPlan disk;
                disk.StopAfterBytes(dir_, bytes);
                (void)w.write(dir_ + "abc.net", new_);
            }
            EXPECT_EQ(*ReadFile(dir_ + "abc.net"), old_)
                << w.name << " stopped after " << bytes << " bytes";
            ASSERT_TRUE(WriteFile(dir_ + "other.txt", "x"));
            EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"abc.net", "other.txt"}))
                << w.name << " stopped after " << bytes << " bytes";
            ASSERT_TRUE(RemoveFile(dir_ + "other.txt"));
        }
        std::size_t steps = 0;
        {
            ASSERT_TRUE(WriteFile(dir_ + "abc.net", old_));
            CDiskFaultPlan count;
            ASSERT_TRUE(w.write(dir_ + "abc.net", new_)) << w.name;
            steps = count.Steps().size();
        }
        ASSERT_GE(steps, 3u) << w.name;  // create, write, rename at least
        for (std::size_t stop = 0; stop <= steps; ++stop) {
            ASSERT_TRUE(WriteFile(dir_ + "abc.net", old_));
            {
                CDiskFaultPlan disk;
                disk.StopAfter(stop);
                (void)w.write(dir_ + "abc.net", new_);
            }
            const std::string now = *ReadFile(dir_ + "abc.net");
            EXPECT_TRUE(now == old_ || now == new_) << w.name << " stopped after " << stop;
            EXPECT_EQ(now == new_, stop == steps) << w.name << " stopped after " << stop;
            ASSERT_TRUE(WriteFile(dir_ + "other.txt", "x"));
            EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"abc.net", "other.txt"}))
                << w.name << " stopped after " << stop;
            ASSERT_TRUE(RemoveFile(dir_ + "other.txt"));
        }
    }
}

TEST_F(WholeFiles, OnlyStaleTemporariesOfThatExactPatternAreRemoved) {
    for (const char* n : {".tebrix-save-Ab12Z9", ".tebrix-save-abc", ".tebrix-save-Ab12Z9x",
                          "tebrix-save-Ab12Z9", "a.drw"})
        ASSERT_TRUE(WriteFile(dir_ + n, "left"));
    // A temporary that another write holds open is alive and stays.
    platform::fs::CWholeFileWrite alive(dir_ + "b.drw");
    ASSERT_TRUE(alive.IsOpen());
    ASSERT_TRUE(alive.Write("b"));
    ASSERT_TRUE(ReplaceFile(dir_ + "a.drw", "a"));
    std::vector<std::string> names = ListFolder(dir_);
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.rfind(".tebrix-save-", 0) == 0; }),
              3);  // the two of other shapes and the live one
    EXPECT_FALSE(Exists(dir_ + ".tebrix-save-Ab12Z9"));
    EXPECT_TRUE(Exists(dir_ + "tebrix-save-Ab12Z9"));
    ASSERT_TRUE(alive.Commit(false));
    EXPECT_EQ(*ReadFile(dir_ + "b.drw"), "b");
}

// Files that go in place together are each finished before the first is committed: a finished
// file is complete beside its name and only its rename is left; one whose write failed
// finishes with false and never goes in place.
TEST_F(WholeFiles, AFinishedFileHasOnlyItsRenameLeft) {
    ASSERT_TRUE(WriteFile(dir_ + "a.drw", "old a"));
    ASSERT_TRUE(WriteFile(dir_ + "b.drw", "old b"));
    platform::fs::CWholeFileWrite a(dir_ + "a.drw");
    platform::fs::CWholeFileWrite b(dir_ + "b.drw");
    ASSERT_TRUE(a.Write("new a"));
    {
        CDiskFaultPlan disk;
        disk.Full(dir_, 2);
        EXPECT_FALSE(b.Write("new b"));
    }
    ASSERT_TRUE(a.Finish(true));
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(b.Finish(true));
    EXPECT_FALSE(b.Commit(true));
    EXPECT_EQ(*ReadFile(dir_ + "b.drw"), "old b");
    EXPECT_EQ(*ReadFile(dir_ + "a.drw"), "old a");
    {
        // From here on only the rename reaches the disk.
        CDiskFaultPlan disk;
        ASSERT_TRUE(a.Commit(true));
        ASSERT_EQ(disk.Steps().size(), 1u);
        EXPECT_EQ(disk.Steps()[0].first, CDiskFaultPlan::EDiskStep::Rename);
    }
    EXPECT_EQ(*ReadFile(dir_ + "a.drw"), "new a");
    EXPECT_FALSE(a.Commit(true));
    EXPECT_EQ(ListFolder(dir_), (std::vector<std::string>{"a.drw", "b.drw"}));
}

// A FIFO (or any file that is not a regular one) is refused at once instead of waited on.
TEST_F(WholeFiles, AFifoIsRefusedAtOnce) {
    const std::string fifo = dir_ + "tmp.drw";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Should the read wait for a writer, this one comes after two seconds with no bytes, and
    // the read would then wrongly succeed with an empty file.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    EXPECT_FALSE(ReadFile(fifo));
    EXPECT_FALSE(ReadLines(fifo));
    writer.join();
}

}  // namespace
