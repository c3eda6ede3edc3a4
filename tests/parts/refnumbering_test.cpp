// Automatic reference numbering as the editing view drives it: placement, commit at the fix,
// undo, paste, two drawings, save and reload; and the roads that used to hand out a reference
// already in use.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/qarndoc.h"
#include "drawing/qarnwire.h"
#include "partfolder.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"

namespace {

// The view's current tool at a commit: the part placement tool, or another (select, wire).
constexpr bool kPartTool = true;
constexpr bool kOtherTool = false;

// RES and CAP: one block, prefixes R and C. 74LS00 and 74LS08: four gates, 74LS04: six, all U.
// NOREF: the prefix "-" (no reference).
constexpr std::string_view kNumberingLibrary =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:RES,X:2,Y:1,B:1,R:R,-COMP\r\n"
    "+COMP,N:CAP,X:2,Y:1,B:1,R:C,-COMP\r\n"
    "+COMP,N:74LS00,X:2,Y:2,B:4,R:U,-COMP\r\n"
    "+COMP,N:74LS08,X:2,Y:2,B:4,R:U,-COMP\r\n"
    "+COMP,N:74LS04,X:2,Y:2,B:6,R:U,-COMP\r\n"
    "+COMP,N:NOREF,X:1,Y:1,B:1,R:-,-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";
// The power symbols: GND, and AGND as its alias.
constexpr std::string_view kPowerLibrary =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:GND,X:1,Y:1,B:1,R:#,-COMP\r\n"
    "+ALIAS,N:GND,A:AGND,-ALIAS\r\n"
    "-QARN3_LIB_V.1.0\r\n";

class NumberingTest : public PartFolderTest {
protected:
    void SetUp() override {
        PartFolderTest::SetUp();
        Put("LIB/num.LB3", kNumberingLibrary);
        Put("LIB/Pwrsym.LB3", kPowerLibrary);
        Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder +
                                      "LIB/num.LB3\r\nLIB1=" + m_folder + "LIB/Pwrsym.LB3\r\n");
        platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
        ASSERT_EQ(LoadLibraries(nullptr, profile), 1);
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "DRW"));
    }

    // A part placed as the view places it: the press with nothing floating, the part selection
    // dialog (where the user may change the lists), the binding, the floating part. Each part
    // lands at its own place on the sheet.
    CQarnPart* Place(CQarnDoc& doc, const char* name, std::string_view typedPrefix = {},
                     bool listChanged = false) {
        CPartNumbering& numbering = PartNumbering(doc);
        numbering.ClearRowPending();
        if (listChanged) numbering.OpenRows();
        auto part = std::make_unique<CQarnPart>();
        part->BindPartIndex(FindPart(name), numbering, typedPrefix);
        part->SetP1({100 + 40 * (m_nPlaced % 20), 100 + 40 * (m_nPlaced / 20)});
        ++m_nPlaced;
        CQarnPart* placed = part.get();
        EXPECT_TRUE(doc.AddData(std::move(part)));
        doc.SetTmpModified();
        return placed;
    }
    // The click or tool change that fixes the floating data.
    static void Fix(CQarnDoc& doc, bool tool = kPartTool) {
        CPartNumbering& numbering = PartNumbering(doc);
        numbering.RequestCommit();
        numbering.Commit(tool);
        doc.FixTmpData();
    }
    // Reference and block (0-based) of a part: "U1/2".
    static std::string Label(const CQarnPart& part) {
        return *part.GetRef() + "/" + std::to_string(part.GetBlock());
    }
    std::string PlaceAndFix(CQarnDoc& doc, const char* name, std::string_view typedPrefix = {}) {
        const std::string label = Label(*Place(doc, name, typedPrefix));
        Fix(doc);
        return label;
    }
    // A copy of a fixed part coming back from the clipboard alone, numbered as paste does.
    CQarnPart* Paste(CQarnDoc& doc, const CQarnPart& source) {
        std::unique_ptr<CQarnObj> copy = const_cast<CQarnPart&>(source).Duplicate();
        auto* part = static_cast<CQarnPart*>(copy.get());
        part->SetStatus(0);
        part->SetP1({part->GetP1().x, part->GetP1().y + 400});
        EXPECT_TRUE(doc.AddData(std::move(copy)));
        PartNumbering(doc).NumberPastedPart(*part);
        return part;
    }
    // The fixed part with this reference.
    static CQarnPart& Fixed(CQarnDoc& doc, std::string_view ref) {
        for (int n = 0; CQarnObjList* list = doc.GetDataList(n); ++n)
            for (auto& obj : *list) {
                auto* part = dynamic_cast<CQarnPart*>(obj.get());
                if (part && !part->IsDeleted() && part->GetRef() && *part->GetRef() == ref)
                    return *part;
            }
        throw std::runtime_error("no part " + std::string(ref));
    }

    int m_nPlaced = 0;
};

TEST_F(NumberingTest, OneBlockPartsCountUp) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    // After the commit the prefix row holds the next number, and so does the part row.
    const CPartNumbering& numbering = PartNumbering(doc);
    EXPECT_EQ(numbering.m_Tables.m_PartRows, std::vector<std::string>{"RES:2,0,+*@,R"});
    EXPECT_EQ(numbering.m_Tables.m_PrefixRows, std::vector<std::string>{"R:2"});
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R3/0");
    EXPECT_EQ(PlaceAndFix(doc, "CAP"), "C1/0");
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R4/0");

    // A library prefix beginning with "-" gives no reference; the tables still advance.
    EXPECT_EQ(PlaceAndFix(doc, "NOREF"), "/0");
    EXPECT_EQ(PartNumbering(doc).m_Tables.m_PrefixRows.back(), "-:2");
}

TEST_F(NumberingTest, GatesOfOnePackageThenTheNextPackage) {
    CQarnDoc doc(m_services);
    std::vector<std::string> labels;
    for (int i = 0; i < 5; ++i) labels.push_back(PlaceAndFix(doc, "74LS00"));
    EXPECT_EQ(labels, (std::vector<std::string>{"U1/0", "U1/1", "U1/2", "U1/3", "U2/0"}));
}

TEST_F(NumberingTest, UndoGivesTheNumberBack) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
    doc.Undo();
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");

    // Undo while the part still floats throws it away; the next one takes its number.
    Place(doc, "74LS00");
    doc.Undo();
    EXPECT_EQ(PlaceAndFix(doc, "74LS00"), "U1/0");
}

// Undoing an edit that is not the placement of a part keeps the tables: the part fixed before
// it keeps its number, and nothing hands that number out again.
TEST_F(NumberingTest, UndoOfAnotherEditKeepsTheTables) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    // A wire, fixed at once, then a tool change back to the part tool.
    auto wire = std::make_unique<CQarnWire>();
    wire->SetP1({20, 20});
    wire->SetP2({80, 20});
    doc.AddData(std::move(wire));
    doc.FixTmpData();
    PartNumbering(doc).RequestCommit();
    doc.Undo();  // the wire
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
}

// The next placement after the merge of old generations still counts on.
TEST_F(NumberingTest, OldGenerationsCanNoLongerBeUndone) {
    CQarnDoc doc(m_services);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(PlaceAndFix(doc, "RES"), "R" + std::to_string(i) + "/0");
    doc.Undo();
    doc.Undo();
    doc.Undo();  // only two steps can be undone
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R3/0");
}

TEST_F(NumberingTest, PasteTakesTheNextFreeNumber) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    CQarnPart* pasted = Paste(doc, Fixed(doc, "R1"));
    EXPECT_EQ(Label(*pasted), "R2/0");
    Fix(doc, kOtherTool);  // paste switched to the select tool
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R3/0");

    // A gate continues its package.
    EXPECT_EQ(PlaceAndFix(doc, "74LS00"), "U1/0");
    CQarnPart* gate = Paste(doc, Fixed(doc, "U1"));
    EXPECT_EQ(Label(*gate), "U1/1");
    Fix(doc, kOtherTool);
    EXPECT_EQ(PlaceAndFix(doc, "74LS00"), "U1/2");
}

TEST_F(NumberingTest, PastedPowerSymbolKeepsItsReference) {
    CQarnDoc doc(m_services);
    for (const char* name : {"GND", "AGND"}) {
        SCOPED_TRACE(name);
        CQarnPart* symbol = Place(doc, name);
        symbol->SetRef("PWR");
        Fix(doc);
        const auto tables = PartNumbering(doc).m_Tables;
        CQarnPart* pasted = Paste(doc, *symbol);
        EXPECT_EQ(*pasted->GetRef(), "PWR");
        Fix(doc, kOtherTool);
        EXPECT_EQ(PartNumbering(doc).m_Tables, tables);
    }
}

TEST_F(NumberingTest, TwoDrawingsNumberIndependently) {
    CQarnDoc a(m_services);
    CQarnDoc b(m_services);
    EXPECT_EQ(PlaceAndFix(a, "RES"), "R1/0");
    EXPECT_EQ(PlaceAndFix(a, "RES"), "R2/0");
    EXPECT_EQ(PlaceAndFix(b, "RES"), "R1/0");
    EXPECT_EQ(PlaceAndFix(a, "RES"), "R3/0");
    EXPECT_EQ(PlaceAndFix(b, "74LS00"), "U1/0");
    EXPECT_EQ(PlaceAndFix(a, "74LS00"), "U1/0");
}

TEST_F(NumberingTest, SaveAndReloadKeepTheCounters) {
    const std::string path = m_folder + "DRW/N.drw";
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
    EXPECT_EQ(PlaceAndFix(doc, "74LS00"), "U1/0");
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The document read back after the save numbers on.
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R3/0");

    CQarnDoc reopened(m_services);
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(PlaceAndFix(reopened, "RES"), "R3/0");
    EXPECT_EQ(PlaceAndFix(reopened, "74LS00"), "U1/1");
}

// A drawing without numbering tables (saved before it had parts, or by an old version) still
// gets numbers its parts do not carry.
TEST_F(NumberingTest, FirstNumbersAvoidTheDrawingsParts) {
    CQarnDoc doc(m_services);
    CQarnPart* typed = Place(doc, "RES");
    typed->SetRef("R1");
    doc.FixTmpData();  // fixed without numbering: the tables start afresh
    PartNumbering(doc).Reset();
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
}

// --- Mended roads ------------------------------------------------------------------------------

// A new package's number is raised until no package in progress and no part of the drawing
// holds it (one raise was not enough: U2 was taken twice).
TEST_F(NumberingTest, NewPackagesSkipEveryNumberInUse) {
    CQarnDoc doc(m_services);
    // Packages U1 and U2 in progress; the prefix counter (from a drawing read) still at 1.
    CPartNumbering& numbering = PartNumbering(doc);
    numbering.RequestCommit();
    numbering.m_Tables = {{"74LS00:1,1,+*@,U", "74LS08:2,1,+*@,U"}, {"U:1"}};
    EXPECT_EQ(Label(*Place(doc, "74LS04", {}, true)), "U3/0");
    Fix(doc);

    // A reference typed by hand counts as well.
    CQarnPart* cap = Place(doc, "CAP");
    cap->SetRef("C2");
    Fix(doc);
    EXPECT_EQ(PlaceAndFix(doc, "CAP"), "C1/0");
    EXPECT_EQ(PlaceAndFix(doc, "CAP"), "C3/0");
}

TEST_F(NumberingTest, PasteSkipsNumbersInUse) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    CQarnPart* renamed = Place(doc, "CAP");
    renamed->SetRef("R2");
    Fix(doc);
    CQarnPart* pasted = Paste(doc, Fixed(doc, "R1"));
    EXPECT_EQ(Label(*pasted), "R3/0");
}

// "iffile.txt" hands nothing over any more: a file left behind changes no prefix.
TEST_F(NumberingTest, LeftoverPrefixFileIsNotRead) {
    Put("iffile.txt", "X");
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    EXPECT_EQ(Label(*Paste(doc, Fixed(doc, "R1"))), "R2/0");
    Fix(doc, kOtherTool);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R3/0");
    EXPECT_EQ(Read("iffile.txt"), "X");
}

// The pasted part is numbered by its own library name, whatever the last copy or save wrote.
TEST_F(NumberingTest, PasteNamesFromThePastedPart) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    EXPECT_EQ(Label(*Paste(doc, Fixed(doc, "R1"))), "R2/0");
    Fix(doc, kOtherTool);
    EXPECT_EQ(PartNumbering(doc).m_Tables.m_PrefixRows, std::vector<std::string>{"R:3"});
}

// A commit advances only for a placed or pasted part that floats, and only once.
TEST_F(NumberingTest, CommitNeedsAFloatingPartAndCountsOnce) {
    CQarnDoc doc(m_services);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
    const RefNumberTables tables = PartNumbering(doc).m_Tables;
    for (bool tool : {kPartTool, kOtherTool}) {
        PartNumbering(doc).RequestCommit();
        PartNumbering(doc).Commit(tool);
    }
    EXPECT_EQ(PartNumbering(doc).m_Tables, tables);

    // A print commits the floating part first (EndFloating); its fix does not commit again.
    Place(doc, "74LS00");
    PartNumbering(doc).RequestCommit();
    PartNumbering(doc).Commit(kPartTool);
    Fix(doc);
    EXPECT_EQ(PlaceAndFix(doc, "74LS00"), "U1/1");
}

// A typed prefix starts a package with it; its gates and the next packages follow normally.
TEST_F(NumberingTest, TypedPrefixNumbersItsPackagesNormally) {
    CQarnDoc doc(m_services);
    std::vector<std::string> labels;
    for (int i = 0; i < 5; ++i) labels.push_back(PlaceAndFix(doc, "74LS00", "IC"));
    EXPECT_EQ(labels, (std::vector<std::string>{"IC1/0", "IC1/1", "IC1/2", "IC1/3", "IC2/0"}));

    // Typed once: the part keeps the prefix, also for the package after the last gate.
    CQarnDoc once(m_services);
    labels.clear();
    labels.push_back(PlaceAndFix(once, "74LS00", "IC"));
    for (int i = 0; i < 4; ++i) labels.push_back(PlaceAndFix(once, "74LS00"));
    EXPECT_EQ(labels, (std::vector<std::string>{"IC1/0", "IC1/1", "IC1/2", "IC1/3", "IC2/0"}));
    // The library prefix of other parts is not touched.
    EXPECT_EQ(PlaceAndFix(once, "74LS08"), "U1/0");
}

// A part renamed before its fix did not take its number; an edit of another part's
// attributes does not swallow the next commit.
TEST_F(NumberingTest, RenamedBeforeTheFix) {
    CQarnDoc doc(m_services);
    CQarnPart* part = Place(doc, "RES");
    part->SetRef("R9");
    Fix(doc);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");

    // The value of R1 changed with the select tool: no commit then, and the next placement's
    // commit still counts.
    ASSERT_EQ(doc.SetSel(Fixed(doc, "R1").GetBodyRect()), 1);
    static_cast<CQarnPart*>(doc.GetTmpObj())->SetName("10k");
    doc.SetTmpModified();
    Fix(doc, kOtherTool);
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R2/0");
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R3/0");
}

TEST_F(NumberingTest, FullTableRefusesNewRowsWithOneMessage) {
    CQarnDoc doc(m_services);
    CPartNumbering& numbering = PartNumbering(doc);
    numbering.RequestCommit();
    for (int i = 0; i < 999; ++i)
        numbering.m_Tables.m_PartRows.push_back("P" + std::to_string(i) + ":1,0,+*@,P");
    const std::vector<std::string> rows = numbering.m_Tables.m_PartRows;
    EXPECT_EQ(Label(*Place(doc, "RES", {}, true)), "R1/0");
    EXPECT_EQ(numbering.m_Tables.m_PartRows, rows);
    doc.Undo();
    Place(doc, "CAP", {}, true);
    EXPECT_EQ(numbering.m_Tables.m_PartRows, rows);
    ASSERT_EQ(m_services.messages.size(), 1u);
    EXPECT_NE(m_services.messages[0].find("1000"), std::string::npos);
}

TEST_F(NumberingTest, PrefixesThatWouldBreakTheRowsAreRefused) {
    EXPECT_FALSE(CPartNumbering::PrefixProblem("IC"));
    EXPECT_TRUE(CPartNumbering::PrefixProblem("I:C"));
    EXPECT_TRUE(CPartNumbering::PrefixProblem("I,C"));
}

// The preview of the part selection dialog binds the geometry only: no number is spent.
TEST_F(NumberingTest, PreviewSpendsNoNumber) {
    CQarnDoc doc(m_services);
    CQarnPart preview;
    preview.BindGeometry(FindPart("RES"));
    EXPECT_EQ(*preview.GetRef(), "R?");
    EXPECT_EQ(preview.GetBodySize(), (CSize{21, 11}));
    EXPECT_TRUE(PartNumbering(doc).m_Tables.m_PartRows.empty());
    EXPECT_EQ(PlaceAndFix(doc, "RES"), "R1/0");
}

}  // namespace
