#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "../testfolder.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "smalltools/pickers/pickerforms.h"
#include "smalltools/pickers/pickermodel.h"

namespace smalltools {
namespace {

using Format = CPickerCModel::Format;
using Family = CPickerABModel::Family;

TEST(PickerC, DrawingNameFromThePath) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/u/work/my.sch.drw", "my"},  // the name ends at the first "."
        {"C:/x/plan.drw", "plan"},
        {"plan", "plan"},           // bare name without folder and extension
        {" plan ", " plan "},       // kept as it stands when it has no "."
        {"/a b/ x y.drw ", "x y"},  // blanks trimmed at every step
        {"C:\\x\\y.drw", "y"},
    };
    for (const Case& c : cases) EXPECT_EQ(CPickerCModel::DrawingName(c.path), c.name) << c.path;
}

TEST(Pickers, ProgramsOfEachChoice) {
    EXPECT_EQ(CPickerCModel::ProgramFor(Format::Own), "Tebrix_WireB");
    EXPECT_EQ(CPickerCModel::ProgramFor(Format::Telesis), "Tebrix_WireT");
    EXPECT_EQ(CPickerCModel::ProgramFor(Format::Mentor), "Tebrix_WireA");
    EXPECT_EQ(CPickerCModel::ProgramFor(Format::None), "");
    EXPECT_EQ(CPickerABModel::ProgramFor(Family::Telesis, true), "Tebrix_WireT");
    EXPECT_EQ(CPickerABModel::ProgramFor(Family::Telesis, false), "Tebrix_WireT2");
    EXPECT_EQ(CPickerABModel::ProgramFor(Family::Mentor, true), "Tebrix_WireA");
    EXPECT_EQ(CPickerABModel::ProgramFor(Family::Mentor, false), "Tebrix_WireA2");
}

class PickerFolder : public ::testing::Test {
protected:
    void SetUp() override { platform::fs::SetProgramFolderForTesting(m_folder.Path()); }
    void TearDown() override { platform::fs::SetProgramFolderForTesting(""); }
    test::CTestFolder m_folder;
};

TEST_F(PickerFolder, PickerCRewritesCmpnameAndStartsTheChosenProgram) {
    // As the one-shot build writes it: the full path, no line end.
    m_folder.Write("cmpname.txt", "C:\\Users\\u\\my.sch.drw");
    m_folder.AddRecorder("Tebrix_WireT");
    CPickerCForm form;
    form.Load();
    EXPECT_EQ(m_folder.Read("cmpname.txt"), m_folder.Path() + "OUT/my.net\r\n");
    EXPECT_EQ(form.Text1()->text(), QStringLiteral("C:\\Users\\u\\my.sch.drw"));
    EXPECT_TRUE(form.Option(Format::Own)->isChecked());

    form.Option(Format::Telesis)->setChecked(true);
    form.NetOutputButton()->click();
    bool ran = false;
    EXPECT_TRUE(m_folder.RecordedArgs("Tebrix_WireT", &ran).empty());  // no arguments
    EXPECT_TRUE(ran);
}

TEST_F(PickerFolder, PickerCStartsEachProgram) {
    for (const char* program : {"Tebrix_WireB", "Tebrix_WireA", "Tebrix_Verify"})
        m_folder.AddRecorder(program);
    CPickerCModel model;
    EXPECT_EQ(model.StartNetOutput(Format::Own), "");
    EXPECT_EQ(model.StartNetOutput(Format::Mentor), "");
    EXPECT_EQ(model.StartCheck(), "");
    for (const char* program : {"Tebrix_WireB", "Tebrix_WireA", "Tebrix_Verify"})
        EXPECT_TRUE(m_folder.WaitForRecord(program)) << program;
}

// Unattended (as these tests run) nothing that a launcher started runs on after the start: it
// has ended, and written its record, when the start returns. Its failure is its own to tell.
TEST_F(PickerFolder, UnattendedTheStartedProgramIsWaitedFor) {
    m_folder.AddRecorder("Tebrix_WireT");
    m_folder.AddFailingProgram("Tebrix_WireA2", 3);
    EXPECT_EQ(CPickerABModel::Start(Family::Telesis, true), "");
    EXPECT_TRUE(m_folder.Has("Tebrix_WireT.args"));
    EXPECT_EQ(CPickerABModel::Start(Family::Mentor, false), "");
}

TEST_F(PickerFolder, MissingHandOverFileOrProgramIsReported) {
    CPickerCModel model;
    EXPECT_NE(model.Load().find("cmpname.txt"), std::string::npos);
    EXPECT_FALSE(m_folder.Has("cmpname.txt"));
    EXPECT_EQ(model.StartNetOutput(Format::Own), "ｼｪﾙ処理(Tebrix_WireB)ができません。");
    EXPECT_EQ(CPickerABModel::Start(Family::Mentor, false), "ｼｪﾙ処理(Tebrix_WireA2)ができません。");
    // The form stays open after its message.
    CPickerCForm form;
    form.show();
    form.Load();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PickerFolder, FirstFormOfPickerA) {
    m_folder.Write("tmp.drw", "drawing");
    {
        // "実行" with no option: the program ends, nothing started, "tmp.drw" kept.
        CPickerFirstForm form;
        form.show();
        form.ExecuteButton()->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.SecondForm(), nullptr);
        EXPECT_TRUE(m_folder.Has("tmp.drw"));
    }
    {
        // Telesis, then "ネット出力２" on the second form.
        m_folder.AddRecorder("Tebrix_WireT2");
        CPickerFirstForm form;
        form.show();
        form.Option2()->setChecked(true);
        form.ExecuteButton()->click();
        EXPECT_FALSE(form.isVisible());
        ASSERT_NE(form.SecondForm(), nullptr);
        CPickerSecondForm* second = form.SecondForm();
        EXPECT_EQ(second->Family(), Family::Telesis);
        EXPECT_TRUE(second->Option5()->isChecked());
        second->Option6()->setChecked(true);
        second->ExecuteButton()->click();
        EXPECT_TRUE(m_folder.WaitForRecord("Tebrix_WireT2"));
        EXPECT_TRUE(second->isVisible());  // stays for further starts
        second->QuitButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.SecondForm(), nullptr);  // closed and gone
        EXPECT_TRUE(m_folder.Has("tmp.drw"));   // quitting the second form leaves it
    }
    {
        // "終了" on the first form deletes the hand-over drawing, and is quiet without it.
        CPickerFirstForm form;
        form.show();
        form.QuitButton()->click();
        EXPECT_FALSE(m_folder.Has("tmp.drw"));
        CPickerFirstForm again;
        again.show();
        again.QuitButton()->click();
        EXPECT_FALSE(again.isVisible());
    }
}

// "終了" on the first form removes the hand-over drawing where its link leads, never a drawing:
// a link onto one keeps it byte for byte, a link to a plain file removes that file; the link
// stays.
TEST_F(PickerFolder, QuittingTheFirstFormRemovesTheHandOverWhereItsLinkLeads) {
    std::filesystem::create_directory(m_folder / "shared");
    const struct {
        const char* leadsTo;
        bool removed;
    } cases[] = {{"DRW/sample.drw", false}, {"shared/handed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadsTo);
        std::filesystem::remove(m_folder / "tmp.drw");
        m_folder.Write(c.leadsTo, "f a drawing");
        ASSERT_EQ(::symlink(c.leadsTo, (m_folder / "tmp.drw").c_str()), 0);
        CPickerFirstForm form;
        form.show();
        form.QuitButton()->click();
        EXPECT_FALSE(form.isVisible());
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(m_folder / "tmp.drw", error).string(),
                  std::string(c.leadsTo));
        EXPECT_FALSE(error);
        if (c.removed)
            EXPECT_FALSE(m_folder.Has(c.leadsTo));
        else
            EXPECT_EQ(m_folder.Read(c.leadsTo), "f a drawing");
    }
}

}  // namespace
}  // namespace smalltools
