// What an archive job needs before it changes anything, and the modes and times it keeps.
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
#include "archivejobs.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/heldstopsignals.h"
#include "platform/process/process.h"
#include "smalltools/archive/archive.h"
#include "smalltools/archive/zipdirectory.h"
#include "tests/common/diskfaults.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"

namespace smalltools {
namespace {

using namespace archivetest;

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
    // The folder tried is named as the job's folders are: with the job's process id.
    const std::string jobFolder = "/tebrix-archive-" + std::to_string(::getpid()) + "-XXXXXX";
    const struct {
        const char* what;
        std::function<std::string()> job;
        std::string tmpdir;
        std::function<void()> setUp;
        std::string message;
    } cases[] = {
        {"compress, TMPDIR not there", PackDrawing, temp.Path() + "missing", [] {},
         platform::fs::CannotMakeFolderMessage(temp.Path() + "missing" + jobFolder)},
        {"compress, TMPDIR a file", PackDrawing, file, [] {},
         platform::fs::CannotMakeFolderMessage(file + jobFolder)},
        {"compress, TMPDIR /sys", PackDrawing, "/sys", [] {},
         platform::fs::CannotMakeFolderMessage("/sys" + jobFolder)},
        {"uncompress, TMPDIR not there", UnpackDrawing, temp.Path() + "missing", [] {},
         platform::fs::CannotMakeFolderMessage(temp.Path() + "missing" + jobFolder)},
        {"uncompress, TMPDIR a file", UnpackDrawing, file, [] {},
         platform::fs::CannotMakeFolderMessage(file + jobFolder)},
        {"uncompress, TMPDIR /sys", UnpackDrawing, "/sys", [] {},
         platform::fs::CannotMakeFolderMessage("/sys" + jobFolder)},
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
