// Every test runs with a home of its own: the home, configuration, data, cache and state folders
// of the suite's scratch home, never the person's who runs the tests, so that what a test's
// programs and dialogs keep there (Qt's dialog history, the desktop's MIME defaults) stays out
// of the person's own settings.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

TEST(TestHome, EveryFolderOfAHomeIsTheSuitesScratchHome) {
    const char* home = ::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(std::filesystem::path(home).filename(), "testhome");
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
        EXPECT_NE(std::filesystem::weakly_canonical(home),
                  std::filesystem::weakly_canonical(user->pw_dir));
    }
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        SCOPED_TRACE(variable);
        const char* folder = ::getenv(variable);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(std::string(folder).rfind(std::string(home) + "/", 0), 0u) << folder;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

}  // namespace
