// The editor's main window and application made on a fresh program folder (its "DRW" and "LIB"
// folders, and whatever PrepareProgramFolder adds), unattended (tests/common/qtenvironment.cpp),
// from an empty current folder. Tear-down lets the windows closed during the test go while the
// application they point into still lives, then restores the current folder and the program
// folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <memory>
#include <string>

#include "drawing/editorglobals.h"
#include "drawing/partlibtable.h"
#include "editor/shell/qarnapp.h"
#include "editor/ui/mainwindow.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_prog = m_temp.Path() + "prog/";
        for (const char* sub : {"DRW", "LIB"}) platform::fs::MakeFolders(m_prog + sub);
        PrepareProgramFolder();
        if (HasFatalFailure()) return;
        platform::fs::SetProgramFolderForTesting(m_prog);
        platform::fs::MakeFolders(m_temp.Path() + "cwd");
        m_oldCwd = get_current_dir_name();
        ASSERT_EQ(chdir((m_temp.Path() + "cwd").c_str()), 0);
        g_strLastOpenedName.clear();
        m_window = std::make_unique<CMainWindow>();
        m_app = std::make_unique<CQarnApp>(*m_window, *m_window, m_window->DocServices());
        m_window->Attach(*m_app);
    }
    void TearDown() override {
        // Windows closed during the test go once the events posted to them are done: deliver
        // those while the application they point into still lives.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_app.reset();
        m_window.reset();
        FreeLibraries();
        if (m_oldCwd) {
            EXPECT_EQ(chdir(m_oldCwd), 0);
            free(m_oldCwd);
        }
        platform::fs::SetProgramFolderForTesting("");
        unsetenv("TEBRIX_DIALOG_ANSWERS");
    }
    // More of the program folder (m_prog) than "DRW" and "LIB", before the window is made.
    virtual void PrepareProgramFolder() {}

    CTempFolder m_temp{"tebrix-window"};
    std::string m_prog;
    char* m_oldCwd = nullptr;
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<CQarnApp> m_app;
};
