// Running a built program of the net tools from a temporary program folder, unattended, with
// recording stand-ins for the programs it starts.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fifofeeder.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/programrunner.h"
#include "tests/common/shownmessages.h"
#include "testsupport.h"

namespace nettools::test {

// A stand-in for a program that the one under test starts: records its name (and its first
// argument, when it has one) and what "buhind.tmp" holds, after any earlier record; the record
// appears whole (written aside, then renamed). Stand-ins that run at once (a viewer still open
// when the launcher starts) take turns through a lock folder, so that no record is lost; one
// left by a killed stand-in is waited on for five seconds at most.
inline const char* kStandIn =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "n=0\n"
    "while ! mkdir \"$dir/started.lock\" 2>/dev/null && [ $n -lt 500 ]; do\n"
    "  sleep 0.01; n=$((n + 1)); done\n"
    "{ cat \"$dir/started.txt\" 2>/dev/null; echo \"$(basename \"$0\")${1:+ $1}\";\n"
    "  cat \"$dir/buhind.tmp\" 2>/dev/null; } > \"$dir/started.part.$$\"\n"
    "mv \"$dir/started.part.$$\" \"$dir/started.txt\"; status=$?\n"
    "rmdir \"$dir/started.lock\" 2>/dev/null\n"
    "[ $status -eq 0 ]\n";

// Puts a stand-in (kStandIn, or the script given) under `name` into `folder`.
inline void InstallStandIn(const CTempProgramFolder& folder, const std::string& name,
                           const std::string& script = kStandIn) {
    folder.Write(name, script);
    ::chmod((folder / name).c_str(), 0755);
}

// How a program is run besides unattended in its folder.
struct CRunOptions {
    std::vector<std::string> args{};  // after the program's name
    // No file the program writes grows beyond this many bytes: a write past it fails as on a
    // full disk.
    std::optional<rlim_t> fileSizeLimit{};
    std::vector<std::pair<std::string, std::string>> environment{};  // set last (name, value)
    // How long what the program started may run on after it has ended (CProgramRun).
    int graceSeconds = 30;
    // The current folder of the run ("": the program folder).
    std::string current{};
};

// Runs the program in its folder with TEBRIX_UNATTENDED=1 and waits for it and all it
// started (tests/common/programrunner.h); standard error goes to "stderr.txt".
inline tests::CProgramResult RunProgramWith(const CTempProgramFolder& folder,
                                            const std::string& name, const CRunOptions& options) {
    tests::CProgramRun run;
    run.program = folder / name;
    run.args = options.args;
    run.folder = options.current.empty() ? folder.Path() : options.current;
    run.errorsFile = folder / "stderr.txt";
    run.set = tests::kUnattendedHeadless;
    run.set.insert(run.set.end(), options.environment.begin(), options.environment.end());
    run.fileSizeLimit = options.fileSizeLimit;
    run.graceSeconds = options.graceSeconds;
    return tests::RunProgram(run);
}

// Runs the program as RunProgramWith does, as the user "nobody" (tests/common/asanotheruser.h),
// with `home` (a folder of that user's) as its home and temporary folder and no runtime folder
// of the test's. The folders and files the run writes must be that user's to write.
inline tests::CProgramResult RunProgramAsNobody(const CTempProgramFolder& folder,
                                                const std::string& name, const std::string& home,
                                                const std::vector<std::string>& args = {}) {
    tests::CProgramRun run;
    run.program = folder / name;
    run.args = args;
    run.folder = folder.Path();
    run.errorsFile = folder / "stderr.txt";
    run.unset = {"XDG_RUNTIME_DIR"};
    run.set = tests::kUnattendedHeadless;
    run.set.insert(run.set.end(), {{"HOME", home}, {"TMPDIR", home}});
    run.user = tests::kNobody;
    return tests::RunProgram(run);
}

// The same, for the exit code alone (-1 when it did not end normally).
inline int RunProgram(const CTempProgramFolder& folder, const std::string& name,
                      std::optional<rlim_t> fileSizeLimit = std::nullopt,
                      const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return RunProgramWith(folder, name,
                          {.fileSizeLimit = fileSizeLimit, .environment = environment})
        .exitCode;
}

// The stand-ins' record. After RunProgram the stand-ins have ended; those that code under test
// starts in this process are not waited for: give them a moment, until the record holds `lines`
// lines.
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
    return tests::ShownMessages(folder.Read("stderr.txt"));
}

}  // namespace nettools::test
