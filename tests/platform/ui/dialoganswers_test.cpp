// The dialog-answers seam: under the unattended switch, questions and file dialogs take their
// answers line by line from the file named by TEBRIX_DIALOG_ANSWERS.
#include "platform/ui/dialoganswers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"
#include "tests/common/asanotheruser.h"
#include "tests/common/diskfaults.h"
#include "tests/common/tempfolder.h"
#include "tests/common/unsetvariables.h"

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

class DialogAnswersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "Tebrix_Drafter";
        static char* argv[] = {name, nullptr};
        app_ = ui::MakeApplication(argc, argv, "Tebrix_Drafter");
    }
    static void TearDownTestSuite() { app_.reset(); }
    void SetUp() override {
        setenv("TEBRIX_UNATTENDED", "1", 1);
        setenv("TEBRIX_DIALOG_ANSWERS", answers_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TEBRIX_UNATTENDED");
        unsetenv("TEBRIX_DIALOG_ANSWERS");
    }
    void Answers(const std::string& text) { ASSERT_TRUE(platform::fs::WriteFile(answers_, text)); }
    std::string Left() const { return platform::fs::ReadFile(answers_).value_or("<missing>"); }

    static std::unique_ptr<QApplication> app_;
    CTempFolder folder_{"tebrix-answers"};
    std::string answers_ = folder_.Path() + "answers.txt";
};
std::unique_ptr<QApplication> DialogAnswersTest::app_;

// One script answers a sequence of dialogs in order; an OK-only box takes no line, and each
// line taken is gone from the file.
TEST_F(DialogAnswersTest, DialogsTakeTheirLinesInOrder) {
    Answers("No\r\nDRW/x.drw\n/abs/y.drw\n\ncancel\nmaybe\nLIB/a.LB3\tLIB/b.LB3\n");
    testing::internal::CaptureStderr();

    EXPECT_EQ(ui::MessageBox("上書きしますか", ui::Buttons::YesNo), ui::Answer::No);
    EXPECT_EQ(ui::MessageBox("完了", ui::Buttons::Ok), ui::Answer::Ok);  // takes no line
    EXPECT_EQ(ui::OpenFileDialog("開く", "/prog/", "*.drw"), "/prog/DRW/x.drw");
    EXPECT_EQ(ui::SaveFileDialog("保存", "/prog/DRW/draw1.drw", "*.drw", ".drw"), "/abs/y.drw");
    EXPECT_EQ(ui::OpenFileDialog("開く", "/prog/", "*.drw"), std::nullopt);  // empty line
    EXPECT_EQ(ui::MessageBox("続けますか", ui::Buttons::YesNoCancel, ui::Icon::Question, 0),
              ui::Answer::Cancel);
    // A word that names no button of the set gives the default button.
    EXPECT_EQ(ui::MessageBox("続けますか", ui::Buttons::YesNo, ui::Icon::Question, 1),
              ui::Answer::No);
    EXPECT_EQ(ui::OpenFilesDialog("追加", "/prog/", "*.LB3"),
              (std::vector<std::string>{"/prog/LIB/a.LB3", "/prog/LIB/b.LB3"}));
    EXPECT_EQ(Left(), "");
    // With no line left, dialogs behave as unattended.
    EXPECT_EQ(ui::OpenFileDialog("開く", "/prog/", "*.drw"), std::nullopt);
    EXPECT_EQ(ui::MessageBox("続けますか", ui::Buttons::YesNo), ui::Answer::Yes);

    const std::string err = testing::internal::GetCapturedStderr();
    // Every box still writes its message line.
    EXPECT_NE(err.find("message: 上書きしますか\n"), std::string::npos);
    EXPECT_NE(err.find("message: 完了\n"), std::string::npos);
}

// A line that cannot be taken off the file is not given: it used to be given to every dialog
// that asked while the disk was full or the folder read-only.
TEST_F(DialogAnswersTest, ALineIsGivenOnlyOnceItIsOffTheFile) {
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        Answers("yes\nno\n");
        {
            CDiskFaultPlan disk;
            if (full)
                disk.Full(folder_.Path());
            else
                disk.ReadOnly(folder_.Path());
            EXPECT_EQ(ui::TakeDialogAnswer(), std::nullopt);
            EXPECT_EQ(ui::TakeDialogAnswer(), std::nullopt);
        }
        EXPECT_EQ(Left(), "yes\nno\n");
        EXPECT_EQ(ui::TakeDialogAnswer(), "yes");
        EXPECT_EQ(Left(), "no\n");
    }
}

// An answered save dialog gives the name a shown one would: its extension added to a name
// without any, or the file of that folder that bears the extension in other letters, another
// extension kept.
TEST_F(DialogAnswersTest, AnAnsweredSaveDialogAddsItsExtensionAsTheDialogDoes) {
    const std::string d = folder_.Path();
    ASSERT_TRUE(platform::fs::MakeFolders(d + "DRW/sub"));
    ASSERT_TRUE(platform::fs::WriteFile(d + "DRW/OLD.DRW", "a drawing"));
    const struct {
        const char* answer;
        std::string given;
    } cases[] = {
        {"DRW/x", d + "DRW/x.drw"},         {"DRW/x.drw", d + "DRW/x.drw"},
        {"DRW/x.DRW", d + "DRW/x.DRW"},     {"DRW/notes.txt", d + "DRW/notes.txt"},
        {"/abs/y", "/abs/y.drw"},           {"DRW/OLD", d + "DRW/OLD.DRW"},
        {"DRW/OLD.drw", d + "DRW/OLD.DRW"},  // the type's extension in other letters
    };
    for (const auto& c : cases) {
        // "yes" to the question before a file there is replaced.
        Answers(std::string(c.answer) + "\nyes\n");
        EXPECT_EQ(ui::SaveFileDialog("保存", d + "draw1.drw", "*.drw", ".drw"), c.given)
            << c.answer;
    }
}

// A name that the dialog's check refuses is answered as a person is: the refusal's line is
// written, and the next answer line is the next name typed. With no line left the dialog is
// cancelled.
TEST_F(DialogAnswersTest, AnAnsweredSaveDialogTakesTheNextLineAfterARefusal) {
    const std::string d = folder_.Path();
    ASSERT_TRUE(platform::fs::WriteFile(d + "tmp.DRW", "a drawing"));
    const auto refusal = [](const std::string& path) -> std::optional<std::string> {
        if (platform::fs::FileName(path).rfind("tmp.", 0) != 0) return std::nullopt;
        return "名前 " + path + " は使えません。";
    };
    const struct {
        const char* answers;
        std::optional<std::string> given;
        std::string lines;  // written on standard error
        const char* left;   // the answers not taken
    } cases[] = {
        {"tmp\nmine\nyes\n", d + "mine.drw", "message: 名前 " + d + "tmp.DRW は使えません。\n",
         "yes\n"},
        // "tmp.drw" is the "tmp.DRW" there, as "tmp" is.
        {"tmp.drw\ntmp\n", std::nullopt,
         "message: 名前 " + d + "tmp.DRW は使えません。\nmessage: 名前 " + d +
             "tmp.DRW は使えません。\n",
         ""},
        {"tmp.txt\n", std::nullopt, "message: 名前 " + d + "tmp.txt は使えません。\n", ""},
        // The empty line cancels; the line after it stays.
        {"tmp\n\nmine\n", std::nullopt, "message: 名前 " + d + "tmp.DRW は使えません。\n",
         "mine\n"},
        {"mine\n", d + "mine.drw", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        Answers(c.answers);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ui::SaveFileDialog("保存", d + "draw1.drw", "*.drw", ".drw", nullptr, refusal),
                  c.given);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.lines);
        EXPECT_EQ(Left(), c.left);
    }
}

// An answered save dialog asks what the shown one asks, in its words, through the answers: a
// file there is asked about ("<name> already exists. Do you want to replace it?", as Qt's dialog
// shows it) and the question takes the next line; "no", or no line left (the default, No), keeps
// the file and the next line is the next name typed, as the shown dialog stays open. The
// answered dialog used to replace "OLDX.drw" without a question and leave the "no" for whatever
// question came next. A caller that asks itself is not asked for twice.
TEST_F(DialogAnswersTest, AnAnsweredSaveDialogAsksBeforeAFileIsReplaced) {
    const std::string d = folder_.Path();
    ASSERT_TRUE(platform::fs::MakeFolders(d + "DRW"));
    const std::string kept = d + "DRW/OLDX.drw";
    ASSERT_TRUE(platform::fs::WriteFile(kept, "the drawing kept"));
    // The shown dialog's question, in the words of Qt's translation (qtbase_ja: "OLDX.drw は既に
    // 存在します。\n置き換えますか?"), as the box writes it on one line.
    QString qt =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QStringLiteral("OLDX.drw"));
    qt.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    const std::string asked = "message: " + qt.toStdString() + "\n";
    const struct {
        const char* answers;
        bool confirm;  // the dialog asks itself (the library editor's new library does not)
        std::optional<std::string> given;
        std::string lines;  // written on standard error
        const char* left;   // the answers not taken
    } cases[] = {
        {"DRW/OLDX\nno\n", true, std::nullopt, asked, ""},
        {"DRW/OLDX\nyes\nmore\n", true, kept, asked, "more\n"},
        {"DRW/OLDX\nNo\nDRW/mine\nyes\n", true, d + "DRW/mine.drw", asked, "yes\n"},
        {"DRW/OLDX\n", true, std::nullopt, asked, ""},            // no line left: No, then Cancel
        {"DRW/OLDX.DRW\nno\n\n", true, std::nullopt, asked, ""},  // the file there, asked
        {"DRW/OLDX\nyes\n", false, kept, "", "yes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        Answers(c.answers);
        testing::internal::CaptureStderr();
        EXPECT_EQ(
            ui::SaveFileDialog("保存", d + "draw1.drw", "*.drw", ".drw", nullptr, {}, c.confirm),
            c.given);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.lines);
        EXPECT_EQ(Left(), c.left);
        EXPECT_EQ(platform::fs::ReadFile(kept).value_or(""), "the drawing kept");
    }
    // Qt's Japanese translation, where it is installed, is the question the user sees.
    if (qt.contains(QString::fromUtf8("置き換えますか"))) {
        EXPECT_EQ(asked, "message: OLDX.drw は既に存在します。\\n置き換えますか?\n");
    }
    EXPECT_EQ(platform::fs::ListFolder(d + "DRW"), std::vector<std::string>{"OLDX.drw"});
}

// An answered save dialog judges the name before it asks, as the shown one does: what is no
// regular file after its links (a FIFO, a folder, a link to either) or a chain of links without
// end is refused with the suite's line naming it and where its links lead, no question is asked,
// and the next line is the next name typed. The answered dialog used to give back "fifo.drw",
// whose save then failed.
TEST_F(DialogAnswersTest, AnAnsweredSaveDialogRefusesWhatIsNoRegularFileBeforeAnyQuestion) {
    const std::string d = folder_.Path();
    ASSERT_TRUE(platform::fs::MakeFolders(d + "DRW/sub"));
    ASSERT_EQ(::mkfifo((d + "DRW/fifo.drw").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("fifo.drw", (d + "DRW/link.drw").c_str()), 0);
    ASSERT_EQ(::symlink("loop.drw", (d + "DRW/loop.drw").c_str()), 0);
    const auto line = [](const std::string& message) { return "message: " + message + "\n"; };
    const struct {
        const char* typed;
        std::string refusal;
    } cases[] = {
        {"DRW/fifo", fs::NotRegularFileMessage(d + "DRW/fifo.drw", d + "DRW/fifo.drw")},
        {"DRW/link", fs::NotRegularFileMessage(d + "DRW/link.drw", d + "DRW/fifo.drw")},
        {"DRW/loop", fs::LinkLoopMessage(d + "DRW/loop.drw")},
        {"DRW/sub", fs::NotRegularFileMessage(d + "DRW/sub", d + "DRW/sub")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The "yes" after the name is the next name typed: no question took it.
        Answers(std::string(c.typed) + "\nyes\n");
        testing::internal::CaptureStderr();
        EXPECT_EQ(ui::SaveFileDialog("保存", d + "draw1.drw", "*.drw", ".drw"), d + "yes.drw");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line(c.refusal));
        EXPECT_EQ(Left(), "");
    }
    struct stat st {};
    ASSERT_EQ(::lstat((d + "DRW/fifo.drw").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DialogAnswersTest, OnlyTheUnattendedSwitchReadsTheFile) {
    Answers("yes\n");
    unsetenv("TEBRIX_UNATTENDED");
    EXPECT_EQ(ui::TakeDialogAnswer(), std::nullopt);
    EXPECT_EQ(Left(), "yes\n");
    setenv("TEBRIX_UNATTENDED", "1", 1);
    EXPECT_EQ(ui::TakeDialogAnswer(), "yes");
    unsetenv("TEBRIX_DIALOG_ANSWERS");
    Answers("yes\n");
    EXPECT_EQ(ui::TakeDialogAnswer(), std::nullopt);
}

// A question and an open dialog answered from `answers` (set as TEBRIX_DIALOG_ANSWERS, under the
// unattended switch), in a process without a QApplication: what each gave and what was written
// on standard error, as "<question>|<file>|<standard error>".
std::string AskTwoDialogs() {
    const int saved = ::dup(STDERR_FILENO);
    const int errors = ::memfd_create("tebrix-answers-errors", MFD_CLOEXEC);
    ::dup2(errors, STDERR_FILENO);
    const ui::Answer answer =
        ui::MessageBox("続けますか", ui::Buttons::YesNo, ui::Icon::Question, 1);
    const std::optional<std::string> file = ui::OpenFileDialog("開く", "/prog/", "*.drw");
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string said;
    char buffer[4096];
    for (ssize_t n;
         (n = ::pread(errors, buffer, sizeof buffer, static_cast<off_t>(said.size()))) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(errors);
    return std::string(answer == ui::Answer::No ? "no" : "yes") + "|" + file.value_or("<none>") +
           "|" + said;
}

// An answers file that is there and cannot give its answer (it cannot be read: no permission, a
// folder on its way this user may not search; it is no regular file; it is too large; the line
// cannot be taken off it: a folder this user may not write, a full disk) is named with why, in
// one line before each dialog goes on without an answer (the question's default, the file
// dialog cancelled); the file stays as it was. A missing file is a file without a line left, and
// says nothing. The editor's answered dialogs used to act as cancelled without a word. The
// permission cases run as a user that is not root.
TEST(DialogAnswersFile, OneThatCannotGiveItsAnswerIsNamedBeforeEachDialog) {
    const CTempFolder base("tebrix-answers-fault");
    ASSERT_EQ(::chmod(base.Path().c_str(), 0755), 0);
    const std::string d = base.Path();
    for (const char* folder : {"root", "shut", "nobody"}) ASSERT_TRUE(fs::MakeFolders(d + folder));
    ASSERT_EQ(::chmod((d + "root").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((d + "shut").c_str(), 0700), 0);
    ASSERT_EQ(::chown((d + "nobody").c_str(), tests::kNobody, tests::kNobody), 0);
    const std::string script = "yes\nDRW/x.drw\n";
    const std::string readable = d + "root/answers.txt";
    const std::string secret = d + "root/secret.txt";
    const std::string behind = d + "shut/answers.txt";
    const std::string large = d + "large.txt";
    for (const std::string& file : {readable, secret, behind})
        ASSERT_TRUE(fs::WriteFile(file, script));
    ASSERT_EQ(::chmod(readable.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(fs::WriteFile(large, script + std::string(1u << 20, 'x')));
    ASSERT_TRUE(fs::MakeFolders(d + "folder.txt"));
    ASSERT_EQ(::mkfifo((d + "fifo.txt").c_str(), 0644), 0);

    const auto line = [](const std::string& path, const std::string& why) {
        return "message: ファイル " + path + " " + why +
               "ため、TEBRIX_DIALOG_ANSWERS の応答を使えません。\n";
    };
    const std::string notRegular = "は通常のファイルではない（フォルダ、装置、FIFO、ソケット）";
    const struct {
        const char* what;
        std::string file;
        bool asNobody;
        bool diskFull;
        std::string why;  // "": nothing said
    } cases[] = {
        {"in a folder this user may not write", readable, true, false, "に書き込めない"},
        {"on a full disk", readable, false, true, "に書き込めない"},
        {"that this user may not read", secret, true, false, "を読めない"},
        {"behind a folder this user may not search", behind, true, false, "を読めない"},
        {"a folder", d + "folder.txt", false, false, notRegular},
        {"a FIFO", d + "fifo.txt", false, false, notRegular},
        {"over 1 MiB", large, false, false, "は大きすぎる"},
        {"missing", d + "nobody/missing.txt", true, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tests::CSetVariable unattended("TEBRIX_UNATTENDED", "1");
        const tests::CSetVariable answers("TEBRIX_DIALOG_ANSWERS", c.file);
        std::optional<std::string> said;
        if (c.asNobody) {
            said = tests::AsNobody(AskTwoDialogs);
        } else {
            CDiskFaultPlan disk;
            if (c.diskFull) disk.Full(d + "root");
            said = AskTwoDialogs();
        }
        const std::string lines = c.why.empty() ? "" : line(c.file, c.why);
        EXPECT_EQ(said, "no|<none>|message: 続けますか\n" + lines + lines);
    }
    for (const std::string& file : {readable, secret, behind})
        EXPECT_EQ(fs::ReadFile(file), script) << file;
}

TEST(PrintDialogAnswer, CancelOrEmptyCancelsEverythingElseAccepts) {
    EXPECT_FALSE(ui::AcceptsPrintDialog(""));
    EXPECT_FALSE(ui::AcceptsPrintDialog("Cancel"));
    EXPECT_TRUE(ui::AcceptsPrintDialog("ok"));
    EXPECT_TRUE(ui::AcceptsPrintDialog("/tmp/out.pdf"));
}

}  // namespace
