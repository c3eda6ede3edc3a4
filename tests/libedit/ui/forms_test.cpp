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
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "libedit/ui/dvodlgform.h"
#include "libedit/ui/libeditforms.h"
#include "libedit/ui/ptnedform.h"
#include "platform/clipboard/clipboard.h"
#include "platform/raster/qtimage.h"
#include "platform/ui/qtclipboard.h"
#include "tests/common/typeintodialog.h"
#include "tests/common/unsetvariables.h"
#include "tests/libedit/libedittest.h"

using libedit::test::AddPattern;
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
    platform::CMemoryClipboard clipboard;
};

TEST_F(FormsTest, MenuEntriesAndTheirGreyedStates) {
    CDvoDlgForm form(clipboard);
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
    EXPECT_TRUE(form.Action(57634)->isEnabled());
    EXPECT_TRUE(form.Action(32787)->isEnabled());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : small.LB3"));
    EXPECT_EQ(form.NameField()->text(), "IC1");
    Shot(form, "main");
}

// Enter in the number edit is the update button; the accelerators stay out of the pin edits.
TEST_F(FormsTest, EnterUpdatesThePinAndAcceleratorsSkipThePinEdits) {
    CDvoDlgForm form(clipboard);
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
    CDvoDlgForm form(clipboard);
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
    CDvoDlgForm form(clipboard);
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
    CDvoDlgForm form(clipboard);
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
    CDvoDlgForm form(clipboard);
    CDvoData& library = form.Logic().Library();
    CPtnData& p = AddPattern(library, "AND", 31, 21);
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
    CDvoDlgForm form(clipboard);
    OpenSmall(form);
    const std::string backup = folder / "Back/LIB/back_small.LB3";
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform::fs::Exists(backup); }, 10000));
    EXPECT_EQ(platform::fs::ReadFile(backup), platform::fs::ReadFile(Fixture("small.LB3")));
}

// The pattern dialog as the menu opens it: drawing with the mouse, the tool bar, zoom, the
// clipboard through the desktop's, and the close box.
TEST_F(FormsTest, PatternDialogDrawsWithTheMouse) {
    CQtClipboard desktop;
    CDvoDlgForm form(desktop);
    ShowActive(form);
    OpenSmall(form);
    CDvoData& library = form.Logic().Library();
    CPtnData& p = AddPattern(library, "NAND", 31, 21);
    form.Logic().List().GetItemData(0)->m_pPattern = &p;
    library.m_bModified = 0;

    bool ran = false;
    QTimer::singleShot(0, [&] {
        CPtnEdForm* dialog = form.PatternForm();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("パターンの編集"));
        EXPECT_EQ(dialog->Patterns()->currentText(), "3x2  NAND");
        QWidget* area = dialog->EditorPane()->Area();
        auto at = [](int i, int j) { return QPoint(22 + 5 * i, 22 + 5 * j); };
        // A frame with the line tool, the right button taking one dot out again.
        dialog->Action(ID_PTN_TOOL_LINE)->trigger();
        EXPECT_TRUE(dialog->Action(ID_PTN_TOOL_LINE)->isChecked());
        for (auto [a, b] : {std::pair{at(2, 2), at(28, 2)},
                            {at(28, 2), at(28, 18)},
                            {at(28, 18), at(2, 18)},
                            {at(2, 18), at(2, 2)}}) {
            QTest::mousePress(area, Qt::LeftButton, {}, a);
            QTest::mouseMove(area, b);
            QTest::mouseRelease(area, Qt::LeftButton, {}, b);
        }
        QTest::mousePress(area, Qt::RightButton, {}, at(15, 2));
        QTest::mouseRelease(area, Qt::RightButton, {}, at(15, 2));
        dialog->Action(ID_PTN_TOOL_CIRCLE)->trigger();
        QTest::mousePress(area, Qt::LeftButton, {}, at(8, 5));
        QTest::mouseMove(area, at(22, 15));
        QTest::mouseRelease(area, Qt::LeftButton, {}, at(22, 15));
        EXPECT_TRUE(p.GetDot(2, 2));
        EXPECT_TRUE(p.GetDot(28, 18));
        EXPECT_FALSE(p.GetDot(15, 2));
        EXPECT_TRUE(p.GetDot(8, 10));  // the ellipse's left end
        dialog->Action(ID_PTN_GUIDE)->trigger();
        EXPECT_FALSE(dialog->Action(ID_PTN_GUIDE)->isChecked());
        Shot(*dialog, "pattern-zoom5");
        dialog->Action(ID_PTN_ZOOM_OUT)->trigger();
        EXPECT_EQ(dialog->Model().Editor().GetZoom(), 1);
        Shot(*dialog, "pattern-zoom1");
        dialog->Action(ID_PTN_ZOOM_IN)->trigger();

        // Select the top-left corner, copy it with Ctrl+C and paste it back with Ctrl+V.
        dialog->Action(ID_PTN_TOOL_SELECT)->trigger();
        QTest::mousePress(area, Qt::LeftButton, {}, at(0, 0));
        QTest::mouseMove(area, at(5, 5));
        QTest::mouseRelease(area, Qt::LeftButton, {}, at(5, 5));
        ASSERT_TRUE(dialog->Model().Editor().HasFloating());
        area->setFocus();
        QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(desktop.IsFormatAvailable(platform::kClipFormatDib));
        dialog->Action(ID_PTN_TOOL_PEN)->trigger();  // merges the selection
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(dialog->Action(ID_PTN_TOOL_SELECT)->isChecked());
        const CPtnData* pasted = dialog->Model().Editor().Floating();
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->m_nWidth, 6);
        EXPECT_TRUE(pasted->GetDot(2, 2));
        EXPECT_FALSE(pasted->GetDot(1, 1));
        Shot(*dialog, "pattern-pasted");
        // Esc keeps the dialog; the close box ends it.
        QTest::keyClick(area, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
        ran = true;
    });
    form.Action(ID_LIB_EDIT_PATTERN)->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(form.PatternForm(), nullptr);
    EXPECT_EQ(library.m_bModified, 1);
}

// The library editor has no modeless window; keys typed in its pattern dialog act on that
// dialog and never through the main dialog's keys on the library: Delete takes the dialog's
// selection, not the part named in the list; Escape keeps the dialog open, as it should.
TEST_F(FormsTest, KeysTypedInThePatternDialogActOnIt) {
    CDvoDlgForm form(clipboard);
    ShowActive(form);
    OpenSmall(form);
    CDvoData& library = form.Logic().Library();
    CPtnData& p = AddPattern(library, "NAND", 31, 21);
    p.SetDot(2, 2, true);
    form.Logic().List().GetItemData(0)->m_pPattern = &p;
    const int names = form.Logic().List().GetCount();
    ASSERT_GT(names, 0);

    bool ran = false;
    QTimer::singleShot(0, [&] {
        CPtnEdForm* dialog = form.PatternForm();
        ASSERT_TRUE(dialog);
        // The dialog itself active (a transient child counts as active with its parent).
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
        QWidget* area = dialog->EditorPane()->Area();
        auto at = [](int i, int j) { return QPoint(22 + 5 * i, 22 + 5 * j); };
        dialog->Action(ID_PTN_TOOL_SELECT)->trigger();
        QTest::mousePress(area, Qt::LeftButton, {}, at(0, 0));
        QTest::mouseMove(area, at(5, 5));
        QTest::mouseRelease(area, Qt::LeftButton, {}, at(5, 5));
        ASSERT_TRUE(dialog->Model().Editor().HasFloating());
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Delete);
        EXPECT_FALSE(dialog->Model().Editor().HasFloating());
        EXPECT_EQ(form.Logic().List().GetCount(), names);
        QTest::keyClick(area, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(form.Logic().List().GetCount(), names);
        dialog->close();
        ran = true;
    });
    form.Action(ID_LIB_EDIT_PATTERN)->trigger();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(p.GetDot(2, 2));
    EXPECT_EQ(form.Logic().List().GetCount(), names);
}

TEST_F(FormsTest, PatternNameSizeAndUseForms) {
    CDvoData library;
    CDvoDlgForm host(clipboard);
    CRnPtn name(library);
    name.m_strCaption = "新しいパターン";
    CRnPtnForm nameForm(name, host);
    EXPECT_EQ(nameForm.windowTitle(), QString::fromUtf8("新しいパターン"));
    EXPECT_EQ(nameForm.NameEdit()->text(), "NEW_0");
    nameForm.NameEdit()->clear();
    QTest::keyClicks(nameForm.NameEdit(), "ABCDEFGHIJ");  // eight at most
    EXPECT_EQ(nameForm.NameEdit()->text(), "ABCDEFGH");
    Shot(nameForm, "pattern-name");
    nameForm.NameEdit()->setText("A B");
    nameForm.accept();
    EXPECT_EQ(nameForm.result(), QDialog::Rejected);
    nameForm.NameEdit()->setText("DIP");
    nameForm.accept();
    EXPECT_EQ(nameForm.result(), QDialog::Accepted);
    EXPECT_EQ(name.m_strName, "DIP");

    CPtnSize size;
    size.m_nWidth = 31;
    size.m_nHeight = 21;
    CPtnSizeForm sizeForm(size, host);
    EXPECT_EQ(sizeForm.XEdit()->text(), "3");
    EXPECT_EQ(sizeForm.YEdit()->text(), "2");
    Shot(sizeForm, "pattern-size");
    sizeForm.XEdit()->clear();
    QTest::keyClicks(sizeForm.XEdit(), "-1");
    sizeForm.accept();
    EXPECT_EQ(sizeForm.result(), QDialog::Rejected);
    sizeForm.XEdit()->setText("4");
    sizeForm.accept();
    EXPECT_EQ(sizeForm.result(), QDialog::Accepted);
    EXPECT_EQ(size.m_nWidth, 41);

    CUsePtn use;
    use.m_Names = {"LS00", "IC2", "ic1"};
    CUsePtnForm useForm(use);
    ASSERT_EQ(useForm.Names()->count(), 3);
    EXPECT_EQ(useForm.Names()->item(0)->text(), "ic1");
    EXPECT_EQ(useForm.Names()->item(2)->text(), "LS00");
    Shot(useForm, "pattern-in-use");
}

// Unattended, the file dialogs take their answers line by line from TEBRIX_DIALOG_ANSWERS: a
// relative path starts in the dialog's folder, a name without extension takes the type the
// dialog shows first, ".lib" in any case is the binary form, an empty line cancels, and with
// no line left the dialog cancels.
TEST_F(FormsTest, FileDialogsTakeTheDialogAnswers) {
    ASSERT_TRUE(platform::fs::CopyFile(Fixture("small.LB3"), folder / "LIB/small.LB3"));
    const std::string answers = folder / "answers.txt";
    ASSERT_TRUE(folder.Write("answers.txt",
                             "small.LB3\ncopy\n\n" + (folder / "OUT/bin.lib") + "\nbin2.LB3\n"));
    ::setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    struct CUnset {
        ~CUnset() { ::unsetenv("TEBRIX_DIALOG_ANSWERS"); }
    } unset;
    CDvoDlgForm form(clipboard);
    ShowActive(form);

    // Ctrl+O: "small.LB3" in the folder "LIB".
    QTest::keyClick(form.ListPane()->Area(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : small.LB3"));
    EXPECT_EQ(ListText(form.Logic().List()), "IC1 IC2= R");
    // Save as "copy": beside the library, with its type's extension.
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(folder.Read("LIB/copy.LB3").substr(0, 16), "+QARN3_LIB_V.1.0");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : copy.LB3"));
    // An empty line cancels.
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : copy.LB3"));
    // A whole path with ".lib" in small letters: the binary form.
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(folder.Read("OUT/bin.lib").substr(0, 13), "LIB FOR QX000");
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : bin.lib"));
    // The next dialog starts in the folder of the library's path.
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(folder.Read("OUT/bin2.LB3").substr(0, 16), "+QARN3_LIB_V.1.0");
    EXPECT_EQ(folder.Read("answers.txt"), "");
    // No line left: cancelled.
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("部品作成１　Tebrix_LibEdt : bin2.LB3"));
}

// The save dialogs shown to a person: a name typed without extension is the library of that
// folder whose extension is the type's in any letter case. With "LIB/Analog.lb3" open, Save As
// "Analog" wrote "LIB/Analog.LB3" beside it without a question; now the question concerns
// "Analog.lb3" (No keeps the dialog open and writes nothing; Yes saves that library), and the new
// library command asks before it replaces that library with the template.
TEST_F(FormsTest, TheSaveDialogsTakeTheLibraryWhoseExtensionDiffersInCase) {
    ASSERT_TRUE(platform::fs::CopyFile(Fixture("small.LB3"), folder / "LIB/Analog.lb3"));
    const std::string before = folder.Read("LIB/Analog.lb3");
    CDvoDlgForm form(clipboard);
    ShowActive(form);
    ASSERT_TRUE(form.Logic().OpenLibrary(folder / "LIB/Analog.lb3"));
    const tests::CUnsetVariables attended({"TEBRIX_UNATTENDED"});
    const QString typed = QString::fromStdString(folder / "LIB/Analog");
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        form.Logic().Library().m_bModified = 1;
        tests::CTypeIntoDialog type(typed, "libedit-saveas", replace);
        ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
        EXPECT_TRUE(type.Typed());
        ASSERT_EQ(type.Questions().size(), 1);
        EXPECT_TRUE(type.Questions().front().contains(QStringLiteral("Analog.lb3")))
            << type.Questions().front().toStdString();
        EXPECT_EQ(form.Logic().Library().m_strPath, folder / "LIB/Analog.lb3");
        EXPECT_EQ(form.Logic().Library().m_bModified, replace ? 0 : 1);
        EXPECT_EQ(platform::fs::ListFolder(folder / "LIB"), std::vector<std::string>{"Analog.lb3"});
    }
    EXPECT_EQ(folder.Read("LIB/Analog.lb3"), before);  // the same library written back
    {
        tests::CTypeIntoDialog type(typed, "libedit-newlibrary", true);
        ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_NEW_LIBRARY));
        EXPECT_EQ(type.Questions(),
                  QStringList{QString::fromUtf8("ﾌｧｲﾙが既に存在します。上書きしますか？")});
    }
    EXPECT_EQ(folder.Read("LIB/Analog.lb3"), "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n");
    EXPECT_EQ(platform::fs::ListFolder(folder / "LIB"), std::vector<std::string>{"Analog.lb3"});
}

// Answered, the save dialogs ask what the shown ones ask: save as "Analog" with "LIB/Analog.lb3"
// there asks Qt's question about that library, which takes the next line ("no" keeps the library
// and, no line being left, the dialog is cancelled); the new library command asks its own
// question once, not the dialog's too. Save as used to replace the library without a question
// and leave the "no" for the next question.
TEST_F(FormsTest, TheAnsweredSaveDialogsAskAsTheShownOnesDo) {
    ASSERT_TRUE(folder.Write("LIB/Analog.lb3", "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n"));
    const std::string before = folder.Read("LIB/Analog.lb3");
    const std::string answers = folder / "answers.txt";
    ::setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    struct CUnset {
        ~CUnset() { ::unsetenv("TEBRIX_DIALOG_ANSWERS"); }
    } unset;
    CDvoDlgForm form(clipboard);
    ASSERT_TRUE(form.Logic().OpenLibrary(folder / "LIB/Analog.lb3"));
    QString qt =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QStringLiteral("Analog.lb3"));
    qt.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    const std::string asked = "message: " + qt.toStdString() + "\n";
    const std::string ownQuestion = "message: ﾌｧｲﾙが既に存在します。上書きしますか？\n";

    ASSERT_TRUE(folder.Write("answers.txt", "Analog\nno\n"));
    form.Logic().Library().m_bModified = 1;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), asked);
    EXPECT_EQ(folder.Read("answers.txt"), "");
    EXPECT_EQ(form.Logic().Library().m_bModified, 1);

    ASSERT_TRUE(folder.Write("answers.txt", "Analog\nyes\n"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_FILE_SAVE_AS));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), asked);
    EXPECT_EQ(form.Logic().Library().m_bModified, 0);
    EXPECT_EQ(form.Logic().Library().m_strPath, folder / "LIB/Analog.lb3");

    ASSERT_TRUE(folder.Write("LIB/Analog.lb3", before + "kept"));
    ASSERT_TRUE(folder.Write("answers.txt", "Analog\nno\n"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(form.Logic().OnCommand(ID_LIB_NEW_LIBRARY));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ownQuestion);
    EXPECT_EQ(folder.Read("answers.txt"), "");
    EXPECT_EQ(folder.Read("LIB/Analog.lb3"), before + "kept");
    EXPECT_EQ(platform::fs::ListFolder(folder / "LIB"), std::vector<std::string>{"Analog.lb3"});
}

// The listing button writes the listing; without a `list` program beside it the failed start
// is reported.
TEST_F(FormsTest, ListingButtonReportsAFailedStart) {
    CDvoDlgForm form(clipboard);
    ShowActive(form);
    ASSERT_TRUE(form.ListingButton(1049));
    EXPECT_TRUE(form.ListingButton(1049)->isEnabled());
    ::testing::internal::CaptureStderr();
    form.ListingButton(1049)->click();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("message: ｼｪﾙ処理ができません。(list)"), std::string::npos) << err;
    EXPECT_TRUE(platform::fs::Exists(folder / "work/list.txt"));
}

}  // namespace
