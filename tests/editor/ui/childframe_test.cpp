// A drawing window's whole-drawing commands on the real view: the data check hands over the
// drawing while what floats in the view goes on floating; an untitled drawing printed and
// exported under its name through the desktop's printing and dialogs.
#include "editor/ui/childframe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <cstdlib>

#include "drawing/qarnwire.h"
#include "editor/shell/commandids.h"
#include "editor/shell/editordoc.h"
#include "editor/ui/mainwindow.h"
#include "editor/view/viewcommandids.h"
#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "tests/common/typeintodialog.h"
#include "tests/common/unsetvariables.h"
#include "tests/editor/ui/desktoptest.h"
#include "tests/editor/ui/editorwindowtest.h"
#include "tests/editor/ui/formtest.h"
#include "tests/editor/ui/pdfinfo.h"

namespace {

using tests::PdfField;
using tests::PdfInfo;

namespace fs = platform::fs;

class ChildFrameTest : public EditorWindowTest {
protected:
    // "DRW/a.drw" (or `name` in the program folder), a wire on its first page, opened in a
    // drawing window.
    void OpenADrawing(const std::string& name = "DRW/a.drw") {
        {
            CQarnDoc drawing(m_window->DocServices());
            auto wire = std::make_unique<CQarnWire>();
            wire->SetP1({20, 30});
            wire->SetP2({120, 30});
            drawing.GetDataList(0)->push_back(std::move(wire));
            ASSERT_TRUE(drawing.OnSaveDocument(m_prog + name));
        }
        ASSERT_TRUE(m_app->InitInstance({m_prog + name}));
        QApplication::processEvents();
        ASSERT_NE(m_window->ActiveFrame(), nullptr);
    }
};

// The window's end of the floating operation used to fix what floats (a new undo step, the
// selection gone) before the hand-over.
TEST_F(ChildFrameTest, DataCheckLeavesTheMovedSelectionFloating) {
    OpenADrawing();
    ASSERT_FALSE(HasFatalFailure());
    CEditorDoc& doc = *m_window->ActiveFrame()->Doc();
    ASSERT_EQ(doc.SetSel(CRect{50, 28, 60, 32}), 1);
    doc.MoveTmpData(CSize{0, 100});
    const int flags = doc.GetTmpFlags();

    m_window->RouteCommand(ids::ID_DATA_CHECK);

    EXPECT_TRUE(fs::Exists(m_prog + "tmp.drw"));
    EXPECT_EQ(doc.GetTmpFlags(), flags);
    EXPECT_EQ(doc.GetDepth(), 0);
    ASSERT_EQ(doc.GetTmpList().size(), 1u);
    EXPECT_EQ(doc.GetTmpList().front()->GetP1(), (CPoint{20, 130}));
    EXPECT_EQ(doc.GetSelOrgList().size(), 1u);
}

// A drawing that has no file yet is "draw1" in the printer's queue and in the files it is
// printed and exported to: the PDF file's document, the print dialog's proposal for a PDF file
// and the bitmap file dialog's proposal. The view used to name them from the drawing's path,
// which an untitled drawing does not have, and the print dialog opened before the printer knew
// the name at all.
TEST_F(ChildFrameTest, AnUntitledDrawingPrintsAndExportsAsDraw1) {
    {
        // The sheet frame the editor starts with, untitled: a wire to print.
        CQarnDoc frame(m_window->DocServices());
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({100, 100});
        wire->SetP2({600, 100});
        frame.GetDataList(0)->push_back(std::move(wire));
        ASSERT_TRUE(fs::MakeFolders(m_prog + "図面枠"));
        ASSERT_TRUE(frame.OnSaveDocument(m_prog + "図面枠/A3図面枠.drw"));
    }
    ASSERT_TRUE(m_app->InitInstance({}));
    QApplication::processEvents();
    ASSERT_NE(m_window->ActiveFrame(), nullptr);
    ASSERT_EQ(m_window->ActiveFrame()->Doc()->GetTitle(), "draw1");
    ASSERT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), "");

    // Printed into a PDF file as the print dialog's answer: the file's document is the job.
    const std::string pdf = m_temp.Path() + "answered.pdf";
    ASSERT_TRUE(fs::WriteFile(m_temp.Path() + "answers", pdf + "\n"));
    ::setenv("TEBRIX_DIALOG_ANSWERS", (m_temp.Path() + "answers").c_str(), 1);
    m_window->RouteCommand(ID_FILE_PRINT);
    ASSERT_TRUE(fs::Exists(pdf));
    const std::string info = PdfInfo(pdf);
    EXPECT_EQ(PdfField(info, "Title"), "draw1") << info;

    // The print dialog itself, as the user sees it: "draw1.pdf" is the file it proposes.
    {
        desktoptest::CAttended attended;
        QString proposed;
        desktoptest::CModalAnswer<QPrintDialog> look([&](QPrintDialog& dialog) {
            formtest::Grab(&dialog, "print-untitled");
            if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
                proposed = file->text();
            dialog.reject();
        });
        m_window->RouteCommand(ID_FILE_PRINT);
        EXPECT_TRUE(look.Answered());
        EXPECT_TRUE(look.Unexpected().empty());
        EXPECT_TRUE(proposed.endsWith(QStringLiteral("/draw1.pdf"))) << proposed.toStdString();
    }

    // The bitmap file dialog proposes "draw1.bmp" in the current folder; taken as it is, that
    // file is written.
    {
        desktoptest::CAttended attended;
        QStringList proposed;
        desktoptest::CModalAnswer<QFileDialog> take([&](QFileDialog& dialog) {
            proposed = dialog.selectedFiles();
            static_cast<QDialog&>(dialog).accept();  // "Save"
        });
        m_window->RouteCommand(ID_EXPORT_BMP);
        EXPECT_TRUE(take.Answered());
        EXPECT_TRUE(take.Unexpected().empty());
        EXPECT_EQ(proposed.join(QLatin1Char('|')).toStdString(), m_temp.Path() + "cwd/draw1.bmp");
        EXPECT_EQ(fs::ReadFile(m_temp.Path() + "cwd/draw1.bmp").value_or("").substr(0, 2), "BM");
    }
    EXPECT_EQ(fs::ListFolder(m_temp.Path() + "cwd"), std::vector<std::string>{"draw1.bmp"});
}

// Saving a drawing under a new name and exporting it as a bitmap: a name typed without its
// extension is asked about as the file it becomes. The extension used to be added after the
// dialog had closed: "exists" replaced "exists.drw" and "old" replaced "old.bmp" without a
// question.
TEST_F(ChildFrameTest, ANameTypedWithoutItsExtensionIsAskedAboutAsTheFileItBecomes) {
    OpenADrawing();
    ASSERT_FALSE(HasFatalFailure());
    const std::string cwd = m_temp.Path() + "cwd/";
    ASSERT_TRUE(fs::MakeFolders(m_prog + "CMP"));
    // The extension in other letters: the file that bears it is the one asked about, and no file
    // of the type's own letters is written beside it.
    const struct {
        const char* command;
        int id;
        std::string typed;
        std::string written;
        const char* grab;
    } cases[] = {
        {"save as", ids::ID_FILE_SAVE_DRAWING_AS, m_prog + "DRW/exists", m_prog + "DRW/exists.drw",
         "saveas-typed"},
        {"bitmap export", ID_EXPORT_BMP, cwd + "old", cwd + "old.bmp", "bmp-typed"},
        {"save as, capitals", ids::ID_FILE_SAVE_DRAWING_AS, m_prog + "DRW/OLD",
         m_prog + "DRW/OLD.DRW", "saveas-capitals"},
        {"packing, capitals", ids::ID_FILE_COMPRESS_SAVE, m_prog + "CMP/old",
         m_prog + "CMP/old.CMP", "pack-capitals"},
        {"bitmap export, capitals", ID_EXPORT_BMP, cwd + "pic", cwd + "pic.BMP", "bmp-capitals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(fs::WriteFile(c.written, "an earlier file"));
        const std::vector<std::string> before = fs::ListFolder(fs::FolderOf(c.written));
        const desktoptest::CAttended attended;
        {
            tests::CTypeIntoDialog type(QString::fromStdString(c.typed), c.grab);
            m_window->RouteCommand(c.id);
            EXPECT_TRUE(type.Typed());
            EXPECT_EQ(type.Questions().size(), 1) << type.Questions().join('|').toStdString();
            EXPECT_TRUE(
                !type.Questions().isEmpty() &&
                type.Questions().front().contains(QString::fromStdString(fs::FileName(c.written))))
                << type.Questions().join('|').toStdString();
        }
        // Answered No: the file stays as it was, and nothing of the typed name was made.
        EXPECT_EQ(fs::ReadFile(c.written).value_or(""), "an earlier file");
        EXPECT_FALSE(fs::Exists(c.typed));
        EXPECT_EQ(fs::ListFolder(fs::FolderOf(c.written)), before);
    }
    EXPECT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), m_prog + "DRW/a.drw");

    // Answered Yes: that very file is the drawing saved.
    {
        const desktoptest::CAttended attended;
        tests::CTypeIntoDialog type(QString::fromStdString(m_prog + "DRW/OLD"), "saveas-yes", true);
        m_window->RouteCommand(ids::ID_FILE_SAVE_DRAWING_AS);
        EXPECT_EQ(type.Questions().size(), 1);
    }
    EXPECT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), m_prog + "DRW/OLD.DRW");
    EXPECT_EQ(fs::ReadFile(m_prog + "DRW/OLD.DRW").value_or("").substr(0, 1), "h");
    EXPECT_FALSE(fs::Exists(m_prog + "DRW/OLD.drw"));
}

// Save as proposes the drawing's own file as it is spelled on disk: "DRW/OLD.DRW" opened, Enter
// asks whether to replace that file (No keeps it and the dialog open), and Yes saves the drawing
// there. The dialog used to propose "OLD.drw": Enter wrote a new "OLD.drw" beside "OLD.DRW"
// without a question, the window became "[OLD.drw]" and every later Ctrl+S wrote the copy.
TEST_F(ChildFrameTest, SaveAsProposesTheOpenFileAsItIsSpelledOnDisk) {
    OpenADrawing("DRW/OLD.DRW");
    ASSERT_FALSE(HasFatalFailure());
    const std::string old = m_prog + "DRW/OLD.DRW";
    ASSERT_TRUE(fs::WriteFile(old, "the drawing as it was"));
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        const desktoptest::CAttended attended;
        tests::CTypeIntoDialog enter(QString(), replace ? "saveas-proposal-yes" : "saveas-proposal",
                                     replace);
        m_window->RouteCommand(ids::ID_FILE_SAVE_DRAWING_AS);
        EXPECT_TRUE(enter.Typed());
        ASSERT_EQ(enter.Questions().size(), 1) << enter.Questions().join('|').toStdString();
        EXPECT_TRUE(enter.Questions().front().contains(QStringLiteral("OLD.DRW")))
            << enter.Questions().front().toStdString();
        EXPECT_EQ(fs::ReadFile(old).value_or("").substr(0, 1), replace ? "h" : "t");
        EXPECT_EQ(fs::ListFolder(m_prog + "DRW"), std::vector<std::string>{"OLD.DRW"});
    }
    EXPECT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), old);
    EXPECT_EQ(m_window->ActiveFrame()->windowTitle().toStdString(), "OLD.DRW");
}

// An answered dialog asks what the shown one asks, and the question takes the next answer line:
// save as, packing, the bitmap export and both prints, each answered with a file that is there
// and then "no", keep that file byte for byte and take the "no". They used to replace it without
// a question and leave the "no" in the answers for whatever question came next.
TEST_F(ChildFrameTest, AnAnsweredDialogAsksBeforeAFileThereIsReplaced) {
    OpenADrawing();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fs::MakeFolders(m_prog + "CMP"));
    const std::string cwd = m_temp.Path() + "cwd/";
    const std::string answers = m_temp.Path() + "answers";
    ::setenv("TEBRIX_DIALOG_ANSWERS", answers.c_str(), 1);
    // The save dialogs' question is Qt's, as its dialog shows it; the print dialog's the suite's.
    const auto qtQuestion = [](const char* name) {
        QString text = QCoreApplication::translate("QFileDialog",
                                                   "%1 already exists.\nDo you want to replace it?")
                           .arg(QString::fromUtf8(name));
        text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        return text.toStdString();
    };
    const struct {
        const char* command;
        int id;
        std::string file;   // there before, and answered
        std::string typed;  // the answer line of the dialog
        std::string question;
    } cases[] = {
        {"save as", ids::ID_FILE_SAVE_DRAWING_AS, m_prog + "DRW/OLDX.drw", m_prog + "DRW/OLDX",
         qtQuestion("OLDX.drw")},
        {"packing", ids::ID_FILE_COMPRESS_SAVE, m_prog + "CMP/old.cmp", m_prog + "CMP/old",
         qtQuestion("old.cmp")},
        {"bitmap export", ID_EXPORT_BMP, cwd + "pic.bmp", cwd + "pic", qtQuestion("pic.bmp")},
        {"print", ID_FILE_PRINT, cwd + "one.pdf", cwd + "one.pdf",
         fs::ReplaceFileQuestion(cwd + "one.pdf", cwd + "one.pdf")},
        {"print all pages", ID_FILE_PRINT_ALL, cwd + "allpages.pdf", cwd + "allpages.pdf",
         fs::ReplaceFileQuestion(cwd + "allpages.pdf", cwd + "allpages.pdf")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(fs::WriteFile(c.file, "an earlier file"));
        const std::vector<std::string> before = fs::ListFolder(fs::FolderOf(c.file));
        ASSERT_TRUE(fs::WriteFile(answers, c.typed + "\nno\n"));
        testing::internal::CaptureStderr();
        m_window->RouteCommand(c.id);
        const std::string lines = testing::internal::GetCapturedStderr();
        EXPECT_NE(lines.find("message: " + c.question + "\n"), std::string::npos) << lines;
        EXPECT_EQ(fs::ReadFile(answers).value_or("<missing>"), "");
        EXPECT_EQ(fs::ReadFile(c.file).value_or(""), "an earlier file");
        EXPECT_EQ(fs::ListFolder(fs::FolderOf(c.file)), before);
    }
    EXPECT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), m_prog + "DRW/a.drw");
    EXPECT_FALSE(fs::Exists(m_prog + "cmpname.txt"));

    // Answered "yes", the file is replaced; answered "no" and then another name, the other name
    // is taken, as the shown dialog stays open for it.
    ASSERT_TRUE(fs::WriteFile(answers, m_prog + "DRW/OLDX\nno\n" + m_prog + "DRW/NEWX\n"));
    m_window->RouteCommand(ids::ID_FILE_SAVE_DRAWING_AS);
    EXPECT_EQ(fs::ReadFile(m_prog + "DRW/OLDX.drw").value_or(""), "an earlier file");
    EXPECT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), m_prog + "DRW/NEWX.drw");
    ASSERT_TRUE(fs::WriteFile(answers, cwd + "allpages.pdf\nyes\n"));
    m_window->RouteCommand(ID_FILE_PRINT_ALL);
    EXPECT_EQ(PdfField(PdfInfo(cwd + "allpages.pdf"), "Pages"), "1");
    EXPECT_EQ(fs::ReadFile(answers).value_or("<missing>"), "");
}

// Every opening of a drawing removes "DRW/tmp.drw": Save As refuses that name in its dialog with
// a line that says so (before any question about a file there), and the dialog stays open for
// another name; nothing is written. So does packing for "tmp", which unpacks as "DRW/tmp.drw".
// A name that is no regular file ("DRW/fifo.drw" a FIFO) is refused the same way, before Qt's
// question: the dialog used to ask "fifo.drw は既に存在します。置き換えますか?", close on Yes and
// leave the save to fail.
TEST_F(ChildFrameTest, ANameThatEveryOpeningRemovesIsRefusedInTheDialog) {
    OpenADrawing();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(fs::MakeFolders(m_prog + "CMP"));
    ASSERT_TRUE(fs::WriteFile(m_prog + "DRW/tmp.drw", "an unpacked drawing"));
    ASSERT_EQ(::mkfifo((m_prog + "DRW/fifo.drw").c_str(), 0600), 0);
    const struct {
        int id;
        const char* typed;
        std::string refusal;
        const char* grab;
    } cases[] = {
        {ids::ID_FILE_SAVE_DRAWING_AS, "DRW/fifo",
         fs::NotRegularFileMessage(m_prog + "DRW/fifo.drw", m_prog + "DRW/fifo.drw"),
         "saveas-fifo"},
        {ids::ID_FILE_SAVE_DRAWING_AS, "DRW/tmp",
         "ファイル " + m_prog +
             "DRW/tmp.drw は図面を開くたびに削除されるため、この名前では保存できません。",
         "saveas-removed"},
        {ids::ID_FILE_COMPRESS_SAVE, "CMP/tmp",
         "圧縮ファイル " + m_prog + "CMP/tmp.cmp は解凍すると " + m_prog +
             "DRW/tmp.drw になり、図面を開くたびに削除されるため、この名前では保存できません。",
         "pack-removed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const desktoptest::CAttended attended;
        {
            tests::CTypeIntoDialog type(QString::fromStdString(m_prog + c.typed), c.grab, true);
            m_window->RouteCommand(c.id);
            EXPECT_TRUE(type.Typed());
            EXPECT_EQ(type.Questions(), QStringList{QString::fromStdString(c.refusal)});
        }
        EXPECT_EQ(fs::ReadFile(m_prog + "DRW/tmp.drw").value_or(""), "an unpacked drawing");
        EXPECT_TRUE(fs::ListFolder(m_prog + "CMP").empty());
        EXPECT_FALSE(fs::Exists(m_prog + "cmpname.txt"));
    }
    EXPECT_EQ(m_window->ActiveFrame()->Doc()->GetPathName(), m_prog + "DRW/a.drw");
}

// The print dialog's relative PDF name is the file of that name in the home folder, where the
// PDF is written: a file of that name in the current folder is neither asked about nor touched.
TEST_F(ChildFrameTest, ARelativePdfNameIsPrintedIntoTheHomeFolder) {
    OpenADrawing();
    ASSERT_FALSE(HasFatalFailure());
    const std::string home = m_temp.Path() + "home/";
    const std::string cwd = m_temp.Path() + "cwd/";
    ASSERT_TRUE(fs::MakeFolders(home));
    ASSERT_TRUE(fs::WriteFile(cwd + "rel.pdf", "not this one"));
    const tests::CUnsetVariables homeBack({"HOME"});
    ::setenv("HOME", home.c_str(), 1);
    const desktoptest::CAttended attended;
    {
        tests::CTypeIntoDialog type(QStringLiteral("rel.pdf"), "print-relative");
        m_window->RouteCommand(ID_FILE_PRINT);
        EXPECT_TRUE(type.Typed());
        EXPECT_TRUE(type.Questions().isEmpty()) << type.Questions().join('|').toStdString();
    }
    EXPECT_EQ(PdfField(PdfInfo(home + "rel.pdf"), "Pages"), "1");
    EXPECT_EQ(fs::ReadFile(cwd + "rel.pdf").value_or(""), "not this one");

    // Printed again: asked about the file in the home folder; answered No, it stays.
    const std::string printed = fs::ReadFile(home + "rel.pdf").value_or("");
    {
        tests::CTypeIntoDialog type(QStringLiteral("rel.pdf"), "print-relative");
        m_window->RouteCommand(ID_FILE_PRINT);
        ASSERT_EQ(type.Questions().size(), 1);
        EXPECT_TRUE(type.Questions().front().contains(QString::fromStdString(home + "rel.pdf")));
    }
    EXPECT_EQ(fs::ReadFile(home + "rel.pdf").value_or(""), printed);
}

}  // namespace
