// The library settings form on its model: each of "上へ", "下へ", "追加" and "削除" pressed
// with the mouse changes the shown list, its selection and the buttons as the list rules say.
#include "editor/ui/settingsforms.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "drawing/docmessage.h"
#include "platform/profile/profile.h"
#include "tests/common/tempfolder.h"
#include "tests/editor/shell/shelltest.h"
#include "tests/editor/ui/formtest.h"

namespace {

using shelltest::CScriptedSetLibHost;

QStringList Shown(const QListWidget& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
    return items;
}

TEST(SetLibForm, EachButtonChangesTheListAsTheRulesSay) {
    CTempFolder folder("tebrix-setlibform");
    platform::Profile profile(folder.Path() + "Tebrix_Drafter.INI");
    ASSERT_TRUE(profile.WriteString("Library", "LIB0", "/l/A.LB3"));
    ASSERT_TRUE(profile.WriteString("Library", "LIB1", "/l/B.LB3"));
    ASSERT_TRUE(profile.WriteString("Library", "LIB2", "/l/C.LB3"));
    CScriptedSetLibHost host;
    // A user library goes to the top, a delivered one to the end.
    host.choices = {{"/m/MYLIB.LB3", "/m/ANALOG.LB3"}};
    CSetLib model(profile, host, StandardErrorMessages());
    CSetLibForm form(model);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    formtest::Grab(&form, "setlib-buttons");

    // Opening selects the last entry.
    EXPECT_EQ(Shown(*form.List()), (QStringList{"/l/A.LB3", "/l/B.LB3", "/l/C.LB3"}));
    EXPECT_EQ(form.List()->currentRow(), 2);

    const struct {
        int button;
        QStringList list;
        int row;
        bool up, down, remove;
    } steps[] = {
        {CSetLib::IDC_UP, {"/l/A.LB3", "/l/C.LB3", "/l/B.LB3"}, 1, true, true, true},
        {CSetLib::IDC_UP, {"/l/C.LB3", "/l/A.LB3", "/l/B.LB3"}, 0, false, true, true},
        {CSetLib::IDC_DOWN, {"/l/A.LB3", "/l/C.LB3", "/l/B.LB3"}, 1, true, true, true},
        {CSetLib::IDC_DOWN, {"/l/A.LB3", "/l/B.LB3", "/l/C.LB3"}, 2, true, false, true},
        // The entry now in the deleted one's place, or the new last one, is selected.
        {CSetLib::IDC_DELETE, {"/l/A.LB3", "/l/B.LB3"}, 1, true, false, true},
        {CSetLib::IDC_ADD,
         {"/m/MYLIB.LB3", "/l/A.LB3", "/l/B.LB3", "/m/ANALOG.LB3"},
         3,
         true,
         false,
         true},
        {CSetLib::IDC_UP,
         {"/m/MYLIB.LB3", "/l/A.LB3", "/m/ANALOG.LB3", "/l/B.LB3"},
         2,
         true,
         true,
         true},
        {CSetLib::IDC_DELETE, {"/m/MYLIB.LB3", "/l/A.LB3", "/l/B.LB3"}, 2, true, false, true},
        {CSetLib::IDC_DELETE, {"/m/MYLIB.LB3", "/l/A.LB3"}, 1, true, false, true},
        {CSetLib::IDC_DELETE, {"/m/MYLIB.LB3"}, 0, false, false, true},
        {CSetLib::IDC_DELETE, {}, -1, false, false, false},
    };
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        QPushButton* button = form.Button(step.button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(Shown(*form.List()), step.list);
        EXPECT_EQ(form.List()->currentRow(), step.row);
        EXPECT_EQ(form.Button(CSetLib::IDC_UP)->isEnabled(), step.up);
        EXPECT_EQ(form.Button(CSetLib::IDC_DOWN)->isEnabled(), step.down);
        EXPECT_EQ(form.Button(CSetLib::IDC_DELETE)->isEnabled(), step.remove);
        EXPECT_TRUE(form.Button(CSetLib::IDC_ADD)->isEnabled());
        // A button that goes grey under the pointer hands the keyboard focus to "更新".
        if (!button->isEnabled()) {
            EXPECT_TRUE(form.Button(CSetLib::IDOK)->hasFocus());
        }
    }
    EXPECT_EQ(host.messages, std::vector<std::string>{});
    EXPECT_TRUE(host.choices.empty());
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
