// The thin Qt forms of the parts-list method and the backup interval: what they show from the
// files and what their buttons do.
#include "editor/ui/handoverforms.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>

#include "editor/view/editoroptions.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/tempfolder.h"

namespace {

// Each test points the program folder at its own temporary folder, where the forms read and write
// their files, and TearDown clears it again.
class HandOverForms : public ::testing::Test {
protected:
    void SetUp() override { platform::fs::SetProgramFolderForTesting(m_temp.Path()); }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    void Grab(QWidget& form, const char* name) {
        if (const char* dir = std::getenv("TEBRIX_GRAB_DIR"))
            form.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
    CTempFolder m_temp{"tebrix-forms"};
};

TEST_F(HandOverForms, PartMethodShowsTheStoredChoiceAndRunsWithTheDialogOpen) {
    // The stored "part2" must come up as the second method checked.
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "ptcnt.npc", "part2"));
    std::vector<int> sent;
    CEditorOptions options;
    CPartMethod model(options, [&](int id) { sent.push_back(id); });
    CPartMethodForm form(model);
    form.show();
    Grab(form, "partmethod");
    EXPECT_TRUE(form.Method2()->isChecked());
    // Choosing method 1 and pressing Run sends command 32846 through the callback and rewrites
    // ptcnt.npc as "part1", while the form stays open.
    form.Method1()->click();
    QTest::mouseClick(form.RunButton(), Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<int>{32846});
    EXPECT_EQ(platform::fs::ReadFile(m_temp.Path() + "ptcnt.npc"), "part1");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(HandOverForms, TimeSetShowsTheFileAndTakesWhatIsTyped) {
    // timeout.txt holds the interval in minutes as text, and Load reads it before the form is
    // made.
    ASSERT_TRUE(platform::fs::WriteFile(m_temp.Path() + "timeout.txt", "1.5"));
    CTimeSet model;
    model.Load();
    CTimeSetForm form(model);
    form.show();
    Grab(form, "timeset");
    EXPECT_EQ(form.Minutes()->text(), "1.5");
    form.Minutes()->setText("3");
    // Accepting copies the typed text into the model's minutes unchanged.
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(model.m_strMinutes, "3");
}

}  // namespace
