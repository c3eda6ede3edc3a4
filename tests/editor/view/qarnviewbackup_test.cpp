// Timer 4: the automatic backup of the libraries and of the drawing. The drawing's backup is a
// copy of what the last commit left: it neither commits floating objects nor touches the undo
// history, the modified flag or the drawing's name, and it waits while the user is in the
// middle of something.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "tests/common/diskfaults.h"
#include "viewtest.h"

namespace {

using viewtest::Capture;
using viewtest::FileName;
using viewtest::ViewTest;

class BackupTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        AddWire({100, 100}, {300, 100});
        ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", "2.5"));
        MakeView(200, 100);
        FileName(*m_view) = "plan.drw";
    }
    // The objects of a backup file, as the drawing reads them back: "type x1,y1".
    std::vector<std::string> BackupObjects(const std::string& name) {
        CQarnDoc back(m_services);
        back.SetNewFrame(true);
        EXPECT_TRUE(back.OnOpenDocument(m_temp.Path() + "Back/DRW/" + name)) << name;
        std::vector<std::string> objects;
        for (const auto& obj : *back.GetDataList(0))
            objects.push_back(std::to_string(obj->GetType()) + " " +
                              std::to_string(obj->GetP1().x) + "," +
                              std::to_string(obj->GetP1().y));
        return objects;
    }
};

TEST_F(BackupTest, WritesTheCommittedDrawingAndRearmsTheTimer) {
    // A committed move (one undo step), then a selection that floats moved.
    ASSERT_EQ(m_doc.SetSel(CPoint{200, 100}), 1);
    m_doc.MoveTmpData(CSize{0, 50});
    m_doc.FixTmpData();
    ASSERT_EQ(m_doc.SetSel(CPoint{200, 150}), 1);
    m_doc.MoveTmpData(CSize{0, 50});
    m_doc.SetModifiedFlag(true);
    const int depth = m_doc.GetDepth();
    m_host.armed.clear();

    m_view->OnTimer(TIMER_BACKUP);

    EXPECT_EQ(BackupObjects("back_plan.drw"), std::vector<std::string>{"3 100,150"});
    EXPECT_EQ(m_doc.GetDepth(), depth);
    EXPECT_NE(m_doc.GetTmpFlags(), 0);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(FileName(*m_view), "plan.drw");
    EXPECT_EQ(m_host.armed, (std::map<int, int>{{TIMER_BACKUP, 150000}}));
}

// While the mouse is held, a dialog is open or another program has the focus, the drawing is
// not backed up this time; the timer goes on.
TEST_F(BackupTest, WaitsWhileTheUserIsBusy) {
    struct Case {
        bool focus, captured, modal, viewCapture;
    } cases[] = {
        {false, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
        {true, false, false, true},
    };
    for (const Case& c : cases) {
        m_host.focus = c.focus;
        m_host.captured = c.captured;
        m_host.modal = c.modal;
        Capture(*m_view).m_bCapture = c.viewCapture;
        m_host.armed.clear();
        m_view->OnTimer(TIMER_BACKUP);
        EXPECT_FALSE(platform::fs::Exists(m_temp.Path() + "Back/DRW/back_plan.drw"));
        EXPECT_EQ(m_host.armed, (std::map<int, int>{{TIMER_BACKUP, 150000}}));
    }
}

// An untitled drawing is backed up under a fixed name; an interval of 0 stops the timer.
TEST_F(BackupTest, UntitledDrawingAndTimerOff) {
    FileName(*m_view).clear();
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", "0"));
    m_host.armed = {{TIMER_BACKUP, 1}};
    m_view->OnTimer(TIMER_BACKUP);
    EXPECT_EQ(BackupObjects("back_untitled.drw"), std::vector<std::string>{"3 100,100"});
    EXPECT_TRUE(m_host.armed.empty());
    // Saved since by the document's own command: the file's name.
    m_host.path = m_temp.Path() + "DRW/later.drw";
    m_view->OnTimer(TIMER_BACKUP);
    EXPECT_EQ(BackupObjects("back_later.drw"), std::vector<std::string>{"3 100,100"});
}

// Every library of [Library] is copied, named "back_" and its file name; other sections are
// not looked at, and a library that is missing is skipped.
TEST_F(BackupTest, CopiesTheLibrariesOfTheSettings) {
    const std::string lib = m_temp.Path() + "LIB/";
    platform::fs::MakeFolders(lib);
    ASSERT_TRUE(platform::fs::WriteFile(lib + "A.lb3", "library A"));
    ASSERT_TRUE(platform::fs::WriteFile(lib + "B.LIB", "library B"));
    ASSERT_TRUE(platform::fs::WriteFile(lib + "C.lb3", "library C"));
    ASSERT_TRUE(platform::fs::WriteFile(
        m_temp.Path() + "Tebrix_Drafter.INI",
        "[Library]\r\nLIB0=" + lib + "A.lb3\r\nLIB1=" + lib + "gone.lb3\r\nLIB2=" + lib +
            "B.LIB\r\n[Recent File List]\r\nLIB3=" + lib + "C.lb3\r\n"));
    m_host.focus = false;
    m_view->OnTimer(TIMER_BACKUP);
    EXPECT_EQ(platform::fs::ListFolder(m_temp.Path() + "Back/LIB"),
              (std::vector<std::string>{"back_A.lb3", "back_B.LIB"}));
    EXPECT_EQ(File("Back/LIB/back_B.LIB"), "library B");
}

// The backups go under names of the editor's own: where one of them is a link onto a drawing or a
// library (the drawing's own file, another library), it is refused without a word and what the
// link leads to stays byte for byte; the link stays. The backups beside it are made.
TEST_F(BackupTest, ABackupNeverGoesThroughALinkOntoADrawingOrALibrary) {
    const std::string p = m_temp.Path();
    for (const char* sub : {"DRW", "LIB", "Back/DRW", "Back/LIB"})
        ASSERT_TRUE(platform::fs::MakeFolders(p + sub));
    ASSERT_TRUE(platform::fs::WriteFile(p + "DRW/plan.drw", "plan as saved"));
    ASSERT_TRUE(platform::fs::WriteFile(p + "LIB/A.lb3", "library A"));
    ASSERT_TRUE(platform::fs::WriteFile(p + "LIB/B.LIB", "library B"));
    ASSERT_TRUE(platform::fs::WriteFile(p + "LIB/C.lb3", "library C"));
    ASSERT_TRUE(platform::fs::WriteFile(
        p + "Tebrix_Drafter.INI",
        "[Library]\r\nLIB0=" + p + "LIB/A.lb3\r\nLIB1=" + p + "LIB/B.LIB\r\n"));
    const struct {
        const char* backup;
        const char* leadsTo;
    } links[] = {{"Back/DRW/back_plan.drw", "../../DRW/plan.drw"},
                 {"Back/LIB/back_A.lb3", "../../LIB/C.lb3"}};
    for (const auto& link : links)
        ASSERT_EQ(::symlink(link.leadsTo, (p + link.backup).c_str()), 0) << link.backup;
    m_host.armed.clear();

    m_view->OnTimer(TIMER_BACKUP);

    EXPECT_EQ(File("DRW/plan.drw"), "plan as saved");
    EXPECT_EQ(File("LIB/C.lb3"), "library C");
    EXPECT_EQ(File("LIB/A.lb3"), "library A");
    for (const auto& link : links) {
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(p + link.backup, error).string(),
                  std::string(link.leadsTo));
        EXPECT_FALSE(error) << link.backup;
    }
    EXPECT_EQ(File("Back/LIB/back_B.LIB"), "library B");
    EXPECT_EQ(platform::fs::ListFolder(p + "Back/LIB"),
              (std::vector<std::string>{"back_A.lb3", "back_B.LIB"}));
    EXPECT_EQ(platform::fs::ListFolder(p + "Back/DRW"), std::vector<std::string>{"back_plan.drw"});
    EXPECT_TRUE(m_host.messages.empty());
    EXPECT_EQ(m_host.armed, (std::map<int, int>{{TIMER_BACKUP, 150000}}));
}

// A backup stopped after any step on the disk, or on a full disk, leaves every earlier backup
// whole or replaced whole, never cut; nothing is said, and the next backup catches up.
class BackupOnAFailingDisk : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        ASSERT_TRUE(platform::fs::MakeFolders(Prog("LIB")));
        ASSERT_TRUE(platform::fs::WriteFile(Prog("LIB/A.lb3"), std::string(3000, 'a')));
        ASSERT_TRUE(platform::fs::WriteFile(Prog("LIB/B.LIB"), std::string(3000, 'b')));
        ASSERT_TRUE(platform::fs::WriteFile(
            Prog("Tebrix_Drafter.INI"),
            "[Library]\r\nLIB0=" + Prog("LIB/A.lb3") + "\r\nLIB1=" + Prog("LIB/B.LIB") + "\r\n"));
        m_view->OnTimer(TIMER_BACKUP);
        for (const char* name : kBackups) m_new[name] = File(name);
        ASSERT_EQ(m_new["Back/LIB/back_A.lb3"], std::string(3000, 'a'));
    }
    std::string Prog(const std::string& name) const { return m_temp.Path() + name; }
    void PutPrevious() {
        for (const char* name : kBackups)
            ASSERT_TRUE(platform::fs::WriteFile(Prog(name), std::string("previous ") + name));
    }
    // Each backup is the previous one or the new one; true when all are new.
    bool Check(const std::string& when) {
        bool allNew = true;
        for (const char* name : kBackups) {
            const std::string now = File(name);
            EXPECT_TRUE(now == std::string("previous ") + name || now == m_new[name])
                << when << ": " << name;
            allNew = allNew && now == m_new[name];
        }
        return allNew;
    }
    // The folders hold the backups and nothing else.
    void CheckNoTemporaries(const std::string& when) {
        EXPECT_EQ(platform::fs::ListFolder(Prog("Back/LIB")),
                  (std::vector<std::string>{"back_A.lb3", "back_B.LIB"}))
            << when;
        EXPECT_EQ(platform::fs::ListFolder(Prog("Back/DRW")),
                  std::vector<std::string>{"back_plan.drw"})
            << when;
    }

    static constexpr const char* kBackups[] = {"Back/LIB/back_A.lb3", "Back/LIB/back_B.LIB",
                                               "Back/DRW/back_plan.drw"};
    std::map<std::string, std::string> m_new;
};

TEST_F(BackupOnAFailingDisk, AStopAtAnyStepLeavesEachBackupWhole) {
    PutPrevious();
    std::size_t steps = 0;
    {
        CDiskFaultPlan count;
        m_view->OnTimer(TIMER_BACKUP);
        steps = count.Steps().size();
    }
    ASSERT_TRUE(Check("counted"));
    for (std::size_t stop = 0; stop <= steps; ++stop) {
        const std::string when = "stopped after " + std::to_string(stop);
        PutPrevious();
        {
            CDiskFaultPlan disk;
            disk.StopAfter(stop);
            m_view->OnTimer(TIMER_BACKUP);
        }
        EXPECT_EQ(Check(when), stop == steps) << when;
        m_view->OnTimer(TIMER_BACKUP);
        EXPECT_TRUE(Check(when + ", then once more")) << when;
        CheckNoTemporaries(when);
    }
    EXPECT_TRUE(m_host.messages.empty());
}

TEST_F(BackupOnAFailingDisk, AFullFolderKeepsItsBackupsAndTheOtherFolderIsBackedUp) {
    for (const char* full : {"Back/LIB", "Back/DRW"}) {
        for (std::size_t room : {std::size_t{0}, std::size_t{30}}) {
            const std::string when = std::string(full) + " room " + std::to_string(room);
            PutPrevious();
            {
                CDiskFaultPlan disk;
                disk.Full(Prog(full), room);
                m_view->OnTimer(TIMER_BACKUP);
            }
            for (const char* name : kBackups) {
                const bool inFull = std::string(name).rfind(full, 0) == 0;
                EXPECT_EQ(File(name), inFull ? std::string("previous ") + name : m_new[name])
                    << when << ": " << name;
            }
            CheckNoTemporaries(when);
            EXPECT_EQ(m_host.armed, (std::map<int, int>{{TIMER_BACKUP, 150000}})) << when;
        }
    }
    EXPECT_TRUE(m_host.messages.empty());
}

}  // namespace
