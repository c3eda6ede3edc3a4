// The view's small dialogs as Qt forms driven by QTest: the jump dialog, the frame-element
// dialog for frame creation and for a text paste, the modeless page dialog with its view, and a
// part pasted from one view into another through the desktop's clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/qarnclip.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarndoc.h"
#include "editor/ui/jumpdlgform.h"
#include "editor/ui/pttypeform.h"
#include "editor/ui/qarnviewwidget.h"
#include "editor/ui/setlayerform.h"
#include "platform/ui/qtclipboard.h"
#include "tests/editor/ui/formtest.h"
#include "tests/editor/view/viewtest.h"
#include "tests/parts/partfolder.h"

namespace {

using formtest::Grab;
using formtest::WhenShown;

// The QApplication comes from tests/common/qtenvironment.cpp.
class ViewDialogsTest : public PartFolderTest {
protected:
    void TearDown() override {
        m_window.reset();
        PartFolderTest::TearDown();
    }
    // A view window onto `doc` (1000 x 750 units), shown.
    CQarnViewWidget& Show(CQarnDoc& doc) {
        doc.OnNewDocument();
        doc.SetSheetSize(1, nullptr);
        if (!m_window) {
            m_window = std::make_unique<QWidget>();
            m_window->resize(900, 500);
            m_window->show();
        }
        auto* widget = new CQarnViewWidget(&doc, m_window.get());
        widget->setGeometry(m_nextX, 0, 440, 480);
        m_nextX += 450;
        widget->show();
        QApplication::processEvents();
        widget->FlushNow();
        return *widget;
    }

    // The parts of the drawing, not deleted.
    static int LiveCount(CQarnDoc& doc) {
        int count = 0;
        for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n)
            for (auto& obj : *list) count += obj->GetType() == QARN_PART && !obj->IsDeleted();
        return count;
    }

    // The drawings outlive the windows that show them (TearDown closes the windows first).
    CQarnDoc m_docA{m_services};
    CQarnDoc m_docB{m_services};
    std::unique_ptr<QWidget> m_window;
    int m_nextX = 0;
};

TEST_F(ViewDialogsTest, JumpDialogJumpsUntilClosed) {
    CQarnDoc& doc = m_docA;
    CQarnViewWidget& widget = Show(doc);
    bool stayedOpen = false;
    WhenShown<CJumpDlgForm>([&](CJumpDlgForm& form) {
        Grab(&form, "jump");
        QTest::keyClicks(form.EditX(), "99999x");  // four digits at most, digits only
        EXPECT_EQ(form.EditX()->text(), "9999");
        QTest::keyClick(&form, Qt::Key_Return);
        stayedOpen = form.isVisible();
        EXPECT_EQ(viewtest::Pointer(widget.View()).m_ptCursor, (CPoint{1000, 0}));
        form.EditX()->clear();
        QTest::keyClicks(form.EditY(), "300");
        QTest::keyClick(&form, Qt::Key_Return);
        EXPECT_EQ(viewtest::Pointer(widget.View()).m_ptCursor, (CPoint{0, 300}));
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    widget.View().OnCommand(32832);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(viewtest::Pointer(widget.View()).m_ptCursor, (CPoint{0, 300}));
}

// The one form of "新規図面枠作成": for frame creation the note, "図面ｻｲｽﾞ指定" (its command sent
// while the dialog stays open) and "終了"; for a paste the kinds, "終了" and "ｷｬﾝｾﾙ".
TEST_F(ViewDialogsTest, FrameElementDialogShowsTheSizeButtonForAFrameAndTheKindsForAPaste) {
    CPtType frame(CPtType::EPurpose::FrameCreation);
    frame.m_nType = 7;
    std::vector<int> commands;
    CPtTypeForm frameForm(frame, [&](int id) { commands.push_back(id); });
    EXPECT_EQ(frame.m_nType, 6);
    EXPECT_TRUE(frameForm.Radio(CPtType::kRadioComment)->isChecked());
    EXPECT_TRUE(frameForm.Radio(CPtType::kRadioTag)->isHidden());
    EXPECT_TRUE(frameForm.CancelButton()->isHidden());
    EXPECT_FALSE(frameForm.SheetSizeButton()->isHidden());
    EXPECT_FALSE(frameForm.NoteLabel()->isHidden());
    EXPECT_EQ(frameForm.NoteLabel()->text(),
              QString::fromUtf8("図面枠を描いて、名前を付けて保存してください。\n"
                                "図面のｻｲｽﾞは「図面ｻｲｽﾞ指定」で変えられます。"));
    frameForm.show();
    Grab(&frameForm, "framecreation");
    QTest::mouseClick(frameForm.SheetSizeButton(), Qt::LeftButton);
    EXPECT_EQ(commands, std::vector<int>{32868});
    EXPECT_TRUE(frameForm.isVisible());
    QTest::keyClick(&frameForm, Qt::Key_Return);  // "終了" is the default button
    EXPECT_FALSE(frameForm.isVisible());
    EXPECT_EQ(commands.size(), 1u);

    CPtType paste(CPtType::EPurpose::PasteKind);
    paste.m_nType = 5;
    CPtTypeForm pasteForm(paste, {});
    EXPECT_TRUE(pasteForm.Radio(CPtType::kRadioTag)->isChecked());
    EXPECT_FALSE(pasteForm.Radio(CPtType::kRadioTag)->isHidden());
    EXPECT_FALSE(pasteForm.CancelButton()->isHidden());
    EXPECT_TRUE(pasteForm.SheetSizeButton()->isHidden());
    EXPECT_TRUE(pasteForm.NoteLabel()->isHidden());
    pasteForm.show();
    Grab(&pasteForm, "pttype");
    QTest::mouseClick(pasteForm.Radio(CPtType::kRadioLabel), Qt::LeftButton);
    EXPECT_EQ(paste.m_nType, 4);
}

// Plain text from the desktop's clipboard pastes as comments after the kind is chosen.
TEST_F(ViewDialogsTest, PlainTextPastesAsComments) {
    CQtClipboard clipboard;
    m_services.otherClipboard = &clipboard;
    RegisterQarnClipboardFormat(clipboard);
    CQarnDoc& doc = m_docA;
    CQarnViewWidget& widget = Show(doc);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("抵抗\nR1"));
    WhenShown<CPtTypeForm>([](CPtTypeForm& form) {
        QTest::mouseClick(form.Radio(CPtType::kRadioComment), Qt::LeftButton);
        QTest::keyClick(&form, Qt::Key_Return);
    });
    widget.View().OnCommand(57637);
    widget.View().OnCommand(32787);
    std::vector<std::string> texts;
    for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n)
        for (auto& obj : *list)
            if (obj->GetType() == QARN_COMMENT && !obj->IsDeleted()) {
                const std::string* t = static_cast<CQarnComment&>(*obj).GetText();
                texts.push_back(t->substr(0, t->find("&!:")));
            }
    EXPECT_EQ(texts, (std::vector<std::string>{"\x92\xEF\x8D\x52", "R1"}));  // 抵抗 in CP932
}

// A part copied in one drawing window pastes into another through the desktop's clipboard,
// numbered by the second drawing.
TEST_F(ViewDialogsTest, SecondViewPastesThePartThroughTheClipboard) {
    CQtClipboard clipboard;
    m_services.otherClipboard = &clipboard;
    RegisterQarnClipboardFormat(clipboard);
    CQarnDoc& first = m_docA;
    CQarnDoc& second = m_docB;
    CQarnViewWidget& from = Show(first);
    CQarnViewWidget& to = Show(second);
    auto part = MakePart("LEFT", {200, 200});
    part->SetName("LEFT");
    part->SetRef("Q7");
    first.GetDataList(0)->push_back(std::move(part));
    ASSERT_GT(first.SetSel(CPoint{180, 195}), 0);
    from.View().OnCommand(57634);
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(CQtClipboard::MimeTypeOf(kQarnClipboardFormatName)));

    CCmdUI ui;
    ui.m_nID = 57637;
    to.View().OnUpdateCommand(ui);
    EXPECT_TRUE(ui.m_bEnabled);
    to.View().OnCommand(57637);
    auto* pasted = dynamic_cast<CQarnPart*>(second.GetTmpObj());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(*pasted->GetName(), "LEFT");
    to.View().OnCommand(32787);
    EXPECT_EQ(second.GetTmpFlags(), 0);
    EXPECT_EQ(LiveCount(second), 1);
    from.View().OnCommand(32787);  // the copied selection goes back unchanged
    EXPECT_EQ(LiveCount(first), 1);
}

TEST_F(ViewDialogsTest, PageDialogIsModelessAndReopensOnTheLastPage) {
    CQarnDoc& doc = m_docA;
    CQarnViewWidget& widget = Show(doc);
    doc.m_nEditLayer = 4;
    widget.View().OnCommand(32822);
    CSetLayerForm* form = widget.PageDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form->PageBox(0)->isChecked());
    EXPECT_EQ(form->PageBox(29)->text(), QString::fromUtf8("３０ページ"));
    Grab(form, "setlayer");

    QTest::mouseClick(form->PageBox(29), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(doc.m_nEditLayer, 29);
    for (int page = 0; page < 30; ++page) EXPECT_EQ(form->PageBox(page)->isChecked(), page == 29);
    QTest::keyClick(form, Qt::Key_Return);  // ignored
    QApplication::processEvents();
    EXPECT_EQ(widget.PageDialog(), form);
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(widget.PageDialog(), nullptr);

    doc.m_nEditLayer = 3;
    widget.View().OnCommand(32822);
    ASSERT_NE(widget.PageDialog(), nullptr);
    EXPECT_TRUE(widget.PageDialog()->PageBox(29)->isChecked());
    EXPECT_FALSE(widget.PageDialog()->PageBox(3)->isChecked());
}

}  // namespace
