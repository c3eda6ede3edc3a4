#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/process/caughtstopsignals.h"
#include "platform/process/heldstopsignals.h"
#include "tests/common/programrunner.h"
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

// A program started to end with its caller never outlives it: the caller, killed outright while
// it waits, takes the program with it, whether it waits blocked (RunAndWait) or in a loop of its
// own (CWaitedProgram). The caller runs in a process of its own (the runner's body), which the
// test kills once the program has said its process id; a program left behind is found and named
// by the runner.
TEST_F(Process, AProgramThatEndsWithItsCallerGoesWhenTheCallerIsKilled) {
    ASSERT_TRUE(tests::CanWatchDescendants());
    const std::string script = dir_ + "stays";
    ASSERT_TRUE(fs::WriteFile(script,
                              "#!/bin/sh\n"
                              "echo $PPID > \"$0.part\" && mv \"$0.part\" \"$0.caller\"\n"
                              "exec sleep 600\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const struct {
        const char* what;
        std::function<int()> body;
    } cases[] = {
        {"RunAndWait",
         [script] {
             process::StartOptions options;
             options.endsWithCaller = true;
             return process::RunAndWait(script, {}, options);
         }},
        {"CWaitedProgram",
         [script] {
             const auto running = process::CWaitedProgram::Start(script, {});
             while (running && !running->Ended()) ::poll(nullptr, 0, 50);
             return 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((script + ".caller").c_str());
        tests::CProgramRun run;
        run.graceSeconds = 20;
        run.body = c.body;
        tests::CRunningProgram running(run);
        const std::optional<std::string> caller = WaitForFile(script + ".caller");
        ASSERT_TRUE(caller);
        ASSERT_EQ(::kill(static_cast<pid_t>(std::atol(caller->c_str())), SIGKILL), 0);
        const tests::CProgramResult& result = running.Wait();
        EXPECT_EQ(result.signal, SIGKILL);
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
    }
}

// A program waited for in the caller's own loop: the descriptor tells when it has ended, Ended()
// then gives its exit code (-1 for one a signal ended), and one still running when the caller lets
// go of it is ended and reaped. A program that cannot be started gives none.
TEST_F(Process, AWaitedProgramTellsItsEndAndGoesWithItsObject) {
    EXPECT_EQ(process::CWaitedProgram::Start(dir_ + "missing", {}), nullptr);
    const struct {
        const char* script;
        int exitCode;
    } cases[] = {{"exit 5", 5}, {"kill -9 $$", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto running = process::CWaitedProgram::Start("/bin/sh", {"-c", c.script});
        ASSERT_NE(running, nullptr);
        ASSERT_GE(running->EndedDescriptor(), 0);
        pollfd ended{running->EndedDescriptor(), POLLIN, 0};
        ASSERT_EQ(::poll(&ended, 1, 60000), 1);
        EXPECT_EQ(running->Ended(), c.exitCode);
        EXPECT_EQ(running->Ended(), c.exitCode);  // once reaped, the same answer
    }
    pid_t pid = 0;
    {
        const auto running = process::CWaitedProgram::Start(
            "/bin/sh",
            {"-c", "cd '" + dir_ + "' && echo $$ > pid.part && mv pid.part pid && exec sleep 600"});
        ASSERT_NE(running, nullptr);
        const std::optional<std::string> said = WaitForFile(dir_ + "pid");
        ASSERT_TRUE(said);
        pid = static_cast<pid_t>(std::atol(said->c_str()));
        EXPECT_FALSE(running->Ended());
    }
    // Reaped: no process of that id is left, not even a zombie.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A stop signal caught while a job waits does not end the program: the first one is kept and
// told on the descriptor, later ones change nothing, and the program ends by the first once the
// job is done. A signal that the program was started ignoring stays ignored; once the catch has
// gone without a signal, the signals act as before. Each case runs in a process of its own; its
// part writes "went on" where it outlived a signal.
TEST_F(Process, ACaughtStopSignalEndsTheProgramOnlyWhenTheJobIsDone) {
    const std::string marker = dir_ + "went on";
    const struct {
        const char* what;
        int signal;            // sent to itself while caught (0: none)
        bool ignored;          // the program was started ignoring it
        int signalAfterwards;  // sent once the catch has gone
        int endedBy;           // the signal that ends the program; 0: it ends by itself
        bool wentOn;
    } cases[] = {
        {"SIGTERM", SIGTERM, false, 0, SIGTERM, true},
        {"SIGINT", SIGINT, false, 0, SIGINT, true},
        {"SIGHUP, then SIGTERM after the catch", SIGHUP, false, SIGTERM, SIGHUP, true},
        {"SIGHUP ignored", SIGHUP, true, 0, 0, true},
        {"none, then SIGTERM after the catch", 0, false, SIGTERM, SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(marker.c_str());
        tests::CProgramRun run;
        run.body = [&c, marker] {
            if (c.ignored) ::signal(c.signal, SIG_IGN);
            {
                process::CCaughtStopSignals caught;
                if (c.signal) {
                    ::kill(::getpid(), c.signal);
                    if (!c.ignored) {
                        ::kill(::getpid(), c.signal == SIGINT ? SIGTERM : SIGINT);  // a second
                        pollfd told{caught.Descriptor(), POLLIN, 0};
                        if (::poll(&told, 1, 60000) != 1) return 2;
                    }
                    if (process::CCaughtStopSignals::Caught() != (c.ignored ? 0 : c.signal))
                        return 3;
                }
            }
            if (c.signalAfterwards) ::kill(::getpid(), c.signalAfterwards);
            if (!fs::WriteFile(marker, "yes")) return 4;
            process::EndByCaughtSignal();
            return 0;
        };
        const tests::CProgramResult result = tests::RunProgram(run);
        EXPECT_EQ(result.signal, c.endedBy);
        if (c.endedBy == 0) {
            EXPECT_EQ(result.exitCode, 0);
        }
        EXPECT_EQ(fs::Exists(marker), c.wentOn);
    }
}

// A stop signal that the caller holds ends the program it waits for at once: RunAndWait returns
// -1 and the signal waits for the caller, who ends its job. One that came before is taken as
// well, and nothing is started. The program itself gets the stop signals unblocked. An ignored
// stop signal (SIGHUP under nohup) is not held and never counts: the program, which ends by
// itself then, is waited for. Each case runs in a process of its own, which is sent the signal
// (by the program, or by itself before the start) and ends with 0 when all went as said.
TEST_F(Process, AHeldStopSignalEndsTheProgramItsCallerWaitsFor) {
    ASSERT_TRUE(tests::CanWatchDescendants());
    const std::string script = dir_ + "stopper";
    // bash, which keeps the mask it is given (dash clears it as it starts).
    ASSERT_TRUE(fs::WriteFile(script,
                              "#!/bin/bash\n"
                              "grep '^SigBlk:' /proc/$$/status > \"$0.part\"\n"
                              "mv \"$0.part\" \"$0.mask\"\n"
                              "kill -$1 $PPID\n"
                              "[ \"$2\" = end ] && exit 0\n"
                              "exec sleep 600\n"));
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const struct {
        const char* what;
        int signal;
        bool before;  // sent before the start, not by the program
        bool ignored;
    } cases[] = {
        {"SIGTERM from the program", SIGTERM, false, false},
        {"SIGINT from the program", SIGINT, false, false},
        {"SIGHUP from the program", SIGHUP, false, false},
        {"SIGTERM before the start", SIGTERM, true, false},
        {"SIGHUP ignored", SIGHUP, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((script + ".mask").c_str());
        tests::CProgramRun run;
        run.graceSeconds = 20;
        run.body = [&c, script] {
            if (c.ignored) ::signal(c.signal, SIG_IGN);
            process::CHeldStopSignals held;
            if (c.before) ::kill(::getpid(), c.signal);
            process::StartOptions options;
            options.endsWithCaller = true;
            const std::string name = c.signal == SIGTERM  ? "TERM"
                                     : c.signal == SIGINT ? "INT"
                                                          : "HUP";
            const int code =
                process::RunAndWait(script, {name, c.ignored ? "end" : "stay"}, options);
            const bool arrived = process::StopSignalArrived();
            // Taken here, so that the release does not end this process.
            sigset_t taken;
            sigemptyset(&taken);
            sigaddset(&taken, c.signal);
            const timespec none{};
            if (arrived) ::sigtimedwait(&taken, nullptr, &none);
            held.Release();
            if (c.ignored) return code == 0 && !arrived ? 0 : 1;
            return code == -1 && arrived ? 0 : 1;
        };
        tests::CRunningProgram running(run);
        const tests::CProgramResult& result = running.Wait();
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.leftovers, std::vector<std::string>{});
        const std::optional<std::string> mask = fs::ReadFile(script + ".mask");
        if (c.before && !c.ignored) {
            EXPECT_FALSE(mask) << "started";
            continue;
        }
        ASSERT_TRUE(mask);
        // SIGHUP, SIGINT and SIGTERM are bits 0, 1 and 14 of the mask the program started with.
        const unsigned long blocked = std::stoul(mask->substr(mask->find(':') + 1), nullptr, 16);
        EXPECT_EQ(
            blocked & ((1ul << (SIGHUP - 1)) | (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1))), 0ul)
            << *mask;
    }
}

TEST(ProcessPause, WaitsAtLeastTheGivenTime) {
    auto start = std::chrono::steady_clock::now();
    process::Pause(50);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

}  // namespace
