// End to end: the editor's window, headless, hands drawing A to net output, then the user saves
// drawing B, whose pins are swapped otherwise; the real Mentor program run afterwards reads A
// with A's pin swaps. The hand-over's pin table "tmp.pto99" belongs to the hand-over until the
// next one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QtGlobal>
#include <filesystem>

#include "editor/shell/commandids.h"
#include "editor/ui/childframe.h"
#include "parts/partnumbering.h"
#include "tests/common/programrunner.h"
#include "tests/editor/ui/editorwindowtest.h"

namespace {

namespace fs = platform::fs;

class HandOverEndToEnd : public EditorWindowTest {
protected:
    // The shipped libraries, the sample as "DRW/A.drw" and "DRW/B.drw", the Mentor program of
    // the build, and stand-ins for the programs the editor and the net program start.
    void PrepareProgramFolder() override {
        for (const char* sub : {"OUT", "work"}) ASSERT_TRUE(fs::MakeFolders(m_prog + sub));
        std::filesystem::copy(std::string(TEBRIX_DATA) + "LIB", m_prog + "LIB",
                              std::filesystem::copy_options::recursive);
        for (const char* name : {"A.drw", "B.drw"})
            ASSERT_TRUE(
                fs::CopyFile(std::string(TEBRIX_DATA) + "DRW/sample.drw", m_prog + "DRW/" + name));
        ASSERT_TRUE(AddBuiltProgram(m_prog, "Tebrix_WireA2"));
        for (const char* name : {"tmpsweep", "pickera", "netlist", "list", "report"}) {
            ASSERT_TRUE(fs::WriteFile(m_prog + name, "#!/bin/sh\nexit 0\n"));
            ::chmod((m_prog + name).c_str(), 0755);
        }
    }
    // The drawing window of `path` made active, as a click on it does.
    CEditorDoc& Activate(const std::string& path) {
        CEditorDoc* doc = m_app->OpenDocumentFile(path);
        QApplication::processEvents();
        EXPECT_EQ(m_window->ActiveFrame()->Doc(), doc);
        return *doc;
    }
    void Trigger(int id) {
        m_window->UpdateCommandUi();
        QAction* action = m_window->ActionsOf(id).front();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QApplication::processEvents();
    }
};

TEST_F(HandOverEndToEnd, SavingAnotherDrawingLeavesTheNetOutputItsPinTable) {
    const std::string a = m_prog + "DRW/A.drw";
    const std::string b = m_prog + "DRW/B.drw";
    ASSERT_TRUE(m_app->InitInstance({a, b}));
    QApplication::processEvents();
    // U2's pin 1 (GND) shown as 81 in A and as 82 in B, as the attribute dialog swaps them.
    PartNumbering(Activate(a)).m_PinTable.Set("U2 1 81\r\n");
    PartNumbering(Activate(b)).m_PinTable.Set("U2 1 82\r\n");

    Activate(a);
    Trigger(ids::ID_NET_OUTPUT);
    ASSERT_EQ(fs::ReadFile(m_prog + "cmpname.txt"), "A.drw");
    Activate(b).SetModifiedFlag(true);
    Trigger(ids::ID_FILE_SAVE_DRAWING);
    ASSERT_FALSE(Activate(b).IsModified());

    tests::CProgramRun run;
    run.program = m_prog + "Tebrix_WireA2";
    run.folder = m_prog;
    run.errorsFile = m_temp.Path() + "errors.txt";
    run.set = tests::kUnattendedHeadless;
    const tests::CProgramResult result = tests::RunProgram(run);
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::string netlist = fs::ReadFile(m_prog + "OUT/abc.net").value_or("<missing>");
    EXPECT_NE(netlist.find(" U2-81"), std::string::npos) << netlist;
    EXPECT_EQ(netlist.find("U2-82"), std::string::npos) << netlist;
}

}  // namespace
