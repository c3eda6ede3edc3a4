#include "testfolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"

namespace smalltools::test {

namespace {

void WriteExecutable(const std::string& path, const std::string& script) {
    std::ofstream(path, std::ios::binary) << script;
    ::chmod(path.c_str(), 0755);
}

}  // namespace

CTestFolder::CTestFolder() {
    for (const char* sub : {"OUT", "work", "DRW", "CMP", "POST"})
        std::filesystem::create_directory(m_path + sub);
}

CTestFolder::~CTestFolder() = default;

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

bool CTestFolder::WaitForRecord(const std::string& name, int milliseconds) const {
    const std::string path = m_path + name + ".args";
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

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

CRunResult CTestFolder::Run(
    const std::string& name,
    const std::vector<std::pair<std::string, std::string>>& environment) const {
    tests::CProgramRun run;
    run.program = m_path + name;
    run.folder = m_scratch;
    run.errorsFile = m_scratch + name + ".stderr";
    run.set = tests::kUnattendedHeadless;
    run.set.insert(run.set.end(), environment.begin(), environment.end());
    const tests::CProgramResult done = tests::RunProgram(run, 60);
    if (done.timedOut) return {-1, "(killed after 60 s)"};
    return {done.exitCode, done.errors};
}

}  // namespace smalltools::test
