// The part attribute dialog: its model (power test, pin-number preview, block clamping) and its
// form (what it shows and locks, what OK gives back), and a part edited through it.
#include "editor/partatrb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "editor/ui/attributedialogsqt.h"
#include "editor/ui/partatrbform.h"
#include "parts/partnumbering.h"
#include "tests/parts/partfolder.h"

namespace {

// GATE: three blocks, 14 pins on the left; pin k (1-based) has the numbers k, k + 14 and
// k + 28 in blocks 1 to 3, except pin 5, whose numbers after block 1 are hidden ("T:m").
// VCC and VSS: ordinary library parts of those names. P5V: listed in the PWRSYM library.
std::string DialogLibrary() {
    std::string lib = "+QARN3_LIB_V.1.0\r\n+COMP,N:GATE,X:2,Y:15,B:3,R:U\r\n";
    for (int k = 1; k <= 14; ++k) {
        const std::string n = std::to_string(k);
        lib += "+PIN,L:L" + n + ",M:" + n + (k == 5 ? ",T:m" : "") +
               ",M:" + std::to_string(k + 14) + ",M:" + std::to_string(k + 28) + ",-PIN\r\n";
    }
    lib +=
        "-COMP\r\n+COMP,N:VCC,X:1,Y:1,B:1,R:#,-COMP\r\n+COMP,N:VSS,X:1,Y:1,B:1,R:#,-COMP\r\n"
        "+COMP,N:P5V,X:1,Y:1,B:1,R:#,-COMP\r\n-QARN3_LIB_V.1.0\r\n";
    return lib;
}

// The QApplication comes from tests/common/qtenvironment.cpp.
class PartDialogTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        Put("LIB/gate.LB3", DialogLibrary());
        Put("LIB/PWRSYM.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,N:P5V,X:1,Y:1,B:1,-COMP\r\n");
        Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder +
                                      "LIB/gate.LB3\r\nLIB1=" + m_folder + "LIB/PWRSYM.LB3\r\n");
        platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
        ASSERT_EQ(LoadLibraries(nullptr, profile), 1);
    }
    static CPartAtrb Model(const char* lib, std::string ref, std::string name, int block) {
        CPartAtrb model;
        model.m_pPartIndex = FindPart(lib);
        model.m_strLibName = lib;
        model.m_strRef = std::move(ref);
        model.m_strName = std::move(name);
        model.m_nUseBlock = block;
        return model;
    }
};

TEST_F(PartDialogTest, PinNumberPreviewAndBlockRange) {
    CPartAtrb model = Model("GATE", "U3", "74LS04", 2);
    model.Open();
    EXPECT_EQ(model.m_nMaxBlock, 3);
    EXPECT_FALSE(model.m_bPowerSymbol);
    // The first ten pins only; a hidden number shows without its marker.
    EXPECT_EQ(model.PinNumbers(1), "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(model.PinNumbers(2), "15,16,17,18,19,20,21,22,23,24");
    EXPECT_EQ(model.PinNumbers(0), "");
    EXPECT_EQ(model.PinNumbers(4), "");

    struct Case {
        const char* text;
        int block;
    } cases[] = {{"2", 2}, {"7", 3}, {"0", 1}, {"", 1}, {"ab", 1}, {"3x", 1}};
    for (const Case& c : cases) {
        CPartAtrb m = model;
        m.Accept("U3", "74LS04", c.text);
        EXPECT_EQ(m.m_nUseBlock, c.block) << c.text;
    }
    EXPECT_EQ(model.StepBlock("3", +1), 3);
    EXPECT_EQ(model.StepBlock("3", -1), 2);
    EXPECT_EQ(model.StepBlock("x", -1), 1);
}

TEST_F(PartDialogTest, PowerSymbols) {
    struct Case {
        const char* lib;
        bool power;
    } cases[] = {{"VCC", true}, {"VSS", false}, {"P5V", true}, {"GATE", false}};
    for (const Case& c : cases) {
        CPartAtrb model = Model(c.lib, "#1", c.lib, 1);
        model.Open();
        EXPECT_EQ(model.m_bPowerSymbol, c.power) << c.lib;
    }
}

// OK hands nothing to the numbering: no "iffile.txt" is written.
TEST_F(PartDialogTest, OkWritesNoPrefixFile) {
    CPartAtrb model = Model("GATE", "IC12", "74LS04", 1);
    CPartAtrbForm form(model);
    form.RefEdit()->setText("R1");
    form.accept();
    EXPECT_EQ(model.m_strRef, "R1");
    EXPECT_FALSE(Exists("iffile.txt"));
}

TEST_F(PartDialogTest, FormOfAnOrdinaryPart) {
    CPartAtrb model = Model("GATE", "u3", "74LS04", 2);
    CPartAtrbForm form(model);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("図形属性変更"));
    EXPECT_EQ(form.RefEdit()->text(), "u3");
    EXPECT_EQ(form.NameEdit()->text(), "74LS04");
    EXPECT_TRUE(form.NetNameEdit()->isReadOnly());
    EXPECT_EQ(form.NetNameEdit()->text(), "");
    EXPECT_EQ(form.BlockEdit()->text(), "2");
    EXPECT_EQ(form.PinNumbersLabel()->text(), "15,16,17,18,19,20,21,22,23,24");
    EXPECT_EQ(form.MaxBlockLabel()->text(), "3");
    EXPECT_EQ(form.LibNameLabel()->text(), "GATE");
    EXPECT_TRUE(g_bPartAttrEditing);
    EXPECT_EQ(g_strPartAttrEditRef, "u3");

    // The reference is typed in upper case, up to 16 bytes.
    form.RefEdit()->clear();
    QTest::keyClicks(form.RefEdit(), "ic12345678901234567");
    EXPECT_EQ(form.RefEdit()->text(), "IC12345678901234");
    // The preview follows the block edit; the arrows stay within 1..3.
    form.BlockEdit()->setText("3");
    EXPECT_EQ(form.PinNumbersLabel()->text(), "29,30,31,32,33,34,35,36,37,38");
    form.BlockUp()->click();
    EXPECT_EQ(form.BlockEdit()->text(), "3");
    form.BlockDown()->click();
    EXPECT_EQ(form.BlockEdit()->text(), "2");
    form.BlockEdit()->setText("9");
    EXPECT_EQ(form.PinNumbersLabel()->text(), "");

    form.NameEdit()->setText("74HC04");
    form.accept();
    EXPECT_EQ(model.m_strRef, "IC12345678901234");
    EXPECT_EQ(model.m_strName, "74HC04");
    EXPECT_EQ(model.m_nUseBlock, 3);  // 9 lowered to the highest block
}

TEST_F(PartDialogTest, FormOfAPowerSymbolLocksReferenceAndBlock) {
    CPartAtrb model = Model("VCC", "#1", "VCC", 1);
    {
        CPartAtrbForm form(model);
        EXPECT_TRUE(form.RefEdit()->isReadOnly());
        EXPECT_EQ(form.RefEdit()->text(), "#1");
        EXPECT_TRUE(form.NameEdit()->isReadOnly());
        EXPECT_EQ(form.NameEdit()->text(), "");
        EXPECT_TRUE(form.BlockEdit()->isReadOnly());
        EXPECT_EQ(form.BlockEdit()->text(), "");
        EXPECT_FALSE(form.BlockUp()->isEnabled());
        EXPECT_EQ(form.PinNumbersLabel()->text(), "");
        EXPECT_FALSE(form.NetNameEdit()->isReadOnly());
        EXPECT_EQ(form.NetNameEdit()->text(), "VCC");

        if (const char* folder = std::getenv("TEBRIX_FORM_PNG"))
            form.grab().save(QString::fromUtf8(folder) + "/partatrb-power.png");
        form.NetNameEdit()->setText("+5V");
        form.accept();
    }
    EXPECT_FALSE(g_bPartAttrEditing);
    EXPECT_EQ(model.m_strName, "+5V");
    EXPECT_EQ(model.m_strRef, "#1");
    EXPECT_EQ(model.m_nUseBlock, 1);
}

// A floating part edited through the editor's dialogs as the document's services give them.
TEST_F(PartDialogTest, PartEditedThroughTheDialog) {
    CQtAttributeDialogs dialogs;
    m_services.dialogs = &dialogs;
    CQarnDoc doc(m_services);
    PartNumbering(doc).m_PinTable.Set("U3 1 9\r\n");
    auto part = MakePart("GATE", {200, 200});
    part->SetRef("U3");
    part->SetName("74LS04");
    CQarnPart* edited = part.get();
    ASSERT_TRUE(doc.AddData(std::move(part)));
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<CPartAtrbForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        if (const char* folder = std::getenv("TEBRIX_FORM_PNG"))
            form->grab().save(QString::fromUtf8(folder) + "/partatrb.png");
        form->RefEdit()->setText("U4");
        form->BlockEdit()->setText("2");
        form->accept();
    });
    EXPECT_TRUE(doc.AttributeTmp());
    EXPECT_EQ(*edited->GetRef(), "U4");
    EXPECT_EQ(edited->GetBlock(), 1);
    EXPECT_EQ(PartNumbering(doc).m_PinTable.Text(), "U3 1 9\r\nU4 1 9\r\n");
}

}  // namespace
