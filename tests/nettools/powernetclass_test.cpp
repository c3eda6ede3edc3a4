/*
 * Tests how CPowerNetClass sorts net names into power, ground or other, and which code each class
 * maps to. Each test gets a fresh temporary program folder with the native libraries written by
 * SetUp, plus a recording host that collects every message shown. Classes() builds the classifier
 * on "tmp.drw" in that folder with generation B. Tests that change the library files do so before
 * calling Classes(), so the classifier reads the changed files.
 */
#include "nettools/native/powernetclass.h"

#include <gtest/gtest.h>

#include "nativedrawing.h"

namespace nettools::test {
namespace {

class PowerNetClassTest : public ::testing::Test {
protected:
    void SetUp() override { WriteNativeLibraries(folder); }
    // usePwrSym turns on reading the power-symbol library. Without it, only the fixed names are
    // known (OptionOff).
    CPowerNetClass Classes(bool usePwrSym = true) {
        return CPowerNetClass(folder / "tmp.drw", usePwrSym, ECodeGeneration::B, host);
    }

    CTempProgramFolder folder;
    CRecordingHost host;
};

TEST_F(PowerNetClassTest, ByNameAndByPowerSymbol) {
    // A power-symbol part whose name's second byte is "V" (0x83 0x56): no letter V in it.
    std::string library = kPwrSymLibrary;
    // The part is inserted before the last "-QARN3", so it stays inside the library body rather
    // than after its end.
    library.insert(library.rfind("-QARN3"),
                   "+COMP,N:\x83\x56\nD:0,X:1,Y:1,B:1\n+PIN,N:P,L:B0,T:,M:1,-PIN\n-COMP\n");
    folder.Write("LIB/PwrSym.lb3", library);
    CPowerNetClass classes = Classes();
    struct Case {
        std::string net;
        EPowerClass expected;
    } cases[] = {
        {"VCC", EPowerClass::Power},      {"vcc", EPowerClass::Power},
        {" Vee  ", EPowerClass::Power},   {"VDD", EPowerClass::Power},
        {"vss", EPowerClass::Power},      {"GND", EPowerClass::Ground},
        {"gNd", EPowerClass::Ground},     {"VCC1", EPowerClass::Other},  // no such symbol
        {"+5V", EPowerClass::Power},      {"+5v", EPowerClass::Power},
        {"AGND", EPowerClass::Ground},    {"agnd", EPowerClass::Ground},
        {"VGX", EPowerClass::Ground},     {"SIX5", EPowerClass::Other},
        {"\x83\x56", EPowerClass::Other}, {"N00001", EPowerClass::Other},
    };
    // The cases show that matching ignores case and surrounding blanks (" Vee  " is Power). "+5V"
    // is Power here but Other in OptionOff, so its class comes from the library.
    for (const Case& c : cases) EXPECT_EQ(classes.Classify(c.net), c.expected) << c.net;
    // A library that reads cleanly shows no message.
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(PowerNetClassTest, CodesByBoardKind) {
    CPowerNetClass classes = Classes();
    struct Case {
        CPowerCodes codes;
        int power, ground;
    } cases[] = {{kTwoLayerCodes, 1, 2},
                 {kMultilayerAtOnceCodes, 10, 40},
                 {kMultilayerExecuteCodes, 11, 41}};
    for (const Case& c : cases) {
        // "AGND" gets the same code as "GND" in every table, so the code depends only on the
        // class. Other nets like "CLK" get 0 in every table.
        EXPECT_EQ(classes.Code("+5V", c.codes), c.power);
        EXPECT_EQ(classes.Code("GND", c.codes), c.ground);
        EXPECT_EQ(classes.Code("AGND", c.codes), c.ground);
        EXPECT_EQ(classes.Code("CLK", c.codes), 0);
    }
}

// Without the option only the fixed names count and the library is not read.
TEST_F(PowerNetClassTest, OptionOff) {
    platform::fs::RemoveFile(folder / "LIB/PwrSym.lb3");
    CPowerNetClass classes = Classes(false);
    EXPECT_EQ(classes.Classify("+5V"), EPowerClass::Other);
    EXPECT_EQ(classes.Classify("VDD"), EPowerClass::Power);
    EXPECT_TRUE(host.messages.empty());
}

// A power-symbol library that cannot be read says so once, however many names are looked up;
// they are all "other".
TEST_F(PowerNetClassTest, UnreadableLibrarySaysSoOnce) {
    platform::fs::RemoveFile(folder / "LIB/PwrSym.lb3");
    CPowerNetClass classes = Classes();
    for (const char* net : {"+5V", "AGND", "CLK"}) {
        EXPECT_EQ(classes.Classify(net), EPowerClass::Other) << net;
    }
    // "GND" is still Ground while the library is unreadable, because it is a fixed name.
    EXPECT_EQ(classes.Classify("GND"), EPowerClass::Ground);
    // Exactly one message after four lookups shows that the failure is remembered rather than
    // retried.
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙ \"" + (folder / "LIB/PwrSym.lb3") +
                                                      "\" の読み込みに失敗しました"});
}

// Only the first library named PWRSYM counts; the list ends at its first empty key.
TEST_F(PowerNetClassTest, FirstPowerSymbolLibraryOfTheList) {
    folder.Write("LIB/other/PWRSYM.LB3",
                 "+QARN3_LIB_V.1.0\n+COMP,N:ZZV\nX:1,Y:1,B:1\n+PIN,N:P,L:B0,M:1,-PIN\n-COMP\n");
    folder.Write("LIB/late/pwrsym.LB3",
                 "+QARN3_LIB_V.1.0\n+COMP,N:LATEV\nX:1,Y:1,B:1\n+PIN,N:P,L:B0,M:1,-PIN\n-COMP\n");
    // LIB0 is not named PWRSYM. LIB1 matches although its case differs, and it wins over LIB2.
    // LIB4 is never reached because LIB3 is empty.
    folder.Write("Tebrix_Drafter.INI",
                 CrLf("[Library]\nLIB0=" + (folder / "LIB/t.LB3") + "\nLIB1=" +
                      (folder / "LIB/other/PWRSYM.LB3") + "\nLIB2=" + (folder / "LIB/PwrSym.lb3") +
                      "\nLIB3=\nLIB4=" + (folder / "LIB/late/pwrsym.LB3") + "\n"));
    CPowerNetClass classes = Classes();
    EXPECT_EQ(classes.Classify("ZZV"), EPowerClass::Power);
    // "+5V" lives only in the default PwrSym.lb3 at LIB2. It is Other here, so that library was
    // not read.
    EXPECT_EQ(classes.Classify("+5V"), EPowerClass::Other);
    EXPECT_EQ(classes.Classify("LATEV"), EPowerClass::Other);
}

}  // namespace
}  // namespace nettools::test
