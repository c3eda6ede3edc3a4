// Qt's print dialog with "Print to File (PDF)": a name that is no regular file is refused before
// Qt opens it (a FIFO would hold the program until somebody reads it), the dialog stays open for
// another name, and every other name goes on to Qt's own check, as from the print button of a
// preview too. Unattended (tests/common/qtenvironment.cpp), our message goes to standard error;
// Qt's own boxes are answered here.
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
#include <string>
#include <thread>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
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
        ui::RefuseWhatCannotBePrintedInto(dialog);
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
    // Qt's own check made the new file and removed it again; nothing else was made.
    EXPECT_NE(::access((d + "new.pdf").c_str(), F_OK), 0);
}

// A name that is a link: Qt's check opens the file the link leads to, not the name, so a link to a
// file not there yet is neither lost nor followed by an empty file left where it leads; the
// printer gets the name as given, which the print then writes through the link, and the link
// stays. Where Qt's check refuses (a file there that is not to be overwritten, a folder that is
// not there), the dialog stays open with the name as given.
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
        {"old.pdf", "archive/kept.pdf", false},  // Qt asks before it overwrites: answered No
        {"nowhere.pdf", "gone/out.pdf", false},  // Qt finds no folder to write in
    };
    for (const auto& l : links) ASSERT_EQ(::symlink(l.link, (d + l.name).c_str()), 0);
    for (const auto& l : links) {
        SCOPED_TRACE(l.name);
        const std::string name = d + l.name;
        QPrinter printer;
        QPrintDialog dialog(&printer);
        ui::RefuseWhatCannotBePrintedInto(dialog);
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
    ui::RefuseWhatCannotBePrintedInto(preview);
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

}  // namespace
