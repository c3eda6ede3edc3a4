/*
 * Tests BuildPartsList and the drawing reader CPartsData behind it, using the drawing and library
 * from partsdrawing.h that SetUp writes into a fresh program folder. Build writes the work file
 * OUT/w.f, in CSV mode or not, while messages collect in the recording host. Each test compares
 * that file with kPartsLines, or checks that a failure leaves no file.
 */
#include "nettools/partslist/partslist.h"

#include <gtest/gtest.h>

#include "nettools/core/librarytable.h"
#include "nettools/partslist/partsdata.h"
#include "partsdrawing.h"

namespace nettools::test {
namespace {

// The parts-list programs' libraries: generation A, a library that fails stays empty.
const CNetBuildSettings kPartsList{ECodeGeneration::A, ELibraryFailure::KeepEmpty, true};

class PartsListTest : public ::testing::Test {
protected:
    // Every test starts with the parts library and the two-page drawing; a test that needs another
    // drawing overwrites tmp.drw.
    void SetUp() override {
        WriteLibrary(folder, "p.LB3", kPartsLibrary);
        folder.Write("tmp.drw", PartsDrawing());
    }
    bool Build(bool csv = false) {
        return BuildPartsList(folder / "tmp.drw", folder / "OUT/w.f", kPartsList, true, csv, host);
    }

    CTempProgramFolder folder;
    CRecordingHost host;
};

// Buses are read and dropped, entries kept; power symbols are apart from the parts.
TEST_F(PartsListTest, ReaderKeepsWhatTheListNeeds) {
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::KeepEmpty);
    ASSERT_TRUE(LoadTexts(libraries, folder, {{"p.LB3", kPartsLibrary}}, host));
    CPartsData data;
    ASSERT_EQ(data.ReadPartsQX2(folder / "tmp.drw", libraries), kReadOk);
    // Thirteen parts are placed; the VCC and GND symbols go to m_powerParts, which leaves 11, both
    // TP connectors included, with the last one at the back.
    EXPECT_EQ(data.m_parts.size(), 11u);
    EXPECT_EQ(data.m_powerParts.size(), 2u);
    EXPECT_EQ(data.m_entries.size(), 1u);
    EXPECT_TRUE(data.m_buses.empty());
    EXPECT_EQ(data.m_wires.size(), 1u);
    EXPECT_EQ(data.m_parts.back()->GetName(), "TP");
    // A failed open returns kReadCannotOpen and empties the part list that the earlier read
    // filled.
    EXPECT_EQ(data.ReadPartsQX2(folder / "none.drw", libraries), kReadCannotOpen);
    EXPECT_TRUE(data.m_parts.empty());
}

TEST_F(PartsListTest, WorkFile) {
    ASSERT_TRUE(Build());
    // Nine lines: the 11 parts less C1 and B1, which are left out because of their pins.
    EXPECT_EQ(folder.Read("OUT/w.f"), "$PACKAGES\r\n" + kPartsLines);
    EXPECT_TRUE(host.messages.empty());
    // CSV mode: the work file is written, empty.
    ASSERT_TRUE(Build(true));
    EXPECT_EQ(folder.Read("OUT/w.f"), "");
}

// A library that cannot be read is reported; the job goes on with the others.
TEST_F(PartsListTest, FailedLibraryStaysEmpty) {
    folder.Write("Tebrix_Drafter.INI", CrLf("[Library]\nLIB0=" + (folder / "LIB/none.LB3") +
                                            "\nLIB1=" + (folder / "LIB/p.LB3") + "\n"));
    ASSERT_TRUE(Build());
    // The missing library is named once, and the parts of p.LB3 are still found.
    EXPECT_EQ(host.messages, std::vector<std::string>{"ﾌｧｲﾙ \"" + (folder / "LIB/none.LB3") +
                                                      "\" の読み込みに失敗しました"});
    EXPECT_EQ(folder.Read("OUT/w.f"), "$PACKAGES\r\n" + kPartsLines);
}

// A drawing of power symbols only lists nothing.
TEST_F(PartsListTest, PowerSymbolsOnly) {
    folder.Write("tmp.drw", CDrwBuilder()
                                .Page()
                                .Part({.library = "VCC", .name = "VCC"})
                                .Part({.library = "GND"})
                                .Bytes());
    ASSERT_TRUE(Build());
    EXPECT_EQ(folder.Read("OUT/w.f"), "$PACKAGES\r\n");
}

// Each failure shows its message and writes no work file.
TEST_F(PartsListTest, Failures) {
    // The drawing is removed before each case and written again only when the case has one, so the
    // "no drawing" case meets no file.
    const std::string drawing = folder / "tmp.drw";
    struct Case {
        const char* what;
        std::string drw;  // "" = no file
        std::string work;
        std::vector<std::string> messages;
    } cases[] = {
        {"no drawing", "", "OUT/w.f", {"ﾌｧｲﾙ " + drawing + "のｵｰﾌﾟﾝに失敗しました"}},
        {"not a drawing", "f", "OUT/w.f", {"ﾌｧｲﾙ \"" + drawing + "\" の読み込みに失敗しました"}},
        {"part missing",
         CDrwBuilder().Page().Part({.library = "R"}).Part({.library = "NONE", .ref = "U9"}).Bytes(),
         "OUT/w.f",
         {"回路図ﾃﾞｰﾀに必要な部品ﾗｲﾌﾞﾗﾘが見つかりません\n部品 NONE (参照名 U9)"}},
        {"work file cannot be made",
         PartsDrawing(),
         "NOFOLDER/w.f",
         {"ﾌｧｲﾙ " + (folder / "NOFOLDER/w.f") + "のｵｰﾌﾟﾝに失敗しました"}},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        platform::fs::RemoveFile(drawing);
        if (!c.drw.empty()) folder.Write("tmp.drw", c.drw);
        EXPECT_FALSE(BuildPartsList(drawing, folder / c.work, kPartsList, true, false, host))
            << c.what;
        EXPECT_EQ(host.messages, c.messages) << c.what;
        // Read gives "<missing>" for a file that is not there.
        EXPECT_EQ(folder.Read(c.work), "<missing>") << c.what;
    }
}

}  // namespace
}  // namespace nettools::test
