// The fixtures of the archive jobs' tests: a program folder of the jobs' own, and the files both
// jobs may change as an earlier run left them.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../testfolder.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "smalltools/archive/archive.h"

namespace smalltools::archivetest {

class ArchiveJobs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::fs::SetProgramFolderForTesting(m_folder.Path());
        m_folder.Write("cmpname.txt", m_folder / "CMP/plan.cmp");
    }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    // A real archive of a drawing, packed by the archiver of the search path.
    void Pack(const std::string& drawing) {
        m_folder.Write("POST/tmp.drw", drawing);
        ASSERT_EQ(PackDrawing(), "");
    }
    // No temporary of a whole-file write is left in the folder.
    bool NoTemporaries(const std::string& folder) const {
        for (const std::string& name : platform::fs::ListFolder(folder))
            if (name.rfind(".tebrix-save-", 0) == 0) return false;
        return true;
    }

    test::CTestFolder m_folder;
    const std::string m_drawing = std::string("\x66 QX DATA FILE $0001", 20) + std::string(300, 3);
};

// Sets the umask for one scope and puts back what was there.
class CUmask {
public:
    explicit CUmask(mode_t mask) : m_before(::umask(mask)) {}
    ~CUmask() { ::umask(m_before); }
    CUmask(const CUmask&) = delete;
    CUmask& operator=(const CUmask&) = delete;

private:
    mode_t m_before;
};

// The files both jobs may change, as an earlier run left them; and whether they still are.
class ArchiveJobsBefore : public ArchiveJobs {
protected:
    void SetUp() override {
        ArchiveJobs::SetUp();
        Pack(m_drawing);
        m_archive = m_folder.Read("CMP/plan.cmp");
    }
    void LeaveEarlierFiles(bool packing) {
        m_folder.Write("SSS.ZIP", "left from an earlier run");
        m_folder.Write("POST/tmp.drw", packing ? m_drawing : "an earlier drawing");
        m_folder.Write("DRW/plan.drw", "an older drawing");
        m_folder.Write("tmp.drw", "the hand-over");
        m_folder.Write("CMP/plan.cmp", packing ? "an older archive" : m_archive);
    }
    void ExpectEarlierFiles(bool packing) {
        EXPECT_EQ(m_folder.Read("SSS.ZIP"), "left from an earlier run");
        EXPECT_EQ(m_folder.Read("POST/tmp.drw"), packing ? m_drawing : "an earlier drawing");
        EXPECT_EQ(platform::fs::ReadFile(m_folder / "DRW/plan.drw").value_or("<none>"),
                  "an older drawing");
        EXPECT_EQ(m_folder.Read("tmp.drw"), "the hand-over");
        EXPECT_EQ(platform::fs::ReadFile(m_folder / "CMP/plan.cmp").value_or("<none>"),
                  packing ? "an older archive" : m_archive);
    }

    std::string m_archive;  // a real archive of m_drawing
};

}  // namespace smalltools::archivetest
