// The editor's library table: loading from the settings, the first-run list, the footprint
// file, and finding parts and their alternates.
#include "drawing/partlibtable.h"

#include <gtest/gtest.h>

#include <string>

#include "drawing/editorglobals.h"
#include "drawing/partlib.h"
#include "libfolder.h"
#include "platform/profile/profile.h"
#include "platform/text/cp932.h"
#include "tests/common/diskfaults.h"

namespace {

class LibTableTest : public LibFolderTest {
protected:
    std::string Ini() { return m_folder + "Tebrix_Drafter.INI"; }
    // A library with one part of the given name.
    std::string PutPart(const std::string& file, const std::string& part) {
        return Put("LIB/" + file, Lb3("+COMP,N:" + part + ",X:1,Y:1,B:1,-COMP\r\n"));
    }
    int Load(bool quiet) {
        platform::Profile profile(Ini());
        return LoadLibraries(quiet ? nullptr : &m_sink, profile);
    }
};

const char* const kDefaults[10] = {"Logic74.lb3",  "Discrete.lb3", "Digital.lb3", "Consw.lb3",
                                   "Analog.lb3",   "Testic.lb3",   "Userlib.LB3", "Pwrsym.LB3",
                                   "P-COM001.LB3", "P-COM002.LB3"};

TEST_F(LibTableTest, FirstRunWritesTheDefaultListOnce) {
    // The shipped files, in a letter case that differs from the list's.
    for (int i = 0; i < 10; ++i)
        PutPart(platform::text::ToUpper(kDefaults[i]), "P" + std::to_string(i));
    Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=old\r\nLIB12=kept\r\n");

    EXPECT_EQ(Load(true), 1);
    EXPECT_TRUE(platform::fs::Exists(m_folder + "libdone.lib"));
    platform::Profile profile(Ini());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(profile.GetString("Library", "LIB" + std::to_string(i), ""),
                  m_folder + "LIB/" + kDefaults[i]);
    EXPECT_EQ(g_nPartLib, 10);
    EXPECT_EQ(g_pPartLib[9]->GetPartIndex(0)->GetName(), "P9");
    EXPECT_EQ(g_pPartLib[10], nullptr);

    // The second run leaves the list as the user has it.
    ASSERT_TRUE(profile.WriteString("Library", "LIB1", ""));
    std::string before = Read("Tebrix_Drafter.INI");
    EXPECT_EQ(Load(true), 1);
    EXPECT_EQ(Read("Tebrix_Drafter.INI"), before);
    EXPECT_EQ(g_nPartLib, 1);
}

TEST_F(LibTableTest, EmptyKeyEndsTheList) {
    PutList({PutPart("a.LB3", "A"), PutPart("b.LB3", "B"), "", PutPart("c.LB3", "C")});
    EXPECT_EQ(Load(false), 1);
    EXPECT_EQ(g_nPartLib, 2);
    EXPECT_EQ(g_pPartLib[2], nullptr);
    EXPECT_EQ(FindPart("C"), nullptr);
}

TEST_F(LibTableTest, FailingLibraryStopsTheLoad) {
    std::string missing = m_folder + "LIB/missing.LB3";
    PutList({PutPart("a.LB3", "A"), missing, PutPart("c.LB3", "C")});
    for (bool quiet : {true, false}) {
        m_messages.clear();
        EXPECT_EQ(Load(quiet), 0);
        EXPECT_EQ(g_nPartLib, 1);
        ASSERT_NE(g_pPartLib[0], nullptr);
        EXPECT_EQ(g_pPartLib[1], nullptr);
        EXPECT_EQ(g_pPartLib[2], nullptr);
        if (quiet)
            EXPECT_TRUE(m_messages.empty());
        else
            EXPECT_EQ(m_messages, std::vector<std::string>{"ﾌｧｲﾙ \"" + missing +
                                                           "\" の読み込みに失敗しました"});
    }
}

// "allpattern.vec" is made anew by every load: each footprint token of every text library,
// in load order, with two blanks and a line feed.
TEST_F(LibTableTest, FootprintFileIsRebuiltFromEveryLibrary) {
    auto fixture = [](const std::string& name) {
        return platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/drawing/" + name).value();
    };
    PutList({Put("LIB/footprint1.lb3", fixture("footprint1.lb3")), PutPart("plain.LB3", "X"),
             Put("LIB/footprint2.lb3", fixture("footprint2.lb3"))});
    Put("allpattern.vec", "stale content of an earlier run\n");
    g_bVectorPattern = false;
    ASSERT_EQ(Load(true), 1);
    EXPECT_EQ(Read("allpattern.vec"), fixture("footprint.vec"));
    EXPECT_TRUE(g_bVectorPattern);
    EXPECT_EQ(FindPart("NE555")->GetPattern()->size(), 4u + 2 * 2);
    // The named pattern's bitmap, which the footprint drawing looks up by that name.
    ASSERT_NE(FindPart("NE555")->GetPart()->m_pPattern, nullptr);
    EXPECT_EQ(FindPart("NE555")->GetPart()->m_pPattern->m_Data.m_strName, "DIP8");

    // A load without footprints leaves an empty file and clears the flag.
    PutList({PutPart("plain.LB3", "X")});
    ASSERT_EQ(Load(true), 1);
    EXPECT_EQ(Read("allpattern.vec"), "");
    EXPECT_FALSE(g_bVectorPattern);
}

// The first run's list and the footprint file are each written whole or not at all. A start
// stopped after any step on the disk leaves the marker only behind the whole list (the marker
// used to come first, so a stop between them lost the list for good), and "allpattern.vec" as it
// was, gone, or whole; the next start completes both.
TEST_F(LibTableTest, AStartStoppedAtAnyStepLeavesNoHalfWrittenFile) {
    auto fixture = [](const std::string& name) {
        return platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/drawing/" + name).value();
    };
    Put("LIB/Logic74.lb3", fixture("footprint1.lb3"));
    Put("LIB/Discrete.lb3", fixture("footprint2.lb3"));
    for (int i = 2; i < 10; ++i) PutPart(kDefaults[i], "P" + std::to_string(i));
    const std::string footprints = fixture("footprint.vec");
    auto firstRun = [&] {
        platform::fs::RemoveFile(m_folder + "libdone.lib");
        Put("Tebrix_Drafter.INI", "[Library]\r\nLIB0=old\r\n");
        Put("allpattern.vec", "stale\n");
    };
    auto wholeList = [&] {
        platform::Profile profile(Ini());
        for (int i = 0; i < 10; ++i)
            if (profile.GetString("Library", "LIB" + std::to_string(i), "") !=
                m_folder + "LIB/" + kDefaults[i])
                return false;
        return true;
    };

    std::size_t steps = 0;
    firstRun();
    {
        CDiskFaultPlan count;
        ASSERT_EQ(Load(true), 1);
        steps = count.Steps().size();
    }
    ASSERT_TRUE(wholeList());
    ASSERT_EQ(Read("allpattern.vec"), footprints);
    for (std::size_t stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE("stopped after " + std::to_string(stop));
        firstRun();
        {
            CDiskFaultPlan disk;
            disk.StopAfter(stop);
            (void)Load(true);
        }
        if (platform::fs::Exists(m_folder + "libdone.lib")) {
            EXPECT_TRUE(wholeList());
        }
        const std::string vec = Read("allpattern.vec");
        EXPECT_TRUE(vec == "stale\n" || vec == "<missing>" || vec == footprints) << vec;

        ASSERT_EQ(Load(true), 1);
        EXPECT_TRUE(wholeList());
        EXPECT_TRUE(platform::fs::Exists(m_folder + "libdone.lib"));
        EXPECT_EQ(Read("allpattern.vec"), footprints);
        for (const std::string& name : platform::fs::ListFolder(m_folder))
            EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
    }
}

// A full program folder: the footprint file is left out whole, never cut.
TEST_F(LibTableTest, AFullDiskLeavesNoPartOfTheFootprintFile) {
    const std::string lib =
        platform::fs::ReadFile(std::string(TEBRIX_FIXTURES) + "/drawing/footprint1.lb3").value();
    PutList({Put("LIB/footprint1.lb3", lib)});
    for (std::size_t room : {std::size_t{0}, std::size_t{20}}) {
        Put("allpattern.vec", "stale\n");
        {
            CDiskFaultPlan disk;
            disk.Full(m_folder, room);
            EXPECT_EQ(Load(true), 1) << room;
        }
        EXPECT_EQ(Read("allpattern.vec"), "<missing>") << room;
        EXPECT_EQ(platform::fs::ListFolder(m_folder),
                  (std::vector<std::string>{"LIB", "Tebrix_Drafter.INI", "libdone.lib"}))
            << room;
    }
}

// Settings written on Windows: CP932, "\" separators, another letter case. The folder name
// ソフト holds the byte 0x5C as the trail byte of ソ.
TEST_F(LibTableTest, WindowsPathsAreDecodedAndFoundWithoutCase) {
    std::filesystem::remove_all(m_folder);
    MakeProgramFolder("ソフト/");
    PutPart("Logic74.lb3", "7400");
    std::string windows = m_folder + "lib/LOGIC74.LB3";
    for (char& c : windows)
        if (c == '/') c = '\\';
    PutList({platform::text::Sjis(windows)});
    ASSERT_EQ(Load(false), 1);
    EXPECT_EQ(g_nPartLib, 1);
    EXPECT_EQ(g_pPartLib[0]->GetFileName(), platform::text::Sjis(windows));
    EXPECT_TRUE(m_messages.empty());
}

// Placed parts keep pointers into the libraries of an earlier load.
TEST_F(LibTableTest, ReloadKeepsEarlierEntriesAlive) {
    PutList({PutPart("a.LB3", "A")});
    ASSERT_EQ(Load(true), 1);
    CPartIndex* before = FindPart("A");
    ASSERT_EQ(Load(true), 1);
    EXPECT_NE(FindPart("A"), before);
    EXPECT_EQ(before->GetName(), "A");
    EXPECT_EQ(before->GetSize().cx, 1);
    FreeLibraries();
    EXPECT_EQ(g_nPartLib, 0);
    EXPECT_EQ(g_pPartLib[0], nullptr);
}

TEST_F(LibTableTest, FindPartTakesTheFirstLibraryInSlotOrder) {
    PutList(
        {Put("LIB/a.LB3", Lb3("+COMP,N:X,X:1,Y:1,B:1,-COMP\r\n+COMP,N:R,X:1,Y:1,B:1,-COMP\r\n")),
         PutPart("b.LB3", "Y"), Put("LIB/c.LB3", Lb3("+COMP,N:R,X:5,Y:5,B:1,-COMP\r\n"))});
    ASSERT_EQ(Load(true), 1);
    int library = -1, entry = -1;
    CPartIndex* r = FindPart("R", &library, &entry);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(library, 0);
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(r->GetSize().cx, 1);
    EXPECT_EQ(FindPart("r"), nullptr);  // exact bytes
}

TEST_F(LibTableTest, AlternatePartDiffersByATrailingI) {
    const std::string oU = "\x83\x49";  // オ: its trail byte is "I"
    auto comp = [](const std::string& name, int x, int pins) {
        std::string text = "+COMP,N:" + name + ",X:" + std::to_string(x) + ",Y:2,B:1\r\n";
        for (int i = 0; i < pins; ++i) text += "+PIN,L:L" + std::to_string(i) + ",-PIN\r\n";
        return text + "-COMP\r\n";
    };
    PutList({Put("LIB/logic.LB3",
                 Lb3(comp("74LS04", 2, 2) + comp("74LS04I", 2, 2) + comp("7400", 2, 2) +
                     comp("7400I", 3, 2) + comp("7402", 2, 2) + comp("7402I", 2, 3) +
                     comp("I", 1, 0) + comp("II", 1, 0) + comp("4000i", 1, 0) + comp("4000", 1, 0) +
                     comp("74" + oU, 1, 0) + comp("74\x83", 1, 0) + comp("74" + oU + "I", 1, 0))),
             Put("LIB/other.LB3", Lb3(comp("7404", 2, 2))),
             Put("LIB/other2.LB3", Lb3(comp("7404I", 2, 2)))});
    ASSERT_EQ(Load(true), 1);
    struct Case {
        std::string name;
        std::string alternate;  // empty: none
    } cases[] = {
        {"74LS04", "74LS04I"},
        {"74LS04I", "74LS04"},
        {"I", "II"},
        {"4000i", "4000"},
        {"7400", ""},  // another size
        {"7402", ""},  // another pin count
        {"7404", ""},  // the alternate is in another library
        {"missing", ""},
        {"", ""},
        {"74" + oU, "74" + oU + "I"},  // not "74" and a lone lead byte
    };
    for (const Case& c : cases) {
        CPartIndex* alternate = FindAlternatePart(c.name);
        if (c.alternate.empty()) {
            EXPECT_EQ(alternate, nullptr) << c.name;
        } else {
            ASSERT_NE(alternate, nullptr) << c.name;
            EXPECT_EQ(alternate->GetName(), c.alternate) << c.name;
        }
    }
    EXPECT_EQ(FindAlternatePart(std::string(51, 'A')), nullptr);
}

}  // namespace
