// Qt's print dialog with "Print to File (PDF)": the name of its file field is taken once as the
// file printed into (a relative name in the home folder, where Qt writes it), and the refusal of
// what is no regular file (a FIFO would hold the program until somebody reads it), the question
// before a file is replaced and the printer's file all concern that file, as from the print button
// of a preview too. Unattended (tests/common/qtenvironment.cpp), our boxes go to standard error
// and take their answers from the dialog answers; Qt's own boxes are answered here.
#include "platform/ui/printdialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "tests/common/fileattributes.h"
#include "tests/common/homeandcurrent.h"
#include "tests/common/tempfolder.h"

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

// Chooses the PDF printer of the dialog, writes `name` into its file field and presses its print
// button. Qt's own questions that may follow are answered No.
void PrintInto(QPrintDialog& dialog, const std::string& name) {
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(printers && field && buttons);
    printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
    ASSERT_TRUE(field->isEnabled());
    field->setText(QString::fromStdString(name));
    QTimer answerQt;
    QObject::connect(&answerQt, &QTimer::timeout, [&dialog] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal);
            question && question->button(QMessageBox::No)) {
            question->button(QMessageBox::No)->click();
            return;
        }
        if (auto* box = qobject_cast<QDialog*>(modal); box && box != &dialog) box->reject();
    });
    answerQt.start(50);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
    }
}

// What a print dialog with the check did with a name typed, our boxes answered by the line
// `answer` of the answers file `answers`: the lines they wrote, whether the dialog was accepted or
// is still open, and the printer's file.
struct SPrinted {
    std::string errors;
    bool accepted = false;
    bool open = false;
    std::string file;
};
SPrinted PrintAnswered(const std::string& typed, const std::string& answer,
                       const std::string& answers) {
    EXPECT_TRUE(fs::WriteFile(answers, answer + "\n"));
    ::setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    QPrinter printer;
    QPrintDialog dialog(&printer);
    ui::CheckTheFilePrintedInto(dialog);
    dialog.show();
    testing::internal::CaptureStderr();
    PrintInto(dialog, typed);
    SPrinted printed;
    printed.errors = testing::internal::GetCapturedStderr();
    ::unsetenv("TEBRIX_DIALOG_ANSWERS");
    printed.accepted = dialog.result() == QDialog::Accepted;
    printed.open = dialog.isVisible();
    printed.file = printer.outputFileName().toStdString();
    dialog.hide();
    return printed;
}

// A file opened for writing by a reader we let in late: a writer that waits on the FIFO is
// released after `seconds`, so that a dialog that would wait for ever only waits that long.
class CLateReader {
public:
    CLateReader(std::string fifo, int seconds)
        : m_thread([this, fifo = std::move(fifo), seconds] {
              for (int i = 0; i < seconds * 10 && !m_done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
              if (fd >= 0) ::close(fd);
          }) {}
    ~CLateReader() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

TEST(PrintDialogTest, ANameThatIsNoRegularFileIsRefusedBeforeQtOpensIt) {
    CTempFolder temp("tebrix-printdialog");
    const std::string d = temp.Path();
    ASSERT_EQ(::mkfifo((d + "pipe.pdf").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe.pdf", (d + "link.pdf").c_str()), 0);
    ASSERT_EQ(::symlink("loop.pdf", (d + "loop.pdf").c_str()), 0);
    ASSERT_EQ(::mkdir((d + "folder.pdf").c_str(), 0755), 0);
    struct Case {
        std::string name;
        std::string message;  // "": accepted
    } cases[] = {
        {d + "pipe.pdf", fs::NotRegularFileMessage(d + "pipe.pdf", d + "pipe.pdf")},
        {d + "link.pdf", fs::NotRegularFileMessage(d + "link.pdf", d + "pipe.pdf")},
        {d + "loop.pdf", fs::LinkLoopMessage(d + "loop.pdf")},
        {d + "folder.pdf", fs::NotRegularFileMessage(d + "folder.pdf", d + "folder.pdf")},
        {d + "new.pdf", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CLateReader reader(d + "pipe.pdf", 5);
        QPrinter printer;
        QPrintDialog dialog(&printer);
        ui::CheckTheFilePrintedInto(dialog);
        dialog.show();
        testing::internal::CaptureStderr();
        PrintInto(dialog, c.name);
        const std::string errors = testing::internal::GetCapturedStderr();
        if (c.message.empty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(printer.outputFileName().toStdString(), c.name);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(errors, "message: " + c.message + "\n");
        }
        EXPECT_TRUE(S_ISFIFO([&] {
            struct stat st {};
            ::lstat((d + "pipe.pdf").c_str(), &st);
            return st.st_mode;
        }()));
        dialog.hide();
    }
    // Nothing was made to find out.
    EXPECT_NE(::access((d + "new.pdf").c_str(), F_OK), 0);
}

// A name that is a link: the check opens nothing, so a link to a file not there yet is neither
// lost nor followed by an empty file left where it leads; the printer gets the name as given,
// which the print then writes through the link, and the link stays. Where the check refuses (a
// file there that is not to be overwritten, a folder that is not there), the dialog stays open
// with the name as given.
TEST(PrintDialogTest, ALinkStaysALinkAndNothingIsLeftWhereItLeads) {
    CTempFolder temp("tebrix-printdialog");
    const std::string d = temp.Path();
    ASSERT_EQ(::mkdir((d + "archive").c_str(), 0755), 0);
    ASSERT_TRUE(fs::WriteFile(d + "archive/kept.pdf", "an earlier print"));
    const struct {
        const char* name;
        const char* link;
        bool accepted;
    } links[] = {
        {"latest.pdf", "archive/out.pdf", true},
        {"chain.pdf", "latest.pdf", true},       // a link to the link
        {"old.pdf", "archive/kept.pdf", false},  // asked before it is replaced: No by default
        {"nowhere.pdf", "gone/out.pdf", false},  // no folder to write in
    };
    for (const auto& l : links) ASSERT_EQ(::symlink(l.link, (d + l.name).c_str()), 0);
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        const std::string name = d + l.name;
        QPrinter printer;
        QPrintDialog dialog(&printer);
        ui::CheckTheFilePrintedInto(dialog);
        dialog.show();
        PrintInto(dialog, name);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, l.accepted);
        if (l.accepted) {
            EXPECT_EQ(printer.outputFileName().toStdString(), name);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(
                dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->text().toStdString(),
                name);
        }
        dialog.hide();
    }
    for (const auto& l : links) {
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(d + l.name, error).string(), l.link) << l.name;
    }
    EXPECT_EQ(fs::ListFolder(d + "archive"), std::vector<std::string>{"kept.pdf"});
    EXPECT_EQ(fs::ReadFile(d + "archive/kept.pdf").value_or(""), "an earlier print");
    EXPECT_NE(::access((d + "gone").c_str(), F_OK), 0);
}

// The print button of a preview opens a print dialog of its own; it gets the same check.
TEST(PrintDialogTest, ThePrintDialogOfAPreviewRefusesAFifoToo) {
    CTempFolder temp("tebrix-printdialog");
    const std::string fifo = temp.Path() + "pipe.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const CLateReader reader(fifo, 5);
    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    ui::CheckTheFilePrintedInto(preview);
    bool refused = false;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        testing::internal::CaptureStderr();
        PrintInto(*dialog, fifo);
        refused =
            dialog->isVisible() && testing::internal::GetCapturedStderr() ==
                                       "message: " + fs::NotRegularFileMessage(fifo, fifo) + "\n";
        dialog->reject();
    });
    QMetaObject::invokeMethod(&preview, "_q_print");  // the preview's print button
    EXPECT_TRUE(seen);
    EXPECT_TRUE(refused);
}

// A relative name is the file of that name in the home folder, where Qt's dialog writes it, and
// all of the check concerns that file, none of the current folder (here the program folder, as
// when the editor is started from there). The check used to look for the name in the current
// folder: a PDF in the home folder was replaced without a question, a FIFO of the program folder
// was refused, a FIFO in the home folder was accepted and then failed to print, and a link of the
// program folder sent the PDF where it leads.
TEST(PrintDialogTest, ARelativeNameIsAskedAboutWhereThePdfIsWritten) {
    CTempFolder temp("tebrix-printdialog");
    const std::string home = temp.Path() + "home/";
    const std::string prog = temp.Path() + "prog/";
    ASSERT_TRUE(fs::MakeFolders(home) && fs::MakeFolders(prog));
    ASSERT_TRUE(fs::WriteFile(home + "plainrel.pdf", "an earlier print"));
    ASSERT_TRUE(fs::WriteFile(prog + "onlyhere.pdf", "a print of the program folder"));
    ASSERT_EQ(::mkfifo((prog + "bf.pdf").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((home + "hf.pdf").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("elsewhere.pdf", (prog + "rl.pdf").c_str()), 0);
    const std::string answers = temp.Path() + "answers";
    const tests::CHomeAndCurrentFolder folders(home, prog);
    ASSERT_TRUE(folders.Changed());
    const CLateReader reader(prog + "bf.pdf", 5);
    const CLateReader homeReader(home + "hf.pdf", 5);
    struct Case {
        const char* typed;
        const char* answer;  // the answer to a question of ours; "" none given (No)
        bool accepted;
        std::string message;  // the line our box wrote; "" none
    } cases[] = {
        {"plainrel.pdf", "", false,
         fs::ReplaceFileQuestion(home + "plainrel.pdf", home + "plainrel.pdf")},
        {"plainrel.pdf", "yes", true,
         fs::ReplaceFileQuestion(home + "plainrel.pdf", home + "plainrel.pdf")},
        {"onlyhere.pdf", "", true, ""},
        {"bf.pdf", "", true, ""},
        {"hf.pdf", "", false, fs::NotRegularFileMessage(home + "hf.pdf", home + "hf.pdf")},
        {"rl.pdf", "", true, ""},
        {"sub/new.pdf", "", false,
         fs::CannotWriteFileMessage(home + "sub/new.pdf", home + "sub/new.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" ") + c.answer);
        const SPrinted printed = PrintAnswered(c.typed, c.answer, answers);
        EXPECT_EQ(printed.errors, c.message.empty() ? "" : "message: " + c.message + "\n");
        EXPECT_EQ(printed.accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(printed.file, home + c.typed);
        } else {
            EXPECT_TRUE(printed.open);
        }
    }
    // Only asked: nothing made, replaced or removed in either folder.
    EXPECT_EQ(fs::ListFolder(home), (std::vector<std::string>{"hf.pdf", "plainrel.pdf"}));
    EXPECT_EQ(fs::ReadFile(home + "plainrel.pdf").value_or(""), "an earlier print");
    EXPECT_EQ(fs::ListFolder(prog), (std::vector<std::string>{"bf.pdf", "onlyhere.pdf", "rl.pdf"}));
    EXPECT_EQ(ui::FilePrintedInto(QStringLiteral("/abs/x.pdf")).toStdString(), "/abs/x.pdf");
}

// A PDF is written beside its file and renamed into place, so the folder must take a new file
// even where the file itself can be written. A folder that takes none ("~/ro": immutable, which
// stops root too; for a user who is not root, 0555) is refused in the dialog, which stays open,
// before any question: the dialog used to ask whether "ro/exist.pdf" was to be replaced, close on
// Yes, and then fail to print. A folder that takes a new file is asked about as before.
TEST(PrintDialogTest, AFolderThatTakesNoNewFileIsRefusedBeforeAnyQuestion) {
    CTempFolder temp("tebrix-printdialog");
    const std::string home = temp.Path() + "home/";
    ASSERT_TRUE(fs::MakeFolders(home + "ro"));
    ASSERT_TRUE(fs::WriteFile(home + "ro/exist.pdf", "an earlier print"));
    ASSERT_TRUE(fs::WriteFile(home + "exist.pdf", "an earlier print"));
    std::optional<tests::CFileAttribute> immutable;
    if (::geteuid() == 0) {
        immutable.emplace(home + "ro", FS_IMMUTABLE_FL);
        if (!immutable->IsSet())
            GTEST_SKIP() << "running as root on a file system without the immutable attribute: "
                            "no folder here takes no new file from root";
    } else {
        ASSERT_EQ(::chmod((home + "ro").c_str(), 0555), 0);
    }
    const std::string answers = temp.Path() + "answers";
    const tests::CHomeAndCurrentFolder folders(home, temp.Path());
    ASSERT_TRUE(folders.Changed());
    struct Case {
        const char* typed;
        bool accepted;
        std::string message;  // the line our box wrote
    } cases[] = {
        {"ro/exist.pdf", false,
         fs::CannotWriteFileMessage(home + "ro/exist.pdf", home + "ro/exist.pdf")},
        {"ro/new.pdf", false, fs::CannotWriteFileMessage(home + "ro/new.pdf", home + "ro/new.pdf")},
        {"exist.pdf", true, fs::ReplaceFileQuestion(home + "exist.pdf", home + "exist.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Yes to a question, had one been asked.
        const SPrinted printed = PrintAnswered(c.typed, "yes", answers);
        EXPECT_EQ(printed.errors, "message: " + c.message + "\n");
        EXPECT_EQ(printed.accepted, c.accepted);
        EXPECT_EQ(printed.open, !c.accepted);
        // No question was asked: its answer is still there.
        EXPECT_EQ(fs::ReadFile(answers).value_or(""), c.accepted ? "" : "yes\n");
    }
    immutable.reset();
    ::chmod((home + "ro").c_str(), 0755);
    EXPECT_EQ(fs::ListFolder(home + "ro"), std::vector<std::string>{"exist.pdf"});
    EXPECT_EQ(fs::ReadFile(home + "ro/exist.pdf").value_or(""), "an earlier print");
}

}  // namespace
