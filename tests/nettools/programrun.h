// Running a built program of the net tools from a temporary program folder, unattended, with
// recording stand-ins for the programs it starts.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "fifofeeder.h"
#include "testsupport.h"

namespace nettools::test {

// A stand-in for a program that the one under test starts: records its name (and its first
// argument, when it has one) and what "buhind.tmp" holds, after any earlier record; the record
// appears whole (written aside, then renamed).
inline const char* kStandIn =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "{ cat \"$dir/started.txt\" 2>/dev/null; echo \"$(basename \"$0\")${1:+ $1}\";\n"
    "  cat \"$dir/buhind.tmp\" 2>/dev/null; } > \"$dir/started.part\"\n"
    "mv \"$dir/started.part\" \"$dir/started.txt\"\n";

// Copies a built program of the build's program folder into `folder`.
inline void InstallProgram(const CTempProgramFolder& folder, const std::string& name) {
    ASSERT_TRUE(platform::fs::CopyFile(TEBRIX_PROGRAM_FOLDER + name, folder / name)) << name;
    ::chmod((folder / name).c_str(), 0755);
}

// Puts a stand-in (kStandIn, or the script given) under `name` into `folder`.
inline void InstallStandIn(const CTempProgramFolder& folder, const std::string& name,
                           const std::string& script = kStandIn) {
    folder.Write(name, script);
    ::chmod((folder / name).c_str(), 0755);
}

// Runs the program in its folder with TEBRIX_UNATTENDED=1; standard error goes to
// "stderr.txt". Returns the exit code (-1 when it did not end normally). With `fileSizeLimit`
// the program can write no file beyond that many bytes: a write past it fails as on a full disk
// (the limit of the process's file size, with its signal ignored).
inline int RunProgram(const CTempProgramFolder& folder, const std::string& name,
                      std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    // Under a file-size limit, standard error could not reach its file: it comes through a pipe.
    int errors[2] = {-1, -1};
    if (fileSizeLimit && pipe(errors) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.Path().c_str()) != 0) _exit(126);
        if (fileSizeLimit) {
            dup2(errors[1], 2);
            ::close(errors[0]);
            ::close(errors[1]);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
        } else {
            const int err =
                open((folder / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, 2);
        }
        setenv("TEBRIX_UNATTENDED", "1", 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl((folder / name).c_str(), name.c_str(), nullptr);
        _exit(127);
    }
    if (fileSizeLimit) {
        ::close(errors[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) != 0;) {
            if (n > 0)
                text.append(buffer, static_cast<std::size_t>(n));
            else if (errno != EINTR)
                break;
        }
        ::close(errors[0]);
        folder.Write("stderr.txt", text);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The stand-ins' record. Programs are started without waiting: give them a moment, until the
// record holds `lines` lines.
inline std::string StartedRecord(const CTempProgramFolder& folder, std::size_t lines = 1) {
    for (int i = 0; i < 100; ++i) {
        const std::string record = folder.Read("started.txt");
        if (record != "<missing>" && platform::fs::SplitLines(record).size() >= lines) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return folder.Read("started.txt");
}

// The message boxes the program showed, one "message: " line each.
inline std::string ShownMessages(const CTempProgramFolder& folder) {
    std::string lines;
    for (const std::string& line : platform::fs::SplitLines(folder.Read("stderr.txt"))) {
        if (line.rfind("message: ", 0) == 0) lines += line + "\n";
    }
    return lines;
}

}  // namespace nettools::test
