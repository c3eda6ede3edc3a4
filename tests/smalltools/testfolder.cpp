#include "testfolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/common/fileattributes.h"
#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"

namespace smalltools::test {

namespace {

// Binary mode keeps the script's "\n" line ends as written, and mode 0755 lets the shebang line
// run it as a program.
void WriteExecutable(const std::string& path, const std::string& script) {
    std::ofstream(path, std::ios::binary) << script;
    ::chmod(path.c_str(), 0755);
}

// Sets or clears the file's immutable attribute; false when the file system or our rights do
// not allow it.
bool SetImmutable(const std::string& path, bool on) {
    return tests::SetFileAttribute(path, FS_IMMUTABLE_FL, on);
}

}  // namespace

// Tests write paths such as "OUT/abc.net" and "work/list.txt", and Write does not create folders,
// so these subfolders must exist from the start.
CTestFolder::CTestFolder() {
    for (const char* sub : {"OUT", "work", "DRW", "CMP", "POST"})
        std::filesystem::create_directory(m_path + sub);
}

CTestFolder::~CTestFolder() {
    MakeDeletableAgain();
}

// Clearing the list and the flag means a second call, such as the destructor's after an explicit
// one, changes nothing.
void CTestFolder::MakeDeletableAgain() {
    for (const std::string& path : m_immutable) SetImmutable(path, false);
    m_immutable.clear();
    if (m_readOnly) ::chmod(m_path.c_str(), 0755);
    m_readOnly = false;
}

void CTestFolder::AddHeldProgram(const std::string& name) {
    WriteExecutable(m_path + name,
                    "#!/bin/sh\n"
                    "dir=\"$(dirname \"$0\")\"\n"
                    "out=\"$dir/" +
                        name +
                        ".args\"\n"
                        ": > \"$out.part\"\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                        "mv \"$out.part\" \"$out\"\n"
                        "i=0\n"
                        "while [ ! -e \"$dir/" +
                        name +
                        ".release\" ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i+1)); done\n"
                        "code=$(cat \"$dir/" +
                        name +
                        ".release\" 2>/dev/null)\n"
                        "exit ${code:-0}\n");
}

void CTestFolder::Release(const std::string& name, int exitCode) const {
    // Whole at once: the stand-in never reads a release without its code.
    if (!platform::fs::WriteFile(m_path + name + ".release", std::to_string(exitCode)))
        throw std::runtime_error("cannot release " + name);
}

bool CTestFolder::MakeUndeletable(const std::string& name, bool* folderReadOnly) {
    if (folderReadOnly) *folderReadOnly = false;
    if (SetImmutable(m_path + name, true)) {
        m_immutable.push_back(m_path + name);
        return true;
    }
    // Root is refused because root can delete entries even in a folder of mode 0555, so the
    // read-only fallback would not hold for it.
    if (::geteuid() == 0 || ::chmod(m_path.c_str(), 0555) != 0) return false;
    m_readOnly = true;
    if (folderReadOnly) *folderReadOnly = true;
    return true;
}

void CTestFolder::AddProgram(const std::string& name) {
    if (!AddBuiltProgram(m_path, name)) throw std::runtime_error("cannot bring in " + name);
}

void CTestFolder::AddRecorder(const std::string& name) {
    // The record appears whole: written aside, then renamed.
    WriteExecutable(m_path + name,
                    "#!/bin/sh\n"
                    "out=\"$(dirname \"$0\")/" +
                        name +
                        ".args\"\n"
                        ": > \"$out.part\"\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                        "mv \"$out.part\" \"$out\"\n");
}

void CTestFolder::AddFailingProgram(const std::string& name, int exitCode) {
    WriteExecutable(m_path + name, "#!/bin/sh\nexit " + std::to_string(exitCode) + "\n");
}

// Polls every 20 ms. With the default 10000 it checks 501 times, at 0, 20, …, 10000 ms, so it can
// wait slightly past the limit. With 0 it checks once.
bool CTestFolder::WaitForRecord(const std::string& name, int milliseconds) const {
    const std::string path = m_path + name + ".args";
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// One line per argument: arguments "a b" and "c" come back as {"a b", "c"}, but an argument
// holding a newline is split into several entries.
std::vector<std::string> CTestFolder::RecordedArgs(const std::string& name, bool* found) const {
    bool ran = WaitForRecord(name);
    if (found) *found = ran;
    std::vector<std::string> args;
    if (!ran) return args;
    std::istringstream in(Read(name + ".args"));
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
}

void CTestFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(m_path + name, std::ios::binary) << bytes;
}

std::string CTestFolder::Read(const std::string& name) const {
    std::ifstream in(m_path + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool CTestFolder::Has(const std::string& name) const {
    return std::filesystem::exists(m_path + name);
}

// The current folder is the scratch folder, not m_path, so a program that finds its files there
// must do so from its own location. The caller's environment is appended after
// kUnattendedHeadless.
tests::CProgramRun CTestFolder::Prepare(
    const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& environment) const {
    tests::CProgramRun run;
    run.program = m_path + name;
    run.folder = m_scratch;
    run.errorsFile = m_scratch + name + ".stderr";
    run.set = tests::kUnattendedHeadless;
    run.set.insert(run.set.end(), environment.begin(), environment.end());
    return run;
}

// The program, its arguments and every variable travel as env's arguments. For example,
// ("tmpsweep", {"TEBRIX_UNATTENDED=1"}) gives /usr/bin/env -i PATH=/usr/bin:/bin
// TEBRIX_UNATTENDED=1 <folder>tmpsweep.
tests::CProgramRun CTestFolder::PrepareBare(const std::string& name,
                                            const std::vector<std::string>& variables,
                                            const std::vector<std::string>& args) const {
    tests::CProgramRun run;
    run.program = "/usr/bin/env";
    run.args = {"-i", "PATH=/usr/bin:/bin"};
    run.args.insert(run.args.end(), variables.begin(), variables.end());
    run.args.push_back(m_path + name);
    run.args.insert(run.args.end(), args.begin(), args.end());
    run.folder = m_scratch;
    run.errorsFile = m_scratch + name + ".stderr";
    return run;
}

CRunResult CTestFolder::Run(
    const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& environment) const {
    const tests::CProgramResult done = tests::RunProgram(Prepare(name, environment), 60);
    // A timed-out run reports -1, and a note takes the place of whatever it wrote to standard
    // error.
    if (done.timedOut) return {-1, "(killed after 60 s)"};
    return {done.exitCode, done.errors};
}

}  // namespace smalltools::test
