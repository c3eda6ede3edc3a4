// `tmpsweep` as the editor runs it at every start, in a temporary program folder, unattended:
// it removes the "*.tmpf" work files by their names (links and FIFOs too, folders never), needs
// no window system for its job, and names a file it cannot delete.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/fs/files.h"
#include "tests/common/tempfolder.h"
#include "tests/smalltools/testfolder.h"

namespace smalltools {
namespace {

using test::CTestFolder;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Programs : public ::testing::Test {
protected:
    CTestFolder m_folder;
};

TEST_F(Programs, TmpsweepDeletesTmpfFilesOnly) {
    m_folder.AddProgram("tmpsweep");
    EXPECT_EQ(m_folder.Run("tmpsweep").exitCode, 0);  // nothing to delete
    for (const char* name : {"a.tmpf", "99.TMPF", "c.tmp", "d.tmpfx"}) m_folder.Write(name, "x");
    auto run = m_folder.Run("tmpsweep");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(m_folder.Has("a.tmpf"));
    EXPECT_FALSE(m_folder.Has("99.TMPF"));
    EXPECT_TRUE(m_folder.Has("c.tmp"));
    EXPECT_TRUE(m_folder.Has("d.tmpfx"));
    EXPECT_TRUE(m_folder.Has("tmpsweep"));
}

// The sweep removes the names it finds: a work file that is a link goes as a link and the file it
// leads to stays; a FIFO goes by its name, never opened.
TEST_F(Programs, TmpsweepRemovesLinksAndFifosByTheirNames) {
    m_folder.AddProgram("tmpsweep");
    CTempFolder elsewhere("tebrix-elsewhere");
    ASSERT_TRUE(platform::fs::WriteFile(elsewhere.Path() + "notes.txt", "mine"));
    std::filesystem::create_symlink(elsewhere.Path() + "notes.txt", m_folder / "a.tmpf");
    ASSERT_EQ(::mkfifo((m_folder / "b.tmpf").c_str(), 0600), 0);
    std::filesystem::create_directory(m_folder / "c.tmpf");
    const auto run = m_folder.Run("tmpsweep");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(std::filesystem::is_symlink(m_folder / "a.tmpf"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_folder / "b.tmpf")));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "c.tmpf"));
    EXPECT_EQ(platform::fs::ReadFile(elsewhere.Path() + "notes.txt").value_or("<gone>"), "mine");
}

TEST_F(Programs, TmpsweepSweepsWithoutAWindowSystem) {
    // The editor waits for the cleaner at every start: its job needs no window system, which
    // is set up only to show a file that could not be deleted.
    m_folder.AddProgram("tmpsweep");
    m_folder.Write("a.tmpf", "x");
    auto run = m_folder.Run("tmpsweep", {{"QT_QPA_PLATFORM", "no-such-platform"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(m_folder.Has("a.tmpf"));
    EXPECT_EQ(run.errors.find("platform"), std::string::npos) << run.errors;
}

TEST_F(Programs, TmpsweepStartsWithoutTheWindowSystemsLibraries) {
    // Qt's libraries, were they loaded, would be found here first and fail to load.
    m_folder.AddProgram("tmpsweep");
    m_folder.Write("a.tmpf", "x");
    std::filesystem::create_directory(m_folder / "noqt");
    for (const char* library : {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"})
        m_folder.Write(std::string("noqt/") + library, "not a library");
    auto run = m_folder.Run("tmpsweep", {{"LD_LIBRARY_PATH", m_folder / "noqt"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(m_folder.Has("a.tmpf"));
}

// A file it cannot delete is reported, with or without the form program in the folder:
// unattended nobody could read a form, so the message goes to standard error.
TEST_F(Programs, TmpsweepReportsAFileItCannotDelete) {
    m_folder.AddProgram("tmpsweep");
    m_folder.Write("a.tmpf", "x");
    for (bool withForm : {false, true}) {
        SCOPED_TRACE(withForm ? "with the form" : "without the form");
        if (withForm) m_folder.AddProgram("oneshotform");
        if (!m_folder.MakeUndeletable("a.tmpf")) GTEST_SKIP() << "no undeletable file here";
        auto run = m_folder.Run("tmpsweep");
        m_folder.MakeDeletableAgain();
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Contains(run.errors, "message: 作業ファイルを削除できません: a.tmpf\n"))
            << run.errors;
        EXPECT_TRUE(m_folder.Has("a.tmpf"));
    }
}

}  // namespace
}  // namespace smalltools
