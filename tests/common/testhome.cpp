// Linked into every test program: before any test runs, the process takes the suite's scratch
// home (TEBRIX_TEST_HOME, in the build tree) as its home, configuration, data, cache and state
// folders, so that what its programs and dialogs keep there (Qt's file-dialog history, the
// desktop's MIME defaults) never reaches the settings of the person who runs the tests, whether
// ctest or the person starts the program. Widget tests run on Qt's offscreen platform and
// without the debug trace.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace {

struct CTestHome {
    CTestHome() {
        const std::string home = TEBRIX_TEST_HOME;
        const std::pair<const char*, std::string> folders[] = {
            {"HOME", home},
            {"XDG_CONFIG_HOME", home + "/.config"},
            {"XDG_DATA_HOME", home + "/.local/share"},
            {"XDG_STATE_HOME", home + "/.local/state"},
            {"XDG_CACHE_HOME", home + "/.cache"},
        };
        for (const auto& [variable, folder] : folders) {
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            ::setenv(variable, folder.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("TEBRIX_TRACE", "0", 1);
    }
};

const CTestHome g_testHome;

}  // namespace
