// The Qt forms of the library editor: the main dialog's menu, keys and panel driven by Qt
// events, the name and attribute forms, and the timed backup on a real timer.
//
// With TEBRIX_SCREENSHOTS=<folder> the tests leave pictures of the forms there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "libedit/dvodlgform.h"
#include "libedit/libeditforms.h"
#include "platform/raster/qtimage.h"
#include "tests/libedit/libedittest.h"

using libedit::test::CEditorFolder;
using libedit::test::Fixture;
using libedit::test::ListText;

namespace {

void Shot(QWidget& w, const char* name) {
    const char* folder = getenv("TEBRIX_SCREENSHOTS");
    if (!folder) return;
    QApplication::processEvents();
    w.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// The QApplication and the unattended switch come from tests/common/qtenvironment.cpp.
class FormsTest : public ::testing::Test {
protected:
    void OpenSmall(CDvoDlgForm& form) {
        ASSERT_TRUE(platform::fs::CopyFile(Fixture("small.LB3"), folder / "LIB/small.LB3"));
        ASSERT_TRUE(form.Logic().OpenLibrary(folder / "LIB/small.LB3"));
        QApplication::processEvents();
    }
    void ShowActive(QWidget& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    CEditorFolder folder;
};

TEST_F(FormsTest, MenuEntriesAndTheirGreyedStates) {
    CDvoDlgForm form;
    ShowActive(form);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : "));
    QStringList titles;
    for (QAction* a : form.MenuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles,
              (QStringList{QString::fromUtf8("部品の作成/保存(&M)"),
                           QString::fromUtf8("部品の編集(&E)"), QString::fromUtf8("ピン(&P)"),
                           QString::fromUtf8("パターン(&T)"), QString::fromUtf8("ヘルプ(&H)")}));
    ASSERT_TRUE(form.Action(57603));
    EXPECT_EQ(form.Action(57603)->text(),
              QString::fromUtf8("部品と部品ﾗｲﾌﾞﾗﾘの上書き保存(&S)\tCtrl+S"));
    form.UpdateMenuState();
    EXPECT_FALSE(form.Action(32771)->isEnabled());
    EXPECT_TRUE(form.Action(32772)->isEnabled());
    OpenSmall(form);
    form.UpdateMenuState();
    EXPECT_TRUE(form.Action(32771)->isEnabled());
    EXPECT_TRUE(form.Action(57632)->isEnabled());  // the list has the focus after opening
    EXPECT_FALSE(form.Action(57634)->isEnabled());
    EXPECT_FALSE(form.Action(32787)->isEnabled());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : small.LB3"));
    EXPECT_EQ(form.NameField()->text(), "IC1");
    Shot(form, "main");
}

// Enter in the number edit is the update button; the accelerators stay out of the pin edits.
TEST_F(FormsTest, EnterUpdatesThePinAndAcceleratorsSkipThePinEdits) {
    CDvoDlgForm form;
    ShowActive(form);
    OpenSmall(form);
    EXPECT_EQ(form.PinNameEdit()->text(), "A");
    EXPECT_EQ(form.PinNumberEdit()->text(), "1");
    form.PinNumberEdit()->setFocus();
    form.PinNumberEdit()->selectAll();
    QTest::keyClicks(form.PinNumberEdit(), "A12345678");  // seven bytes at most
    EXPECT_EQ(form.PinNumberEdit()->text(), "A123456");
    QTest::keyClick(form.PinNumberEdit(), Qt::Key_Return);
    CPartInfo* part = form.Logic().List().GetItemData(0);
    EXPECT_EQ(part->m_Pins[0]->m_Numbers[0], "DA123456");
    EXPECT_EQ(form.Logic().Library().m_bModified, 1);
    // Ctrl+D in the pin-name edit deletes no pin.
    form.PinNameEdit()->setFocus();
    QTest::keyClick(form.PinNameEdit(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(part->m_Pins.size(), 3u);
    // In the list, Ctrl+D deletes the pin at the cursor; Delete deletes the name.
    form.ListPane()->Area()->setFocus();
    QTest::keyClick(form.ListPane()->Area(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(part->m_Pins.size(), 2u);
    QTest::keyClick(form.ListPane()->Area(), Qt::Key_Delete);
    EXPECT_EQ(ListText(form.Logic().List()), "IC2 R");
    // Esc reloads and keeps the dialog.
    QTest::keyClick(form.ListPane()->Area(), Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormsTest, ShapeButtonsAndBlockSpin) {
    CDvoDlgForm form;
    ShowActive(form);
    OpenSmall(form);
    EXPECT_TRUE(form.BlockSpin()->isEnabled());
    EXPECT_EQ(form.BlockSpin()->maximum(), 3);
    form.BlockSpin()->setValue(2);
    EXPECT_EQ(form.PinNumberEdit()->text(), "11");
    EXPECT_FALSE(form.PinNameEdit()->isEnabled());
    EXPECT_FALSE(form.Shapes()->button(1044)->isEnabled());
    form.BlockSpin()->setValue(1);
    // Down twice in the view: an empty position; the normal shape opens the fields.
    form.ViewPane()->Area()->setFocus();
    QTest::keyClick(form.ViewPane()->Area(), Qt::Key_Down);
    QTest::keyClick(form.ViewPane()->Area(), Qt::Key_Down);
    EXPECT_TRUE(form.Shapes()->button(1043)->isChecked());
    EXPECT_FALSE(form.PinNumberEdit()->isEnabled());
    form.Shapes()->button(1045)->click();
    EXPECT_TRUE(form.PinNumberEdit()->isEnabled());
    QTest::keyClicks(form.PinNumberEdit(), "9");
    form.UpdateButton()->click();
    CPartInfo* part = form.Logic().List().GetItemData(0);
    ASSERT_EQ(part->m_Pins.size(), 4u);
    EXPECT_EQ(part->m_Pins[3]->m_nFlags, CPinInfo::kClock);
    Shot(form, "pin-added");
}

// A drag with the mouse in the list window.
TEST_F(FormsTest, DragInTheListWindow) {
    CDvoDlgForm form;
    ShowActive(form);
    OpenSmall(form);
    QWidget* area = form.ListPane()->Area();
    const int lh = form.Logic().List().GetLineHeight();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(20, lh / 2));
    QTest::mouseMove(area, QPoint(20, 2 * lh + lh / 2));
    QTest::mouseMove(area, QPoint(20, 3 * lh + 2));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(20, 3 * lh + 2));
    EXPECT_EQ(ListText(form.Logic().List()), "IC2 R IC1");
    EXPECT_EQ(form.Logic().Library().m_bModified, 1);
}

TEST_F(FormsTest, NameFormRefusesUntilTheNameIsGood) {
    CDvoDlgForm form;
    OpenSmall(form);
    CRename dialog(&form.Logic().List());
    dialog.m_strName = "NEWNAME0";
    dialog.m_strCaption = "新しい部品";
    CRenameForm rename(dialog, form);
    EXPECT_EQ(rename.windowTitle(), QString::fromUtf8("新しい部品"));
    ASSERT_TRUE(rename.HalfPitchBox());
    rename.NameEdit()->clear();
    QTest::keyClicks(rename.NameEdit(), "ic1");
    EXPECT_EQ(rename.NameEdit()->text(), "IC1");
    Shot(rename, "rename");
    rename.accept();  // IC1 is taken
    EXPECT_EQ(rename.result(), QDialog::Rejected);
    rename.NameEdit()->setText("IC7");
    rename.HalfPitchBox()->setChecked(true);
    rename.accept();
    EXPECT_EQ(rename.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, "IC7");
    EXPECT_EQ(dialog.m_nHalfPitch, 1);
}

TEST_F(FormsTest, AttributeFormWithItsPreview) {
    CDvoDlgForm form;
    CDvoData& library = form.Logic().Library();
    library.m_Patterns.push_back(std::make_unique<CPtnData>());
    CPtnData& p = *library.m_Patterns.back();
    p.m_strName = "AND";
    p.m_nWidth = 31;
    p.m_nHeight = 21;
    p.Allocate();
    for (int i = 0; i < 21; ++i) p.SetDot(i, i, true);
    CDvoAttb dialog(form);
    dialog.m_nX = 3;
    dialog.m_nY = 2;
    dialog.m_strPrefix = "U";
    dialog.m_pPatterns = &library.m_Patterns;
    CDvoAttbForm attb(dialog, form);
    attb.show();
    EXPECT_FALSE(attb.Patterns()->isEnabled());
    attb.UsePattern()->setChecked(true);
    EXPECT_EQ(attb.Patterns()->currentRow(), 0);
    EXPECT_EQ(attb.Patterns()->item(0)->text(), "3x2  AND");
    dialog.m_Preview.Flush();
    // The pattern's dots at (20, 20) of the preview: its diagonal.
    EXPECT_EQ(dialog.m_Preview.Screen().Pixel(25, 25), platform::raster::kBlack);
    EXPECT_EQ(dialog.m_Preview.Screen().Pixel(26, 25), platform::raster::kWhite);
    Shot(attb, "attributes");
    attb.Edit(1042)->setText("ic");
    attb.accept();
    EXPECT_EQ(attb.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_pPattern, &p);
    EXPECT_EQ(dialog.m_strPrefix, "IC");
}

// The backup timer at a short interval, on Qt's timers: the copy appears in "Back/LIB".
TEST_F(FormsTest, TimedBackupOnARealTimer) {
    ASSERT_TRUE(folder.Write("timeout.txt", "0.0005"));  // 30 ms
    CDvoDlgForm form;
    OpenSmall(form);
    const std::string backup = folder / "Back/LIB/back_small.LB3";
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::fs::Exists(backup); }, 10000));
    EXPECT_EQ(platform::fs::ReadFile(backup), platform::fs::ReadFile(Fixture("small.LB3")));
}

}  // namespace
