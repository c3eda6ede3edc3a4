#include "platform/fs/scratchfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/jobnames.h"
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

// How a traced child ended (as waitpid tells it); a process id of -1 where it could not be traced.
struct CTraced {
    pid_t pid = -1;
    int status = 0;
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// Runs `job` in a child process that the test traces, then ends the child (_exit(0)). At each
// stop of the child at a system call (its entry or its return) from the first at which `begun()`
// holds, `atStop` is called with the stop's number (0 for that first one); where it returns true
// the child is killed outright there (SIGKILL).
CTraced TraceSystemCalls(const std::function<void()>& job, const std::function<bool()>& begun,
                         const std::function<bool(int)>& atStop) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(2);
        ::raise(SIGSTOP);
        job();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status) ||
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) !=
            0) {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        return {};
    }
    int stop = -1;
    long signal = 0;  // one that stopped the child, passed on
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        if (::waitpid(child, &status, 0) != child) return {};
        if (!WIFSTOPPED(status)) return {child, status};
        signal = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        if (stop < 0 && !begun()) continue;
        if (atStop(++stop)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return {child, status};
        }
    }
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

// A job killed outright at any moment from the one its folder comes into being (each system call
// from there on, up to the end of its removal) leaves no folder but one named with its own process
// id, and the next folder made of the same prefix takes that one away.
TEST_F(ScratchFolder, AJobKilledAtAnyMomentLeavesAFolderTheNextJobTakesAway) {
    const auto job = [] {
        const std::optional<CScratchFolder> made = CScratchFolder::Make("tebrix-job");
    };
    const auto begun = [this] { return !platform::fs::ListFolder(m_temp.Path()).empty(); };
    int kills = 0;
    for (int at = 0;; ++at) {
        SCOPED_TRACE("killed at system call stop " + std::to_string(at));
        const CTraced traced = TraceSystemCalls(job, begun, [at](int stop) { return stop == at; });
        ASSERT_GT(traced.pid, 0) << "the job could not be traced";
        if (!traced.Killed()) break;
        ++kills;
        for (const std::string& name : platform::fs::ListFolder(m_temp.Path()))
            EXPECT_EQ(platform::fs::JobOfName(name, "tebrix-job"), traced.pid) << name;
        { const std::optional<CScratchFolder> next = CScratchFolder::Make("tebrix-job"); }
        ASSERT_EQ(platform::fs::ListFolder(m_temp.Path()), std::vector<std::string>{});
    }
    // Made, locked, and taken away again: no fewer stops than those few calls make.
    EXPECT_GE(kills, 8);
}

// Until a job holds the lock of its new folder, a job of another process id namespace, where the
// number in the name names no process, may take the folder for a killed job's: lock it, and remove
// it. Whenever that job lets go of it (before the new folder is opened, between the opening and
// the lock, after a lock that failed), the job makes another and ends up with a folder of its own
// that is there, named with its process id and locked; nothing of either is left.
TEST_F(ScratchFolder, AFolderTakenAwayBeforeItIsLockedIsMadeAgain) {
    // What the job found of the folder it was given: 0 where it is its own as it should be.
    const auto job = [] {
        const std::optional<CScratchFolder> made = CScratchFolder::Make("tebrix-job");
        if (!made) ::_exit(3);
        const std::string name = std::filesystem::path(made->Path()).parent_path().filename();
        if (platform::fs::JobOfName(name, "tebrix-job") != ::getpid()) ::_exit(4);
        struct stat st;
        if (::lstat(made->Path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) ::_exit(5);
        if (Unlocked(made->Path())) ::_exit(6);
    };
    const auto begun = [this] { return !platform::fs::ListFolder(m_temp.Path()).empty(); };
    for (int letGo = 0;; ++letGo) {
        SCOPED_TRACE("let go at system call stop " + std::to_string(letGo));
        std::string taken;
        int held = -1;
        const CTraced traced = TraceSystemCalls(job, begun, [&](int stop) {
            if (stop == 0) {
                taken = m_temp.Path() + platform::fs::ListFolder(m_temp.Path()).at(0);
                held = ::open(taken.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                EXPECT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
            }
            if (stop == letGo) {
                EXPECT_EQ(::rmdir(taken.c_str()), 0);
                ::close(held);
                held = -1;
            }
            return false;
        });
        ASSERT_GT(traced.pid, 0) << "the job could not be traced";
        EXPECT_TRUE(WIFEXITED(traced.status) && WEXITSTATUS(traced.status) == 0)
            << "the job ended with " << WEXITSTATUS(traced.status);
        if (held >= 0) {
            // The job ended before the folder was let go: every moment has been tried.
            EXPECT_GE(letGo, 8);
            ::rmdir(taken.c_str());
            ::close(held);
            break;
        }
        EXPECT_EQ(platform::fs::ListFolder(m_temp.Path()), std::vector<std::string>{});
    }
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

// A folder it cannot lock (no descriptor left to open it with) is not had: unlocked, it could be
// taken for a killed job's by a job of another process id namespace. Nothing is left of it.
TEST_F(ScratchFolder, IsNoneWhereItCannotBeLocked) {
    // The lowest descriptor free: with it as the limit, no other can be opened.
    const int free = ::fcntl(0, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(free, 0);
    ::close(free);
    bool had = true;
    {
        const CFewDescriptors none(static_cast<rlim_t>(free));
        had = CScratchFolder::Make("tebrix-job").has_value();
    }
    EXPECT_FALSE(had);
    EXPECT_EQ(platform::fs::ListFolder(m_temp.Path()), std::vector<std::string>{});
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
