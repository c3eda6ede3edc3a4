// Where a write lands, judged before anything is written: whether it lands where one of the
// suite's fixed files lies (by place, through every link), and whether a whole-file write can put
// its file in place there at all (the folder takes a new file, the file there may be replaced).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/fileattributes.h"
#include "tests/common/tempfolder.h"

using namespace platform::fs;

namespace {

struct CProgramFolderBack {
    ~CProgramFolderBack() { SetProgramFolderForTesting(""); }
};

bool Link(const std::string& to, const std::string& name) {
    return ::symlink(to.c_str(), name.c_str()) == 0;
}

// "DRW/tmp.drw", which every opening of a drawing removes, is judged by where it lies after all
// links, as the writer judges its fixed files: the name itself, a name that is a link onto it, a
// name reached through a folder link, and a name where its own link leads all land there; a name
// of other letters, or another folder's "tmp.drw", does not.
TEST(PlaceOfWrite, ANameLandsOnAFixedFileWhereverItsLinksMeet) {
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> setUp;  // given the program folder
        bool lands;
    } cases[] = {
        {"DRW/tmp.drw", nullptr, true},  // not there yet
        {"DRW/tmp.drw", [](const std::string& p) { return WriteFile(p + "DRW/tmp.drw", "x"); },
         true},
        {"DRW/TMP.drw", nullptr, false},
        {"DRW/tmp.drw.bak", nullptr, false},
        {"tmp.drw", nullptr, false},  // the hand-over is another file
        {"other/tmp.drw", nullptr, false},
        {"DRW/x.drw", [](const std::string& p) { return Link("tmp.drw", p + "DRW/x.drw"); }, true},
        {"DRW/x.drw",
         [](const std::string& p) { return Link("../other/../DRW/tmp.drw", p + "DRW/x.drw"); },
         true},
        {"drawings/tmp.drw", [](const std::string& p) { return Link("DRW", p + "drawings"); },
         true},
        {"drawings/x.drw",
         [](const std::string& p) {
             return Link("DRW", p + "drawings") && Link("tmp.drw", p + "DRW/x.drw");
         },
         true},
        // Where "DRW/tmp.drw" itself leads: the hand-over, or a file kept elsewhere.
        {"tmp.drw", [](const std::string& p) { return Link("../tmp.drw", p + "DRW/tmp.drw"); },
         true},
        {"other/kept.drw",
         [](const std::string& p) { return Link("../other/kept.drw", p + "DRW/tmp.drw"); }, true},
        {"other/tmp.drw",
         [](const std::string& p) {
             return std::filesystem::remove(p + "DRW") && Link("other", p + "DRW");
         },
         true},
        {"DRW/loop.drw", [](const std::string& p) { return Link("loop.drw", p + "DRW/loop.drw"); },
         false},
    };
    const CProgramFolderBack back;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder temp("tebrix-place");
        const std::string prog = temp.Path();
        ASSERT_TRUE(MakeFolders(prog + "DRW") && MakeFolders(prog + "other"));
        SetProgramFolderForTesting(prog);
        if (c.setUp) {
            ASSERT_TRUE(c.setUp(prog));
        }
        EXPECT_EQ(LandsOnFixedFile(prog + c.name, kUnpackedDrawing), c.lands);
    }
}

// Runs `judge` as the user "nobody" in a child process: its answer, or nullopt when the child
// could not become that user.
std::optional<bool> AsAnotherUser(const std::function<bool()>& judge) {
    const std::optional<std::string> said =
        tests::AsNobody([&judge] { return std::string(judge() ? "1" : "0"); });
    if (!said) return std::nullopt;
    return *said == "1";
}

// A whole-file write makes its file beside the name and renames it into place, so the folder
// must take a new file even where the file itself could be written, and the file there must be
// one a rename may replace. What stops it is found without writing: an immutable or append-only
// folder or file (which stops root too), a folder that is not there, and, for a user who is not
// root, a folder without write permission and the sticky rule of a shared folder ("/tmp": another
// user's file is not theirs to replace). The file's own permission bits do not count.
TEST(PlaceOfWrite, AFileCanBePutInPlaceOnlyWhereTheFolderTakesANewFile) {
    CTempFolder temp("tebrix-place");
    const std::string d = temp.Path();
    ASSERT_TRUE(MakeFolders(d + "open") && MakeFolders(d + "fixed") && MakeFolders(d + "append"));
    for (const char* file : {"open/old.pdf", "open/readonly.pdf", "open/fixed.pdf",
                             "open/append.pdf", "fixed/old.pdf", "append/old.pdf"})
        ASSERT_TRUE(WriteFile(d + file, "an earlier print"));
    ASSERT_EQ(::chmod((d + "open/readonly.pdf").c_str(), 0444), 0);
    EXPECT_TRUE(CanPutInPlace(d + "open/new.pdf"));
    EXPECT_TRUE(CanPutInPlace(d + "open/old.pdf"));
    EXPECT_TRUE(CanPutInPlace(d + "open/readonly.pdf"));
    EXPECT_FALSE(CanPutInPlace(d + "missing/new.pdf"));
    EXPECT_FALSE(CanPutInPlace(d + "open/old.pdf/new.pdf"));  // a file is no folder

    const struct {
        const char* path;  // made immutable or append-only
        int flag;
        std::vector<const char*> refused;
    } attributes[] = {
        {"fixed", FS_IMMUTABLE_FL, {"fixed/new.pdf", "fixed/old.pdf"}},
        {"append", FS_APPEND_FL, {"append/new.pdf", "append/old.pdf"}},
        {"open/fixed.pdf", FS_IMMUTABLE_FL, {"open/fixed.pdf"}},
        {"open/append.pdf", FS_APPEND_FL, {"open/append.pdf"}},
    };
    for (const auto& a : attributes) {
        SCOPED_TRACE(a.path);
        const tests::CFileAttribute attribute(d + a.path, a.flag);
        if (!attribute.IsSet()) {
            std::cout << "[ SKIPPED  ] " << a.path
                      << ": the file system or our rights give no immutable or append-only "
                         "attribute here\n";
            continue;
        }
        for (const char* refused : a.refused) EXPECT_FALSE(CanPutInPlace(d + refused)) << refused;
        EXPECT_TRUE(CanPutInPlace(d + "open/new.pdf"));
    }

    if (::geteuid() != 0) {
        std::cout << "[ SKIPPED  ] the cases of another user need root to become one\n";
        return;
    }
    // Root is stopped by neither; "nobody" is.
    ASSERT_EQ(::chmod(d.c_str(), 0755), 0);
    ASSERT_TRUE(MakeFolders(d + "ro") && MakeFolders(d + "shared"));
    ASSERT_TRUE(WriteFile(d + "ro/old.pdf", "an earlier print"));
    ASSERT_TRUE(WriteFile(d + "shared/roots.pdf", "root's print"));
    ASSERT_TRUE(WriteFile(d + "shared/mine.pdf", "nobody's print"));
    ASSERT_EQ(::chown((d + "shared/mine.pdf").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod((d + "shared/roots.pdf").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((d + "ro").c_str(), 0555), 0);
    ASSERT_EQ(::chmod((d + "ro/old.pdf").c_str(), 0666), 0);
    ASSERT_EQ(::chmod((d + "shared").c_str(), 01777), 0);
    const struct {
        const char* path;
        bool can;
    } others[] = {
        {"ro/old.pdf", false},        // the file could be written, the folder takes nothing
        {"ro/new.pdf", false},        //
        {"shared/roots.pdf", false},  // another user's file in a sticky folder
        {"shared/mine.pdf", true},   {"shared/new.pdf", true},
        {"open/new.pdf", false},  // root's 0755 folder
    };
    for (const auto& o : others) {
        EXPECT_TRUE(CanPutInPlace(d + o.path)) << "as root: " << o.path;
        const std::string path = d + o.path;
        EXPECT_EQ(AsAnotherUser([&path] { return CanPutInPlace(path); }), o.can) << o.path;
    }
}

}  // namespace
