// The power-symbol test and its two block readers.
#include "parts/powersymbol.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "libstore/qx3reader.h"
#include "partfolder.h"
#include "platform/profile/profile.h"

namespace {

TEST(PowerSymbolBlocks, CompBlockStopsAtItsName) {
    struct Case {
        const char* tokens;  // after "+COMP"
        bool read;
        const char* name;
    } cases[] = {
        {"X:2,Y:1,B:1,R:#,P:GNDP,N:GND,-COMP", true, "GND"},
        {"N:GND,X:-1,-COMP", true, "GND"},     // the rest is left to the caller
        {"+PIN,N:A,-PIN,N:GND", true, "A"},    // a pin opener is passed over, its fields are not
        {"+BMP,N:X,-BMP,N:GND", true, "GND"},  // other blocks are skipped to their closer
        {"X:-1,N:GND", false, ""},
        {"Y:-2,N:GND", false, ""},
        {"B:257,N:GND", false, ""},
        {"B:1,B:1,N:GND", false, ""},
        {"X:1,-COMP", false, ""},  // a closer before the name
        {"+BMP,N:X", false, ""},   // a block without closer
        {"X:1,Y:1", true, ""},     // the end of the input
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokens);
        CQx3Reader reader;
        reader.AttachString(c.tokens);
        std::string name = "unchanged";
        EXPECT_EQ(ReadCompBlock(reader, name), c.read);
        if (c.read) {
            EXPECT_EQ(name, c.name);
        }
    }
}

TEST(PowerSymbolBlocks, AliasBlockNeedsBothNames) {
    struct Case {
        const char* tokens;  // after "+ALIAS"
        bool read;
        const char* alias;
    } cases[] = {
        {"N:GND,A:AGND,-ALIAS", true, "AGND"}, {"A:AGND,+X,N:Y,-X,N:GND,-ALIAS", true, "AGND"},
        {"N:GND,-ALIAS", false, ""},           {"N:GND,A:,-ALIAS", false, ""},
        {"N:GND,A:AGND,-COMP", false, ""},     {"N:GND,A:AGND,+X", false, ""},
        {"N:GND,A:AGND", true, "AGND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokens);
        CQx3Reader reader;
        reader.AttachString(c.tokens);
        std::string alias;
        EXPECT_EQ(ReadAliasBlock(reader, alias), c.read);
        if (c.read) {
            EXPECT_EQ(alias, c.alias);
        }
    }
}

class PowerSymbolTest : public PartFolderTest {};

TEST_F(PowerSymbolTest, NamesOfThePwrsymLibrary) {
    Put("LIB/Pwrsym.LB3",
        "+QARN3_LIB_V.1.0\r\n+COMP,N:GND,X:1,Y:1,B:1,-COMP\r\n"
        "+ALIAS,N:GND,A:AGND,-ALIAS\r\n+COMP,N:VX,X:1,Y:1,B:1,-COMP\r\n-QARN3_LIB_V.1.0\r\n");
    Put("LIB/Other.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,N:VSS,X:1,Y:1,B:1,-COMP\r\n");
    // The list as Windows wrote it: a drive path with backslashes, the file in mixed case,
    // and the section after a long first section (the whole file counts, not its first
    // 5000 bytes).
    const std::string settings = "[Option]\r\nPad=" + std::string(6000, 'x') +
                                 "\r\n[Library]\r\nLIB0=C:\\Tebrix\\LIB\\Other.LB3\r\n"
                                 "LIB1=C:\\Tebrix\\LIB\\Pwrsym.LB3\r\n"
                                 "[Recent File List]\r\nFile1=C:\\PWRSYM.LB3\r\n";
    const platform::Profile profile(Put("Tebrix_Drafter.INI", settings));
    EXPECT_TRUE(IsPowerSymbol("GND", profile));
    EXPECT_TRUE(IsPowerSymbol("AGND", profile));
    EXPECT_TRUE(IsPowerSymbol("VX", profile));
    EXPECT_FALSE(IsPowerSymbol("VSS", profile));  // in another library
    EXPECT_FALSE(IsPowerSymbol("gnd", profile));

    // A block that fails ends the test.
    Put("LIB/Pwrsym.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,X:-1,N:VA,-COMP\r\n+COMP,N:VB,-COMP\r\n");
    EXPECT_FALSE(IsPowerSymbol("VB", profile));
    // A wrong header: no power symbols at all.
    Put("LIB/Pwrsym.LB3", "+QARN2,+COMP,N:GND,-COMP\r\n");
    EXPECT_FALSE(IsPowerSymbol("GND", profile));

    EXPECT_TRUE(IsFixedPowerName("VCC"));
    EXPECT_FALSE(IsFixedPowerName("VSS"));
}

// The editor's settings file is the one in the current folder when there is one.
TEST_F(PowerSymbolTest, SettingsOfTheCurrentFolderFirst) {
    ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "work/LIB"));
    Put("work/LIB/PWRSYM.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,N:PB,-COMP\r\n");
    Put("LIB/PWRSYM.LB3", "+QARN3_LIB_V.1.0\r\n+COMP,N:PA,-COMP\r\n");
    Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder + "LIB/PWRSYM.LB3\r\n");
    EXPECT_TRUE(IsPowerSymbol("PA"));
    Put("work/Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder + "work/LIB/PWRSYM.LB3\r\n");
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir((m_folder + "work").c_str()), 0);
    EXPECT_TRUE(IsPowerSymbol("PB"));
    EXPECT_FALSE(IsPowerSymbol("PA"));
    ASSERT_EQ(chdir(old), 0);
    free(old);
}

}  // namespace
