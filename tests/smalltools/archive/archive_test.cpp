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

// ---- ZIP archives built field by field ---------------------------------------------------------

std::string Le16(unsigned v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string Le32(std::uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}
std::string Le64(std::uint64_t v) {
    return Le32(static_cast<std::uint32_t>(v)) + Le32(static_cast<std::uint32_t>(v >> 32));
}

struct ZipEntry {
    std::string name;
    std::string data;            // stored without compression
    std::uint32_t listed;        // the unpacked size its headers give
    std::string extra = {};      // the directory entry's extra field
    unsigned madeBy = 20;        // "version made by": the host in the high byte, 0 = DOS
    std::uint32_t external = 0;  // external attributes: a Unix mode in the high 16 bits
    unsigned flags = 0;          // bit 11: the name is UTF-8
};
struct ZipLayout {
    std::vector<ZipEntry> entries;
    int countInEnd = -1;    // the entry count of the end record; -1: the true count
    bool zip64End = false;  // the end record's fields saturated, the real ones in ZIP64 records
    std::string comment = {};
};

// The ZIP64 extra block (id 1) holding the unpacked size.
std::string Zip64Extra(std::uint64_t unpacked) {
    return Le16(1) + Le16(8) + Le64(unpacked);
}

// Local headers with their data, the central directory, the end record (and, asked for, the
// ZIP64 end record and its locator in front of it). CRCs are left 0: nothing here is unpacked.
std::string Zip(const ZipLayout& layout) {
    std::string zip, directory;
    for (const ZipEntry& e : layout.entries) {
        const std::uint32_t offset = static_cast<std::uint32_t>(zip.size());
        const std::string common = Le16(20) + Le16(e.flags) + Le16(0) + Le16(0) + Le16(0) +
                                   Le32(0) + Le32(static_cast<std::uint32_t>(e.data.size())) +
                                   Le32(e.listed) + Le16(static_cast<unsigned>(e.name.size()));
        zip += "PK\x03\x04" + common + Le16(0) + e.name + e.data;
        directory += "PK\x01\x02" + Le16(e.madeBy) + common +
                     Le16(static_cast<unsigned>(e.extra.size())) + Le16(0) + Le16(0) + Le16(0) +
                     Le32(e.external) + Le32(offset) + e.name + e.extra;
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(zip.size());
    zip += directory;
    const unsigned count = layout.countInEnd >= 0 ? static_cast<unsigned>(layout.countInEnd)
                                                  : static_cast<unsigned>(layout.entries.size());
    if (layout.zip64End) {
        const std::uint64_t record = zip.size();
        zip += "PK\x06\x06" + Le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) + Le64(count) +
               Le64(count) + Le64(directory.size()) + Le64(directoryOffset);
        zip += "PK\x06\x07" + Le32(0) + Le64(record) + Le32(1);
        zip += "PK\x05\x06" + Le16(0) + Le16(0) + Le16(0xFFFF) + Le16(0xFFFF) + Le32(0xFFFFFFFF) +
               Le32(0xFFFFFFFF);
    } else {
        zip += "PK\x05\x06" + Le16(0) + Le16(0) + Le16(count) + Le16(count) +
               Le32(static_cast<std::uint32_t>(directory.size())) + Le32(directoryOffset);
    }
    return zip + Le16(static_cast<unsigned>(layout.comment.size())) + layout.comment;
}

// The drawing reader's bound: 256 MiB.
constexpr std::uint32_t kBound = 256u << 20;

TEST(ZipDirectory, ListedUnpackedSize) {
    const ZipEntry drawing{"tmp.drw", "hello", 5};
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
    for (const Case& c : cases) EXPECT_EQ(ListedUnpackedSize(c.zip), c.listed) << c.what;
}

// Offsets and lengths that leave the archive make it unreadable, never a read outside it.
TEST(ZipDirectory, DamagedDirectoriesAreUnreadable) {
    const std::string good = Zip({{{"tmp.drw", "hello", 5}}});
    // Local header 30 + 7 + 5 = 42 bytes, the directory entry 46 + 7 = 53 bytes at 42, the end
    // record 22 bytes at 95.
    ASSERT_EQ(good.size(), 117u);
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
    for (const auto& c : cases) EXPECT_EQ(ListedUnpackedSize(c.zip), std::nullopt) << c.what;
    // A ZIP64 locator that points outside the archive.
    std::string zip64 = Zip({{{"tmp.drw", "hello", 5}}, -1, true});
    const std::size_t locator = zip64.size() - 22 - 20;
    zip64.replace(locator + 8, 8, Le64(1ull << 40));
    EXPECT_EQ(ListedUnpackedSize(zip64), std::nullopt);
}

// ---- Entries that would leave the folder they are unpacked into ---------------------------

// The CRC-32 of ZIP archives (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The extra block 0x7075 that gives the entry named `name` the UTF-8 name `unicode` instead.
std::string UnicodeNameExtra(const std::string& name, const std::string& unicode) {
    return Le16(0x7075) + Le16(static_cast<unsigned>(5 + unicode.size())) + "\x01" +
           Le32(Crc32(name)) + unicode;
}

constexpr unsigned kUnixHost = 0x0314;  // host 3, version 2.0
constexpr std::uint32_t kSymlinkMode = 0120777u << 16;
const std::string kCp932Circuit = "\x89\xF1\x98\x48";  // "回路"

using EWhy = ZipUnsafeEntry::EWhy;

ZipEntry Named(std::string name) {
    return {std::move(name), "x", 1};
}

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
        const std::optional<ZipDirectorySummary> summary = ReadZipDirectory(Zip({c.entries}));
        ASSERT_TRUE(summary) << c.what;
        ASSERT_TRUE(summary->unsafe) << c.what;
        EXPECT_EQ(summary->unsafe->why, c.why) << c.what;
        EXPECT_EQ(summary->unsafe->name, c.shown) << c.what;
    }
}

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
        EXPECT_FALSE(summary->unsafe) << c.what << ": " << summary->unsafe->name;
    }
}

// ---- The programs' jobs on a disk that fails -----------------------------------------------

class ArchiveJobs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::SetProgramFolderForTesting(m_folder.Path());
        m_folder.Write("cmpname.txt", m_folder / "CMP/plan.cmp");
    }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    // A real archive of a drawing, packed by the archiver of the search path.
    void Pack(const std::string& drawing) {
        m_folder.Write("POST/tmp.drw", drawing);
        ASSERT_EQ(PackDrawing(), "");
    }
    // No temporary of a whole-file write is left in the folder.
    bool NoTemporaries(const std::string& folder) const {
        for (const std::string& name : platform::fs::ListFolder(folder))
            if (name.rfind(".tebrix-save-", 0) == 0) return false;
        return true;
    }

    test::CTestFolder m_folder;
    const std::string m_drawing = std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, 3);
};

// A real archive holds the drawing's size in its directory, which passes the check.
TEST_F(ArchiveJobs, AnArchiveOfTheArchiverListsTheDrawingsSize) {
    Pack(m_drawing);
    EXPECT_EQ(ListedUnpackedSize(m_folder.Read("CMP/plan.cmp")), m_drawing.size());
    m_folder.Write("POST/tmp.drw", "another drawing");
    ASSERT_EQ(UnpackDrawing(), "");
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
    // A program folder without "POST" gets one, as the archiver made it.
    std::filesystem::remove_all(m_folder / "POST");
    ::unlink((m_folder / "DRW/plan.drw").c_str());
    ASSERT_EQ(UnpackDrawing(), "");
    EXPECT_EQ(m_folder.Read("POST/tmp.drw"), m_drawing);
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
}

// An archive whose directory lists more than the drawing reader takes, or that has no readable
// directory, is refused before the archiver runs; nothing reaches "DRW".
TEST_F(ArchiveJobs, AnArchiveTooLargeOrDamagedIsRefusedBeforeUnpacking) {
    const std::string cannot =
        "圧縮ファイル " + m_folder / "CMP/plan.cmp" + " を展開できませんでした。";
    const struct {
        const char* what;
        std::string archive;
        std::string message;
    } cases[] = {
        {"beyond the bound", Zip({{{"tmp.drw", "hello", kBound + 1}}}),
         cannot + "(展開後 268435457 バイトは回路図として大きすぎます)"},
        {"beyond in sum", Zip({{{"tmp.drw", "hello", kBound}, {"x", "", 1}}}),
         cannot + "(展開後 268435457 バイトは回路図として大きすぎます)"},
        {"ZIP64", Zip({{{"tmp.drw", "", 0xFFFFFFFF, Zip64Extra(1ull << 40)}}}),
         cannot + "(展開後 1099511627776 バイトは回路図として大きすぎます)"},
        {"no directory", "not an archive at all",
         cannot + "(ZIP ファイルではないか、壊れています)"},
    };
    m_folder.AddRecorder("7z");
    for (const auto& c : cases) {
        m_folder.Write("CMP/plan.cmp", c.archive);
        EXPECT_EQ(UnpackDrawing(), c.message) << c.what;
        EXPECT_FALSE(m_folder.Has("7z.args")) << c.what;
        EXPECT_TRUE(platform::fs::ListFolder(m_folder / "DRW").empty()) << c.what;
        EXPECT_FALSE(m_folder.Has("SSS.ZIP")) << c.what;
    }
    // At the bound the archiver runs; when it fails, that is said, and a drawing left in "POST"
    // by an earlier run stays as it was: nothing is removed before the archive is unpacked. Nothing
    // reaches "DRW".
    m_folder.Write("CMP/plan.cmp", Zip({{{"tmp.drw", "hello", kBound}}}));
    (void)UnpackDrawing();  // the stand-in unpacks nothing
    EXPECT_TRUE(m_folder.Has("7z.args"));
    m_folder.AddFailingProgram("7z", 2);
    m_folder.Write("POST/tmp.drw", "a stale drawing");
    m_folder.Write("SSS.ZIP", "left from an earlier run");
    EXPECT_EQ(UnpackDrawing(), cannot + "(7z 終了コード 2)");
    EXPECT_EQ(m_folder.Read("POST/tmp.drw"), "a stale drawing");
    EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
    EXPECT_TRUE(platform::fs::ListFolder(m_folder / "DRW").empty());
}

// An archive with an entry that would land outside "POST" is refused before the archiver runs:
// the message names the entry, nothing is unpacked and the drawings of "DRW" stay as they were.
TEST_F(ArchiveJobs, AnArchiveWithAnEntryOutsideThePackingFolderIsRefused) {
    const std::string cannot =
        "圧縮ファイル " + m_folder / "CMP/plan.cmp" + " を展開できませんでした。";
    const ZipEntry drawing{"tmp.drw", m_drawing, static_cast<std::uint32_t>(m_drawing.size())};
    // Aimed into the test's own folder, so that a check that lets it through shows there.
    const std::string escaped = m_folder / "escaped.drw";
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        std::string message;
    } cases[] = {
        {"parent",
         {drawing, Named("../escaped.drw")},
         cannot + "(項目 ../escaped.drw は上位フォルダを指す .. を含みます)"},
        {"parent, Windows",
         {Named("..\\escaped.drw"), drawing},
         cannot + "(項目 ..\\escaped.drw は上位フォルダを指す .. を含みます)"},
        {"absolute", {drawing, Named(escaped)}, cannot + "(項目 " + escaped + " は絶対パスです)"},
        {"drive", {Named("C:\\escaped.drw")}, cannot + "(項目 C:\\escaped.drw は絶対パスです)"},
        {"symlink and a file through it",
         {{.name = "lnk",
           .data = m_folder.Path(),
           .listed = 1,
           .madeBy = kUnixHost,
           .external = kSymlinkMode},
          Named("lnk/escaped.drw"),
          drawing},
         cannot + "(項目 lnk はシンボリックリンクです)"},
        {"UTF-8 name of block 0x7075",
         {{.name = "tmp.drw",
           .data = m_drawing,
           .listed = static_cast<std::uint32_t>(m_drawing.size()),
           .extra = UnicodeNameExtra("tmp.drw", "../回路.drw")}},
         cannot + "(項目 ../回路.drw は上位フォルダを指す .. を含みます)"},
        {"CP932 name",
         {Named("..\\" + kCp932Circuit + ".drw")},
         cannot + "(項目 ..\\回路.drw は上位フォルダを指す .. を含みます)"},
    };
    m_folder.AddRecorder("7z");
    const std::vector<std::string> before = platform::fs::ListFolder(m_folder.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("CMP/plan.cmp", Zip({c.entries}));
        m_folder.Write("DRW/plan.drw", "an older drawing");
        EXPECT_EQ(UnpackDrawing(), c.message);
        EXPECT_FALSE(m_folder.Has("7z.args"));  // the archiver never ran
        EXPECT_TRUE(platform::fs::ListFolder(m_folder / "POST").empty());
        EXPECT_EQ(platform::fs::ListFolder(m_folder / "DRW"), std::vector<std::string>{"plan.drw"});
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        EXPECT_EQ(platform::fs::ListFolder(m_folder.Path()), before);
    }
}

// Archives of the archiver still unpack: the packer's own, and one made with the folder kept
// ("POST/tmp.drw") and a file with a Japanese name beside the drawing.
TEST_F(ArchiveJobs, AnArchiveWithOrdinaryNamesStillUnpacks) {
    Pack(m_drawing);
    m_folder.Write("DRW/plan.drw", "an older drawing");
    ASSERT_EQ(UnpackDrawing(), "");
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);

    const std::string other = m_drawing + "another";
    m_folder.Write("POST/tmp.drw", other);
    m_folder.Write("POST/図面.txt", "a note");
    ASSERT_TRUE(platform::fs::RemoveFile(m_folder / "CMP/plan.cmp"));  // 7z would add to it
    platform::process::StartOptions options;
    options.workingFolder = m_folder.Path();
    options.stdinFromDevNull = true;
    ASSERT_EQ(platform::process::RunAndWait(
                  FindArchiver(), {"a", "-tzip", "CMP/plan.cmp", "POST/tmp.drw", "POST/図面.txt"},
                  options),
              0);
    std::optional<ZipDirectorySummary> summary = ReadZipDirectory(m_folder.Read("CMP/plan.cmp"));
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->unsafe);
    ASSERT_TRUE(platform::fs::RemoveFile(m_folder / "POST/図面.txt"));
    ASSERT_EQ(UnpackDrawing(), "");
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), other);
    EXPECT_EQ(m_folder.Read("POST/POST/図面.txt"), "a note");
}

// The drawing of the packing folder, or the nested one, linked onto the hand-over "tmp.drw" (a
// fixed file of the same name): the unpacking removes nothing before it unpacks, says which link
// leads where, and leaves the hand-over, the links and the drawings as they were.
TEST_F(ArchiveJobs, ALinkOfTheUnpackedDrawingOntoTheHandOverIsRefused) {
    Pack(m_drawing);
    const std::string prog = m_folder.Path();
    struct Case {
        const char* name;  // the link in the packing folder
        const char* link;  // what it says
        bool handOverThere;
    } cases[] = {
        {"POST/tmp.drw", "../tmp.drw", true},
        {"POST/tmp.drw", "../tmp.drw", false},
        {"POST/POST/tmp.drw", "../../tmp.drw", true},
        {"POST/tmp.drw", "../DRW/tmp.drw", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + c.link + (c.handOverThere ? "" : ", none"));
        for (const char* name : {"tmp.drw", "POST/tmp.drw", "POST/POST/tmp.drw", "DRW/tmp.drw"})
            ::unlink((m_folder / name).c_str());
        if (c.handOverThere) m_folder.Write("tmp.drw", "the hand-over");
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("DRW/plan.drw", "an older drawing");
        ASSERT_TRUE(platform::fs::MakeFolders(prog + "POST/POST"));
        ASSERT_EQ(::symlink(c.link, (m_folder / c.name).c_str()), 0);
        const std::string there = platform::fs::FolderOf(m_folder / c.name) + c.link;
        EXPECT_EQ(UnpackDrawing(), platform::fs::ProtectedLinkMessage(m_folder / c.name, there));
        EXPECT_EQ(platform::fs::ReadFile(prog + "tmp.drw").value_or("<none>"),
                  c.handOverThere ? "the hand-over" : "<none>");
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(m_folder / c.name, error).string(), c.link);
    }
    // A folder link does the same ("POST" -> "." makes "POST/tmp.drw" the hand-over): the refusal
    // names the drawing and where it lies, and nothing is removed.
    const struct {
        const char* folder;  // the folder that is a link
        const char* link;    // what it says
        const char* named;   // the fixed name refused
    } folders[] = {
        {"POST", ".", "POST/tmp.drw"},
        {"POST/POST", "..", "POST/POST/tmp.drw"},
    };
    char* real = ::realpath(prog.c_str(), nullptr);
    ASSERT_TRUE(real);
    const std::string lies = std::string(real) + "/tmp.drw";
    std::free(real);
    for (const auto& f : folders) {
        SCOPED_TRACE(std::string(f.folder) + " -> " + f.link);
        std::filesystem::remove_all(m_folder / "POST");
        ASSERT_TRUE(platform::fs::MakeFolders(prog + "POST"));
        std::filesystem::remove(m_folder / f.folder);  // the empty folder the link replaces
        m_folder.Write("tmp.drw", "the hand-over");
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("DRW/plan.drw", "an older drawing");
        ASSERT_EQ(::symlink(f.link, (m_folder / f.folder).c_str()), 0);
        EXPECT_EQ(UnpackDrawing(), platform::fs::ProtectedLinkMessage(m_folder / f.named, lies));
        EXPECT_EQ(m_folder.Read("tmp.drw"), "the hand-over");
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        EXPECT_TRUE(std::filesystem::is_symlink(m_folder / f.folder));
        std::filesystem::remove(m_folder / f.folder);
    }
}

// A fixed name of the jobs linked to a file elsewhere that no fixed file of the suite is: the job
// writes what it makes or unpacks there and the link stays ("SSS.ZIP" when packing and
// unpacking, "POST/tmp.drw" when unpacking), also where the file is not there yet. The archiver
// never replaces the link with a file of its own, nor finds it leading nowhere.
TEST_F(ArchiveJobs, ALinkOfAFixedNameStaysALinkAndIsWrittenWhereItLeads) {
    Pack(m_drawing);
    const std::string archive = m_folder.Read("CMP/plan.cmp");
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "elsewhere"));
    const struct {
        const char* what;
        std::function<std::string()> job;
        const char* name;  // the link
        const char* link;  // what it says
        bool there;        // a file is there before the job
    } cases[] = {
        {"compress, SSS.ZIP", PackDrawing, "SSS.ZIP", "elsewhere/work.zip", true},
        {"compress, SSS.ZIP to no file yet", PackDrawing, "SSS.ZIP", "elsewhere/new.zip", false},
        {"uncompress, SSS.ZIP", UnpackDrawing, "SSS.ZIP", "elsewhere/work.zip", true},
        {"uncompress, POST/tmp.drw", UnpackDrawing, "POST/tmp.drw", "../elsewhere/tmp.drw", true},
        {"uncompress, POST/tmp.drw to no file yet", UnpackDrawing, "POST/tmp.drw",
         "../elsewhere/tmp.drw", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"SSS.ZIP", "POST/tmp.drw", "elsewhere/work.zip",
                                 "elsewhere/new.zip", "elsewhere/tmp.drw", "DRW/plan.drw"})
            ::unlink((m_folder / name).c_str());
        const bool packing = std::string(c.what).rfind("compress", 0) == 0;
        const std::string leadsTo = platform::fs::FolderOf(m_folder / c.name) + c.link;
        if (c.there) {
            ASSERT_TRUE(platform::fs::WriteFile(leadsTo, "from an earlier run"));
        }
        ASSERT_EQ(::symlink(c.link, (m_folder / c.name).c_str()), 0);
        if (packing || std::string(c.name) != "POST/tmp.drw") {
            ASSERT_TRUE(platform::fs::WriteFile(m_folder / "POST/tmp.drw", m_drawing));
        }
        m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : archive);

        EXPECT_EQ(c.job(), "");
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(m_folder / c.name, error).string(), c.link);
        const std::string written = platform::fs::ReadFile(leadsTo).value_or("<none>");
        if (std::string(c.name) == "SSS.ZIP") {
            EXPECT_EQ(written, m_folder.Read("CMP/plan.cmp"));
            EXPECT_EQ(ListedUnpackedSize(written), m_drawing.size());
        } else {
            EXPECT_EQ(written, m_drawing);
        }
        if (!packing) {
            EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
        }
    }
}

// The archive's files go into "POST" through the suite's writer, each asked before the first is
// written: a link of one of them onto a library stops the job with its line, and nothing of the
// archive lands anywhere, not even the files before it.
TEST_F(ArchiveJobs, AnUnpackedFileLinkedOntoALibraryStopsTheJobBeforeAnyWrite) {
    m_folder.Write("POST/z.txt", "a note beside the drawing");
    Pack(m_drawing);
    ::unlink((m_folder / "POST/tmp.drw").c_str());
    ::unlink((m_folder / "POST/z.txt").c_str());
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "LIB"));
    m_folder.Write("LIB/x.LB3", "a library");
    m_folder.Write("DRW/plan.drw", "an older drawing");
    ASSERT_EQ(::symlink("../LIB/x.LB3", (m_folder / "POST/z.txt").c_str()), 0);

    EXPECT_EQ(UnpackDrawing(), platform::fs::ProtectedLinkMessage(m_folder / "POST/z.txt",
                                                                  m_folder / "POST/../LIB/x.LB3"));
    EXPECT_EQ(m_folder.Read("LIB/x.LB3"), "a library");
    EXPECT_FALSE(m_folder.Has("POST/tmp.drw"));
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
    std::error_code error;
    EXPECT_EQ(std::filesystem::read_symlink(m_folder / "POST/z.txt", error).string(),
              "../LIB/x.LB3");
}

// Packing takes what "POST" holds as files and folders: a linked drawing as the drawing it leads
// to (a link entry would be refused by the unpacking), a folder link as a folder unless it leads
// back into what is being packed; a FIFO and a link that leads nowhere are left out, never
// opened. The archive then unpacks to exactly those files.
TEST_F(ArchiveJobs, PackingTakesFilesThroughLinksAndLeavesOutWhatIsNoFile) {
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "elsewhere"));
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
    m_folder.Write("elsewhere/tmp.drw", m_drawing);
    m_folder.Write("POST/sub/a.txt", "in a folder");
    ASSERT_EQ(::symlink("../elsewhere/tmp.drw", (m_folder / "POST/tmp.drw").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (m_folder / "POST/linked").c_str()), 0);
    ASSERT_EQ(::symlink(".", (m_folder / "POST/loop").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (m_folder / "POST/gone").c_str()), 0);
    ASSERT_EQ(::mkfifo((m_folder / "POST/pipe").c_str(), 0600), 0);

    ASSERT_EQ(PackDrawing(), "");
    const std::optional<ZipDirectorySummary> summary =
        ReadZipDirectory(m_folder.Read("CMP/plan.cmp"));
    ASSERT_TRUE(summary);
    EXPECT_FALSE(summary->unsafe) << summary->unsafe->name;

    std::filesystem::remove_all(m_folder / "POST");
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST"));
    ASSERT_EQ(UnpackDrawing(), "");
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
    std::vector<std::string> unpacked;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder / "POST"))
        unpacked.push_back(entry.path().string().substr((m_folder / "POST/").size()) +
                           (entry.is_directory() ? "/" : ""));
    std::sort(unpacked.begin(), unpacked.end());
    EXPECT_EQ(unpacked, (std::vector<std::string>{"linked/", "linked/a.txt", "sub/", "sub/a.txt",
                                                  "tmp.drw"}));
    EXPECT_EQ(m_folder.Read("POST/linked/a.txt"), "in a folder");
}

// Folders without end, nested deeply or reached through folder links many times over, are
// refused before the archiver runs; the earlier archive stays.
TEST_F(ArchiveJobs, PackingRefusesFoldersBeyondItsBounds) {
    const std::string tooMuch = "回路図を圧縮できませんでした。(フォルダ " + m_folder / "POST" +
                                " の中身が多すぎるか、大きすぎます)";
    const struct {
        const char* what;
        std::function<void()> setUp;
    } cases[] = {
        {"33 folders deep",
         [&] {
             std::string deep = m_folder / "POST/d";
             for (int i = 1; i < 33; ++i) deep += "/d";
             ASSERT_TRUE(platform::fs::MakeFolders(deep));
         }},
        // "a" holds ten links to "b", each of those ten to "c", and so on: 11,110 folders.
        {"folder links many times over",
         [&] {
             const char* levels[] = {"a", "b", "c", "d", "e"};
             for (int i = 0; i < 5; ++i) {
                 ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/" + levels[i]));
                 for (int n = 0; i < 4 && n < 10; ++n)
                     ASSERT_EQ(
                         ::symlink(
                             (std::string("../") + levels[i + 1]).c_str(),
                             (m_folder / "POST/" + levels[i] + "/" + std::to_string(n)).c_str()),
                         0);
             }
         }},
    };
    m_folder.AddRecorder("7z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder / "POST");
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST"));
        m_folder.Write("POST/tmp.drw", m_drawing);
        m_folder.Write("CMP/plan.cmp", "an older archive");
        c.setUp();
        EXPECT_EQ(PackDrawing(), tooMuch);
        EXPECT_FALSE(m_folder.Has("7z.args"));
        EXPECT_EQ(m_folder.Read("CMP/plan.cmp"), "an older archive");
        EXPECT_FALSE(m_folder.Has("SSS.ZIP"));
    }
}

// The archiver works in a folder of the job's own below the temporary folder, never in the
// program folder, with its standard streams on /dev/null; the folder is gone when the job ends,
// whether it succeeded or the archiver failed.
TEST_F(ArchiveJobs, TheArchiverWorksInAFolderOfTheJobsOwn) {
    Pack(m_drawing);
    // A stand-in that says where it ran and what its streams are, and ends with the code of
    // "7z.code".
    m_folder.Write("7z",
                   "#!/bin/sh\n"
                   "dir=\"$(dirname \"$0\")\"\n"
                   "fds=\"$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\"\n"
                   "{ pwd; echo \"$fds\"; ls; } > \"$dir/7z.part\"\n"
                   "mv \"$dir/7z.part\" \"$dir/7z.where\"\n"
                   "exit $(cat \"$dir/7z.code\")\n");
    ASSERT_EQ(::chmod((m_folder / "7z").c_str(), 0755), 0);
    const char* temp = std::getenv("TMPDIR");
    const std::string base = std::string(temp && *temp ? temp : "/tmp") + "/tebrix-archive-" +
                             std::to_string(::getpid()) + "-";
    const struct {
        const char* what;
        std::function<std::string()> job;
        const char* code;
        std::string message;
        std::string holds;  // what the folder holds when the archiver starts
    } cases[] = {
        {"compress", PackDrawing, "0", "回路図を圧縮できませんでした。(7z 終了コード 0)", "POST"},
        {"compress, failing", PackDrawing, "2", "回路図を圧縮できませんでした。(7z 終了コード 2)",
         "POST"},
        {"uncompress", UnpackDrawing, "0",
         "圧縮ファイル " + m_folder / "CMP/plan.cmp" + " に回路図 tmp.drw がありません。",
         "SSS.ZIP"},
        {"uncompress, failing", UnpackDrawing, "7",
         "圧縮ファイル " + m_folder / "CMP/plan.cmp" + " を展開できませんでした。(7z 終了コード 7)",
         "SSS.ZIP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((m_folder / "7z.where").c_str());
        m_folder.Write("7z.code", c.code);
        m_folder.Write("POST/tmp.drw", m_drawing);
        EXPECT_EQ(c.job(), c.message);
        const std::vector<std::string> where = platform::fs::SplitLines(m_folder.Read("7z.where"));
        ASSERT_EQ(where.size(), 5u);
        EXPECT_EQ(where[0].rfind(base, 0), 0u) << where[0];
        EXPECT_EQ(where[0].size(), base.size() + 6) << where[0];
        EXPECT_EQ(std::vector<std::string>(where.begin() + 1, where.begin() + 4),
                  std::vector<std::string>(3, "/dev/null"));
        EXPECT_EQ(where[4], c.holds);
        EXPECT_FALSE(std::filesystem::exists(where[0]));
    }
}

// A full disk or a read-only folder: each job says which file it could not write, and, where the
// disk is full, that it is (the file is not to blame); no part of a file, nor a temporary, is
// left; every file that was there stays as it was.
TEST_F(ArchiveJobs, AFailingDiskIsReportedAndLeavesNoPartFile) {
    Pack(m_drawing);
    const std::string archive = m_folder.Read("CMP/plan.cmp");
    const std::string prog = m_folder.Path();
    const struct {
        const char* what;
        std::function<void(CDiskFaultPlan&)> fault;
        std::function<std::string()> job;
        std::string message;
    } cases[] = {
        // Unpacking: the work copy "SSS.ZIP" cannot be written (it used to be reported as a
        // ".cmp" that cannot be read, and left empty).
        {"uncompress, full program folder", [&](CDiskFaultPlan& d) { d.Full(prog); }, UnpackDrawing,
         "ファイル " + prog + "SSS.ZIP に書き込めません。(ディスクに空きがありません)"},
        {"uncompress, program folder full after 100 bytes",
         [&](CDiskFaultPlan& d) { d.Full(prog, 100); }, UnpackDrawing,
         "ファイル " + prog + "SSS.ZIP に書き込めません。(ディスクに空きがありません)"},
        {"uncompress, read-only program folder", [&](CDiskFaultPlan& d) { d.ReadOnly(prog); },
         UnpackDrawing, "ファイル " + prog + "SSS.ZIP に書き込めません。"},
        {"uncompress, full DRW", [&](CDiskFaultPlan& d) { d.Full(prog + "DRW"); }, UnpackDrawing,
         "回路図 " + prog + "DRW/plan.drw に書き込めません。(ディスクに空きがありません)"},
        {"compress, full CMP", [&](CDiskFaultPlan& d) { d.Full(prog + "CMP"); }, PackDrawing,
         "圧縮ファイル " + prog + "CMP/plan.cmp に書き込めません。(ディスクに空きがありません)"},
        {"compress, read-only CMP", [&](CDiskFaultPlan& d) { d.ReadOnly(prog + "CMP"); },
         PackDrawing, "圧縮ファイル " + prog + "CMP/plan.cmp に書き込めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write("CMP/plan.cmp", archive);
        m_folder.Write("DRW/plan.drw", "an older drawing");
        m_folder.Write("POST/tmp.drw", "a drawing to pack");
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        {
            CDiskFaultPlan disk;
            c.fault(disk);
            EXPECT_EQ(c.job(), c.message);
        }
        EXPECT_EQ(m_folder.Read("CMP/plan.cmp"), archive);
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        // Nothing is put in place or removed before every file is written: the work copy and the
        // drawing of "POST" stay as they were too.
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), "a drawing to pack");
        for (const char* folder : {"", "CMP", "DRW"})
            EXPECT_TRUE(NoTemporaries(prog + folder)) << folder;
    }
}

// Every file a job writes is written whole beside its name before any is put in place or an
// earlier one removed: a write that fails at any of them (a disk that fills there) names that
// file and the full disk, and leaves every file byte for byte as it was, "SSS.ZIP" as much as the
// ".cmp", the drawing of "POST" and that of "DRW"; the folder made for an unpacked file goes again,
// and no temporary is left.
TEST_F(ArchiveJobs, AWriteThatFailsAtAnyFileLeavesEveryEarlierFile) {
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
    m_folder.Write("POST/sub/note.txt", "a note beside the drawing");
    Pack(m_drawing);
    const std::string archive = m_folder.Read("CMP/plan.cmp");
    const std::string prog = m_folder.Path();
    const std::string kFull = "(ディスクに空きがありません)";
    const struct {
        const char* what;
        std::function<std::string()> job;
        const char* fails;  // the file whose write fails
        std::string message;
    } cases[] = {
        {"compress, SSS.ZIP", PackDrawing, "SSS.ZIP",
         "ファイル " + prog + "SSS.ZIP に書き込めません。" + kFull},
        {"compress, the .cmp", PackDrawing, "CMP/plan.cmp",
         "圧縮ファイル " + prog + "CMP/plan.cmp に書き込めません。" + kFull},
        {"uncompress, SSS.ZIP", UnpackDrawing, "SSS.ZIP",
         "ファイル " + prog + "SSS.ZIP に書き込めません。" + kFull},
        {"uncompress, the drawing of POST", UnpackDrawing, "POST/tmp.drw",
         "ファイル " + prog + "POST/tmp.drw に書き込めません。" + kFull},
        {"uncompress, a file in a folder it makes", UnpackDrawing, "POST/sub/note.txt",
         "ファイル " + prog + "POST/sub/note.txt に書き込めません。" + kFull},
        {"uncompress, the drawing of DRW", UnpackDrawing, "DRW/plan.drw",
         "回路図 " + prog + "DRW/plan.drw に書き込めません。" + kFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool packing = std::string(c.what).rfind("compress", 0) == 0;
        std::filesystem::remove_all(m_folder / "POST/sub");
        if (packing) {
            ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
            m_folder.Write("POST/sub/note.txt", "a note beside the drawing");
        }
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("POST/tmp.drw", packing ? m_drawing : "an earlier drawing");
        m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : archive);
        m_folder.Write("DRW/plan.drw", "an older drawing");
        {
            CDiskFaultPlan disk;
            disk.Fail(CDiskFaultPlan::EDiskStep::Write, prog + c.fails);
            EXPECT_EQ(c.job(), c.message);
        }
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), packing ? m_drawing : "an earlier drawing");
        EXPECT_EQ(m_folder.Read("CMP/plan.cmp"), packing ? "an older archive" : archive);
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
        EXPECT_EQ(m_folder.Has("POST/sub"), packing);
        for (const char* folder : {"", "POST", "CMP", "DRW"})
            EXPECT_TRUE(NoTemporaries(prog + folder)) << folder;
    }
}

// Each unpacked file waits, written, for the others before any is put in place, and holds no
// descriptor meanwhile: an archive of more files than the process may hold descriptors unpacks
// all the same.
TEST_F(ArchiveJobs, AnArchiveOfMoreFilesThanDescriptorsUnpacks) {
    constexpr int kFiles = 300;
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/many"));
    for (int i = 0; i < kFiles; ++i)
        m_folder.Write("POST/many/" + std::to_string(i) + ".txt", std::to_string(i));
    Pack(m_drawing);
    std::filesystem::remove_all(m_folder / "POST");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit fewer = before;
    fewer.rlim_cur = std::min<rlim_t>(128, before.rlim_cur);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &fewer), 0);
    const std::string message = UnpackDrawing();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(message, "");
    EXPECT_EQ(platform::fs::ListFolder(m_folder / "POST/many").size(), std::size_t{kFiles});
    EXPECT_EQ(m_folder.Read("POST/many/299.txt"), "299");
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
}

// Every archive packing makes unpacks under any limit of open files: no job holds a descriptor
// for each file it waits to put in place. The most entries packing takes (10,000: "tmp.drw", the
// folder "many" and 9,998 files in it) are packed and unpacked by the programs under a hard limit
// of 256 open files (`prlimit --nofile=256:256`), and no temporary is left anywhere.
TEST(ArchivePrograms, TheMostEntriesPackAndUnpackUnderALowHardLimitOfOpenFiles) {
    constexpr int kFiles = 9998;
    test::CTestFolder folder;
    folder.AddProgram("compress");
    folder.AddProgram("uncompress");
    for (const char* sub : {"POST/many", "CMP", "DRW"})
        ASSERT_TRUE(platform::fs::MakeFolders(folder / sub));
    const std::string drawing = std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, 3);
    folder.Write("POST/tmp.drw", drawing);
    for (int i = 0; i < kFiles; ++i)
        folder.Write("POST/many/f" + std::to_string(i) + ".txt", std::to_string(i));
    folder.Write("cmpname.txt", folder / "CMP/plan.cmp");
    const auto run = [&folder](const std::string& program) {
        tests::CProgramRun limited = folder.Prepare(program);
        limited.descriptorLimit = 256;
        return tests::RunProgram(limited, 600);
    };
    const tests::CProgramResult packed = run("compress");
    ASSERT_EQ(packed.exitCode, 0) << packed.errors;
    std::filesystem::remove_all(folder / "POST");
    const tests::CProgramResult unpacked = run("uncompress");
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.errors;
    EXPECT_EQ(platform::fs::ListFolder(folder / "POST/many").size(), std::size_t{kFiles});
    EXPECT_EQ(folder.Read("POST/many/f9997.txt"), "9997");
    EXPECT_EQ(folder.Read("POST/tmp.drw"), drawing);
    EXPECT_EQ(folder.Read("DRW/plan.drw"), drawing);
    for (const char* sub : {"", "POST", "POST/many", "CMP", "DRW"})
        for (const std::string& name : platform::fs::ListFolder(folder / sub))
            EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << sub << "/" << name;
}

// ---- What a job needs before it changes anything ------------------------------------------

// Sets the umask for one scope and puts back what was there.
class CUmask {
public:
    explicit CUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~CUmask() { ::umask(m_before); }
    CUmask(const CUmask&) = delete;
    CUmask& operator=(const CUmask&) = delete;

private:
    mode_t m_before;
};

// The files both jobs may change, as an earlier run left them; and whether they still are.
class ArchiveJobsBefore : public ArchiveJobs {
protected:
    void SetUp() override {
        ArchiveJobs::SetUp();
        Pack(m_drawing);
        m_archive = m_folder.Read("CMP/plan.cmp");
    }
    void LeaveEarlierFiles(bool packing) {
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("POST/tmp.drw", packing ? m_drawing : "an earlier drawing");
        m_folder.Write("DRW/plan.drw", "an older drawing");
        m_folder.Write("tmp.drw", "the hand-over");
        m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : m_archive);
    }
    void ExpectEarlierFiles(bool packing) {
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), packing ? m_drawing : "an earlier drawing");
        EXPECT_EQ(platform::fs::ReadFile(m_folder / "DRW/plan.drw").value_or("<none>"),
                  "an older drawing");
        EXPECT_EQ(m_folder.Read("tmp.drw"), "the hand-over");
        EXPECT_EQ(platform::fs::ReadFile(m_folder / "CMP/plan.cmp").value_or("<none>"),
                  packing ? "an older archive" : m_archive);
    }

    std::string m_archive;  // a real archive of m_drawing
};

// Where the job cannot make a folder of its own (TMPDIR a folder that is not there, a file, a
// folder nobody may write) or may not write a file it writes (the ".cmp" or "SSS.ZIP" no
// regular file), it says so before anything of the program folder or the target is removed or
// written: every file stays as it was, and the archiver never runs.
TEST_F(ArchiveJobsBefore, ANeedNotMetLeavesEveryFileAsItWas) {
    CTempFolder temp("tebrix-tmpdir");
    const std::string file = temp.Path() + "a-file";
    ASSERT_TRUE(platform::fs::WriteFile(file, "no folder"));
    const std::string target = m_folder / "CMP/plan.cmp";
    const std::string work = m_folder / "SSS.ZIP";
    const struct {
        const char* what;
        std::function<std::string()> job;
        std::string tmpdir;
        std::function<void()> setUp;
        std::string message;
    } cases[] = {
        {"compress, TMPDIR not there", PackDrawing, temp.Path() + "missing", [] {},
         platform::fs::CannotMakeFolderMessage(temp.Path() + "missing/tebrix-archive-XXXXXX")},
        {"compress, TMPDIR a file", PackDrawing, file, [] {},
         platform::fs::CannotMakeFolderMessage(file + "/tebrix-archive-XXXXXX")},
        {"compress, TMPDIR /sys", PackDrawing, "/sys", [] {},
         platform::fs::CannotMakeFolderMessage("/sys/tebrix-archive-XXXXXX")},
        {"uncompress, TMPDIR not there", UnpackDrawing, temp.Path() + "missing", [] {},
         platform::fs::CannotMakeFolderMessage(temp.Path() + "missing/tebrix-archive-XXXXXX")},
        {"uncompress, TMPDIR a file", UnpackDrawing, file, [] {},
         platform::fs::CannotMakeFolderMessage(file + "/tebrix-archive-XXXXXX")},
        {"uncompress, TMPDIR /sys", UnpackDrawing, "/sys", [] {},
         platform::fs::CannotMakeFolderMessage("/sys/tebrix-archive-XXXXXX")},
        {"compress, the .cmp a folder", PackDrawing, temp.Path(),
         [&] {
             ASSERT_TRUE(platform::fs::RemoveFile(target));
             ASSERT_TRUE(platform::fs::MakeFolders(target));
         },
         platform::fs::NotRegularFileMessage(target, target)},
        {"compress, the .cmp a FIFO", PackDrawing, temp.Path(),
         [&] {
             ASSERT_TRUE(platform::fs::RemoveFile(target));
             ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
         },
         platform::fs::NotRegularFileMessage(target, target)},
        {"compress, SSS.ZIP a link to a FIFO", PackDrawing, temp.Path(),
         [&] {
             ASSERT_TRUE(platform::fs::RemoveFile(work));
             ASSERT_EQ(::mkfifo((m_folder / "pipe").c_str(), 0600), 0);
             ASSERT_EQ(::symlink("pipe", work.c_str()), 0);
         },
         platform::fs::NotRegularFileMessage(work, m_folder / "pipe")},
    };
    m_folder.AddRecorder("7z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool packing = std::string(c.what).rfind("compress", 0) == 0;
        std::filesystem::remove_all(target);
        for (const char* name : {"SSS.ZIP", "pipe", "7z.args"}) ::unlink((m_folder / name).c_str());
        LeaveEarlierFiles(packing);
        c.setUp();
        {
            const tests::CSetVariable variable("TMPDIR", c.tmpdir);
            EXPECT_EQ(c.job(), c.message);
        }
        EXPECT_FALSE(m_folder.Has("7z.args"));
        EXPECT_EQ(platform::fs::ListFolder(temp.Path()), std::vector<std::string>{"a-file"});
        // Each file but the one refused (which stays what it is) as it was.
        if (std::string(c.what).find(".cmp") != std::string::npos) {
            EXPECT_TRUE(std::filesystem::exists(target));
            std::filesystem::remove_all(target);
            m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : m_archive);
        } else if (std::string(c.what).find("SSS.ZIP") != std::string::npos) {
            EXPECT_TRUE(std::filesystem::is_symlink(work));
            ::unlink(work.c_str());
            m_folder.Write("SSS.ZIP", "left from an earlier run");
        }
        ExpectEarlierFiles(packing);
    }
}

// A temporary folder that fills (a folder below it can still be made): the job says that it
// could not be done because the temporary folder is full, and names that folder, not the file of
// its own folder that could not be written, which is gone with that folder by the time the line
// is read. Packing also finds, before the archiver runs, that the archive would find no room
// beside the copy. The archiver never runs, the job's folder goes, and every file is as it was.
TEST_F(ArchiveJobsBefore, AFullTemporaryFolderIsNamedAndChangesNoFile) {
    CTempFolder temp("tebrix-tmpdir");
    const std::string tmpdir = temp.Path().substr(0, temp.Path().size() - 1);
    const std::string full = "(一時フォルダ " + tmpdir + " のディスクに空きがありません)";
    const std::string notPacked = "回路図を圧縮できませんでした。" + full;
    const std::string notUnpacked =
        "圧縮ファイル " + m_folder / "CMP/plan.cmp" + " を展開できませんでした。" + full;
    const struct {
        const char* what;
        std::function<std::string()> job;
        std::size_t room;  // the bytes the temporary folder takes
        std::string message;
    } cases[] = {
        {"compress, no room", PackDrawing, 0, notPacked},
        {"compress, room for part of the drawing", PackDrawing, 100, notPacked},
        {"compress, room for the copy, not for the archive", PackDrawing, m_drawing.size() + 100,
         notPacked},
        {"uncompress, no room", UnpackDrawing, 0, notUnpacked},
        {"uncompress, room for part of the archive", UnpackDrawing, 100, notUnpacked},
    };
    m_folder.AddRecorder("7z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool packing = std::string(c.what).rfind("compress", 0) == 0;
        ::unlink((m_folder / "7z.args").c_str());
        LeaveEarlierFiles(packing);
        {
            const tests::CSetVariable variable("TMPDIR", temp.Path());
            CDiskFaultPlan disk;
            disk.Full(temp.Path(), c.room);
            EXPECT_EQ(c.job(), c.message);
        }
        EXPECT_FALSE(m_folder.Has("7z.args"));
        EXPECT_EQ(platform::fs::ListFolder(temp.Path()), std::vector<std::string>{});
        ExpectEarlierFiles(packing);
    }
}

// An unpacked file that may not be written, a folder the unpacked files need that cannot be made,
// or a drawing of "DRW" that may not be written stops the unpacking, with the line that names
// it, before anything of the program folder is removed or written: the earlier "SSS.ZIP" and
// "POST/tmp.drw", the hand-over and the drawings of "DRW" stay as they were. (With "POST/sub" a
// link to "..", the unpacked "sub/tmp.drw" would land on the hand-over.)
TEST_F(ArchiveJobsBefore, AnUnpackedFileThatMayNotBeWrittenStopsTheJobBeforeAnyRemoval) {
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
    m_folder.Write("POST/sub/tmp.drw", "a drawing in a folder");
    Pack(m_drawing);
    m_archive = m_folder.Read("CMP/plan.cmp");
    std::filesystem::remove_all(m_folder / "POST/sub");
    char* real = ::realpath(m_folder.Path().c_str(), nullptr);
    ASSERT_TRUE(real);
    const std::string programFolder = real;
    std::free(real);
    const std::string drawn = m_folder / "DRW/plan.drw";
    const struct {
        const char* what;
        std::function<void()> setUp;
        std::string message;
    } cases[] = {
        {"POST/sub a link to ..",
         [&] { ASSERT_EQ(::symlink("..", (m_folder / "POST/sub").c_str()), 0); },
         platform::fs::ProtectedLinkMessage(m_folder / "POST/sub/tmp.drw",
                                            programFolder + "/tmp.drw")},
        {"POST/sub a file", [&] { m_folder.Write("POST/sub", "a file"); },
         platform::fs::CannotMakeFolderMessage(m_folder / "POST/sub")},
        {"the drawing of DRW a FIFO",
         [&] {
             ASSERT_TRUE(platform::fs::RemoveFile(drawn));
             ASSERT_EQ(::mkfifo(drawn.c_str(), 0600), 0);
         },
         platform::fs::NotRegularFileMessage(drawn, drawn)},
        {"the drawing of DRW a link to a folder",
         [&] {
             ASSERT_TRUE(platform::fs::RemoveFile(drawn));
             ASSERT_EQ(::symlink("..", drawn.c_str()), 0);
         },
         platform::fs::NotRegularFileMessage(drawn, m_folder / "DRW/..")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder / "POST/sub");
        ::unlink(drawn.c_str());
        LeaveEarlierFiles(false);
        c.setUp();
        EXPECT_EQ(UnpackDrawing(), c.message);
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), "an earlier drawing");
        EXPECT_EQ(m_folder.Read("tmp.drw"), "the hand-over");
        EXPECT_FALSE(m_folder.Has("POST/POST"));
    }
    // The link of the first case is still a link, and the drawing of "DRW" untouched.
    std::filesystem::remove_all(m_folder / "POST/sub");
    ::unlink(drawn.c_str());
    LeaveEarlierFiles(false);
    ASSERT_EQ(::symlink("..", (m_folder / "POST/sub").c_str()), 0);
    EXPECT_NE(UnpackDrawing(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder / "POST/sub"));
    EXPECT_EQ(m_folder.Read("DRW/plan.drw"), "an older drawing");
}

// A stop signal (SIGTERM, SIGINT, SIGHUP) that the program holds stops the job at its next step:
// the archiver is never started, the job's folder is taken away, and nothing of the program
// folder or the target changes. The signal, sent to this thread while held, is taken back here.
TEST_F(ArchiveJobsBefore, AHeldStopSignalStopsTheJobAndTakesItsFolderAway) {
    CTempFolder temp("tebrix-tmpdir");
    const struct {
        const char* what;
        std::function<std::string()> job;
        std::string message;
    } cases[] = {
        {"compress", PackDrawing, "回路図を圧縮できませんでした。(中止されました)"},
        {"uncompress", UnpackDrawing,
         "圧縮ファイル " + m_folder / "CMP/plan.cmp" + " を展開できませんでした。(中止されました)"},
    };
    m_folder.AddRecorder("7z");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool packing = std::string(c.what) == "compress";
        LeaveEarlierFiles(packing);
        std::string message;
        {
            const tests::CSetVariable variable("TMPDIR", temp.Path());
            platform::process::CHeldStopSignals held;
            ASSERT_EQ(::raise(SIGTERM), 0);
            message = c.job();
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            const timespec none{};
            EXPECT_EQ(::sigtimedwait(&term, nullptr, &none), SIGTERM);
        }
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(m_folder.Has("7z.args"));
        EXPECT_EQ(platform::fs::ListFolder(temp.Path()), std::vector<std::string>{});
        ExpectEarlierFiles(packing);
    }
}

// ---- Modes and times -----------------------------------------------------------------------

// What 7-Zip gave: each unpacked file gets the permission bits the archive holds for it, under
// the umask as for any new file, and its time; packing keeps the times of folders, and a folder
// the unpacking makes gets its bits and time too. A plain file that is there is replaced as 7-Zip
// replaced it; a file at the end of a link of its name keeps its own bits, as every write
// through a link, and gets the archive's time (the drawing of "POST" too: it is replaced there,
// never removed first and made anew); a folder that is there keeps what it was. The
// drawing of "DRW" is written as the editor's drawings are: a new one gets the umask's bits.
TEST_F(ArchiveJobs, UnpackedFilesKeepTheModeAndTimeTheArchiveHolds) {
    // Even seconds: the archive's own times have two-second steps.
    const time_t kDrawingTime = 1577923200;  // 2020-01-02 00:00:00 UTC
    const time_t kFolderTime = 1557100800;   // 2019-05-06
    const time_t kNoteTime = 1520121600;     // 2018-03-04
    const time_t kLooseTime = 1483228800;    // 2017-01-01
    auto stamp = [](const std::string& path, mode_t mode, time_t when) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    {
        const CUmask packing(022);
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
        m_folder.Write("POST/tmp.drw", m_drawing);
        m_folder.Write("POST/sub/note.txt", "a note");
        m_folder.Write("POST/loose.txt", "a loose file");
        stamp(m_folder / "POST/tmp.drw", 0600, kDrawingTime);
        stamp(m_folder / "POST/sub/note.txt", 0640, kNoteTime);
        stamp(m_folder / "POST/loose.txt", 0644, kLooseTime);
        stamp(m_folder / "POST/sub", 0750, kFolderTime);
        ASSERT_EQ(PackDrawing(), "");
    }
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "elsewhere"));
    struct Expected {
        const char* path;
        mode_t mode;
        time_t time;  // 0: not looked at
    };
    const struct {
        const char* what;
        mode_t umask;
        std::function<void()> setUp;
        std::vector<Expected> expected;
        const char* link = "POST/loose.txt";  // the link that stays a link, in the cases of links
    } cases[] = {
        {"new files",
         022,
         [] {},
         {{"POST/tmp.drw", 0600, kDrawingTime},
          {"POST/sub", 0750, kFolderTime},
          {"POST/sub/note.txt", 0640, kNoteTime},
          {"POST/loose.txt", 0644, kLooseTime},
          {"DRW/plan.drw", 0644, 0}}},
        {"under the umask 077",
         077,
         [] {},
         {{"POST/tmp.drw", 0600, kDrawingTime},
          {"POST/sub", 0700, kFolderTime},
          {"POST/sub/note.txt", 0600, kNoteTime},
          {"POST/loose.txt", 0600, kLooseTime},
          {"DRW/plan.drw", 0600, 0}}},
        {"plain files there",
         022,
         [&] {
             m_folder.Write("POST/loose.txt", "earlier");
             ASSERT_EQ(::chmod((m_folder / "POST/loose.txt").c_str(), 0666), 0);
         },
         {{"POST/loose.txt", 0644, kLooseTime}}},
        {"a folder there",
         022,
         [&] {
             ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
             ASSERT_EQ(::chmod((m_folder / "POST/sub").c_str(), 0755), 0);
         },
         {{"POST/sub", 0755, 0}, {"POST/sub/note.txt", 0640, kNoteTime}}},
        {"a link to a file there",
         022,
         [&] {
             m_folder.Write("elsewhere/loose.txt", "earlier");
             ASSERT_EQ(::chmod((m_folder / "elsewhere/loose.txt").c_str(), 0604), 0);
             ASSERT_EQ(::symlink("../elsewhere/loose.txt", (m_folder / "POST/loose.txt").c_str()),
                       0);
         },
         {{"elsewhere/loose.txt", 0604, kLooseTime}}},
        {"a link to no file yet",
         077,
         [&] {
             ASSERT_EQ(::symlink("../elsewhere/loose.txt", (m_folder / "POST/loose.txt").c_str()),
                       0);
         },
         {{"elsewhere/loose.txt", 0600, kLooseTime}}},
        // The earlier drawing that the archive's replaces is replaced where the link leads, not
        // removed first and made anew with the archive's bits.
        {"a link of the drawing to a file there",
         022,
         [&] {
             m_folder.Write("elsewhere/tmp.drw", "an earlier drawing");
             ASSERT_EQ(::chmod((m_folder / "elsewhere/tmp.drw").c_str(), 0640), 0);
             ASSERT_EQ(::symlink("../elsewhere/tmp.drw", (m_folder / "POST/tmp.drw").c_str()), 0);
         },
         {{"elsewhere/tmp.drw", 0640, kDrawingTime}},
         "POST/tmp.drw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_folder / "POST");
        std::filesystem::remove_all(m_folder / "DRW");
        ::unlink((m_folder / "elsewhere/loose.txt").c_str());
        ::unlink((m_folder / "elsewhere/tmp.drw").c_str());
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST"));
        c.setUp();
        {
            const CUmask unpacking(c.umask);
            ASSERT_EQ(UnpackDrawing(), "");
        }
        for (const Expected& e : c.expected) {
            struct stat st;
            ASSERT_EQ(::stat((m_folder / e.path).c_str(), &st), 0) << e.path;
            EXPECT_EQ(st.st_mode & 07777, e.mode) << e.path;
            if (e.time != 0) {
                EXPECT_EQ(st.st_mtim.tv_sec, e.time) << e.path;
            }
        }
        EXPECT_EQ(m_folder.Read("POST/loose.txt"), "a loose file");
        EXPECT_EQ(m_folder.Read("DRW/plan.drw"), m_drawing);
        if (std::string(c.what).rfind("a link", 0) == 0) {
            EXPECT_TRUE(std::filesystem::is_symlink(m_folder / c.link));
        }
    }
}

}  // namespace
}  // namespace smalltools
