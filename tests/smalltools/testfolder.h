// A temporary program folder for the small programs' tests: the programs under test linked or
// copied in from the build, recording stand-ins for the programs they start, and a runner that
// starts a program there unattended and waits for it and all it started.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/common/tempfolder.h"

namespace tests {
struct CProgramRun;
}

namespace smalltools::test {

struct CRunResult {
    int exitCode = -1;
    std::string errors;  // what the program wrote to standard error
};

class CTestFolder {
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    // The folder, ending in "/".
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

    // Brings a program of the build in (AddBuiltProgram, tests/common/tempfolder.h); throws
    // when that fails.
    void AddProgram(const std::string& name);
    // A stand-in that writes its arguments, one per line, to "<name>.args" and ends.
    void AddRecorder(const std::string& name);
    // A stand-in that ends at once with this exit code.
    void AddFailingProgram(const std::string& name, int exitCode);
    // A stand-in that records its arguments as AddRecorder's does and then stays, as a window
    // that nobody has closed yet, until Release(name) (or two minutes have passed).
    void AddHeldProgram(const std::string& name);
    // Lets a held stand-in end, with this exit code.
    void Release(const std::string& name, int exitCode = 0) const;
    // Makes the file impossible to delete while the folder lives: immutable where the file
    // system lets us set that; else, for a user other than root, its folder becomes read-only
    // (`*folderReadOnly` says which). False when neither can be done.
    bool MakeUndeletable(const std::string& name, bool* folderReadOnly = nullptr);
    // Undoes MakeUndeletable for every file.
    void MakeDeletableAgain();
    // The arguments a recorder got, once its file appears (waits up to 10 s); nullopt-like
    // empty vector with `found` false when it never ran.
    std::vector<std::string> RecordedArgs(const std::string& name, bool* found = nullptr) const;
    // True when the recorder ran within `milliseconds`.
    bool WaitForRecord(const std::string& name, int milliseconds = 10000) const;

    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    bool Has(const std::string& name) const;

    // Runs a program of the folder with TEBRIX_UNATTENDED=1 on the offscreen platform, from
    // another current folder, and waits (at most 60 s) for it and for all it started
    // (tests/common/programrunner.h). `environment` is set last (name, value).
    CRunResult Run(const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& environment = {}) const;
    // The run that Run() makes, to start it by hand (tests/common/programrunner.h).
    tests::CProgramRun Prepare(
        const std::string& name,
        const std::vector<std::pair<std::string, std::string>>& environment = {}) const;
    // A program of the folder as a build server runs it: `env -i PATH=/usr/bin:/bin` and then
    // only `variables` ("NAME=value"), no HOME, no DISPLAY, from another current folder.
    tests::CProgramRun PrepareBare(const std::string& name,
                                   const std::vector<std::string>& variables = {},
                                   const std::vector<std::string>& args = {}) const;

private:
    CTempFolder m_temp{"tebrix-st"};
    std::vector<std::string> m_immutable;  // files made immutable, made deletable again at the end
    bool m_readOnly = false;               // the folder made read-only
    CTempFolder m_scratchFolder{"tebrix-run"};
    std::string m_path = m_temp.Path();
    std::string m_scratch =
        m_scratchFolder.Path();  // current folder and logs of the runs, outside the program folder
};

}  // namespace smalltools::test
