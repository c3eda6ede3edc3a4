// The part selection dialog: its model (lists, remembered entries, the OK checks on the prefix),
// the preview's geometry, and its form driven by QTest, down to a part placed with a typed
// prefix.
#include "editor/selpart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>

#include "drawing/qarndoc.h"
#include "editor/ui/qarnviewwidget.h"
#include "editor/ui/selpartform.h"
#include "editor/view/viewcommandids.h"
#include "tests/editor/ui/formtest.h"
#include "tests/editor/view/viewtest.h"
#include "tests/parts/partfolder.h"

namespace {

using formtest::Grab;
using formtest::WhenShown;

const char kPowerMessage[] = "電源部品に参照名を指定することはできません。　　";
const char kDigitMessage[] = "参照名記号に数字は使えません。　　";

// main: RES (prefix R), GATE (4 blocks, prefix U), VCC and a lower-case vcc; PWRSYM: P5V.
const char kMainLibrary[] =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:RES,X:3,Y:2,B:1,R:R\r\n+PIN,N:A,L:L1,-PIN\r\n-COMP\r\n"
    "+COMP,N:GATE,X:2,Y:2,B:4,R:U\r\n+PIN,L:L1,-PIN\r\n+PIN,L:R1,-PIN\r\n-COMP\r\n"
    "+COMP,N:VCC,X:1,Y:1,B:1,-COMP\r\n"
    "+COMP,N:vcc,X:1,Y:1,B:1,-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

// The QApplication comes from tests/common/qtenvironment.cpp.
class SelPartTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        FreeLibraries();
        Put("LIB/main.LB3", kMainLibrary);
        Put("LIB/PWRSYM.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,N:P5V,X:1,Y:1,B:1,-COMP\r\n");
        Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder +
                                      "LIB/main.LB3\r\nLIB1=" + m_folder + "LIB/PWRSYM.LB3\r\n");
        platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
        ASSERT_EQ(LoadLibraries(nullptr, profile), 1);
    }

    // A new drawing of sheet size 1 in a view shown in `window`, 640 x 480.
    CQarnViewWidget* ShowNewDrawing(QWidget& window) {
        auto* widget = new CQarnViewWidget(&m_doc, &window);
        m_doc.OnNewDocument();
        m_doc.SetSheetSize(1, nullptr);
        window.resize(640, 480);
        widget->resize(640, 480);
        window.show();
        QApplication::processEvents();
        return widget;
    }

    CQarnDoc m_doc{m_services};
};

TEST_F(SelPartTest, OpeningAndListChangesFollowTheLibraries) {
    CPartNumbering& numbering = PartNumbering(m_doc);
    g_pPartLib[0]->m_nLastPart = 99;  // beyond the library's entries
    g_nPartRotateSelector = 3;
    g_nFrameTarget = 2;
    CSelPart model(numbering);
    EXPECT_EQ(g_nPartRotateSelector, 1);
    EXPECT_EQ(g_nFrameTarget, 0);
    model.m_nLib = 5;  // beyond the loaded libraries
    model.OnInitDialog();
    EXPECT_EQ(model.m_Libraries, (std::vector<std::string>{"main", "PWRSYM"}));
    EXPECT_EQ(model.m_nLib, 0);
    EXPECT_EQ(model.m_Parts, (std::vector<std::string>{"RES", "GATE", "VCC", "vcc"}));
    EXPECT_EQ(model.m_nPartSel, 0);
    EXPECT_EQ(g_pPartLib[0]->m_nLastPart, 0);
    EXPECT_EQ(model.m_strNameEdit, "RES");
    EXPECT_EQ(model.m_strMaxBlock, "1");
    EXPECT_EQ(model.m_strUseBlock, "1");
    EXPECT_TRUE(model.m_bPartListVisible);

    numbering.m_State.m_nCurrentBlock = 2;
    numbering.ClearRowPending();
    model.OnPartSelChange(1);
    EXPECT_TRUE(numbering.m_State.m_bRowPending);
    EXPECT_EQ(g_pPartLib[0]->m_nLastPart, 1);
    EXPECT_EQ(model.m_strNameEdit, "GATE");
    EXPECT_EQ(model.m_strMaxBlock, "4");
    EXPECT_EQ(model.m_strUseBlock, "3");
    EXPECT_EQ(model.SelectedEntry(), FindPart("GATE"));

    numbering.ClearRowPending();
    model.OnLibSelChange(1);
    EXPECT_TRUE(numbering.m_State.m_bRowPending);
    EXPECT_EQ(model.m_nLib, 1);
    EXPECT_EQ(model.m_Parts, std::vector<std::string>{"P5V"});
    // The first library remembers its entry for the next opening.
    CSelPart again(numbering);
    again.OnInitDialog();
    EXPECT_EQ(again.m_strNameEdit, "GATE");
}

// OK: the power test (with a prefix), then the digit test; with a prefix the name is the
// selected line's whatever was typed.
TEST_F(SelPartTest, OkChecksThePrefix) {
    struct Case {
        int lib;
        int line;
        const char* typed;
        const char* prefix;
        const char* message;  // null: closes
        const char* name;
        const char* resultPrefix;
    } const cases[] = {
        {0, 0, "xyz", "r", nullptr, "RES", "R"},
        {0, 0, "abc", "", nullptr, "ABC", ""},
        {0, 0, "RES", "IC1", kDigitMessage, nullptr, nullptr},
        {0, 2, "VCC", "r", kPowerMessage, nullptr, nullptr},
        {0, 2, "VCC", "1", kPowerMessage, nullptr, nullptr},
        {0, 3, "vcc", "p", nullptr, "VCC", "P"},  // a lower-case entry is not caught
        {1, 0, "P5V", "r", kPowerMessage, nullptr, nullptr},
        {0, 0, "RES", "r:", "参照名記号に \":\" と \",\" は使えません。　　", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        CSelPart model(PartNumbering(m_doc));
        model.m_nLib = c.lib;
        model.OnInitDialog();
        model.OnPartSelChange(c.line);
        const std::optional<std::string> message = model.OnOK(c.typed, c.prefix);
        if (c.message) {
            EXPECT_EQ(message, std::optional<std::string>(c.message)) << c.prefix;
            EXPECT_TRUE(model.m_strPartName.empty());
        } else {
            EXPECT_EQ(message, std::nullopt) << c.prefix;
            EXPECT_EQ(model.m_strPartName, c.name);
            EXPECT_EQ(model.m_strRefPrefix, c.resultPrefix);
        }
    }
    // Nothing is handed over through a file.
    EXPECT_FALSE(Exists("iffile.txt"));
}

// The power library is recognised by its file name in any letter case, as the shipped list
// spells it ("Pwrsym.LB3"): none of its parts takes a prefix. Another library's parts do.
TEST_F(SelPartTest, PowerLibraryIsKnownWhateverTheCaseOfItsName) {
    const char* const spellings[] = {"PWRSYM.LB3", "Pwrsym.LB3", "pwrsym.lb3", "PwrSym.Lb3"};
    for (const char* file : spellings) {
        FreeLibraries();
        Put(std::string("LIB/") + file,
            "+QARN3_LIB_V.1.0\r\n+COMP,N:+5V,X:1,Y:1,B:1,-COMP\r\n"
            "+COMP,N:AGND,X:1,Y:1,B:1,-COMP\r\n-QARN3_LIB_V.1.0\r\n");
        Put("LIB/Pwrsym2.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,N:+5V,X:1,Y:1,B:1,-COMP\r\n");
        Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder + "LIB/" + file +
                                      "\r\nLIB1=" + m_folder + "LIB/Pwrsym2.LB3\r\n");
        platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
        ASSERT_EQ(LoadLibraries(nullptr, profile), 1) << file;
        for (int line : {0, 1}) {
            CSelPart model(PartNumbering(m_doc));
            model.OnInitDialog();
            model.OnPartSelChange(line);
            EXPECT_EQ(model.OnOK(model.m_strNameEdit, "r"),
                      std::optional<std::string>(kPowerMessage))
                << file << " " << model.m_strNameEdit;
        }
        CSelPart other(PartNumbering(m_doc));
        other.m_nLib = 1;
        other.OnInitDialog();
        EXPECT_EQ(other.OnOK("+5V", "r"), std::nullopt) << file;
        EXPECT_EQ(other.m_strRefPrefix, "R");
    }
}

// With no library loaded there is no selected part to test: a prefix passes the power test.
TEST_F(SelPartTest, PrefixWithoutLibrariesSkipsThePowerTest) {
    FreeLibraries();
    CSelPart model(PartNumbering(m_doc));
    model.OnInitDialog();
    EXPECT_TRUE(model.m_Libraries.empty());
    EXPECT_FALSE(model.m_bPartListVisible);
    EXPECT_EQ(model.OnOK("vcc", "r1"), std::optional<std::string>(kDigitMessage));
    EXPECT_EQ(model.OnOK("vcc", "r"), std::nullopt);
    EXPECT_EQ(model.m_strPartName, "VCC");
    EXPECT_EQ(model.m_strRefPrefix, "R");
}

TEST_F(SelPartTest, PreviewGeometry) {
    // Content is the part plus 40 pixels on every side.
    EXPECT_EQ(CSelPart::PreviewScrollRange(2, 200), 0);
    EXPECT_EQ(CSelPart::PreviewScrollRange(30, 200), 180);
    EXPECT_EQ(CSelPart::PreviewPartPosition({3, 2}, {0, 0}), (CPoint{70, 60}));
    EXPECT_EQ(CSelPart::PreviewPartPosition({3, 2}, {10, 50}), (CPoint{60, 10}));
    EXPECT_EQ(CSelPart::PreviewScrollStep(0, -10, 180), 0);
    EXPECT_EQ(CSelPart::PreviewScrollStep(170, 50, 180), 180);
    EXPECT_EQ(CSelPart::PreviewScrollStep(60, -50, 180), 10);
}

TEST_F(SelPartTest, FormWidensForThePreviewAndRefusesAsTheModelSays) {
    CSelPart narrowModel(PartNumbering(m_doc));
    narrowModel.m_bUsePreview = false;
    CSelPartForm narrow(narrowModel);
    EXPECT_EQ(narrow.Preview(), nullptr);
    const int narrowWidth = narrow.sizeHint().width();

    CSelPart model(PartNumbering(m_doc));
    model.m_nLib = 0;
    g_pPartLib[0]->m_nLastPart = 1;
    CSelPartForm form(model);
    form.show();
    QApplication::processEvents();
    ASSERT_NE(form.Preview(), nullptr);
    EXPECT_GE(form.sizeHint().width(), narrowWidth + 250);
    EXPECT_EQ(form.Preview()->Part(), FindPart("GATE"));
    EXPECT_EQ(form.LibraryList()->count(), 2);
    EXPECT_EQ(form.PartList()->currentRow(), 1);
    EXPECT_EQ(form.NameEdit()->text(), "GATE");
    EXPECT_EQ(form.MaxBlockLabel()->text(), "4");
    // The preview shows the part: some pixel of its content is not black.
    const QImage shown = form.Preview()->viewport()->grab().toImage();
    bool drawn = false;
    for (int y = 0; y < shown.height() && !drawn; ++y)
        for (int x = 0; x < shown.width() && !drawn; ++x)
            drawn = shown.pixelColor(x, y) != Qt::black;
    EXPECT_TRUE(drawn);
    Grab(&form, "selpart");

    // A digit: refused, the dialog stays with what was typed.
    QTest::keyClicks(form.PrefixEdit(), "u1");
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.PrefixEdit()->text(), "u1");
    // The name edit takes fifteen bytes at most, the prefix edit ten.
    struct Limit {
        QLineEdit* edit;
        const char* typed;
        const char* kept;
    } const limits[] = {
        {form.NameEdit(), "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO"},
        {form.PrefixEdit(), "ABCDEFGHIJKL", "ABCDEFGHIJ"},
    };
    for (const Limit& l : limits) {
        l.edit->clear();
        QTest::keyClicks(l.edit, l.typed);
        EXPECT_EQ(l.edit->text().toStdString(), l.kept) << l.typed;
    }
    form.reject();
}

// A part placed through the dialog with the prefix "r" becomes R1 in the drawing.
TEST_F(SelPartTest, PartPlacedWithATypedPrefix) {
    QWidget window;
    CQarnViewWidget* widget = ShowNewDrawing(window);
    widget->View().OnCommand(32786);

    int shown = 0;
    WhenShown<CSelPartForm>([&](CSelPartForm& form) {
        ++shown;
        form.PartList()->setCurrentRow(0);  // RES
        form.NameEdit()->setText("anything");
        QTest::keyClicks(form.PrefixEdit(), "r");
        QTest::keyClick(&form, Qt::Key_Return);
    });
    auto click = [&](int x, int y) {
        QTest::mouseMove(widget->viewport(), QPoint(x, y));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    };
    click(200, 200);
    ASSERT_EQ(shown, 1);
    auto* part = dynamic_cast<CQarnPart*>(m_doc.GetTmpObj());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(*part->GetName(), "RES");
    EXPECT_EQ(*part->GetRef(), "R1");
    widget->View().OnCommand(32787);  // fixed by choosing the select tool
    int fixed = 0;
    for (int n = 0; CQarnObjList* list = m_doc.GetDataList(n); ++n)
        for (auto& obj : *list)
            if (obj->GetType() == QARN_PART && !obj->IsDeleted()) {
                EXPECT_EQ(*static_cast<CQarnPart&>(*obj).GetRef(), "R1");
                ++fixed;
            }
    EXPECT_EQ(fixed, 1);
}

// The preview draws part frames as the editing view does: with the view's part-frame option on
// (the settings' default), a blue frame beside a symbol; with it turned off, the symbol alone.
TEST_F(SelPartTest, PreviewDrawsPartFramesAsTheViewsOptionSays) {
    FreeLibraries();
    Put("LIB/sym.LB3", viewtest::kSymbolLibrary);
    Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder + "LIB/sym.LB3\r\n");
    platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
    ASSERT_EQ(LoadLibraries(nullptr, profile), 1);

    QWidget window;
    CQarnViewWidget* widget = ShowNewDrawing(window);

    // Per opening of the dialog: whether its preview shows blue, and whether it shows the
    // symbol (yellow) at all.
    std::vector<std::pair<bool, bool>> seen;
    auto look = [&](CSelPartForm& form) {
        QApplication::processEvents();
        bool blue = false;
        bool yellow = false;
        if (form.Preview()) {
            const QImage shown = form.Preview()->viewport()->grab().toImage();
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    blue = blue || shown.pixelColor(x, y) == QColor(0, 0, 255);
                    yellow = yellow || shown.pixelColor(x, y) == QColor(255, 255, 0);
                }
        }
        seen.emplace_back(blue, yellow);
        form.reject();
    };
    // Cancel posts the select tool: each opening starts from the part tool once that is done.
    auto click = [&](int x, int y) {
        QApplication::processEvents();
        widget->View().OnCommand(ID_TOOL_PART);
        WhenShown<CSelPartForm>(look);
        QTest::mouseMove(widget->viewport(), QPoint(x, y));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    };
    click(200, 200);
    widget->View().OnCommand(ID_VIEW_PARTFRAME);
    click(200, 200);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
}

}  // namespace
