// The runner of the program tests (programrunner.h): what a run gets, what it leaves behind is
// named, killed and fails the test, and it touches no process but its own.
#include "tests/common/programrunner.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/common/tempfolder.h"

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProgramRunner : public ::testing::Test {
protected:
    // A shell script run from the scratch folder, standard error into "errors.txt".
    tests::CProgramRun Shell(const std::string& script) {
        tests::CProgramRun run;
        run.program = "/bin/sh";
        run.args = {"-c", script};
        run.folder = m_scratch.Path();
        run.errorsFile = m_scratch.Path() + "errors.txt";
        return run;
    }
    static bool Alive(pid_t pid) {
        return ::kill(pid, 0) == 0 &&
               Read("/proc/" + std::to_string(pid) + "/stat").find(") Z ") == std::string::npos;
    }

    CTempFolder m_scratch{"tebrix-runner"};
};

TEST_F(ProgramRunner, GivesTheRunItsFolderEnvironmentAndExitCode) {
    ::setenv("TEBRIX_RUNNER_GONE", "here", 1);
    tests::CProgramRun run = Shell(
        "pwd >&2; echo \"${TEBRIX_RUNNER_GONE:-unset} $TEBRIX_RUNNER_A $TEBRIX_RUNNER_B\" >&2; "
        "read line || echo 'no input' >&2; exit 3");
    run.unset = {"TEBRIX_RUNNER_GONE"};
    run.set = {{"TEBRIX_RUNNER_A", "1"}, {"TEBRIX_RUNNER_B", "2"}, {"TEBRIX_RUNNER_A", "3"}};
    const tests::CProgramResult result = tests::RunProgram(run);
    ::unsetenv("TEBRIX_RUNNER_GONE");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.timedOut);
    const std::string folder = m_scratch.Path().substr(0, m_scratch.Path().size() - 1);
    EXPECT_EQ(result.errors, folder + "\nunset 3 2\nno input\n");
    EXPECT_TRUE(result.leftovers.empty());
    // Nothing of the run is left to reap.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// What a descendant writes after the program has ended still reaches the errors file; one that
// ends by itself within the grace is no leftover.
TEST_F(ProgramRunner, WaitsForDescendantsThatEndByThemselves) {
    const tests::CProgramResult result =
        tests::RunProgram(Shell("(sleep 0.3; echo late >&2) & exit 0"));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.errors, "late\n");
    EXPECT_TRUE(result.leftovers.empty());
}

// A descendant still there when the grace runs out, detached in a session of its own, is named,
// killed, and fails the test.
TEST_F(ProgramRunner, ADescendantThatOutlivesTheProgramFailsTheTest) {
    tests::CProgramRun run = Shell(
        "setsid sh -c 'echo $$ > left.pid; exec sleep 60' & while [ ! -s left.pid ]; do "
        "sleep 0.01; done");
    run.graceSeconds = 0;
    tests::CProgramResult result;
    EXPECT_NONFATAL_FAILURE(result = tests::RunProgram(run), "left processes running");
    const pid_t left = std::atoi(Read(m_scratch.Path() + "left.pid").c_str());
    ASSERT_GT(left, 0);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.leftovers, std::vector<std::string>{"sleep (" + std::to_string(left) + ")"});
    EXPECT_FALSE(Alive(left));
}

// A run neither waits for, reaps nor names a child that another thread of the test started:
// that thread gets its child's exit code after the run, though the child ended during it.
TEST_F(ProgramRunner, LeavesTheChildrenOfOtherThreadsAlone) {
    std::atomic<pid_t> child{0};
    std::atomic<bool> runDone{false};
    int otherExitCode = -2;
    std::thread other([&] {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(7);
        child = pid;
        while (!runDone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            otherExitCode = WEXITSTATUS(status);
    });
    while (child == 0) std::this_thread::yield();
    // The child has ended (it is a zombie) before the run ends.
    tests::CProgramRun run = Shell("while grep -qv ') Z ' /proc/" + std::to_string(child) +
                                   "/stat; do sleep 0.01; done");
    const tests::CProgramResult result = tests::RunProgram(run);
    runDone = true;
    other.join();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.leftovers.empty());
    EXPECT_EQ(otherExitCode, 7);
}

// Under a file-size limit a write past it fails, and standard error still arrives whole.
TEST_F(ProgramRunner, AFileSizeLimitLeavesStandardErrorWhole) {
    tests::CProgramRun run =
        Shell("printf 12345 > out.txt || echo 'write failed' >&2; echo 0123456789 >&2");
    run.fileSizeLimit = 3;
    const tests::CProgramResult result = tests::RunProgram(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Read(m_scratch.Path() + "out.txt"), "123");
    EXPECT_NE(result.errors.find("write failed\n0123456789\n"), std::string::npos) << result.errors;
}

// A function of the test in place of a program, with the run's environment.
TEST_F(ProgramRunner, RunsAFunctionInAProcessOfItsOwn) {
    tests::CProgramRun run;
    run.errorsFile = m_scratch.Path() + "errors.txt";
    run.set = {{"TEBRIX_RUNNER_A", "from the run"}};
    const pid_t test = ::getpid();
    run.body = [test] {
        std::fprintf(stderr, "%s\n", std::getenv("TEBRIX_RUNNER_A"));
        return ::getpid() == test ? 0 : 4;
    };
    const tests::CProgramResult result = tests::RunProgram(run);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.errors, "from the run\n");
}

// A program kept up on purpose runs until Kill(); one that does not end in time is killed; one
// still running when its test ends fails the test.
TEST_F(ProgramRunner, ProgramsThatDoNotEnd) {
    {
        tests::CRunningProgram kept(Shell("exec sleep 60"));
        EXPECT_TRUE(kept.Running());
        const tests::CProgramResult& result = kept.Kill();
        EXPECT_EQ(result.exitCode, -1);
        EXPECT_FALSE(result.timedOut);
        EXPECT_TRUE(result.leftovers.empty());
        EXPECT_FALSE(kept.Running());
    }
    const tests::CProgramResult late = tests::RunProgram(Shell("exec sleep 60"), 1);
    EXPECT_TRUE(late.timedOut);
    EXPECT_EQ(late.exitCode, -1);
    EXPECT_NONFATAL_FAILURE(tests::CRunningProgram(Shell("exec sleep 60")),
                            "was still running when its test ended");
}

}  // namespace
