// The thin Qt forms of the text dialogs: what they show and what OK writes back.
#include "editor/ui/textatrbforms.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "drawing/editorglobals.h"
#include "drawing/qarncmnt.h"
#include "drawing/qarntag.h"
#include "editor/ui/attributedialogsqt.h"
#include "platform/text/cp932.h"
#include "tests/common/fakedocservices.h"

namespace {

class TextForms : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "Tebrix_Drafter";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }
    void SetUp() override { saved_ = CommentFontSettings; }
    void TearDown() override {
        CommentFontSettings = saved_;
        unsetenv("TEBRIX_UNATTENDED");
    }
    static std::unique_ptr<QApplication> app_;
    LOGFONT saved_;
};
std::unique_ptr<QApplication> TextForms::app_;

TEST_F(TextForms, LabelEditTypesUpperCaseUpToThirtyBytes) {
    CLblAtrb model;
    model.m_strText = "clk";
    CLblAtrbForm form(model);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("信号名入力"));
    EXPECT_EQ(form.TextEdit()->text(), "CLK");
    form.TextEdit()->clear();
    QTest::keyClicks(form.TextEdit(), "data_in");
    EXPECT_EQ(form.TextEdit()->text(), "DATA_IN");
    // Japanese counts two bytes a character: 7 + 22 bytes fit, one more character would make
    // 31 and is refused.
    form.TextEdit()->insert(QString::fromUtf8("信号信号信号信号信号信"));
    form.TextEdit()->insert(QString::fromUtf8("号"));
    EXPECT_EQ(form.TextEdit()->text(), QString::fromUtf8("DATA_IN信号信号信号信号信号信"));
    form.accept();
    EXPECT_EQ(model.m_strText, "DATA_IN" + platform::text::Sjis("信号信号信号信号信号信"));
}

TEST_F(TextForms, TagFormShowsNoFrameUntilOneIsChosen) {
    CTagAtrb model;
    model.m_strText = "IN";
    CTagAtrbForm form(model);
    EXPECT_EQ(form.FrameButtons()->checkedId(), -1);
    QTest::keyClicks(form.TextEdit(), "x");
    form.accept();
    EXPECT_EQ(model.m_nFrame, -1);
    EXPECT_EQ(model.m_strText, "INx");  // no upper case here

    model.m_nFrame = 2;
    CTagAtrbForm again(model);
    EXPECT_TRUE(again.FrameButtons()->button(2)->isChecked());
    again.FrameButtons()->button(3)->click();
    again.accept();
    EXPECT_EQ(model.m_nFrame, 3);
}

TEST_F(TextForms, CommentFormCountsBytesLeftAndRefusesATextThatNoLongerFits) {
    setenv("TEBRIX_UNATTENDED", "1", 1);
    CommentFontSettings.lfFaceName = "System";  // 24-byte suffix: 39 bytes for the text
    CCmntAtrb model;
    model.m_bUseQxFont = 1;
    model.m_strText = std::string(30, 'c');
    int commands = 0;
    CCmntAtrbForm form(model, [&](int command) {
        EXPECT_EQ(command, 32795);
        ++commands;
        CommentFontSettings.lfFaceName = std::string(20, 'F');  // 14 bytes more
    });
    EXPECT_FALSE(form.QxFontCheck()->isVisibleTo(&form));
    EXPECT_EQ(form.BytesLeftLabel()->text(), QString::fromUtf8("残り 9 バイト"));
    QTest::keyClicks(form.TextEdit(), QString(12, 'd'));  // only 9 fit
    EXPECT_EQ(form.TextEdit()->text().size(), 39);
    EXPECT_EQ(form.BytesLeftLabel()->text(), QString::fromUtf8("残り 0 バイト"));
    // The font button goes to the main frame; the new suffix leaves 14 bytes less.
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8("ﾌｫﾝﾄ")) b->click();
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(form.BytesLeftLabel()->text(), QString::fromUtf8("残り -14 バイト"));
    testing::internal::CaptureStderr();
    form.accept();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("message: 文字列が長すぎます。"),
              std::string::npos);
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(model.m_strText, std::string(30, 'c'));
    // Shortened to fit, OK passes; the hidden check box returns its preset.
    form.TextEdit()->setText(QString(25, 'c'));
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(model.m_strText, std::string(25, 'c'));
    EXPECT_EQ(model.m_bUseQxFont, 1);
}

// A text read from a damaged drawing may hold bytes that are not CP932: the edit shows them as
// replacement characters. OK without a change must give back the very bytes, not an empty text;
// an edit keeps the rest of the text and writes "?" for what it could not show.
TEST_F(TextForms, BytesThatAreNotCp932SurviveAnUnchangedOkAndAnEdit) {
    const std::string bad = std::string("ab\xFF") + "c\x80";  // 0xFF and a lone 0x80
    {
        CLblAtrb model;
        model.m_strText = bad;
        CLblAtrbForm form(model);
        form.accept();
        EXPECT_EQ(model.m_strText, std::string("AB\xFF") + "C\x80");  // shown upper-cased
    }
    {
        CTagAtrb model;
        model.m_strText = bad;
        CTagAtrbForm form(model);
        form.accept();
        EXPECT_EQ(model.m_strText, bad);
        CTagAtrbForm edited(model);
        edited.TextEdit()->end(false);
        QTest::keyClicks(edited.TextEdit(), "d");
        EXPECT_EQ(edited.TextEdit()->text().size(), 6);
        edited.accept();
        EXPECT_EQ(model.m_strText, "ab?c?d");
    }
    {
        CommentFontSettings.lfFaceName = "System";
        CCmntAtrb model;
        model.m_strText = bad;
        CCmntAtrbForm form(model, nullptr);
        EXPECT_EQ(form.BytesLeftLabel()->text(), QString::fromUtf8("残り 34 バイト"));
        form.accept();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(model.m_strText, bad);
    }
}

TEST_F(TextForms, TheObjectsReachTheFormsThroughTheDocumentServices) {
    CQtAttributeDialogs dialogs;
    CFakeDocServices services;
    services.dialogs = &dialogs;
    CQarnTag tag;
    tag.SetText("OLD");
    tag.SetStyle(1);
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<CTagAtrbForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->TextEdit()->text(), "OLD");
        form->TextEdit()->setText("NEW");
        form->FrameButtons()->button(0)->click();
        form->accept();
    });
    EXPECT_TRUE(tag.Attribute(services, nullptr));
    EXPECT_EQ(*tag.GetText(), "NEW");
    EXPECT_EQ(tag.GetStyle(), 0);

    CQarnComment comment;
    comment.SetText("KEEP");
    const std::string stored = *comment.GetText();
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<CCmntAtrbForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->TextEdit()->text(), "KEEP");
        form->reject();
    });
    EXPECT_FALSE(comment.Attribute(services, nullptr));
    EXPECT_EQ(*comment.GetText(), stored);
}

}  // namespace
