#include "platform/fs/files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/fs/filemessages.h"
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
    // Whatever stands under the name is there, also what no write may replace.
    ASSERT_EQ(::mkfifo((dir_ + "pipe").c_str(), 0600), 0);
    EXPECT_EQ(CreateExclusive(dir_ + "pipe"), CreateResult::AlreadyThere);
    ASSERT_EQ(::symlink("gone", (dir_ + "dangling").c_str()), 0);
    EXPECT_EQ(CreateExclusive(dir_ + "dangling"), CreateResult::AlreadyThere);
    EXPECT_FALSE(Exists(dir_ + "gone"));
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

// What a file was stays what it is after every whole write. Each case makes the files of one
// situation in a fresh folder, names what is written, and says what must hold afterwards.
class KeptFiles : public ::testing::Test {
protected:
    void SetUp() override { oldMask_ = ::umask(022); }
    void TearDown() override { ::umask(oldMask_); }

    // lstat of a name; its mode is 0 when there is nothing there.
    static struct stat Of(const std::string& path) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) st.st_mode = 0;
        return st;
    }
    static std::string LinkOf(const std::string& path) {
        std::error_code error;
        return std::filesystem::read_symlink(path, error).string();
    }
    static bool Link(const std::string& to, const std::string& name) {
        return ::symlink(to.c_str(), name.c_str()) == 0;
    }
    // A Unix socket file at `path` (the socket itself is closed; its file stays).
    static bool SocketAt(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path) return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0) return false;
        std::copy(path.begin(), path.end(), address.sun_path);
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    // A group this process may give its files other than the one they get: any group for
    // root, else one of its supplementary groups; -1 when there is none.
    static gid_t OtherGroup() {
        if (::geteuid() == 0) return 4242;
        gid_t groups[256];
        const int count = ::getgroups(256, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != ::getegid()) return groups[i];
        return static_cast<gid_t>(-1);
    }

    mode_t oldMask_ = 0;
};

TEST_F(KeptFiles, ALinkStaysALinkAndAFileKeepsItsPermissions) {
    const std::string old = "old drawing", now = "new drawing";
    const gid_t group = OtherGroup();
    struct Case {
        const char* what;
        const char* name;                                  // written, below the folder
        const char* real;                                  // where the bytes must land
        std::function<bool(const std::string& dir)> make;  // the situation
        mode_t mode;                                       // of `real` afterwards
        std::vector<const char*> links;                    // links that must stay as they were
    } cases[] = {
        {"a symbolic link",
         "DRW/link.net",
         "shared/real.net",
         [&](const std::string& d) {
             return WriteFile(d + "shared/real.net", old) &&
                    Link(d + "shared/real.net", d + "DRW/link.net");
         },
         0644,
         {"DRW/link.net"}},
        {"a relative link",
         "DRW/link.net",
         "shared/real.net",
         [&](const std::string& d) {
             return WriteFile(d + "shared/real.net", old) &&
                    Link("../shared/real.net", d + "DRW/link.net");
         },
         0644,
         {"DRW/link.net"}},
        {"a link to a link",
         "DRW/a.net",
         "shared/real.net",
         [&](const std::string& d) {
             return WriteFile(d + "shared/real.net", old) && Link("real.net", d + "shared/b.net") &&
                    Link("../shared/b.net", d + "DRW/a.net");
         },
         0644,
         {"DRW/a.net", "shared/b.net"}},
        {"a link to a file not there yet",
         "DRW/link.net",
         "shared/new.net",
         [&](const std::string& d) { return Link("../shared/new.net", d + "DRW/link.net"); },
         0644,
         {"DRW/link.net"}},
        {"a private file",
         "DRW/private.drw",
         "DRW/private.drw",
         [&](const std::string& d) {
             return WriteFile(d + "DRW/private.drw", old) &&
                    ::chmod((d + "DRW/private.drw").c_str(), 0600) == 0;
         },
         0600,
         {}},
        {"a link to a private file",
         "Tebrix_PartNet.INI",
         "dotfiles/PartNet.INI",
         [&](const std::string& d) {
             return WriteFile(d + "dotfiles/PartNet.INI", old) &&
                    ::chmod((d + "dotfiles/PartNet.INI").c_str(), 0600) == 0 &&
                    Link("dotfiles/PartNet.INI", d + "Tebrix_PartNet.INI");
         },
         0600,
         {"Tebrix_PartNet.INI"}},
        {"a file of a group",
         "DRW/team.drw",
         "DRW/team.drw",
         [&](const std::string& d) {
             const std::string path = d + "DRW/team.drw";
             return WriteFile(path, old) && ::chmod(path.c_str(), 0640) == 0 &&
                    (group == static_cast<gid_t>(-1) ||
                     ::chown(path.c_str(), static_cast<uid_t>(-1), group) == 0);
         },
         0640,
         {}},
        {"a new file",
         "DRW/new.drw",
         "DRW/new.drw",
         [](const std::string&) { return true; },
         0644,
         {}},
    };
    for (const WholeWriter& w : kWholeWriters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.what);
            CTempFolder temp("tebrix-kept");
            const std::string& d = temp.Path();
            ASSERT_TRUE(MakeFolders(d + "DRW") && MakeFolders(d + "shared") &&
                        MakeFolders(d + "dotfiles"));
            ASSERT_TRUE(c.make(d));
            const struct stat before = Of(d + c.real);
            std::vector<std::string> linkTexts;
            for (const char* name : c.links) linkTexts.push_back(LinkOf(d + name));
            ASSERT_TRUE(w.write(d + c.name, now));
            EXPECT_EQ(ReadFile(d + c.real).value_or("<missing>"), now);
            const struct stat after = Of(d + c.real);
            EXPECT_TRUE(S_ISREG(after.st_mode));
            EXPECT_EQ(after.st_mode & 07777, c.mode);
            if (before.st_mode != 0) {
                EXPECT_EQ(after.st_gid, before.st_gid);
            }
            for (std::size_t i = 0; i < c.links.size(); ++i) {
                EXPECT_TRUE(S_ISLNK(Of(d + c.links[i]).st_mode)) << c.links[i];
                EXPECT_EQ(LinkOf(d + c.links[i]), linkTexts[i]) << c.links[i];
            }
            // Nothing is left beside the name or beside the file it leads to.
            for (const char* folder : {"DRW", "shared", "dotfiles", ""}) {
                for (const std::string& n : ListFolder(d + folder))
                    EXPECT_EQ(n.rfind(".tebrix-save-", 0), std::string::npos) << folder << n;
            }
        }
    }
}

// A file with a second hard link is replaced under the name written; the other name keeps the
// earlier bytes. A chain of links that never ends is refused and changes nothing.
TEST_F(KeptFiles, AHardLinkedNameIsReplacedAloneAndALoopIsRefused) {
    CTempFolder temp("tebrix-kept");
    const std::string& d = temp.Path();
    ASSERT_TRUE(WriteFile(d + "a.drw", "old"));
    ASSERT_EQ(::link((d + "a.drw").c_str(), (d + "b.drw").c_str()), 0);
    ASSERT_TRUE(ReplaceFile(d + "a.drw", "new"));
    EXPECT_EQ(*ReadFile(d + "a.drw"), "new");
    EXPECT_EQ(*ReadFile(d + "b.drw"), "old");

    ASSERT_TRUE(Link("l2.drw", d + "l1.drw") && Link("l1.drw", d + "l2.drw"));
    EXPECT_FALSE(WriteTarget(d + "l1.drw"));
    EXPECT_FALSE(ReplaceFile(d + "l1.drw", "new"));
    EXPECT_EQ(LinkOf(d + "l1.drw"), "l2.drw");
    EXPECT_EQ(LinkOf(d + "l2.drw"), "l1.drw");
    EXPECT_EQ(ListFolder(d), (std::vector<std::string>{"a.drw", "b.drw", "l1.drw", "l2.drw"}));
}

// Only a regular file is replaced. Where the name, or the file its links lead to, is a FIFO, a
// folder, a socket or a device node, or where the links never end, every writer of the suite
// refuses at once (a FIFO is never waited on), and so does a removal: nothing there changes and
// nothing is left beside it.
TEST_F(KeptFiles, OnlyARegularFileIsReplacedOrRemoved) {
    struct Writer {
        const char* name;
        std::function<bool(const std::string&)> write;
    };
    std::vector<Writer> writers;
    for (const WholeWriter& w : kWholeWriters) {
        writers.push_back({w.name, [&w](const std::string& p) { return w.write(p, "new"); }});
    }
    writers.push_back({"AppendFile", [](const std::string& p) { return AppendFile(p, "new"); }});
    writers.push_back(
        {"OverwriteStart", [](const std::string& p) { return OverwriteStart(p, "new"); }});
    writers.push_back({"CTextFileWriter appending", [](const std::string& p) {
                           CTextFileWriter out(p, CTextFileWriter::EMode::Append);
                           out.Write("new");
                           return out.Close();
                       }});
    writers.push_back({"CWholeFileWrite, a given name", [](const std::string& p) {
                           CWholeFileWrite out(p, EWriteName::Given);
                           return out.Write("new") && out.Commit(false);
                       }});
    writers.push_back({"RemoveFile", [](const std::string& p) { return RemoveFile(p); }});

    struct Case {
        const char* what;
        std::function<bool(const std::string& dir)> make;  // at "OUT/abc.net", maybe via "x/"
        const char* target;  // what is there, after the links (empty: a loop)
        mode_t type;
    } cases[] = {
        {"a FIFO",
         [](const std::string& d) { return ::mkfifo((d + "OUT/abc.net").c_str(), 0600) == 0; },
         "OUT/abc.net", S_IFIFO},
        {"a link to a FIFO",
         [](const std::string& d) {
             return ::mkfifo((d + "x/pipe").c_str(), 0600) == 0 &&
                    Link("../x/pipe", d + "OUT/abc.net");
         },
         "x/pipe", S_IFIFO},
        {"a folder", [](const std::string& d) { return MakeFolders(d + "OUT/abc.net"); },
         "OUT/abc.net", S_IFDIR},
        {"a link to a folder",
         [](const std::string& d) { return Link(d + "x", d + "OUT/abc.net"); }, "x", S_IFDIR},
        {"a socket", [](const std::string& d) { return SocketAt(d + "OUT/abc.net"); },
         "OUT/abc.net", S_IFSOCK},
        {"a link to a device node",
         [](const std::string& d) {
             return ::mknod((d + "x/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                    Link("../x/null", d + "OUT/abc.net");
         },
         "x/null", S_IFCHR},
        {"a loop of links",
         [](const std::string& d) {
             return Link("abc.nxt", d + "OUT/abc.net") && Link("abc.net", d + "OUT/abc.nxt");
         },
         "", S_IFLNK},
    };
    for (const Case& c : cases) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(std::string(c.what) + ", " + w.name);
            CTempFolder temp("tebrix-kept");
            const std::string& d = temp.Path();
            ASSERT_TRUE(MakeFolders(d + "OUT") && MakeFolders(d + "x"));
            if (!c.make(d)) {
                // Device nodes need the right to make them.
                ASSERT_EQ(c.type, S_IFCHR) << std::strerror(errno);
                GTEST_LOG_(INFO) << "skipped: " << c.what << " cannot be made here";
                break;
            }
            const std::string name = d + "OUT/abc.net";
            const std::string there = *c.target ? d + c.target : name;
            const struct stat before = Of(there);
            const CWriteTarget found = FindWriteTarget(name, EWriteName::Own);
            if (*c.target) {
                EXPECT_EQ(found.fault, ETargetFault::NotRegular);
                EXPECT_EQ(Of(found.path).st_ino, Of(there).st_ino) << found.path;
                EXPECT_EQ(WriteRefusal(name, EWriteName::Given),
                          NotRegularFileMessage(name, found.path));
            } else {
                EXPECT_EQ(found.fault, ETargetFault::Loop);
                EXPECT_EQ(WriteRefusal(name, EWriteName::Given), LinkLoopMessage(name));
            }

            EXPECT_FALSE(w.write(name));
            const struct stat after = Of(there);
            EXPECT_EQ(after.st_mode & S_IFMT, c.type);
            EXPECT_EQ(after.st_ino, before.st_ino);
            for (const char* folder : {"OUT", "x"}) {
                for (const std::string& n : ListFolder(d + folder))
                    EXPECT_EQ(n.rfind(".tebrix-save-", 0), std::string::npos) << folder << n;
            }
        }
    }
}

// A sweep of stray files found by a pattern ("*.tmpf" at the editor's start, "*.por" when a drawing
// is closed) removes each name it finds, whatever it is, and never what a link leads to: a link
// to a file elsewhere goes as a link and that file keeps its bytes; a FIFO, a socket or a device
// node goes by its name, without being opened. A folder of that name stays and is no failure.
TEST_F(KeptFiles, ASweepRemovesTheNamesItFindsNeverWhatALinkLeadsTo) {
    struct Case {
        const char* what;
        // Makes `name` in the swept folder; "outside/" beside it holds what links lead to.
        std::function<bool(const std::string& name, const std::string& outside)> make;
        bool stays;  // a folder is no stray file
    } cases[] = {
        {"a file", [](const std::string& n, const std::string&) { return WriteFile(n, "x"); },
         false},
        {"a link to a file elsewhere",
         [](const std::string& n, const std::string& o) { return Link(o + "keep.txt", n); }, false},
        {"a relative link to a file elsewhere",
         [](const std::string& n, const std::string&) { return Link("outside/keep.txt", n); },
         false},
        {"a link to a drawing elsewhere",
         [](const std::string& n, const std::string& o) { return Link(o + "plan.drw", n); }, false},
        {"a link to nothing",
         [](const std::string& n, const std::string& o) { return Link(o + "gone", n); }, false},
        {"a link to a folder",
         [](const std::string& n, const std::string& o) { return Link(o + "folder", n); }, false},
        {"a loop of links",
         [](const std::string& n, const std::string&) { return Link(FileName(n), n); }, false},
        {"a FIFO",
         [](const std::string& n, const std::string&) { return ::mkfifo(n.c_str(), 0600) == 0; },
         false},
        {"a link to a FIFO elsewhere",
         [](const std::string& n, const std::string& o) { return Link(o + "pipe", n); }, false},
        {"a socket", [](const std::string& n, const std::string&) { return SocketAt(n); }, false},
        {"a device node",
         [](const std::string& n, const std::string&) {
             return ::mknod(n.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         false},
        {"a folder", [](const std::string& n, const std::string&) { return MakeFolders(n); }, true},
    };
    for (const char* pattern : {"*.tmpf", "*.por"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pattern) + ", " + c.what);
            CTempFolder temp("tebrix-sweep");
            const std::string folder = temp.Path() + "program/";
            const std::string outside = temp.Path() + "outside/";
            ASSERT_TRUE(MakeFolders(folder) && MakeFolders(outside + "folder"));
            ASSERT_TRUE(WriteFile(outside + "keep.txt", "kept") &&
                        WriteFile(outside + "plan.drw", "drawing") &&
                        WriteFile(outside + "folder/inside.txt", "kept"));
            ASSERT_EQ(::mkfifo((outside + "pipe").c_str(), 0600), 0);
            ASSERT_TRUE(::symlink("../outside", (folder + "outside").c_str()) == 0);
            ASSERT_TRUE(WriteFile(folder + "other.txt", "stays"));
            const std::string name = folder + (std::string("Stray") + (pattern + 1));
            if (!c.make(name, outside)) {
                ASSERT_STREQ(c.what, "a device node") << std::strerror(errno);
                GTEST_LOG_(INFO) << "skipped: " << c.what << " cannot be made here";
                continue;
            }
            std::vector<std::string> failed;
            EXPECT_EQ(RemoveMatching(folder, pattern, &failed), c.stays ? 0 : 1);
            EXPECT_TRUE(failed.empty());
            EXPECT_EQ(Of(name).st_mode != 0, c.stays);
            // Nothing a link led to, and nothing else, was touched.
            EXPECT_EQ(ReadFile(outside + "keep.txt").value_or("<gone>"), "kept");
            EXPECT_EQ(ReadFile(outside + "plan.drw").value_or("<gone>"), "drawing");
            EXPECT_EQ(ReadFile(outside + "folder/inside.txt").value_or("<gone>"), "kept");
            EXPECT_TRUE(S_ISFIFO(Of(outside + "pipe").st_mode));
            EXPECT_EQ(ReadFile(folder + "other.txt").value_or("<gone>"), "stays");
            EXPECT_TRUE(S_ISLNK(Of(folder + "outside").st_mode));
        }
    }
}

// A name of the suite's own (a report, a hand-over, a netlist under its fixed name) is written
// where its link leads, and removed there, unless the link leads onto a library, a drawing or
// another of the suite's files: then nothing is written, appended or removed, and the file the
// link leads to keeps its bytes. A name a person gave follows its link anywhere. The folder is
// the program folder, which holds the suite's fixed files.
TEST_F(KeptFiles, AnOwnNameIsNeverCarriedOntoWhatTheSuiteKeeps) {
    struct Case {
        const char* name;  // the own name, a link
        const char* link;  // what the link says
        const char* real;  // the file it leads to, from the folder
        bool refused;
        // A further link made first: another fixed file kept elsewhere.
        const char* otherName = nullptr;
        const char* otherLink = nullptr;
    } cases[] = {
        {"work/list.txt", "../LIB/Userlib.LB3", "LIB/Userlib.LB3", true},
        {"work/list.txt", "../LIB/new.lib", "LIB/new.lib", true},  // a library not there yet
        {"tmp.drw", "DRW/sample.drw", "DRW/sample.drw", true},
        {"OUT/abc.net", "../CMP/old.CMP", "CMP/old.CMP", true},
        {"buhind.tmp", "work/list.txt", "work/list.txt", true},  // a suite's file of another name
        {"OUT/abc.nxt", "../TMP.PTO99", "TMP.PTO99", true},
        {"OUT/abc.net", "chain.net", "LIB/Userlib.LB3", true},  // through a second link
        {"Tebrix_PartNet.INI", "dotfiles/Tebrix_PartNet.INI", "dotfiles/Tebrix_PartNet.INI",
         false},  // a settings file kept elsewhere under its own name
        {"OUT/abc.net", "../shared/board.net", "shared/board.net", false},
        // A fixed name may follow its link to a file of the same name anywhere, whatever it is
        // called: the hand-over and the backups kept in another folder.
        {"tmp.drw", "shared/tmp.drw", "shared/tmp.drw", false},
        {"cmpname.txt", "shared/CMPNAME.TXT", "shared/CMPNAME.TXT", false},
        {"Back/LIB/back_Userlib.LB3", "../../shared/back_Userlib.LB3", "shared/back_Userlib.LB3",
         false},
        {"Back/DRW/back_plan.drw", "../../shared/back_plan.drw", "shared/back_plan.drw", false},
        // But not onto a drawing, a library or a suite's file of another name.
        {"Back/DRW/back_plan.drw", "../../DRW/sample.drw", "DRW/sample.drw", true},
        {"tmp.drw", "shared/tmp.pto99", "shared/tmp.pto99", true},
        // Nor onto another of the suite's fixed files that bears the same name: the hand-over
        // "tmp.drw", the drawing of the packing folder, the one unpacking leaves in "DRW",
        // wherever the link's path goes, also where that file is not there yet.
        {"DRW/tmp.drw", "../tmp.drw", "tmp.drw", true},
        {"POST/tmp.drw", "../tmp.drw", "tmp.drw", true},
        {"DRW/tmp.drw", "../shared/../tmp.drw", "tmp.drw", true},
        {"tmp.drw", "POST/tmp.drw", "POST/tmp.drw", true},
        {"POST/POST/tmp.drw", "../../DRW/tmp.drw", "DRW/tmp.drw", true},
        // Nor onto the file where another of them is kept through its own link.
        {"DRW/tmp.drw", "../shared/tmp.drw", "shared/tmp.drw", true, "tmp.drw", "shared/tmp.drw"},
        // Nor onto the file where another program's fixed file lies, whatever it is called, also
        // where that file is not there yet: one job's output never lands on another's.
        {"OUT/abc.partpart", "abc.net", "OUT/abc.net", true},
        {"tmp.pto99", "OUT/abc.part", "OUT/abc.part", true},
        {"work/list.txt", "../dupnames10.tmp", "dupnames10.tmp", true},
        {"OUT/abc.net", "../shared/board.nxt", "shared/board.nxt", true, "OUT/abc.nxt",
         "../shared/board.nxt"},
        // A file of the same name that no other fixed file is stays open to it.
        {"DRW/tmp.drw", "../shared/tmp.drw", "shared/tmp.drw", false},
        {"POST/tmp.drw", "../shared/tmp.drw", "shared/tmp.drw", false, "tmp.drw",
         "shared/other/tmp.drw"},
    };
    struct CProgramFolderBack {
        ~CProgramFolderBack() { SetProgramFolderForTesting(""); }
    } back;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.link);
        CTempFolder temp("tebrix-kept");
        const std::string& d = temp.Path();
        SetProgramFolderForTesting(d);
        for (const char* folder : {"work", "LIB", "DRW", "OUT", "CMP", "dotfiles", "shared",
                                   "shared/other", "Back/LIB", "Back/DRW", "POST/POST"})
            ASSERT_TRUE(MakeFolders(d + folder));
        for (const char* kept :
             {"LIB/Userlib.LB3", "DRW/sample.drw", "CMP/old.CMP", "work/list.txt", "TMP.PTO99",
              "dotfiles/Tebrix_PartNet.INI", "shared/board.net", "shared/tmp.drw",
              "shared/CMPNAME.TXT", "shared/back_Userlib.LB3", "shared/back_plan.drw",
              "shared/tmp.pto99", "tmp.drw", "shared/other/tmp.drw"}) {
            if (std::string(kept) != c.name && (!c.otherName || std::string(kept) != c.otherName)) {
                ASSERT_TRUE(WriteFile(d + kept, "kept"));
            }
        }
        ASSERT_TRUE(Link("../LIB/Userlib.LB3", d + "OUT/chain.net"));
        if (c.otherName) {
            ASSERT_TRUE(Link(c.otherLink, d + c.otherName));
        }
        ASSERT_TRUE(Link(c.link, d + c.name));
        const std::string name = d + c.name;
        const std::string real = d + c.real;
        const std::string before = ReadFile(real).value_or("<missing>");

        EXPECT_EQ(FindWriteTarget(name, EWriteName::Given).fault, ETargetFault::None);
        EXPECT_EQ(FindWriteTarget(name, EWriteName::Own).fault,
                  c.refused ? ETargetFault::Protected : ETargetFault::None);
        if (c.refused) {
            EXPECT_EQ(WriteRefusal(name, EWriteName::Own),
                      ProtectedLinkMessage(name, FindWriteTarget(name, EWriteName::Own).path));
            EXPECT_FALSE(WriteFile(name, "new"));
            EXPECT_FALSE(ReplaceFile(name, "new"));
            EXPECT_FALSE(AppendFile(name, "new"));
            EXPECT_FALSE(OverwriteStart(name, "new"));
            EXPECT_FALSE(RemoveFile(name));
            EXPECT_EQ(ReadFile(real).value_or("<missing>"), before);
        } else {
            ASSERT_TRUE(WriteFile(name, "new"));
            EXPECT_EQ(ReadFile(real).value_or("<missing>"), "new");
            ASSERT_TRUE(AppendFile(name, "er"));
            EXPECT_EQ(ReadFile(real).value_or("<missing>"), "newer");
            // The removal goes where the write went: the file, not the link.
            EXPECT_TRUE(RemoveFile(name));
            EXPECT_FALSE(Exists(real));
        }
        EXPECT_TRUE(S_ISLNK(Of(name).st_mode));
        EXPECT_EQ(LinkOf(name), c.link);
    }
    // An own name that is no link is the suite's own file, whatever it is called.
    CTempFolder temp("tebrix-kept");
    ASSERT_TRUE(MakeFolders(temp.Path() + "Back/LIB"));
    EXPECT_TRUE(WriteFile(temp.Path() + "Back/LIB/back_Userlib.LB3", "backup"));
    EXPECT_TRUE(RemoveFile(temp.Path() + "Back/LIB/back_Userlib.LB3"));
}

// Puts back, when it goes, the program folder and the current folder of the test.
class CFoldersBack {
public:
    CFoldersBack() : m_current(std::filesystem::current_path()) {}
    ~CFoldersBack() {
        SetProgramFolderForTesting("");
        std::error_code error;
        std::filesystem::current_path(m_current, error);
    }
    CFoldersBack(const CFoldersBack&) = delete;
    CFoldersBack& operator=(const CFoldersBack&) = delete;
    // The test's current folder.
    const std::filesystem::path& Current() const { return m_current; }

private:
    std::filesystem::path m_current;
};

// The settings files are taken from the current folder when one is there, else from the program
// folder: the two of one name are one kind, and may be one file (a dotfile manager links both to
// one file; a project's file may be a link to the program folder's). A link still never carries
// a settings file onto a fixed file of another kind, nor is a settings file of another folder one
// of them. The current folder is "proj", the program folder "prog", "dot" holds the kept files.
TEST_F(KeptFiles, TheSettingsOfBothFoldersMayBeOneFile) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links;  // name -> what the link says
        const char* written;                                     // the settings file written
        const char* real;                                        // the file it leads to
        bool refused;
    } cases[] = {
        {"both net settings linked to one dotfile",
         {{"prog/Tebrix_PartNet.INI", "../dot/Tebrix_PartNet.INI"},
          {"proj/Tebrix_PartNet.INI", "../dot/Tebrix_PartNet.INI"}},
         "proj/Tebrix_PartNet.INI",
         "dot/Tebrix_PartNet.INI",
         false},
        {"the project's linked to the program folder's",
         {{"proj/Tebrix_PartNet.INI", "../prog/Tebrix_PartNet.INI"}},
         "proj/Tebrix_PartNet.INI",
         "prog/Tebrix_PartNet.INI",
         false},
        {"the program folder's linked to the project's",
         {{"prog/Tebrix_PartNet.INI", "../proj/Tebrix_PartNet.INI"}},
         "prog/Tebrix_PartNet.INI",
         "proj/Tebrix_PartNet.INI",
         false},
        {"both editor settings, another letter case, linked to one file of another name",
         {{"prog/Tebrix_Drafter.INI", "../dot/drafter.ini"},
          {"proj/tebrix_drafter.ini", "../dot/drafter.ini"}},
         "proj/tebrix_drafter.ini",
         "dot/drafter.ini",
         false},
        {"the editor's settings onto the file of the net settings",
         {{"prog/Tebrix_PartNet.INI", "../dot/shared.ini"},
          {"proj/Tebrix_Drafter.INI", "../dot/shared.ini"}},
         "proj/Tebrix_Drafter.INI",
         "dot/shared.ini",
         true},
        {"the net settings onto the file of the hand-over name",
         {{"prog/cmpname.txt", "../dot/shared.ini"},
          {"proj/Tebrix_PartNet.INI", "../dot/shared.ini"}},
         "proj/Tebrix_PartNet.INI",
         "dot/shared.ini",
         true},
        {"a settings file of a third folder",
         {{"prog/Tebrix_PartNet.INI", "../dot/Tebrix_PartNet.INI"},
          {"other/Tebrix_PartNet.INI", "../dot/Tebrix_PartNet.INI"}},
         "other/Tebrix_PartNet.INI",
         "dot/Tebrix_PartNet.INI",
         true},
    };
    const CFoldersBack back;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder temp("tebrix-kept");
        const std::string& d = temp.Path();
        for (const char* folder : {"prog", "proj", "dot", "other"})
            ASSERT_TRUE(MakeFolders(d + folder));
        for (const auto& [name, link] : c.links) ASSERT_TRUE(Link(link, d + name));
        ASSERT_TRUE(WriteFile(d + c.real, "kept"));
        SetProgramFolderForTesting(d + "prog/");
        std::filesystem::current_path(d + "proj");
        const std::string name = d + c.written;
        const std::string real = d + c.real;

        const CWriteTarget found = FindWriteTarget(name, EWriteName::Own);
        EXPECT_EQ(found.fault, c.refused ? ETargetFault::Protected : ETargetFault::None);
        if (c.refused) {
            EXPECT_EQ(WriteRefusal(name, EWriteName::Own), ProtectedLinkMessage(name, found.path));
            EXPECT_FALSE(ReplaceFile(name, "new"));
            EXPECT_FALSE(RemoveFile(name));
            EXPECT_EQ(ReadFile(real).value_or("<missing>"), "kept");
        } else {
            ASSERT_TRUE(ReplaceFile(name, "new"));
            EXPECT_EQ(ReadFile(real).value_or("<missing>"), "new");
        }
        for (const auto& [linkName, link] : c.links) EXPECT_EQ(LinkOf(d + linkName), link);
        std::filesystem::current_path(back.Current());
    }
}

// A folder link can make one fixed file of the suite another: with "DRW" a link to the program
// folder, "DRW/tmp.drw", which every opening of a drawing removes, is the hand-over "tmp.drw". A
// fixed name that a link of one of its folders carries where another fixed file lies is refused
// as a link of the name itself is: nothing is written or removed, and the refusal says where the
// name leads. The hand-over itself, reached through no link, is written as before; a folder link
// to where no other fixed file lies is followed.
TEST_F(KeptFiles, AFolderLinkNeverMakesOneFixedFileAnother) {
    struct Case {
        const char* folder;  // the folder that is a link
        const char* link;    // what it says
        const char* name;    // the fixed name written
        const char* lands;   // where it lands, from the program folder
        bool refused;
        bool handOverThere = true;
    } cases[] = {
        {"DRW", ".", "DRW/tmp.drw", "tmp.drw", true},
        {"DRW", ".", "DRW/tmp.drw", "tmp.drw", true, false},
        {"DRW", ".", "tmp.drw", "tmp.drw", false},
        {"POST", ".", "POST/tmp.drw", "tmp.drw", true},
        {"POST", ".", "POST/POST/tmp.drw", "tmp.drw", true},
        {"POST", "DRW", "POST/tmp.drw", "DRW/tmp.drw", true},
        {"POST/POST", "..", "POST/POST/tmp.drw", "tmp.drw", true},
        {"DRW", "../elsewhere", "DRW/tmp.drw", "../elsewhere/tmp.drw", false},
        {"work", ".", "work/list.txt", "list.txt", false},
    };
    const CFoldersBack back;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " -> " + c.link + ", " + c.name +
                     (c.handOverThere ? "" : ", no hand-over"));
        CTempFolder temp("tebrix-kept");
        const std::string prog = temp.Path() + "prog/";
        for (const char* folder : {"prog/DRW", "prog/POST", "prog/work", "elsewhere"})
            ASSERT_TRUE(MakeFolders(temp.Path() + folder));
        std::filesystem::remove_all(prog + c.folder);
        ASSERT_TRUE(Link(c.link, prog + c.folder));
        if (c.handOverThere) {
            ASSERT_TRUE(WriteFile(prog + "tmp.drw", "the hand-over"));
        }
        SetProgramFolderForTesting(prog);
        const std::string name = prog + c.name;
        const std::string lands = prog + c.lands;
        const std::string before = ReadFile(lands).value_or("<missing>");

        const CWriteTarget found = FindWriteTarget(name, EWriteName::Own);
        EXPECT_EQ(found.fault, c.refused ? ETargetFault::Protected : ETargetFault::None);
        if (c.refused) {
            char* real = ::realpath(FolderOf(lands).c_str(), nullptr);
            ASSERT_TRUE(real);
            const std::string where = std::string(real) + "/" + FileName(lands);
            std::free(real);
            EXPECT_EQ(WriteRefusal(name, EWriteName::Own), ProtectedLinkMessage(name, where));
            EXPECT_FALSE(WriteFile(name, "new"));
            EXPECT_FALSE(ReplaceFile(name, "new"));
            EXPECT_FALSE(RemoveFile(name));
            EXPECT_EQ(ReadFile(lands).value_or("<missing>"), before);
        } else {
            ASSERT_TRUE(WriteFile(name, "new"));
            EXPECT_EQ(ReadFile(lands).value_or("<missing>"), "new");
            EXPECT_TRUE(RemoveFile(name));
            EXPECT_FALSE(Exists(lands));
        }
        EXPECT_EQ(LinkOf(prog + c.folder), c.link);
        // A name a person gives follows every link.
        EXPECT_EQ(FindWriteTarget(name, EWriteName::Given).fault, ETargetFault::None);
    }
}

// A user who is not in the file's group saves it: the new file has the user's group, which gets
// only what everybody had, never what the old group had.
TEST_F(KeptFiles, AGroupThatCannotBeKeptGetsNoMoreThanEverybody) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of a group the writer lacks";
    CTempFolder temp("tebrix-kept");
    const std::string& d = temp.Path();
    ASSERT_EQ(::chmod(d.c_str(), 0777), 0);
    const uid_t nobody = 65534;
    struct Case {
        mode_t before, after;
    } cases[] = {{0664, 0644}, {0660, 0600}, {0644, 0644}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const std::string path = d + "team.drw";
        ASSERT_TRUE(WriteFile(path, "old"));
        ASSERT_EQ(::chown(path.c_str(), 0, 4242), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const bool dropped =
                ::setgroups(0, nullptr) == 0 && ::setgid(nobody) == 0 && ::setuid(nobody) == 0;
            ::_exit(dropped && ReplaceFile(path, "new") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(*ReadFile(path), "new");
        const struct stat after = Of(path);
        EXPECT_EQ(after.st_gid, nobody);
        EXPECT_EQ(after.st_mode & 07777, c.after);
        ASSERT_TRUE(RemoveFile(path));
    }
}

}  // namespace
