// The data-error list of the check report. It finds its bus entries and its pairs of parts
// through indexes; these tests hold it to the walks of the check as it reads (every bus against
// every entry against every wire and label, every part against every part), written out here
// line by line, on random crowded drawings; and run it on two drawings that ask for hundreds of
// thousands of lines, whose reports are worked out here from what the drawings hold.
#include "nettools/core/dataerrorlist.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/text/cp932.h"
#include "testsupport.h"

namespace nettools::test {
namespace {

using platform::text::Sjis;

bool Between(int v, int a, int b) {
    return (a <= v && v <= b) || (b <= v && v <= a);
}

std::string RefPosition(CPoint p) {
    return Sjis("[XY座標] ") + std::to_string(p.x) + " " + std::to_string(PageY(p.y)) + " " +
           Sjis("[ページ] ") + std::to_string(PageOf(p.y));
}

std::string RefPartLine(const CQarnPart& part, bool withBlock) {
    CPoint q = part.GetP1();
    part.GetNode(0, q);
    return Sjis("　　[部品名] ") + (part.GetName().empty() ? Sjis("部品名なし") : part.GetName()) +
           Sjis(" [参照名] ") + (part.GetRef().empty() ? Sjis("参照名なし") : part.GetRef()) +
           (withBlock ? Sjis(" [ﾌﾞﾛｯｸ番号] ") + std::to_string(part.GetBlock() + 1) : "") + " " +
           RefPosition(q) + "\n";
}

// The list as the check reads, with "\n" line ends.
std::string RefDataErrorList(const CQarnData& k, CCheckFlags& flags) {
    std::string text;
    auto heading = [&] {
        if (!flags.heading) text += Sjis("【***データチェックエラーリスト***】") + "\n\n";
        flags.heading = 1;
        flags.finding = 1;
    };
    for (const auto& part : k.m_parts) {
        for (int i = 0; i < part->GetNodeCount(); ++i) {
            if (part->GetPinNumText(i, part->GetBlock())) continue;
            heading();
            flags.ok = 0;
            std::string pinName = Sjis("ﾋﾟﾝ名なし");
            if (const std::string* name = part->GetPinName(i); name && !name->empty()) {
                pinName.clear();
                for (char c : *name) pinName += static_cast<char>(c & 0x7F);
            }
            CPoint q = part->GetP1();
            part->GetNode(i, q);
            text += Sjis("●ピン番がありません [部品名] ") + part->GetName() + Sjis(" [参照名] ") +
                    part->GetRef() + Sjis(" [ピン番] ﾋﾟﾝ番なし [ピン名] ") + pinName + " " +
                    RefPosition(q) + "\n";
        }
    }
    text += "\n\n";
    for (int kind = 0; kind < 2; ++kind) {
        for (const auto& a : k.m_parts) {
            for (const auto& b : k.m_parts) {
                if (IsSupplyPart(*a) || IsSupplyPart(*b) || a == b) continue;
                if (kind == 0 && a->GetRef() == b->GetRef() && !a->GetRef().empty() &&
                    a->GetName() != b->GetName()) {
                    heading();
                    flags.ok = 0;
                    text += Sjis("○部品名が異なるのに参照名が同じものがあります") + "\n" +
                            RefPartLine(*a, false) + RefPartLine(*b, false) + "\n";
                }
                if (kind == 1 && a->GetRef() == b->GetRef() && a->GetName() == b->GetName() &&
                    a->GetBlock() == b->GetBlock()) {
                    heading();
                    flags.ok = 0;
                    text += Sjis("○同一部品名で同一参照名のものがあります") + "\n" +
                            RefPartLine(*a, true) + RefPartLine(*b, true) + "\n";
                }
            }
        }
    }
    for (const auto& bus : k.m_buses) {
        const CPoint b1 = bus->GetP1(), b2 = bus->GetP2();
        std::vector<CPoint> table;
        for (const auto& entry : k.m_entries) {
            const CPoint e = entry->GetP1();
            if (std::find(table.begin(), table.end(), e) != table.end()) continue;
            table.push_back(e);
            const int d = entry->GetStyle();
            const CPoint o{d == 0 || d == 2 ? e.x + 10 : e.x - 10, e.y - 10};
            if (PageOf(o.y) != PageOf(b1.y)) continue;
            auto reaches = [&](CPoint a1, CPoint a2) {
                return (a1.x == a2.x && ((o.x == a1.x && Between(o.y, a1.y, a2.y)) ||
                                         (e.x == a1.x && Between(e.y, a1.y, a2.y)))) ||
                       (a1.y == a2.y && ((o.y == a1.y && Between(o.x, a1.x, a2.x)) ||
                                         (e.y == a1.y && Between(e.x, a1.x, a2.x))));
            };
            if (!reaches(b1, b2)) continue;
            for (const auto& wire : k.m_wires) {
                const CPoint w1 = wire->GetP1(), w2 = wire->GetP2();
                if (PageOf(w1.y) != PageOf(b1.y) || !reaches(w1, w2)) continue;
                bool named = false;
                for (const auto& label : k.m_labels) {
                    const CPoint l = label->GetP1();
                    named |= !label->GetText().empty() &&
                             (label->IsVertical()
                                  ? l.x == w1.x && l.x == w2.x && Between(l.y, w1.y, w2.y)
                                  : l.y == w1.y && l.y == w2.y && Between(l.x, w1.x, w2.x));
                }
                if (named) continue;
                heading();
                text += Sjis("○バス線に信号名がありません。このネットは出力されません。 ") +
                        RefPosition(o) + "\n";
            }
        }
    }
    return text + "\n";
}

// The test library and a supply part: CAP has two pins, pin 0 named VCC.
std::string Library() {
    return std::string(kTestLibrary) +
           "+COMP,N:CAP\nX:2,Y:1,B:1\n+PIN,N:VCC,L:L1,M:1,-PIN\n+PIN,N:GND,L:R1,M:2,-PIN\n"
           "-COMP\n";
}

// Buses, entries, wires and labels crowded on a few grid lines near the foot of page 1 and the
// head of page 2, so that far ends and first ends fall on either page; parts sharing references,
// part names and blocks.
std::string RandomDrawing(std::mt19937& rng) {
    auto pick = [&rng](std::initializer_list<int> values) {
        return *(values.begin() + rng() % values.size());
    };
    auto x = [&] { return pick({0, 10, 20, 30, 40}); };
    auto y = [&] { return pick({4970, 4980, 4990, 5000, 5010, 5020}); };
    auto line = [&](auto add) {
        const int x1 = x(), y1 = y();
        switch (rng() % 5) {
            case 0:
            case 1:
                add(x1, y1, x1, y());  // vertical (or a point)
                break;
            case 2:
            case 3:
                add(x1, y1, x(), y1);  // horizontal
                break;
            default:
                add(x1, y1, x(), y());  // slanted as often as not
        }
    };
    const char* kLibraries[] = {"R", "CONN", "NOPIN", "CAP"};
    const char* kRefs[] = {"", "U1", "U2"};
    const char* kNames[] = {"", "A", "B"};
    CDrwBuilder drw;
    drw.Page();
    const int objects = 10 + static_cast<int>(rng() % 60);
    for (int i = 0; i < objects; ++i) {
        switch (rng() % 7) {
            case 0:
                line([&](int a, int b, int c, int d) { drw.Bus(a, b, c, d); });
                break;
            case 1:
            case 2:
                drw.Entry(x(), y(), static_cast<int>(rng() % 4));
                break;
            case 3:
            case 4:
                line([&](int a, int b, int c, int d) { drw.Wire(a, b, c, d); });
                break;
            case 5:
                drw.Label(x(), y(), rng() % 4 ? "L" : "", rng() % 2 == 0);
                break;
            default:
                drw.Part({.x = 100 + x(),
                          .y = y(),
                          .library = kLibraries[rng() % 4],
                          .name = kNames[rng() % 3],
                          .ref = kRefs[rng() % 3],
                          .block = static_cast<int>(rng() % 3 == 0)});
        }
        if (rng() % 25 == 0) drw.Page();
    }
    return drw.Bytes();
}

TEST(DataErrorListTest, AsTheWalksOfTheCheck) {
    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", Library()}}, host));
    std::mt19937 rng(1312);
    int withBusLines = 0, withPairs = 0;
    for (int round = 0; round < 400; ++round) {
        CQarnData drawing;
        ASSERT_EQ(drawing.ReadQX2Bytes(RandomDrawing(rng), libraries), kReadOk);
        CCheckFlags flags, refFlags;
        flags.heading = refFlags.heading = round % 7 == 0;  // the heading already written
        WriteDataErrorList(drawing, CCheckReport(folder / "list.txt"), flags);
        const std::string expected = RefDataErrorList(drawing, refFlags);
        ASSERT_EQ(folder.Read("list.txt"), CrLf(expected)) << "round " << round;
        ASSERT_EQ(std::tie(flags.ok, flags.finding, flags.heading),
                  std::tie(refFlags.ok, refFlags.finding, refFlags.heading))
            << "round " << round;
        withBusLines += expected.find(Sjis("○バス線")) != std::string::npos;
        withPairs += expected.find(Sjis("○部品名が異なる")) != std::string::npos;
    }
    // The drawings did give lines of the kinds found through the indexes.
    EXPECT_GT(withBusLines, 40);
    EXPECT_GT(withPairs, 40);
}

// Writes the data-error list of a drawing of tests/fixtures/nettools to "list.txt".
void WriteFixtureList(const std::string& name, const CLibraryTable& libraries,
                      const CTempProgramFolder& folder, CCheckFlags& flags) {
    const auto bytes = platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/nettools/" + name);
    ASSERT_TRUE(bytes);
    CQarnData drawing;
    ASSERT_EQ(drawing.ReadQX2Bytes(*bytes, libraries), kReadOk);
    WriteDataErrorList(drawing, CCheckReport(folder / "list.txt"), flags);
}

// 80 equal buses (100, 0)-(100, 4000), 80 entries of direction 0 at (100, 10k) for k = 1 to 80
// (far ends at (110, 10k - 10)), 80 wires equal to the buses and no label: every entry touches
// every bus and reaches every wire, 512,000 lines.
TEST(DataErrorListTest, EveryBusEntryAndWireOfACrowdedBus) {
    CTempProgramFolder folder;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    CCheckFlags flags;
    ASSERT_NO_FATAL_FAILURE(WriteFixtureList("busentries.drw", libraries, folder, flags));

    std::string expected = "\n\n" + Sjis("【***データチェックエラーリスト***】") + "\n\n";
    const std::string title = Sjis("○バス線に信号名がありません。このネットは出力されません。 ");
    std::string perBus;
    for (int k = 1; k <= 80; ++k) {
        const std::string line = title + Sjis("[XY座標] 110 ") + std::to_string(10 * k - 10) +
                                 Sjis(" [ページ] 1") + "\n";
        for (int wire = 0; wire < 80; ++wire) perBus += line;
    }
    for (int bus = 0; bus < 80; ++bus) expected += perBus;
    expected += "\n";
    EXPECT_TRUE(folder.Read("list.txt") == CrLf(expected));  // 45 MB: no dump on failure
    EXPECT_EQ(flags.ok, 1);  // a bus line does not forbid the netlist
    EXPECT_EQ(flags.finding, 1);
}

// 400 placements of the library part R with the part name "10k", no reference and block 0 in
// one section, placement k at (100 + 60 (k mod 50), 100 + 40 (k div 50)), so pin 0 at 30 units
// to the left: every ordered pair is a duplicate, 159,600 entries.
TEST(DataErrorListTest, EveryPairOfFourHundredPlacements) {
    CTempProgramFolder folder;
    CRecordingHost host;
    CLibraryTable libraries(ECodeGeneration::A, ELibraryFailure::Stop);
    ASSERT_TRUE(LoadTexts(libraries, folder, {{"t.LB3", kTestLibrary}}, host));
    CCheckFlags flags;
    ASSERT_NO_FATAL_FAILURE(WriteFixtureList("samepart400.drw", libraries, folder, flags));

    std::vector<std::string> lines;
    for (int k = 0; k < 400; ++k) {
        lines.push_back(Sjis("　　[部品名] 10k [参照名] 参照名なし [ﾌﾞﾛｯｸ番号] 1 [XY座標] ") +
                        std::to_string(70 + 60 * (k % 50)) + " " +
                        std::to_string(100 + 40 * (k / 50)) + Sjis(" [ページ] 1") + "\n");
    }
    const std::string title = Sjis("○同一部品名で同一参照名のものがあります") + "\n";
    std::string expected = "\n\n" + Sjis("【***データチェックエラーリスト***】") + "\n\n";
    for (int a = 0; a < 400; ++a) {
        for (int b = 0; b < 400; ++b) {
            if (a != b) expected += title + lines[a] + lines[b] + "\n";
        }
    }
    expected += "\n";
    EXPECT_TRUE(folder.Read("list.txt") == CrLf(expected));  // 33 MB: no dump on failure
    EXPECT_EQ(flags.ok, 0);
}

}  // namespace
}  // namespace nettools::test
