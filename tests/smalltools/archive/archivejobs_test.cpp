// The archive jobs at work: what they unpack and pack, links of their fixed names, a failing
// disk, and archives of many files under a low limit of open files.
#include "archivejobs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
#include "platform/fs/jobnames.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "platform/process/heldstopsignals.h"
#include "platform/process/process.h"
#include "smalltools/archive/archive.h"
#include "smalltools/archive/zipdirectory.h"
#include "tests/common/diskfaults.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"
#include "tests/common/writerleftovers.h"
#include "ziparchives.h"

namespace smalltools {
namespace {

using namespace archivetest;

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

// ---- What a stopped writer left ---------------------------------------------------------------

// The files of the suite's writer are never packed, whoever left them: neither those a writer
// killed outright left in "POST" and in "POST/sub", which the packing removes as it reads those
// folders (by their names), nor those of a writer that still runs (this process: one set aside,
// one being written), nor one set aside on another system, which stay where they are. The archive
// holds the user's files and no more.
TEST_F(ArchiveJobs, PackingTakesNoFileOfTheWriterAndSweepsWhatAKilledOneLeft) {
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder / "POST/sub"));
    m_folder.Write("POST/tmp.drw", m_drawing);
    m_folder.Write("POST/sub/note.txt", "note");
    // The live ones first: a new write sweeps its folder as it starts.
    platform::fs::CWholeFileWrite setAside(m_folder / "POST/sub/live.drw");
    ASSERT_TRUE(setAside.Write("set aside") && setAside.SetAside(false));
    platform::fs::CWholeFileWrite beingWritten(m_folder / "POST/live.drw");
    ASSERT_TRUE(beingWritten.Write("being written"));
    const std::string otherSystem =
        ".tebrix-save-" +
        std::string(platform::fs::ProcessIdSystem() == "0123456789abcdef" ? "fedcba9876543210"
                                                                          : "0123456789abcdef") +
        "-" + std::to_string(::getpid()) + "-Ab12Z9";
    m_folder.Write("POST/" + otherSystem, "another system's");
    std::vector<std::string> live;
    for (const char* folder : {"POST/", "POST/sub/"})
        for (const std::string& name : platform::fs::ListFolder(m_folder / folder))
            if (name.rfind(".tebrix-save-", 0) == 0) live.push_back(m_folder / folder + name);
    const tests::CWriterLeftovers killed({m_folder / "POST/", m_folder / "POST/sub/"},
                                         tests::CWriterLeftovers::EWriter::Killed);
    const std::vector<std::string>& dead = killed.Paths();
    ASSERT_EQ(live.size(), 3u);
    ASSERT_EQ(dead.size(), 4u);

    ASSERT_EQ(PackDrawing(), "");
    EXPECT_EQ(ZipNames(m_folder.Read("CMP/plan.cmp")),
              (std::vector<std::string>{"sub/", "sub/note.txt", "tmp.drw"}));
    for (const std::string& path : dead) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const std::string& path : live) EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(m_folder.Read("POST/" + otherSystem), "another system's");
}

}  // namespace
}  // namespace smalltools
