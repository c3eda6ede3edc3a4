// The find dialog's Qt form: its rows, the jump of a selected row and the search button rule.
#include "editor/ui/findform.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>

#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

// Each test gets a 400 by 300 view holding three parts valued "1k" with refs R2, R10 and R1, whose
// pins lie at y 100, 200 and 300, so ref order, list order and y order all differ.
class FindForm : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        MakeView(400, 300);
        const struct {
            const char* ref;
            CPoint pin;
        } parts[] = {{"R2", {300, 100}}, {"R10", {200, 200}}, {"R1", {100, 300}}};
        for (const auto& part : parts) {
            CQarnPart* p = AddPart(part.pin);
            p->SetRef(std::string(part.ref));
            p->SetName(std::string("1k"));
        }
    }
    // Gathers one column's text over the top-level rows in the order the list shows them, so
    // sorting is checked as seen.
    QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
};

TEST_F(FindForm, SearchesJumpsAndSortsThroughTheModel) {
    CFind model(m_view.get());
    CFindForm form(model);
    form.show();
    // With complete matching off, "R1" finds R1 and R10 but not R2; the rows come in ref order.
    form.Box(IDC_FIND_COMPLETE)->setChecked(false);
    form.TextEdit()->setText(QStringLiteral("R1"));
    QTest::mouseClick(form.SearchButton(), Qt::LeftButton);
    EXPECT_EQ(Column(form.ResultList(), 0), (QStringList{"R1", "R10"}));
    EXPECT_EQ(Column(form.ResultList(), 2), (QStringList{"310", "210"}));

    // Making row 1 (R10) current is enough to jump; no button press is needed.
    form.ResultList()->setCurrentItem(form.ResultList()->topLevelItem(1));
    EXPECT_TRUE(model.m_bJumped);

    EXPECT_EQ(model.m_ptJump, (CPoint{240, 210}));
    // A click on the Y heading: ascending y.
    emit form.ResultList()->header()->sectionClicked(2);
    EXPECT_EQ(Column(form.ResultList(), 0), (QStringList{"R10", "R1"}));

    // Without any kind the search button is off.
    for (int id : {IDC_FIND_PARTNUM, IDC_FIND_PARTVAL, IDC_FIND_PARTLIBNAME, IDC_FIND_TAG,
                   IDC_FIND_LABEL, IDC_FIND_COMMENT})
        form.Box(id)->setChecked(false);
    // The search button stays enabled as long as at least one kind box is checked.
    EXPECT_FALSE(form.SearchButton()->isEnabled());
    form.Box(IDC_FIND_TAG)->setChecked(true);
    EXPECT_TRUE(form.SearchButton()->isEnabled());

    // Pictures are taken only when TEBRIX_GRAB_DIR names a folder.
    if (const char* dir = std::getenv("TEBRIX_GRAB_DIR")) {
        form.Box(IDC_FIND_PARTNUM)->setChecked(true);
        form.TextEdit()->setText(QStringLiteral("R"));
        QTest::mouseClick(form.SearchButton(), Qt::LeftButton);
        form.grab().save(QString::fromUtf8(dir) + "/find.png");
    }
    // Even a rejected close stores the Complete box's unchecked state in the program folder's INI
    // file.
    form.reject();
    EXPECT_NE(File("Tebrix_Drafter.INI").find("Complete=0"), std::string::npos);
}

}  // namespace
