#include "platform/fs/scratchfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/fs/files.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"

using platform::fs::CScratchFolder;

namespace {

// Lowers the number of descriptors the process may hold open for one scope.
class CFewDescriptors {
public:
    explicit CFewDescriptors(rlim_t most) {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &m_before), 0);
        rlimit fewer = m_before;
        fewer.rlim_cur = std::min(most, m_before.rlim_cur);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &fewer), 0);
    }
    ~CFewDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_before); }
    CFewDescriptors(const CFewDescriptors&) = delete;
    CFewDescriptors& operator=(const CFewDescriptors&) = delete;

private:
    rlimit m_before{};
};

class ScratchFolder : public ::testing::Test {
protected:
    CTempFolder m_temp{"tebrix-scratch"};
    tests::CSetVariable m_variable{"TMPDIR", m_temp.Path()};
};

// True when another holder can take the folder's lock now.
bool Unlocked(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
}

// A fresh folder of the prefix below TMPDIR, named with the job's process id, closed to others
// and locked by the job, each time another.
TEST_F(ScratchFolder, IsAFreshPrivateFolderBelowTheTemporaryFolder) {
    std::optional<CScratchFolder> one = CScratchFolder::Make("tebrix-job");
    std::optional<CScratchFolder> two = CScratchFolder::Make("tebrix-job");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->Path(), two->Path());
    const std::string base = m_temp.Path() + "tebrix-job-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(one->Path().rfind(base, 0), 0u) << one->Path();
    EXPECT_EQ(one->Path().size(), base.size() + 7) << one->Path();  // "XXXXXX/"
    struct stat st;
    ASSERT_EQ(::lstat(one->Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(*one / "x", one->Path() + "x");
    EXPECT_FALSE(Unlocked(one->Path()));
    const std::string path = one->Path();
    one.reset();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
}

// A job killed outright leaves its folder; the next folder made of the same prefix below the same
// temporary folder takes away those whose job is certainly gone (no such process, nobody holding
// the lock), with what they hold and without following a link, and leaves every other: a folder
// whose process runs, one that a live job of another process id namespace still locks, a link of
// that name and the folder it leads to, a file of that name, names of another form or prefix,
// and a folder of another user.
TEST_F(ScratchFolder, TakesAwayTheFoldersOfJobsThatAreGone) {
    // No process has a number beyond the largest the kernel hands out.
    const long pidMax =
        std::atol(platform::fs::ReadFile("/proc/sys/kernel/pid_max").value_or("4194304").c_str());
    const std::string dead = std::to_string(pidMax + 1);
    const std::string alive = std::to_string(::getpid());
    const std::string outside = m_temp.Path() + "outside/";
    ASSERT_TRUE(platform::fs::MakeFolders(outside + "folder"));
    ASSERT_TRUE(platform::fs::WriteFile(outside + "folder/kept", "kept"));
    const std::string base = m_temp.Path();
    int held = -1;
    const struct {
        const char* what;
        std::string name;
        std::function<void(const std::string&)> make;
        bool goes;
    } cases[] = {
        {"a dead job's folder", "tebrix-job-" + dead + "-aB3dE9",
         [&](const std::string& path) {
             ASSERT_TRUE(platform::fs::MakeFolders(path + "/sub"));
             ASSERT_TRUE(platform::fs::WriteFile(path + "/sub/7z.zip", "half an archive"));
             ASSERT_EQ(::symlink((outside + "folder").c_str(), (path + "/sub/link").c_str()), 0);
         },
         true},
        {"a running job's folder", "tebrix-job-" + alive + "-aB3dE9",
         [](const std::string& path) { ASSERT_TRUE(platform::fs::MakeFolders(path)); }, false},
        {"locked by a job of another namespace", "tebrix-job-" + dead + "-Locked",
         [&](const std::string& path) {
             ASSERT_TRUE(platform::fs::MakeFolders(path));
             held = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
         },
         false},
        {"a link of that name", "tebrix-job-" + dead + "-LinkAB",
         [&](const std::string& path) {
             ASSERT_EQ(::symlink((outside + "folder").c_str(), path.c_str()), 0);
         },
         false},
        {"a file of that name", "tebrix-job-" + dead + "-FileAB",
         [](const std::string& path) { ASSERT_TRUE(platform::fs::WriteFile(path, "a file")); },
         false},
        {"the name before the lock", "tebrix-job-aB3dE9",
         [](const std::string& path) { ASSERT_TRUE(platform::fs::MakeFolders(path)); }, false},
        {"another prefix", "tebrix-other-" + dead + "-aB3dE9",
         [](const std::string& path) { ASSERT_TRUE(platform::fs::MakeFolders(path)); }, false},
        {"a longer suffix", "tebrix-job-" + dead + "-aB3dE9x",
         [](const std::string& path) { ASSERT_TRUE(platform::fs::MakeFolders(path)); }, false},
        {"another user's folder", "tebrix-job-" + dead + "-Others",
         [](const std::string& path) {
             ASSERT_TRUE(platform::fs::MakeFolders(path));
             // Only root can give it away; for another user the case is the same as the first.
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0);
             } else {
                 ASSERT_EQ(::rmdir(path.c_str()), 0);
             }
         },
         false},
    };
    for (const auto& c : cases) c.make(base + c.name);
    {
        std::optional<CScratchFolder> made = CScratchFolder::Make("tebrix-job");
        ASSERT_TRUE(made);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue;
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(base + c.name)), !c.goes);
    }
    EXPECT_EQ(platform::fs::ReadFile(outside + "folder/kept").value_or("<gone>"), "kept");
    if (held >= 0) ::close(held);
}

// A copy keeps its original folder's mode, so a job's folder may hold folders its owner may not
// list or change (0500, 0300, 0000), nested, with files in them: the job's folder goes whole all
// the same, and so does such a folder of a killed job at the next job's start. A link in it to a
// folder of mode 0500 elsewhere goes as a link, and that folder keeps its mode and what it holds.
// As "nobody": root is stopped by no mode.
TEST_F(ScratchFolder, GoesWholeWhateverModesItsFoldersHave) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const std::string base = m_temp.Path();
    const std::string outside = base + "outside";
    ASSERT_TRUE(platform::fs::MakeFolders(outside));
    ASSERT_TRUE(platform::fs::WriteFile(outside + "/kept", "kept"));
    for (const std::string& path : {base, outside, outside + "/kept"})
        ASSERT_EQ(::chown(path.c_str(), tests::kNobody, tests::kNobody), 0);
    ASSERT_EQ(::chmod(outside.c_str(), 0500), 0);
    // No process has a number beyond the largest the kernel hands out.
    const long pidMax =
        std::atol(platform::fs::ReadFile("/proc/sys/kernel/pid_max").value_or("4194304").c_str());
    const std::string killed = base + "tebrix-job-" + std::to_string(pidMax + 1) + "-aB3dE9";
    // What a copy of folders of such modes leaves in `folder` (ending in "/"); "" or what failed.
    const auto copyInto = [&outside](const std::string& folder) -> std::string {
        const bool made = platform::fs::MakeFolders(folder + "sub/inner") &&
                          platform::fs::WriteFile(folder + "sub/f.txt", "f") &&
                          platform::fs::WriteFile(folder + "sub/inner/g.txt", "g") &&
                          platform::fs::MakeFolders(folder + "shut/deeper") &&
                          platform::fs::WriteFile(folder + "shut/deeper/h.txt", "h") &&
                          platform::fs::MakeFolders(folder + "unlisted") &&
                          platform::fs::WriteFile(folder + "unlisted/i.txt", "i") &&
                          ::symlink(outside.c_str(), (folder + "linked").c_str()) == 0 &&
                          ::chmod((folder + "sub/inner").c_str(), 0000) == 0 &&
                          ::chmod((folder + "sub").c_str(), 0500) == 0 &&
                          ::chmod((folder + "shut/deeper").c_str(), 0500) == 0 &&
                          ::chmod((folder + "shut").c_str(), 0000) == 0 &&
                          ::chmod((folder + "unlisted").c_str(), 0300) == 0;
        return made ? "" : "the copy could not be made in " + folder + "; ";
    };
    const std::optional<std::string> found = tests::AsNobody([&]() -> std::string {
        std::string said;
        std::string path;
        {
            std::optional<CScratchFolder> job = CScratchFolder::Make("tebrix-job");
            if (!job) return "no folder made";
            path = job->Path();
            said += copyInto(path);
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(path)))
            said += "the job's folder stayed; ";
        if (::mkdir(killed.c_str(), 0700) != 0) return said + "no killed job's folder";
        said += copyInto(killed + "/");
        { const std::optional<CScratchFolder> next = CScratchFolder::Make("tebrix-job"); }
        if (std::filesystem::exists(std::filesystem::symlink_status(killed)))
            said += "the killed job's folder stayed; ";
        return said;
    });
    ASSERT_TRUE(found) << "could not become nobody";
    EXPECT_EQ(*found, "");
    struct stat st;
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0500u);
    EXPECT_EQ(platform::fs::ReadFile(outside + "/kept").value_or("<gone>"), "kept");
    EXPECT_EQ(platform::fs::ListFolder(base), std::vector<std::string>{"outside"});
}

// TMPDIR naming no folder: nothing is made, and the pattern tried is told for the message, as
// the job's folders are named: with the job's process id.
TEST_F(ScratchFolder, IsNoneWhereTheTemporaryFolderIsMissing) {
    tests::CSetVariable missing("TMPDIR", m_temp.Path() + "missing/");
    std::string pattern;
    EXPECT_FALSE(CScratchFolder::Make("tebrix-job", &pattern));
    EXPECT_EQ(pattern,
              m_temp.Path() + "missing/tebrix-job-" + std::to_string(::getpid()) + "-XXXXXX");
}

// Everything in it goes with it: files, FIFOs, folders nested deeper than the descriptors the
// process may hold open; a link goes as a link, and the files and folders links lead to stay. An
// object moved from removes nothing.
TEST_F(ScratchFolder, GoesWholeWithoutFollowingALink) {
    const std::string outside = m_temp.Path() + "outside/";
    ASSERT_TRUE(platform::fs::MakeFolders(outside + "folder"));
    ASSERT_TRUE(platform::fs::WriteFile(outside + "folder/kept", "kept"));
    ASSERT_TRUE(platform::fs::WriteFile(outside + "file", "kept too"));
    std::string scratchPath;
    {
        // Destroyed after the folder: the folder goes with no more than 256 descriptors, far fewer
        // than its depth.
        const CFewDescriptors fewer(256);
        std::optional<CScratchFolder> made = CScratchFolder::Make("tebrix-job");
        ASSERT_TRUE(made);
        const CScratchFolder scratch(std::move(*made));
        EXPECT_EQ(made->Path(), "");  // moved from: removes nothing
        scratchPath = scratch.Path();
        ASSERT_TRUE(platform::fs::WriteFile(scratch / "a.txt", "a"));
        ASSERT_TRUE(platform::fs::MakeFolders(scratch / "sub/inner"));
        ASSERT_TRUE(platform::fs::WriteFile(scratch / "sub/inner/b.txt", "b"));
        ASSERT_EQ(::symlink((outside + "folder").c_str(), (scratch / "sub/to-folder").c_str()), 0);
        ASSERT_EQ(::symlink((outside + "file").c_str(), (scratch / "to-file").c_str()), 0);
        ASSERT_EQ(::symlink("../../outside/folder", (scratch / "relative").c_str()), 0);
        ASSERT_EQ(::mkfifo((scratch / "sub/pipe").c_str(), 0600), 0);
        std::string deep = scratch / "deep";
        while (deep.size() < 3500) deep += "/d";  // some 1,700 folders deep
        ASSERT_TRUE(platform::fs::MakeFolders(deep));
        ASSERT_TRUE(platform::fs::WriteFile(deep + "/c.txt", "c"));
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(scratchPath)));
    EXPECT_EQ(platform::fs::ReadFile(outside + "folder/kept").value_or("<gone>"), "kept");
    EXPECT_EQ(platform::fs::ReadFile(outside + "file").value_or("<gone>"), "kept too");
    EXPECT_EQ(platform::fs::ListFolder(m_temp.Path()), std::vector<std::string>{"outside"});
}

}  // namespace
