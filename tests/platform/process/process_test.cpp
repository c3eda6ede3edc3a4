#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

namespace process = platform::process;
namespace fs = platform::fs;

namespace {

// Arguments that a shell would split, expand or unquote; they must arrive as they are.
const std::vector<std::string> kTrickyArgs = {
    "two words", "\"quoted\"", "it's", "", "$HOME", "a;b|c", "*", "\\back\\", "図面枠", "-x"};

class Process : public ::testing::Test {
protected:
    CTempFolder temp_{"tebrix-process"};
    std::string dir_ = temp_.Path();

    // A script that writes its arguments (each ended by NUL) and its session id into "out" of
    // its working folder; the file appears complete through a rename.
    std::string MakeRecorder(const std::string& name) {
        std::string path = dir_ + name;
        EXPECT_TRUE(fs::WriteFile(path,
                                  "#!/bin/sh\n"
                                  "printf '%s\\0' \"$@\" > out.tmp\n"
                                  "cut -d' ' -f6 /proc/$$/stat > sid\n"
                                  "mv out.tmp out\n"));
        chmod(path.c_str(), 0755);
        return path;
    }
    static std::vector<std::string> SplitNul(const std::string& bytes) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0') {
                parts.push_back(bytes.substr(start, i - start));
                start = i + 1;
            }
        return parts;
    }
    std::optional<std::string> WaitForFile(const std::string& path) {
        for (int i = 0; i < 500; ++i) {
            if (auto bytes = fs::ReadFile(path)) return bytes;
            process::Pause(10);
        }
        return std::nullopt;
    }
};

TEST_F(Process, FailedStartsAreReportedAtOnce) {
    std::string notExecutable = dir_ + "plain.txt";
    std::string badFormat = dir_ + "garbage";
    ASSERT_TRUE(fs::WriteFile(notExecutable, "text"));
    ASSERT_TRUE(fs::WriteFile(badFormat, "\x01\x02 not a program"));
    chmod(badFormat.c_str(), 0755);  // exec itself fails (no format, no "#!")
    std::string recorder = MakeRecorder("rec");
    process::StartOptions missingFolder;
    missingFolder.workingFolder = dir_ + "no/such/folder";

    struct Case {
        std::string program;
        process::StartOptions options;
    } cases[] = {
        {dir_ + "missing", {}}, {"tebrix-no-such-program-anywhere", {}},
        {notExecutable, {}},    {dir_, {}},
        {badFormat, {}},        {recorder, missingFolder},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(process::StartDetached(c.program, {}, c.options)) << c.program;
        EXPECT_EQ(process::RunAndWait(c.program, {}, c.options), -1) << c.program;
    }
    fs::SetProgramFolderForTesting(dir_);
    EXPECT_FALSE(process::StartInProgramFolder("missing"));
    fs::SetProgramFolderForTesting("");
    // Nothing is left to reap after the failures.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Process, RunAndWaitReturnsTheExitCode) {
    for (int code : {0, 3, 255})
        EXPECT_EQ(process::RunAndWait("/bin/sh", {"-c", "exit " + std::to_string(code)}), code);
    // Found in PATH like the archiver "7z"; a child killed by a signal did not end normally.
    EXPECT_EQ(process::RunAndWait("sh", {"-c", "exit 7"}), 7);
    EXPECT_EQ(process::RunAndWait("sh", {"-c", "kill -9 $$"}), -1);
}

TEST_F(Process, ArgumentsAndWorkingFolderArriveIntact) {
    std::string recorder = MakeRecorder("rec");
    ASSERT_TRUE(fs::MakeFolders(dir_ + "work"));
    process::StartOptions options;
    options.workingFolder = dir_ + "work";
    ASSERT_EQ(process::RunAndWait(recorder, kTrickyArgs, options), 0);
    auto out = fs::ReadFile(dir_ + "work/out");
    ASSERT_TRUE(out);
    EXPECT_EQ(SplitNul(*out), kTrickyArgs);
}

// Standard input comes from /dev/null unless told otherwise; standard output and error are ours
// unless they are asked to go to /dev/null (the archiver's banner, which nobody reads).
TEST_F(Process, StandardStreamsGoWhereTheOptionsSay) {
    const std::string script = dir_ + "streams";
    ASSERT_TRUE(fs::WriteFile(script,
                              "#!/bin/sh\n"
                              "fds=\"$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\"\n"
                              "echo \"$fds\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    auto ours = [](int fd) {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
    };
    const struct {
        bool stdinFromDevNull, outputsToDevNull;
        std::string in, out, err;
    } cases[] = {
        {true, false, "/dev/null", ours(1), ours(2)},
        {true, true, "/dev/null", "/dev/null", "/dev/null"},
        {false, true, ours(0), "/dev/null", "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stdinFromDevNull) + std::to_string(c.outputsToDevNull));
        process::StartOptions options;
        options.stdinFromDevNull = c.stdinFromDevNull;
        options.outputsToDevNull = c.outputsToDevNull;
        ASSERT_EQ(process::RunAndWait(script, {}, options), 0);
        EXPECT_EQ(fs::ReadFile(script + ".out").value_or(""),
                  c.in + "\n" + c.out + "\n" + c.err + "\n");
    }
}

TEST_F(Process, DetachedChildRunsInItsOwnSessionAndLeavesNoZombie) {
    fs::SetProgramFolderForTesting(dir_);
    MakeRecorder("netlist");
    ASSERT_TRUE(fs::MakeFolders(dir_ + "work"));
    ASSERT_EQ(chdir((dir_ + "work").c_str()), 0);  // the started program inherits our folder
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(process::StartInProgramFolder("netlist", kTrickyArgs));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));  // no waiting
    auto out = WaitForFile(dir_ + "work/out");
    ASSERT_EQ(chdir("/"), 0);
    fs::SetProgramFolderForTesting("");
    ASSERT_TRUE(out);
    EXPECT_EQ(SplitNul(*out), kTrickyArgs);
    EXPECT_NE(std::atol(fs::ReadFile(dir_ + "work/sid").value_or("0").c_str()), getsid(0));
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // not our child: nothing to reap
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Process, OpenDocumentHandsThePathToTheDesktopHandler) {
    // A stand-in "xdg-open" first in PATH records what it was given.
    MakeRecorder("xdg-open");
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir_ + ":" + savedPath).c_str(), 1);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    std::string document = dir_ + "Tebrix Drafter manual's.pdf";
    EXPECT_TRUE(process::OpenDocument(document));
    auto out = WaitForFile(dir_ + "out");
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(SplitNul(*out), std::vector<std::string>{document});
}

TEST(ProcessPause, WaitsAtLeastTheGivenTime) {
    auto start = std::chrono::steady_clock::now();
    process::Pause(50);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
