#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/application.h"

namespace ui = platform::ui;

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "Tebrix_Drafter";
        static char* argv[] = {name, nullptr};
        app_ = ui::MakeApplication(argc, argv, "Tebrix_Drafter");
    }
    static void TearDownTestSuite() { app_.reset(); }
    void SetUp() override { unsetenv("TEBRIX_UNATTENDED"); }
    void TearDown() override { unsetenv("TEBRIX_UNATTENDED"); }
    static std::unique_ptr<QApplication> app_;
};
std::unique_ptr<QApplication> MessageBoxTest::app_;

TEST_F(MessageBoxTest, UnattendedBoxWritesOneLineAndGivesItsDefaultButton) {
    setenv("TEBRIX_UNATTENDED", "1", 1);
    struct Case {
        ui::Buttons buttons;
        int defaultButton;
        ui::Answer expected;
    } cases[] = {
        {ui::Buttons::Ok, 0, ui::Answer::Ok},
        {ui::Buttons::OkCancel, 0, ui::Answer::Ok},
        {ui::Buttons::OkCancel, 1, ui::Answer::Cancel},
        {ui::Buttons::YesNo, 0, ui::Answer::Yes},
        {ui::Buttons::YesNo, 1, ui::Answer::No},
        {ui::Buttons::YesNoCancel, 0, ui::Answer::Yes},
        {ui::Buttons::YesNoCancel, 1, ui::Answer::No},
        {ui::Buttons::YesNoCancel, 2, ui::Answer::Cancel},
        {ui::Buttons::YesNo, 5, ui::Answer::Yes},  // no such button: the first one
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        ui::Answer a = ui::MessageBox("ｼｪﾙ処理ができません。", c.buttons, ui::Icon::Exclamation,
                                      c.defaultButton);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "message: ｼｪﾙ処理ができません。\n");
        EXPECT_EQ(a, c.expected) << static_cast<int>(c.buttons) << "/" << c.defaultButton;
    }
}

TEST_F(MessageBoxTest, UnattendedBoxWithLineBreaksStaysOneLine) {
    setenv("TEBRIX_UNATTENDED", "1", 1);
    testing::internal::CaptureStderr();
    ui::MessageBox("\n終了しました。\r\n", ui::Buttons::Ok, ui::Icon::Information);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "message: \\n終了しました。\\r\\n\n");
}

TEST_F(MessageBoxTest, UnattendedFileDialogsCancel) {
    setenv("TEBRIX_UNATTENDED", "1", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ui::OpenFileDialog("開く", "/tmp", "Tebrix_d Files (*.drw)"), std::nullopt);
    EXPECT_EQ(ui::SaveFileDialog("保存", "/tmp/a.cmp", "*.cmp"), std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MessageBoxTest, OnlyTheValueOneSwitchesToUnattended) {
    for (const char* v : {"0", "", "yes", "11"}) {
        setenv("TEBRIX_UNATTENDED", v, 1);
        EXPECT_FALSE(ui::IsUnattended()) << v;
    }
    setenv("TEBRIX_UNATTENDED", "1", 1);
    EXPECT_TRUE(ui::IsUnattended());
}

// A shown box: caption, icon, buttons and default as asked; Return takes the default button.
TEST_F(MessageBoxTest, ShownBoxHasCaptionIconAndDefaultButton) {
    struct Case {
        ui::Buttons buttons;
        ui::Icon icon;
        int defaultButton;
        ui::Answer expected;
        QMessageBox::Icon qtIcon;
        int buttonCount;
    } cases[] = {
        {ui::Buttons::Ok, ui::Icon::Information, 0, ui::Answer::Ok, QMessageBox::Information, 1},
        {ui::Buttons::OkCancel, ui::Icon::Exclamation, 1, ui::Answer::Cancel, QMessageBox::Warning,
         2},
        {ui::Buttons::YesNo, ui::Icon::Question, 1, ui::Answer::No, QMessageBox::Question, 2},
        {ui::Buttons::YesNoCancel, ui::Icon::Stop, 0, ui::Answer::Yes, QMessageBox::Critical, 3},
    };
    for (const Case& c : cases) {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int count = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            count = static_cast<int>(box->buttons().size());
            box->defaultButton()->click();
        });
        ui::Answer a =
            ui::MessageBox("図面ｻｲｽﾞの設定が有効範囲外です", c.buttons, c.icon, c.defaultButton);
        EXPECT_EQ(a, c.expected);
        EXPECT_EQ(title, "Tebrix_Drafter");
        EXPECT_EQ(text, QString::fromUtf8("図面ｻｲｽﾞの設定が有効範囲外です"));
        EXPECT_EQ(icon, c.qtIcon);
        EXPECT_EQ(count, c.buttonCount);
    }
}

TEST_F(MessageBoxTest, StandardButtonsReadInJapanese) {
    QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm";
    if (!QFile::exists(qm)) GTEST_SKIP() << "Qt's Japanese translation is not installed";
    QString yes, no, cancel;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        cancel = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(ui::MessageBox("?", ui::Buttons::YesNoCancel), ui::Answer::Cancel);
    EXPECT_TRUE(yes.contains(QString::fromUtf8("はい"))) << yes.toStdString();
    EXPECT_TRUE(no.contains(QString::fromUtf8("いいえ"))) << no.toStdString();
    EXPECT_TRUE(cancel.contains(QString::fromUtf8("キャンセル"))) << cancel.toStdString();
}

}  // namespace
