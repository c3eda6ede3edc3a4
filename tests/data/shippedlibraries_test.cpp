// The ten libraries of a fresh program folder (data/LIB): the editor loads them all at its
// first start without a message, and the editor's reader, the net tools' loader and the
// library editor's reader each find every part of the description with its pins, every pin
// ending on the 10-unit grid whichever way the part is turned.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drawing/docmessage.h"
#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "libstore/dvodata.h"
#include "nettools/core/librarytable.h"
#include "parts/qarnpart.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "samplefolder.h"
#include "tests/common/tempfolder.h"
#include "tests/nettools/testsupport.h"
#include "tools/mklibs/partdescription.h"

namespace {

using tests::kSource;
const auto& kDefaults = tests::kShippedLibraries;

struct CMessages : CDocMessageSink {
    void ShowMessage(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// A name of the description with the part it stands for.
struct CNamed {
    std::string name;
    const CPartDesc* part;
};

// The pins of a library entry (the editor's or the net tools' kind) against the description:
// side and place in the status word, and per block the number with its shown ("+") or hidden
// ("-") mark.
template <class Entry>
void ExpectPins(const Entry& entry, const CPartDesc& d) {
    ASSERT_EQ(entry.GetPinCount(), static_cast<int>(d.m_Pins.size()));
    for (int p = 0; p < entry.GetPinCount(); ++p) {
        const std::uint32_t status = entry.GetPinStatus(p);
        EXPECT_EQ(static_cast<int>((status >> 16) & 3), d.m_Pins[p].m_nSide);
        EXPECT_EQ(static_cast<int>(status & 0xFF), d.m_Pins[p].m_nPos);
        const char shown = d.m_Pins[p].m_strMarks.find('H') == std::string::npos ? '+' : '-';
        for (int b = 0; b < d.m_nBlocks; ++b) {
            const std::string* number = entry.GetPinNum(p, b);
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(*number, shown + d.m_Pins[p].m_Numbers[b]);
        }
    }
}

class ShippedLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ReadDescriptionFolder(kSource + "/tools/mklibs/desc", m_desc, error)) << error;
        // A fresh program folder: the libraries in LIB, nothing else.
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "LIB"));
        for (const char* name : kDefaults)
            ASSERT_TRUE(
                platform::fs::CopyFile(kSource + "/data/LIB/" + name, m_folder + "LIB/" + name));
        platform::fs::SetProgramFolderForTesting(m_folder);
    }
    void TearDown() override {
        FreeLibraries();
        platform::fs::SetProgramFolderForTesting("");
    }

    // The names of a library of the description in file order: each part, then its aliases.
    std::vector<CNamed> Names(const std::string& file) const {
        std::vector<CNamed> names;
        for (const CLibraryDesc& lib : m_desc.m_Libraries) {
            if (lib.m_strFileName != file) continue;
            for (const CPartDesc& part : lib.m_Parts) {
                names.push_back({part.m_strName, &part});
                for (const std::string& alias : part.m_Aliases) names.push_back({alias, &part});
            }
        }
        return names;
    }

    CTempFolder m_temp{"tebrix-shipped"};
    std::string m_folder = m_temp.Path();
    CDescription m_desc;
    CMessages m_messages;
};

// First start of the editor in a fresh program folder: the default list is written and all ten
// libraries load, with the reporting form of the loader, without a single message.
TEST_F(ShippedLibrariesTest, AFreshProgramFolderLoadsAllTenWithoutAMessage) {
    platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
    EXPECT_EQ(LoadLibraries(&m_messages, profile), 1);
    EXPECT_EQ(g_nPartLib, 10);
    EXPECT_EQ(m_messages.texts, std::vector<std::string>{});
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(kDefaults[i]);
        ASSERT_NE(g_pPartLib[i], nullptr);
        EXPECT_EQ(g_pPartLib[i]->GetFileName(), m_folder + "LIB/" + kDefaults[i]);
        EXPECT_EQ(g_pPartLib[i]->GetCount(), static_cast<int>(Names(kDefaults[i]).size()));
    }
    EXPECT_EQ(g_pPartLib[6]->GetCount(), 0);  // the user's own library starts empty
}

// The editor's reader: names in file order, sizes, blocks, pins with their side, place and
// numbers; every pin end of a part placed on the grid lies on the grid and apart from the
// others, in every direction, mirrored or not.
TEST_F(ShippedLibrariesTest, TheEditorFindsEveryPartWithItsPinsOnTheGrid) {
    platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
    ASSERT_EQ(LoadLibraries(&m_messages, profile), 1);
    for (int lib = 0; lib < 10; ++lib) {
        const std::vector<CNamed> names = Names(kDefaults[lib]);
        ASSERT_EQ(g_pPartLib[lib]->GetCount(), static_cast<int>(names.size())) << kDefaults[lib];
        for (int e = 0; e < static_cast<int>(names.size()); ++e) {
            const CPartDesc& d = *names[e].part;
            CPartIndex* entry = g_pPartLib[lib]->GetPartIndex(e);
            SCOPED_TRACE(names[e].name);
            ASSERT_EQ(entry->GetName(), names[e].name);
            EXPECT_EQ(FindPart(names[e].name), entry);
            EXPECT_EQ(entry->GetSize(), (CSize{d.m_nX, d.m_nY}));
            EXPECT_EQ(entry->GetBlock(), d.m_nBlocks);
            EXPECT_EQ(*entry->GetPrefix(), d.m_strPrefix);
            EXPECT_EQ(entry->IsHalfPitch(), 0);
            EXPECT_EQ(entry->GetPattern() != nullptr, !d.m_strPattern.empty());
            ExpectPins(*entry, d);
            for (int direction = 0; direction < 4; ++direction) {
                for (bool mirrored : {false, true}) {
                    CQarnPart part;
                    part.SetGeometryFromEntry(entry, direction, mirrored);
                    part.SetP1(CPoint{500, 700});
                    std::set<std::pair<int, int>> ends;
                    for (int p = 0; p < part.GetNodeCount(); ++p) {
                        CPoint end;
                        ASSERT_TRUE(part.GetNode(p, end));
                        EXPECT_TRUE(end.x % 10 == 0 && end.y % 10 == 0)
                            << "pin " << p << " at " << end.x << "," << end.y << " direction "
                            << direction << (mirrored ? " mirrored" : "");
                        ends.insert({end.x, end.y});
                    }
                    EXPECT_EQ(ends.size(), d.m_Pins.size());
                }
            }
        }
    }
}

// The net tools' loader in both code generations: every name is found with its pins, numbers
// and side; the power-symbol library makes exactly its own names power parts.
TEST_F(ShippedLibrariesTest, TheNetToolsFindEveryPartAndThePowerSymbols) {
    std::vector<std::string> list;
    for (const char* name : kDefaults) list.push_back(m_folder + "LIB/" + name);
    for (nettools::ECodeGeneration generation :
         {nettools::ECodeGeneration::A, nettools::ECodeGeneration::B}) {
        nettools::CLibraryTable table(generation, nettools::ELibraryFailure::Stop);
        nettools::test::CRecordingHost host;
        ASSERT_TRUE(table.LoadLibraryList(list, true, host));
        EXPECT_EQ(host.messages, std::vector<std::string>{});
        EXPECT_EQ(table.GetLibraryCount(), 10);
        for (int lib = 0; lib < 10; ++lib) {
            const bool powerLibrary = std::string(kDefaults[lib]) == "Pwrsym.LB3";
            const std::vector<CNamed> names = Names(kDefaults[lib]);
            ASSERT_EQ(table.GetLibrary(lib)->GetCount(), static_cast<int>(names.size()));
            for (int e = 0; e < static_cast<int>(names.size()); ++e) {
                const CPartDesc& d = *names[e].part;
                SCOPED_TRACE(names[e].name);
                int slot = -1, index = -1;
                const nettools::CPartIndex* entry = table.FindPart(names[e].name, &slot, &index);
                ASSERT_NE(entry, nullptr);
                EXPECT_EQ(slot, lib);
                EXPECT_EQ(index, e);
                EXPECT_EQ(table.IsPowerPartName(names[e].name), powerLibrary);
                EXPECT_EQ(entry->GetSizeX(), d.m_nX);
                EXPECT_EQ(entry->GetSizeY(), d.m_nY);
                ExpectPins(*entry, d);
            }
        }
    }
}

// The library editor's reader: the same names in the same order, aliases sharing their part,
// each part with its pins, and the patterns it names.
TEST_F(ShippedLibrariesTest, TheLibraryEditorReadsEveryLibrary) {
    for (const char* file : kDefaults) {
        SCOPED_TRACE(file);
        CDvoData lib;
        ASSERT_TRUE(lib.ReadLb3(m_folder + "LIB/" + file)) << lib.GetLastError();
        const std::vector<CNamed> names = Names(file);
        ASSERT_EQ(lib.m_Names.size(), names.size());
        for (std::size_t e = 0; e < names.size(); ++e) {
            const CPartDesc& d = *names[e].part;
            const CPartInfo& part = *lib.m_Names[e]->m_pPart;
            EXPECT_EQ(lib.m_Names[e]->m_strName, names[e].name);
            if (e > 0 && names[e - 1].part == names[e].part) {
                EXPECT_EQ(lib.m_Names[e - 1]->m_pPart, &part);
            }
            EXPECT_EQ(part.m_strPrefix, d.m_strPrefix);
            EXPECT_EQ(part.m_nBlocks, d.m_nBlocks);
            EXPECT_EQ(part.m_pPattern ? part.m_pPattern->m_strName : "", d.m_strPattern);
            if (part.m_pPattern) {
                EXPECT_EQ(part.m_pPattern->m_nWidth, 10 * d.m_nX + 1);
                EXPECT_EQ(part.m_pPattern->m_nHeight, 10 * d.m_nY + 1);
            }
            ASSERT_EQ(part.m_Pins.size(), d.m_Pins.size());
            for (std::size_t p = 0; p < d.m_Pins.size(); ++p) {
                EXPECT_EQ(part.m_Pins[p]->m_nLTRB, d.m_Pins[p].m_nSide);
                EXPECT_EQ(part.m_Pins[p]->m_nPos, d.m_Pins[p].m_nPos);
                EXPECT_EQ(part.m_Pins[p]->m_strName, d.m_Pins[p].m_strName);
            }
        }
    }
}

}  // namespace
