// The main frame's logic: the status panes, the bar toggles and their settings, the options
// it toggles, the comment font and the manual.
#include "editor/shell/mainframe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/editorglobals.h"
#include "editor/shell/commandids.h"
#include "editor/view/editoroptions.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "shelltest.h"
#include "tests/common/diskfaults.h"
#include "tests/common/tempfolder.h"

namespace {

using shelltest::Ui;

// Each host call is recorded as one line of text in `calls`, so a test can check both which calls
// the frame made and their order. The dialog entry also names the face it opened with.
class FrameHost : public CMainFrameHost {
public:
    std::vector<std::string> calls;
    std::optional<LOGFONT> chosenFont;  // nullopt: the font dialog is cancelled
    void ShowToolBar(bool v) override { calls.push_back(v ? "toolbar on" : "toolbar off"); }
    void ShowStatusBar(bool v) override { calls.push_back(v ? "status on" : "status off"); }
    void SetStatusPane(int pane, const std::string& text) override {
        calls.push_back(std::to_string(pane) + "[" + text + "]");
    }
    void RunLibrarySettings() override { calls.push_back("library settings"); }
    // With no `chosenFont` this returns false and leaves `font` as it was, as a cancelled dialog
    // would.
    bool ChooseCommentFont(LOGFONT& font) override {
        calls.push_back("font dialog " + font.lfFaceName);
        if (!chosenFont) return false;
        font = *chosenFont;
        return true;
    }
    bool OpenWithDesktop(const std::string& path) override {
        calls.push_back("open " + path);
        return true;
    }
    // Every message is recorded and answered Ok, so a test can count how often a given text was
    // shown.
    platform::interaction::Answer Message(std::string_view text, platform::interaction::Buttons,
                                          platform::interaction::Icon) override {
        calls.push_back("message " + std::string(text));
        return platform::interaction::Answer::Ok;
    }
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override { platform::fs::SetProgramFolderForTesting(m_temp.Path()); }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    // A settings file that was never written reads as "", which lets a test assert that nothing
    // was stored.
    std::string Ini() const { return platform::fs::ReadFile(m_ini).value_or(""); }

    CTempFolder m_temp{"tebrix-frame"};
    // Members are built in declaration order: the settings path needs `m_temp`, the profile needs
    // that path, and the frame needs the host, profile and options above it, so this order must
    // stay.
    std::string m_ini = m_temp.Path() + "Tebrix_Drafter.INI";
    platform::Profile m_profile{m_ini};
    FrameHost m_host;
    CEditorOptions m_options;
    CMainFrame m_frame{m_host, m_profile, m_options};
};

// The expected cases imply 200 units per zone step. (200,399) gives 200/200=1 → B and 399/200=1 →
// 2. (999,749) gives 4 → E and 3 → 4. The numbers are right-aligned to five places.
TEST(StatusPanes, PositionAndZoneTexts) {
    struct Case {
        CPoint pt;
        const char *x, *y, *zone;
    } cases[] = {
        {{-1, -1}, "   -1", "   -1", " A1"},  // divisions truncate toward zero
        {{0, 0}, "    0", "    0", " A1"},        {{199, 199}, "  199", "  199", " A1"},
        {{200, 399}, "  200", "  399", " B2"},    {{999, 749}, "  999", "  749", " E4"},
        {{123456, -7}, "123456", "   -7", " ?1"},  // wider than five, a letter past the range
    };
    for (const Case& c : cases) {
        auto texts = CMainFrame::StatusTexts(c.pt);
        EXPECT_EQ(texts[0], c.x);
        EXPECT_EQ(texts[1], c.y);
        EXPECT_EQ(texts[2], c.zone) << c.pt.x << "," << c.pt.y;
    }
}

// The x text, the y text and the zone go to panes 3, 4 and 5, in that order.
TEST_F(MainFrameTest, StatusPositionSetsPanesThreeToFive) {
    m_frame.SetStatusPosition({200, 399});
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"3[  200]", "4[  399]", "5[ B2]"}));
}

// Only the toolbar setting is stored, so the status bar falls back to shown. The settings file
// then keeps the keys in the order they were toggled.
TEST_F(MainFrameTest, BarsFollowTheSettingsAndTogglesKeepThemTrue) {
    ASSERT_TRUE(m_profile.WriteInt("Option", "DisplayToolBar", 0));
    m_frame.OnCreate();
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"toolbar off", "status on"}));
    CCmdUI ui = Ui(ids::ID_VIEW_TOOLBAR);
    // OnUpdateCommand returns true for an id the frame handles and sets the check mark from the
    // bar's current state.
    ASSERT_TRUE(m_frame.OnUpdateCommand(ui));
    EXPECT_EQ(ui.m_nCheck, 0);

    m_host.calls.clear();
    ASSERT_TRUE(m_frame.OnCommand(ids::ID_VIEW_TOOLBAR));
    ASSERT_TRUE(m_frame.OnCommand(ids::ID_VIEW_STATUS_BAR));
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"toolbar on", "status off"}));
    EXPECT_EQ(Ini(), "[Option]\r\nDisplayToolBar=1\r\nDisplayStatusBar=0\r\n");
    CCmdUI status = Ui(ids::ID_VIEW_STATUS_BAR);
    m_frame.OnUpdateCommand(status);
    EXPECT_EQ(status.m_nCheck, 0);
}

// Both flags start true and one toggle turns each off. Only the preview reaches the settings file;
// snap stays in memory and a second toggle turns its check back on.
TEST_F(MainFrameTest, PreviewIsStoredSnapIsNot) {
    m_options.UsePreviewFlag = true;
    m_options.SnapFlag = true;
    m_frame.OnCommand(ids::ID_VIEW_PART_PREVIEW);
    m_frame.OnCommand(ids::ID_SNAP_TO_GRID);
    EXPECT_FALSE(m_options.UsePreviewFlag);
    EXPECT_FALSE(m_options.SnapFlag);
    EXPECT_EQ(Ini(), "[Option]\r\nUsePreview=0\r\n");
    CCmdUI snap = Ui(ids::ID_SNAP_TO_GRID);
    m_frame.OnUpdateCommand(snap);
    EXPECT_EQ(snap.m_nCheck, 0);
    m_frame.OnCommand(ids::ID_SNAP_TO_GRID);
    m_frame.OnUpdateCommand(snap);
    EXPECT_EQ(snap.m_nCheck, 1);
}

// The cancelled dialog changes neither the global font nor the file. The chosen height of -24 is
// stored as 24, the weight as IsBold, and 0x12 as decimal 18.
TEST_F(MainFrameTest, CommentFontChosenIsKeptAndStored) {
    const LOGFONT before = CommentFontSettings;
    m_frame.OnCommand(ids::ID_SETTING_COMMENT_FONT);  // cancelled
    EXPECT_EQ(m_host.calls, std::vector<std::string>{"font dialog System"});
    EXPECT_EQ(CommentFontSettings, before);
    EXPECT_EQ(Ini(), "");

    LOGFONT chosen;
    chosen.lfHeight = -24;
    chosen.lfWeight = 700;
    chosen.lfItalic = 1;
    chosen.lfCharSet = 128;
    chosen.lfPitchAndFamily = 0x12;
    chosen.lfFaceName = "IPAGothic";
    m_host.chosenFont = chosen;
    m_frame.OnCommand(ids::ID_SETTING_COMMENT_FONT);
    EXPECT_EQ(CommentFontSettings.lfHeight, 24);
    EXPECT_EQ(CommentFontSettings.lfFaceName, "IPAGothic");
    EXPECT_EQ(Ini(),
              "[CommentFont]\r\nHeight=24\r\nIsBold=700\r\nIsItalic=1\r\nCharSet=128\r\n"
              "PitchAndFamily=18\r\nFaceName=IPAGothic\r\n");
    // CommentFontSettings is global, so it is restored here to keep other tests from seeing this
    // font.
    CommentFontSettings = before;
}

// A choice the settings file cannot take is still in force, and the user hears that the file
// did not keep it.
TEST_F(MainFrameTest, ChoicesTheSettingsCannotKeepAreReported) {
    LOGFONT chosen;
    chosen.lfFaceName = "IPAGothic";
    m_host.chosenFont = chosen;
    const LOGFONT before = CommentFontSettings;
    const std::string said = "message ファイル " + m_ini + " に書き込めません。";
    struct Case {
        int command;
        std::string shown;  // the call that shows the choice, if any
    } cases[] = {
        {ids::ID_VIEW_TOOLBAR, "toolbar off"},
        {ids::ID_VIEW_STATUS_BAR, "status off"},
        {ids::ID_VIEW_PART_PREVIEW, ""},
        {ids::ID_SETTING_COMMENT_FONT, ""},
    };
    // The plan keeps the folder read-only until the test ends, so every command below fails to
    // write the settings file.
    CDiskFaultPlan disk;
    disk.ReadOnly(m_temp.Path());
    for (const Case& c : cases) {
        m_host.calls.clear();
        m_frame.OnCommand(c.command);
        // The write failure is reported exactly once per command. For a bar, its show or hide call
        // still comes last.
        EXPECT_EQ(std::count(m_host.calls.begin(), m_host.calls.end(), said), 1) << c.command;
        if (!c.shown.empty()) {
            EXPECT_EQ(m_host.calls.back(), c.shown) << c.command;
        }
    }
    // The failed writes did not undo the choices: preview is off and the new face is in force, yet
    // no settings file exists.
    EXPECT_FALSE(m_options.UsePreviewFlag);
    EXPECT_EQ(CommentFontSettings.lfFaceName, "IPAGothic");
    EXPECT_FALSE(platform::fs::Exists(m_ini));
    CommentFontSettings = before;
}

TEST_F(MainFrameTest, ManualOpensOnlyWhenInstalled) {
    // With no manual file, Help neither opens anything nor shows a message.
    m_frame.OnCommand(ids::ID_HELP);
    EXPECT_TRUE(m_host.calls.empty());
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + kManualFile, "%PDF"));
    m_frame.OnCommand(ids::ID_HELP);
    EXPECT_EQ(m_host.calls,
              std::vector<std::string>{"open " + m_temp.Path() + "Tebrix_Drafter_manual.pdf"});
    m_frame.OnCommand(ids::ID_SETTING_LIBRARY);
    EXPECT_EQ(m_host.calls.back(), "library settings");
}

}  // namespace
