#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/ui/application.h"
#include "tests/common/tempfolder.h"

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
    EXPECT_EQ(ui::SaveFileDialog("保存", "/tmp/a.cmp", "*.cmp", ".cmp"), std::nullopt);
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

// What a shown save dialog did with a name typed into it: the texts of the boxes shown after it
// (a question answered Yes or No as told, a box with only OK closed), whether the dialog took the
// name, and the name it gave back (none: still open after a No or a refusal, and cancelled).
struct STypedSave {
    QStringList boxes;
    bool typed = false;
    std::optional<std::string> given;
};
STypedSave TypeIntoSaveDialog(const std::string& folder, const char* typed, bool replace,
                              const platform::interaction::NameRefusal& refusal = {}) {
    STypedSave result;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            result.boxes << box->text();
            if (QAbstractButton* only = box->button(QMessageBox::Ok)) {
                only->click();
            } else {
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (result.typed) {
                files->reject();  // still open after a No or a refusal
                return;
            }
            result.typed = true;
            auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!field) return;
            field->setText(QString::fromUtf8(typed));
            QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);  // "Save"
        }
    });
    answer.start();
    result.given =
        ui::SaveFileDialog("回路図ファイルを保存する", folder + "draw1.drw",
                           "回路図ファイル(*.drw) (*.drw *.DRW)", ".drw", nullptr, refusal);
    answer.stop();
    return result;
}

// A save dialog knows its extension before it closes: a name typed without one is asked about,
// and given back, with it, so that the question "replace it?" is about the file that will be
// written; a name typed with an extension of its own keeps it. The extension used to be added
// after the dialog had closed: "exists" replaced "exists.drw" without a question, and a FIFO
// "fifo1" was asked about while "fifo1.drw" was written. The extension is the type's in any
// letter case: "OLD" is "OLD.DRW" where that drawing is (Qt's suffix wrote "OLD.drw" beside it
// without a question), and so is "OLD.drw" typed, where no file is spelled so. A refusal of the
// name comes before the question, about the same file, and keeps the dialog open.
TEST_F(MessageBoxTest, ASaveDialogAsksAboutTheFileItGivesBack) {
    CTempFolder temp("tebrix-savedialog");
    const std::string d = temp.Path();
    ASSERT_TRUE(platform::fs::WriteFile(d + "exists.drw", "a drawing of 28 pages"));
    ASSERT_TRUE(platform::fs::WriteFile(d + "OLD.DRW", "a drawing of an older editor"));
    ASSERT_TRUE(platform::fs::WriteFile(d + "notes.txt", "notes"));
    ASSERT_EQ(::mkfifo((d + "fifo1").c_str(), 0600), 0);
    const auto refusalOf = [](const std::string& path) { return "この名前は使えません: " + path; };
    struct Case {
        const char* typed;
        const char* askedAbout;  // the file of the box shown ("... replace it?", or the refusal);
                                 // none: no box
        bool replace;            // the answer to the question
        const char* given;       // none: the dialog stays open (and is cancelled here)
        bool refuse = false;     // the dialog's refusal check refuses the name
    } cases[] = {
        {"exists", "exists.drw", false, nullptr},
        {"exists", "exists.drw", true, "exists.drw"},
        {"exists.drw", "exists.drw", true, "exists.drw"},
        {"fifo1", nullptr, false, "fifo1.drw"},
        {"notes.txt", "notes.txt", true, "notes.txt"},
        {"new", nullptr, false, "new.drw"},
        {"OLD", "OLD.DRW", false, nullptr},
        {"OLD", "OLD.DRW", true, "OLD.DRW"},
        {"OLD.drw", "OLD.DRW", false, nullptr},
        {"OLD.drw", "OLD.DRW", true, "OLD.DRW"},
        {"exists", "exists.drw", true, nullptr, true},  // refused: Qt's question never comes
        {"new", "new.drw", true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(c.replace ? " (replace)" : "") +
                     (c.refuse ? " (refused)" : ""));
        const STypedSave shown = TypeIntoSaveDialog(
            d, c.typed, c.replace, [&](const std::string& path) -> std::optional<std::string> {
                if (c.refuse) return refusalOf(path);
                return std::nullopt;
            });
        EXPECT_TRUE(shown.typed);
        EXPECT_EQ(shown.given, c.given ? std::optional<std::string>(d + c.given) : std::nullopt);
        if (c.refuse) {
            EXPECT_EQ(shown.boxes,
                      QStringList{QString::fromStdString(refusalOf(d + c.askedAbout))});
        } else if (c.askedAbout) {
            ASSERT_EQ(shown.boxes.size(), 1);
            EXPECT_TRUE(shown.boxes.front().contains(QString::fromUtf8(c.askedAbout)))
                << shown.boxes.front().toStdString();
        } else {
            EXPECT_TRUE(shown.boxes.isEmpty()) << shown.boxes.join('|').toStdString();
        }
    }
    // The dialog only asks; nothing was written or made.
    EXPECT_EQ(platform::fs::ListFolder(d),
              (std::vector<std::string>{"OLD.DRW", "exists.drw", "fifo1", "notes.txt"}));
}

// A save dialog judges the name before it asks whether to replace it: what is no regular file
// after its links (a FIFO, a device, a link to either) or a chain of links without end is refused
// with the suite's message naming it and where its links lead, and the dialog stays open for
// another name, whatever its own check says. The dialog used to ask "fifo.drw は既に存在します。
// 置き換えますか?", close on Yes, and leave the save to fail.
TEST_F(MessageBoxTest, ASaveDialogRefusesWhatIsNoRegularFileBeforeItAsks) {
    CTempFolder temp("tebrix-savedialog");
    const std::string d = temp.Path();
    ASSERT_EQ(::mkfifo((d + "fifo.drw").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("fifo.drw", (d + "link.drw").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", (d + "null.drw").c_str()), 0);
    ASSERT_EQ(::symlink("loop.drw", (d + "loop.drw").c_str()), 0);
    const struct {
        const char* typed;
        std::string refusal;
    } cases[] = {
        {"fifo", platform::fs::NotRegularFileMessage(d + "fifo.drw", d + "fifo.drw")},
        {"link.drw", platform::fs::NotRegularFileMessage(d + "link.drw", d + "fifo.drw")},
        {"null", platform::fs::NotRegularFileMessage(d + "null.drw", "/dev/null")},
        {"loop", platform::fs::LinkLoopMessage(d + "loop.drw")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool checked = false;
        const STypedSave shown = TypeIntoSaveDialog(
            d, c.typed, true, [&](const std::string&) -> std::optional<std::string> {
                checked = true;
                return std::nullopt;
            });
        EXPECT_TRUE(shown.typed);
        EXPECT_EQ(shown.given, std::nullopt);
        EXPECT_EQ(shown.boxes, QStringList{QString::fromStdString(c.refusal)});
        EXPECT_FALSE(checked) << "the dialog's own check comes after";
    }
    struct stat st {};
    ASSERT_EQ(::lstat((d + "fifo.drw").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
