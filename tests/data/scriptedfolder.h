// A program folder of a test's own in which programs of the build run as a script runs them: from
// the program folder, with none of the caller's displays, platform, session type, answers or
// verdicts, a runtime folder of the test's own, and standard error in a file of the test's
// scratch folder. The test sees every process a run starts (tests/common/programrunner.h).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/common/programrunner.h"
#include "tests/common/tempfolder.h"

namespace tests {

class CScriptedFolder : public ::testing::Test {
protected:
    // `prefix` names the program folder; the scratch folder is "<prefix>-run".
    explicit CScriptedFolder(std::string_view prefix)
        : m_folder(prefix), m_scratch(std::string(prefix) + "-run") {}

    void SetUp() override {
        ASSERT_TRUE(CanWatchDescendants()) << "the test cannot see what a run leaves behind";
        // A login over a remote shell has a runtime folder of its own.
        ASSERT_EQ(::mkdir(m_runtime.c_str(), 0700), 0);
    }

    // Brings programs of the build in (tests/common/tempfolder.h).
    void Install(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_TRUE(m_folder.AddProgram(name)) << name;
    }

    // The run of the program `name` of the folder, to be changed before it starts; its standard
    // error goes to `errors` in the scratch folder.
    CProgramRun ScriptRun(const std::string& name, const std::vector<std::string>& args,
                          bool unattended, const std::string& errors) {
        CProgramRun run;
        run.program = m_folder / name;
        run.args = args;
        run.folder = m_folder.Path();
        run.errorsFile = m_scratch.Path() + errors;
        run.unset = {"DISPLAY",           "WAYLAND_DISPLAY",       "QT_QPA_PLATFORM",
                     "TEBRIX_UNATTENDED", "TEBRIX_DIALOG_ANSWERS", "TEBRIX_NO_DISPLAY",
                     "XAUTHORITY",        "XDG_SESSION_TYPE"};
        run.set = {{"XDG_RUNTIME_DIR", m_runtime}};
        if (unattended) run.set.emplace_back("TEBRIX_UNATTENDED", "1");
        return run;
    }

    CTempProgramFolder m_folder;
    CTempFolder m_scratch;
    const std::string m_runtime = m_scratch.Path() + "runtime";
    const std::vector<std::string> m_nothing;
};

}  // namespace tests
