// The archive jobs' pieces: the unpacked name, the archiver's arguments and where it is found,
// and the bounded reader of an archive's ZIP directory.
#include "smalltools/archive/archive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>

#include "../testfolder.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/heldstopsignals.h"
#include "platform/process/process.h"
#include "smalltools/archive/zipdirectory.h"
#include "tests/common/diskfaults.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"
#include "ziparchives.h"

namespace smalltools {
namespace {

using namespace archivetest;

// The drawing's name is the archive's file name after the last "/" or "\", cut at its first "."
// and given ".drw": "plan.rev.cmp" becomes "plan" and then "plan.drw", and a path written with
// backslashes gives the same name.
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
    // Each failing case prints its archive path, so the report shows which case broke.
    for (const Case& c : cases) EXPECT_EQ(UnpackedDrawingName(c.archive), c.drawing) << c.archive;
}

TEST(Archive, ArgumentVectors) {
    EXPECT_EQ(PackArguments(), (std::vector<std::string>{"a", "-tzip", "SSS.ZIP", "./POST/*"}));
    EXPECT_EQ(UnpackArguments(),
              (std::vector<std::string>{"x", "-tzip", "-oPOST", "SSS.ZIP", "-y"}));
}

TEST(Archive, ArchiverOfTheProgramFolderComesFirst) {
    test::CTestFolder folder;
    // The program folder is pointed at the test folder and set back to "" at the end, so later
    // tests do not go on finding programs here.
    platform::fs::SetProgramFolderForTesting(folder.Path());
    // Before anything named "7z" is in the folder, the archiver found lies elsewhere.
    EXPECT_NE(FindArchiver(), folder / "7z");  // the one on the search path
    // A program named "7z" in the folder is enough for it to be chosen; nothing runs it here.
    folder.AddFailingProgram("7z", 0);
    EXPECT_EQ(FindArchiver(), folder / "7z");
    platform::fs::SetProgramFolderForTesting("");
}

// ---- ZIP directories ---------------------------------------------------------------------------

TEST(ZipDirectory, ListedUnpackedSize) {
    // The listed size 5 matches the five bytes of "hello", so this entry is an honest one.
    const ZipEntry drawing{"tmp.drw", "hello", 5};
    // kMax is the top of the sum: in "sums held at the top", kMax - 1 plus 2 stays at kMax instead
    // of wrapping round to 1.
    const std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* what;
        std::string zip;
        std::optional<std::uint64_t> listed;
    } cases[] = {
        {"one entry", Zip({{drawing}}), 5},
        {"the bound", Zip({{{"tmp.drw", "hello", kBound}}}), kBound},
        {"two entries", Zip({{drawing, {"x.txt", "ab", kBound + 1}}}), 5u + kBound + 1},
        {"a comment", Zip({{drawing}, -1, false, "made by hand"}), 5},
        // The end record's count says one; the directory holds two, and both are unpacked.
        {"a short count", Zip({{drawing, {"big", "", 0x7FFFFFFF}}, 1}), 5u + 0x7FFFFFFF},
        {"ZIP64 size", Zip({{{"tmp.drw", "", 0xFFFFFFFF, Zip64Extra(1ull << 40)}}}), 1ull << 40},
        // Writers that always use ZIP64 put small sizes there as well.
        {"small ZIP64 size",
         Zip({{{"tmp.drw", "hello", 0xFFFFFFFF, Le16(9) + Le16(2) + "ab" + Zip64Extra(5)}}}), 5},
        {"saturated without ZIP64", Zip({{{"tmp.drw", "", 0xFFFFFFFF}}}), 0xFFFFFFFFu},
        {"ZIP64 end record", Zip({{drawing, drawing}, -1, true}), 10},
        {"sums held at the top",
         Zip({{{"a", "", 0xFFFFFFFF, Zip64Extra(kMax - 1)}, {"b", "", 0xFFFFFFFF, Zip64Extra(2)}}}),
         kMax},
        {"no entries", Zip({}), 0},
        {"empty", "", std::nullopt},
        {"not a ZIP", "this is a drawing, not an archive", std::nullopt},
    };
    // Cases that list 0xFFFFFFFF with a ZIP64 extra take the 64-bit size, and those without one
    // count 0xFFFFFFFF itself; "no entries" gives 0, while empty or foreign bytes give no size at
    // all.
    for (const Case& c : cases) EXPECT_EQ(ListedUnpackedSize(c.zip), c.listed) << c.what;
}

// Offsets and lengths that leave the archive make it unreadable, never a read outside it.
TEST(ZipDirectory, DamagedDirectoriesAreUnreadable) {
    const std::string good = Zip({{{"tmp.drw", "hello", 5}}});
    // Local header 30 + 7 + 5 = 42 bytes, the directory entry 46 + 7 = 53 bytes at 42, the end
    // record 22 bytes at 95.
    ASSERT_EQ(good.size(), 117u);
    // Overwrites bytes in place without changing the length, so each case differs from the good
    // archive only in the field it names.
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string zip = good;
        zip.replace(at, bytes.size(), bytes);
        return zip;
    };
    const struct {
        const char* what;
        std::string zip;
    } cases[] = {
        {"directory beyond the end", with(95 + 16, Le32(200))},
        {"directory longer than the archive", with(95 + 12, Le32(76))},
        {"name longer than the directory", with(42 + 28, Le16(8))},
        {"extra field longer than the directory", with(42 + 30, Le16(1))},
        {"no entry signature", with(42, "PK\x03\x04")},
        {"comment longer than what follows", with(95 + 20, Le16(1))},
        {"cut short", good.substr(0, good.size() - 1)},
        {"saturated without ZIP64 records", with(95 + 16, Le32(0xFFFFFFFF))},
    };
    // In the end record at 95, the directory size sits at +12, its offset at +16 and the comment
    // length at +20. In the directory entry at 42, the name length sits at +28 and the extra
    // length at +30: a name of 8 needs 46 + 8 = 54 bytes, one more than the 53 the directory
    // holds.
    for (const auto& c : cases) EXPECT_EQ(ListedUnpackedSize(c.zip), std::nullopt) << c.what;
    // A ZIP64 locator that points outside the archive.
    std::string zip64 = Zip({{{"tmp.drw", "hello", 5}}, -1, true});
    // With no comment, the ZIP64 locator is the 20 bytes just before the 22-byte end record.
    const std::size_t locator = zip64.size() - 22 - 20;
    // Bytes 8 to 15 of the locator hold the offset of the ZIP64 end record, and 1 << 40 lies far
    // past the archive's end.
    zip64.replace(locator + 8, 8, Le64(1ull << 40));
    EXPECT_EQ(ListedUnpackedSize(zip64), std::nullopt);
}

// The name shown has a NUL as "?" and CP932 bytes turned into UTF-8. A name from block 0x7075
// replaces the entry's own name. "C:tmp.drw" counts as absolute even though it is drive-relative.
TEST(ZipDirectory, EntriesThatLeaveTheFolderAreFound) {
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        EWhy why;
        std::string shown;
    } cases[] = {
        {"parent", {Named("../tmp.drw")}, EWhy::ParentFolder, "../tmp.drw"},
        {"parent, nested", {Named("POST/../../x.drw")}, EWhy::ParentFolder, "POST/../../x.drw"},
        {"parent alone", {Named("..")}, EWhy::ParentFolder, ".."},
        {"parent last", {Named("a/..")}, EWhy::ParentFolder, "a/.."},
        {"parent, Windows", {Named("..\\tmp.drw")}, EWhy::ParentFolder, "..\\tmp.drw"},
        {"parent, Windows nested",
         {Named("POST\\..\\..\\x")},
         EWhy::ParentFolder,
         "POST\\..\\..\\x"},
        {"parent, mixed", {Named("a\\../x")}, EWhy::ParentFolder, "a\\../x"},
        // A C library ends the name at its NUL and sees "..".
        {"parent before a NUL", {Named(std::string("..\0.drw", 7))}, EWhy::ParentFolder, "..?.drw"},
        {"root", {Named("/etc/tmp.drw")}, EWhy::Absolute, "/etc/tmp.drw"},
        {"root, Windows", {Named("\\tmp.drw")}, EWhy::Absolute, "\\tmp.drw"},
        {"network share",
         {Named("\\\\server\\share\\tmp.drw")},
         EWhy::Absolute,
         "\\\\server\\share\\tmp.drw"},
        {"drive", {Named("C:\\x\\tmp.drw")}, EWhy::Absolute, "C:\\x\\tmp.drw"},
        {"drive, slash", {Named("z:/tmp.drw")}, EWhy::Absolute, "z:/tmp.drw"},
        {"drive-relative", {Named("C:tmp.drw")}, EWhy::Absolute, "C:tmp.drw"},
        {"Unix symlink",
         {{.name = "lnk",
           .data = "/etc",
           .listed = 4,
           .madeBy = kUnixHost,
           .external = kSymlinkMode}},
         EWhy::Link,
         "lnk"},
        {"symlink mode under a DOS host",
         {{.name = "lnk", .data = "/etc", .listed = 4, .external = kSymlinkMode | 0x20}},
         EWhy::Link,
         "lnk"},
        {"UTF-8 name of block 0x7075",
         {{.name = "tmp.drw",
           .data = "x",
           .listed = 1,
           .extra = Zip64Extra(1) + UnicodeNameExtra("tmp.drw", "../図面.drw")}},
         EWhy::ParentFolder,
         "../図面.drw"},
        {"CP932 name",
         {Named("..\\" + kCp932Circuit + ".drw")},
         EWhy::ParentFolder,
         "..\\回路.drw"},
        {"UTF-8 name",
         {{.name = "/図面.drw", .data = "x", .listed = 1, .flags = 0x0800}},
         EWhy::Absolute,
         "/図面.drw"},
        // The first unsafe entry of the directory is named.
        {"after a good entry",
         {Named("tmp.drw"), Named("../x.drw")},
         EWhy::ParentFolder,
         "../x.drw"},
        {"the first of two", {Named("tmp.drw"), Named("/a"), Named("../b")}, EWhy::Absolute, "/a"},
    };
    for (const auto& c : cases) {
        // Each case's entries become one archive. An ASSERT that fails returns from the test, so
        // the cases after it go unchecked.
        const std::optional<ZipDirectorySummary> summary = ReadZipDirectory(Zip({c.entries}));
        ASSERT_TRUE(summary) << c.what;
        // This is asserted before unsafe is dereferenced on the next two lines.
        ASSERT_TRUE(summary->unsafe) << c.what;
        EXPECT_EQ(summary->unsafe->why, c.why) << c.what;
        EXPECT_EQ(summary->unsafe->name, c.shown) << c.what;
    }
}

// Only a whole ".." piece marks a parent folder, so "..x" and "a..b" pass. A colon after the first
// piece is no drive. A folder's mode and DOS or Windows attribute bits are not taken for a link.
TEST(ZipDirectory, OrdinaryNamesAndFilesPass) {
    const struct {
        const char* what;
        ZipEntry entry;
    } cases[] = {
        {"the packer's drawing", Named("tmp.drw")},
        {"nested", Named("POST/tmp.drw")},
        {"nested deeper", Named("POST/POST/tmp.drw")},
        {"nested, Windows", Named("POST\\tmp.drw")},
        {"a folder",
         {.name = "POST/",
          .data = "",
          .listed = 0,
          .madeBy = kUnixHost,
          .external = 040755u << 16}},
        {"the current folder", Named("./a/./tmp.drw")},
        {"dots in names", Named("..x/x../a..b/.drw")},
        {"a colon later", Named("a/C:")},
        // 0x5C as the second byte of "表" and "ソ" is taken as a separator; the pieces are
        // ordinary names.
        {"CP932 with 0x5C", Named("\x83\x5C\x83\x74\x83\x67/\x95\x5C.drw")},
        {"Unix file",
         {.name = "tmp.drw",
          .data = "x",
          .listed = 1,
          .madeBy = kUnixHost,
          .external = 0100644u << 16}},
        {"DOS attributes", {.name = "tmp.drw", .data = "x", .listed = 1, .external = 0x20}},
        {"Windows attributes in the high half",
         {.name = "tmp.drw", .data = "x", .listed = 1, .external = 0x00400020}},
        {"UTF-8 name of block 0x7075",
         {.name = "tmp.drw",
          .data = "x",
          .listed = 1,
          .extra = UnicodeNameExtra("tmp.drw", "POST/図面.drw")}},
    };
    for (const auto& c : cases) {
        const std::optional<ZipDirectorySummary> summary = ReadZipDirectory(Zip({{c.entry}}));
        ASSERT_TRUE(summary) << c.what;
        // The streamed name is evaluated only when the expectation fails, that is, only when
        // unsafe holds a value.
        EXPECT_FALSE(summary->unsafe) << c.what << ": " << summary->unsafe->name;
    }
}

}  // namespace
}  // namespace smalltools
