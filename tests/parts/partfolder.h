// A temporary program folder with a small part library loaded into the editor's library table,
// for the placed-part tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "drawing/partlibtable.h"
#include "parts/partnumbering.h"
#include "parts/qarnpart.h"
#include "parts/refnumbertables.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/profile/profile.h"
#include "tests/common/fakedocservices.h"
#include "tests/common/tempfolder.h"

// The parts of the test library (text format, one grid unit = 10 drawing units):
//   NOPIN   3 x 2, no pins
//   LEFT    3 x 2, one left pin at position 1
//   HALF    4 x 3, half pitch, left pin at 3, top pin at 2, right pin at 1
//   74LS04 / 74LS04I   2 x 2, two pins each, prefix U; the logic alternates
//   DIFF / DIFFI       same size, but DIFFI has one pin less
inline constexpr std::string_view kTestLibrary =
    "+QARN3_LIB_V.1.0\r\n"
    "+COMP,N:NOPIN,X:3,Y:2,B:1,-COMP\r\n"
    "+COMP,N:LEFT,X:3,Y:2,B:1\r\n+PIN,N:A,L:L1,-PIN\r\n-COMP\r\n"
    "+COMP,N:HALF,X:4,Y:3,B:1,D:1\r\n"
    "+PIN,N:A,L:L3,-PIN\r\n+PIN,N:B,L:T2,-PIN\r\n+PIN,N:C,L:R1,-PIN\r\n-COMP\r\n"
    "+COMP,N:74LS04,X:2,Y:2,B:6,R:U\r\n+PIN,L:L1,-PIN\r\n+PIN,L:R1,-PIN\r\n-COMP\r\n"
    "+COMP,N:74LS04I,X:2,Y:2,B:6,R:U\r\n+PIN,L:L1,-PIN\r\n+PIN,L:R1,-PIN\r\n-COMP\r\n"
    "+COMP,N:DIFF,X:2,Y:2,B:1\r\n+PIN,L:L1,-PIN\r\n+PIN,L:R1,-PIN\r\n-COMP\r\n"
    "+COMP,N:DIFFI,X:2,Y:2,B:1\r\n+PIN,L:L1,-PIN\r\n-COMP\r\n"
    "-QARN3_LIB_V.1.0\r\n";

class PartFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = m_temp.Path() + "prog/";
        ASSERT_TRUE(platform::fs::MakeFolders(m_folder + "LIB"));
        platform::fs::SetProgramFolderForTesting(m_folder);
        NumberingOfNoDrawing().Reset();
        NumberingOfNoDrawing().m_PinTable.Set(std::nullopt);
        LoadLibrary(std::string(kTestLibrary));
        g_nPartRotateSelector = 1;
    }
    void TearDown() override {
        FreeLibraries();
        platform::fs::SetProgramFolderForTesting("");
    }
    // Loads one text library as the whole library table.
    void LoadLibrary(const std::string& text) {
        Put("LIB/test.LB3", text);
        Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=" + m_folder + "LIB/test.LB3\r\n");
        Put("libdone.lib", "");
        platform::Profile profile(m_folder + "Tebrix_Drafter.INI");
        ASSERT_EQ(LoadLibraries(nullptr, profile), 1);
    }
    std::string Put(const std::string& name, std::string_view bytes) {
        std::string path = m_folder + name;
        EXPECT_TRUE(platform::fs::WriteFile(path, bytes));
        return path;
    }
    std::string Read(const std::string& name) {
        return platform::fs::ReadFile(m_folder + name).value_or("<missing>");
    }
    bool Exists(const std::string& name) { return platform::fs::Exists(m_folder + name); }

    // A part bound to the named entry with its bottom-right corner at p1.
    static std::unique_ptr<CQarnPart> MakePart(const char* entry, CPoint p1, int direction = 0,
                                               bool mirrored = false) {
        auto part = std::make_unique<CQarnPart>();
        part->SetGeometryFromEntry(FindPart(entry), direction, mirrored);
        part->SetP1(p1);
        return part;
    }

    CTempFolder m_temp{"tebrix-parts"};
    std::string m_folder;
    // The services of the tests' drawings: the placed part; questions and messages recorded.
    CFakeDocServices m_services{PlacedPartKind()};
};
