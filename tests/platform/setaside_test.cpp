// Files a job sets aside until it puts them in place together: they hold no descriptor, stay
// while their job runs and go once it has ended; what a write failed of is kept for its message;
// the room a program will need is asked for before it runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/jobnames.h"
#include "platform/fs/paths.h"
#include "platform/fs/wholefile.h"
#include "tests/common/diskfaults.h"
#include "tests/common/tempfolder.h"

using namespace platform::fs;

namespace {

class SetAside : public ::testing::Test {
protected:
    // The names of the folder that are temporaries of whole-file writes, set aside or not.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const std::string& name : ListFolder(dir_))
            if (name.rfind(".tebrix-save-", 0) == 0) found.push_back(name);
        return found;
    }

    CTempFolder temp_{"tebrix-aside"};
    std::string dir_ = temp_.Path();
};

std::size_t OpenDescriptors() {
    return ListFolder("/proc/self/fd").size();
}

// The process id of a process that has ended.
pid_t GoneProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Every descriptor below the soft limit taken but `free` of them, while the object lives.
class CFewDescriptors {
public:
    explicit CFewDescriptors(int free) {
        ::getrlimit(RLIMIT_NOFILE, &m_before);
        int highest = 0;
        for (const std::string& name : ListFolder("/proc/self/fd"))
            highest = std::max(highest, std::stoi(name));
        rlimit fewer = m_before;
        fewer.rlim_cur = static_cast<rlim_t>(highest + 32);
        ::setrlimit(RLIMIT_NOFILE, &fewer);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) m_taken.push_back(fd);
        for (int i = 0; i < free && !m_taken.empty(); ++i) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~CFewDescriptors() {
        for (int fd : m_taken) ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_before);
    }
    CFewDescriptors(const CFewDescriptors&) = delete;
    CFewDescriptors& operator=(const CFewDescriptors&) = delete;

private:
    rlimit m_before{};
    std::vector<int> m_taken;
};

// However many files a job sets aside, it holds no descriptor for them; a sweep of another write
// in their folder leaves them while the job runs, and each goes in place by its rename.
TEST_F(SetAside, FilesSetAsideHoldNoDescriptorAndWaitForTheirJob) {
    constexpr int kFiles = 64;
    ASSERT_TRUE(WriteFile(dir_ + "f0", "earlier"));
    const std::size_t before = OpenDescriptors();
    CSweptFolders swept;
    std::vector<std::unique_ptr<CWholeFileWrite>> files;
    for (int i = 0; i < kFiles; ++i) {
        files.push_back(std::make_unique<CWholeFileWrite>(dir_ + "f" + std::to_string(i),
                                                          EWriteName::Own, &swept));
        ASSERT_TRUE(files.back()->Write(std::to_string(i)));
        ASSERT_TRUE(files.back()->SetAside(i % 2 == 0));
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(Temporaries().size(), std::size_t{kFiles});
    EXPECT_EQ(*ReadFile(dir_ + "f0"), "earlier");
    ASSERT_TRUE(WriteFile(dir_ + "other", "x"));
    EXPECT_EQ(RemoveStaleTemporaries(dir_), 0);
    for (const auto& file : files) ASSERT_TRUE(file->Commit(false));
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(ReadFile(dir_ + "f" + std::to_string(i)).value_or("<none>"), std::to_string(i));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    // One that is not put in place goes with its object.
    {
        CWholeFileWrite dropped(dir_ + "f0");
        ASSERT_TRUE(dropped.Write("dropped"));
        ASSERT_TRUE(dropped.SetAside(false));
    }
    EXPECT_EQ(*ReadFile(dir_ + "f0"), "0");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// A job killed after it set a file aside leaves it: the next write in that folder removes it,
// since the process of its name has ended.
TEST_F(SetAside, WhatAKilledJobSetAsideGoesWithTheNextWriteThere) {
    const pid_t job = ::fork();
    if (job == 0) {
        auto* left = new CWholeFileWrite(dir_ + "k.drw");  // never destroyed: the job is killed
        ::_exit(left->Write("killed") && left->SetAside(false) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(job, &status, 0), job);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<std::string> left = Temporaries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(JobOfName(left[0], ".tebrix-save-" + ProcessIdSystem()), job);
    ASSERT_TRUE(WriteFile(dir_ + "a.drw", "a"));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    EXPECT_FALSE(Exists(dir_ + "k.drw"));
}

// A name set aside is judged by the process of its name, and only where that number means what
// it meant to the job: one of another boot or process id namespace, one whose process runs
// (this one, another), one of another shape and anything that is no regular file stay.
TEST_F(SetAside, ANameSetAsideGoesOnlyWhenItsProcessHasCertainlyEnded) {
    const std::string system = ProcessIdSystem();
    ASSERT_EQ(system.size(), 16u);
    const std::string held = ".tebrix-save-" + system + "-";
    const std::string gone = std::to_string(GoneProcess());
    const std::string other =
        system == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
    enum EKind { File, Folder, Link };
    const struct {
        std::string name;
        EKind kind;
        bool stays;
    } cases[] = {
        {held + gone + "-Ab12Z9", File, false},
        {held + std::to_string(::getpid()) + "-Ab12Z9", File, true},
        {held + std::to_string(::getppid()) + "-Ab12Z9", File, true},
        {held + "1-Ab12Z9", File, true},
        {".tebrix-save-" + other + "-" + gone + "-Ab12Z9", File, true},
        {held + gone + "-Ab12Z", File, true},
        {held + gone + "-Cd34Y8", Folder, true},
        {held + gone + "-Ef56X7", Link, true},
    };
    std::ofstream(dir_ + "kept.drw") << "kept";
    for (const auto& c : cases) {
        const std::string path = dir_ + c.name;
        // Made by hand: a whole-file write would sweep them as it goes.
        const bool made = c.kind == File     ? static_cast<bool>(std::ofstream(path) << "left")
                          : c.kind == Folder ? ::mkdir(path.c_str(), 0700) == 0
                                             : ::symlink("kept.drw", path.c_str()) == 0;
        ASSERT_TRUE(made) << c.name;
    }
    EXPECT_EQ(RemoveStaleTemporaries(dir_), 1);
    for (const auto& c : cases) {
        struct stat st;
        EXPECT_EQ(::lstat((dir_ + c.name).c_str(), &st) == 0, c.stays) << c.name;
    }
    EXPECT_EQ(*ReadFile(dir_ + "kept.drw"), "kept");
}

// The writer's own files are told by their names alone, whoever made them and whether that job
// runs: a temporary being written, and one set aside by a job of any system. Names of another
// shape are a user's, however they begin.
TEST_F(SetAside, TheWritersOwnFilesAreToldByTheirNames) {
    const std::string system = ProcessIdSystem();
    ASSERT_EQ(system.size(), 16u);
    const std::string gone = std::to_string(GoneProcess());
    const struct {
        std::string name;
        bool writers;
    } cases[] = {
        {".tebrix-save-Ab12Z9", true},
        {".tebrix-save-" + system + "-" + gone + "-Ab12Z9", true},
        {".tebrix-save-" + system + "-" + std::to_string(::getpid()) + "-Ab12Z9", true},
        {".tebrix-save-0123456789abcdef-" + gone + "-Ab12Z9", true},
        {".tebrix-save-Ab12Z", false},
        {".tebrix-save-Ab12Z9x", false},
        {".tebrix-save-notes.txt", false},
        {".tebrix-save-" + system, false},
        {".tebrix-save-" + system + "-" + gone + "-Ab12Z", false},
        {".tebrix-save-" + system + "-0" + gone + "-Ab12Z9", false},
        {".tebrix-save-0123456789ABCDEF-" + gone + "-Ab12Z9", false},
        {".tebrix-save-0123456789abcde-" + gone + "-Ab12Z9", false},
        {"tebrix-save-Ab12Z9", false},
        {"tmp.drw", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsWriterTemporary(c.name), c.writers) << c.name;
}

// A file held by a link stays the very file (its inode, bytes, bits and time) while another is
// put in place under its name, and comes back so, as its job's own set-aside name, which a sweep
// leaves while the job runs; held and let go, it leaves the new file and no name of its own. Only
// a regular file is held, never through a link.
TEST_F(SetAside, AFileHeldByALinkComesBackAsItWas) {
    const std::string file = dir_ + "a.drw";
    const auto make = [&file] {
        ::unlink(file.c_str());
        ASSERT_TRUE(WriteFile(file, "earlier"));
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    struct stat before, after;
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "another file put in place" : "nothing put in place");
        make();
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::optional<std::string> held = HoldByLink(file);
        ASSERT_TRUE(held);
        EXPECT_EQ(FolderOf(*held), dir_);
        EXPECT_EQ(JobOfName(FileName(*held), ".tebrix-save-" + ProcessIdSystem()), ::getpid());
        if (replaced) {
            ASSERT_TRUE(WriteFile(file, "new"));
        }
        EXPECT_EQ(RemoveStaleTemporaries(dir_), 0);
        ASSERT_TRUE(PutHeldBack(*held, file));
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_nlink, 1u);
        EXPECT_EQ(*ReadFile(file), "earlier");
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    }
    make();
    const std::optional<std::string> held = HoldByLink(file);
    ASSERT_TRUE(held);
    ASSERT_TRUE(WriteFile(file, "new"));
    ReleaseHeld(*held);
    EXPECT_EQ(*ReadFile(file), "new");
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    ASSERT_EQ(::symlink("a.drw", (dir_ + "link.drw").c_str()), 0);
    EXPECT_FALSE(HoldByLink(dir_ + "link.drw"));
    EXPECT_FALSE(HoldByLink(dir_ + "missing.drw"));
    ASSERT_EQ(::mkfifo((dir_ + "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(HoldByLink(dir_ + "fifo"));
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});
}

// The error of the step that failed is kept for the message, which gives the reason where the
// file is not to blame: a full disk, too many open files; a folder that takes no file, or a file
// that is no regular one, is the file's own matter.
TEST_F(SetAside, TheErrorOfAFailedWriteIsKeptForItsMessage) {
    ASSERT_EQ(::mkfifo((dir_ + "fifo").c_str(), 0600), 0);
    const struct {
        const char* what;
        const char* name;
        std::function<void(CDiskFaultPlan&)> fault;
        int free;  // descriptors left free; -1: all there are
        int error;
        std::string message;
    } cases[] = {
        {"full disk", "a", [this](CDiskFaultPlan& d) { d.Full(dir_); }, -1, ENOSPC,
         "ファイル " + dir_ + "a に書き込めません。(ディスクに空きがありません)"},
        {"too many open files", "a", [](CDiskFaultPlan&) {}, 1, EMFILE,
         "ファイル " + dir_ + "a に書き込めません。(開いているファイルが多すぎます)"},
        {"read-only folder", "a", [this](CDiskFaultPlan& d) { d.ReadOnly(dir_); }, -1, EACCES,
         "ファイル " + dir_ + "a に書き込めません。"},
        {"a FIFO", "fifo", [](CDiskFaultPlan&) {}, -1, EINVAL,
         "ファイル " + dir_ + "fifo に書き込めません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int error = 0;
        {
            CDiskFaultPlan disk;
            c.fault(disk);
            std::optional<CFewDescriptors> few;
            if (c.free >= 0) few.emplace(c.free);
            CWholeFileWrite write(dir_ + c.name);
            EXPECT_FALSE(write.Write("bytes") && write.SetAside(false) && write.Commit(false));
            error = write.Error();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(WithWriteErrorReason(CannotWriteFileMessage(dir_ + c.name), error), c.message);
        EXPECT_FALSE(Exists(dir_ + "a"));
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
    }
}

// The room a program will write is asked for in its folder first: what the disk has not is
// said as a full disk, and asking leaves nothing behind.
TEST_F(SetAside, TheRoomAProgramNeedsIsAskedForFirst) {
    EXPECT_TRUE(HasRoomFor(dir_, 1 << 20));
    {
        CDiskFaultPlan disk;
        disk.Full(dir_, 1000);
        EXPECT_TRUE(HasRoomFor(dir_, 1000));
    }
    {
        CDiskFaultPlan disk;
        disk.Full(dir_, 999);
        errno = 0;
        EXPECT_FALSE(HasRoomFor(dir_, 1000));
        EXPECT_EQ(errno, ENOSPC);
    }
    EXPECT_EQ(ListFolder(dir_), std::vector<std::string>{});
}

}  // namespace
