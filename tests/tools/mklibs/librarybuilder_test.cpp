// The library generator: what its checks refuse, the ".LB3" text it writes for a small
// description (worked out by hand), and that the shipped libraries in data/LIB are exactly
// what it writes from the checked-in description.
#include "tools/mklibs/librarybuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "tests/common/tempfolder.h"

namespace {

const std::string kSource = TEBRIX_SOURCE_DIR;

class LibraryBuilderTest : public ::testing::Test {
protected:
    // Reads description texts given as files "a.txt", "b.txt", ... in that order.
    bool Read(const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string path = m_temp.Path() + static_cast<char>('a' + i) + ".txt";
            EXPECT_TRUE(platform::fs::WriteFile(path, texts[i]));
            if (!ReadDescriptionFile(path, m_desc, m_error)) return false;
        }
        return true;
    }
    bool Write() {
        platform::fs::MakeFolders(m_temp.Path() + "out");
        return WriteLibraries(m_desc, m_temp.Path() + "out", m_error);
    }

    CTempFolder m_temp{"tebrix-mklibs"};
    CDescription m_desc;
    std::string m_error;
};

// Each description is refused with a message naming the place and the fault.
TEST_F(LibraryBuilderTest, RefusesSymbolsThatWouldNotWork) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"library l.lb3\npart P U 2x2\n  pin L0 - = 1\nend\n",
         "a.txt:3: P: pin not on its side away from the corners"},
        {"library l.lb3\npart P U 2x2\n  pin T2 - = 1\nend\n",
         "a.txt:3: P: pin not on its side away from the corners"},
        {"library l.lb3\npart P U 2x2\n  pin L1 - = 1\n  pin L1 - = 2\nend\n",
         "a.txt:4: P: two pins at one place"},
        {"library l.lb3\npart P U 2x2 blocks 2\n  pin L1 - = 1\nend\n",
         "a.txt:3: P: one number per block needed"},
        {"library l.lb3\npart P U 2x2\n  pin L1 - = 1\n  pin R1 - = 1\nend\n",
         "a.txt:4: P: pin number 1 twice"},
        // "ABCD" runs from 5 to 36 dots into a body 20 wide.
        {"library l.lb3\npart P U 2x2\n  pin L1 ABCD = 1\nend\n",
         "a.txt:3: P: pin name ABCD leaves the body"},
        // "AB" from the left (dots 5 to 20) meets "CD" from the right (10 to 25).
        {"library l.lb3\npart P U 3x2\n  pin L1 AB = 1\n  pin R1 CD = 2\nend\n",
         "a.txt:2: P: pin names AB and CD overlap"},
        {"pattern S 3x2\n  line 6 10 9 10\nend\nlibrary l.lb3\npart P U 3x2 pattern S\n"
         "  pin L1 A = 1\nend\n",
         "a.txt:6: P: pin name A over the symbol"},
        {"pattern S 2x2\nend\nlibrary l.lb3\npart P U 3x2 pattern S\nend\n",
         "a.txt:4: pattern S is made for another size"},
        {"pattern S 2x2\n  line 0 0 21 0\nend\nlibrary l.lb3\npart P U 2x2 pattern S\nend\n",
         "a.txt:2: point (21, 0) outside the pattern"},
        {"pattern S 2x2\n  spline 0 0\nend\nlibrary l.lb3\npart P U 2x2 pattern S\nend\n",
         "a.txt:2: unknown drawing command \"spline\""},
        {"library l.lb3\npart P U 2x2\n  alias P\nend\n", "a.txt:2: name P given twice"},
        {"library l.lb3\npart P U 2x2\n  pin L1 - X = 1\nend\n", "a.txt:3: bad pin marks \"X\""},
        {"library l.lb3\npart P U 2x2\n", "a.txt:2: missing \"end\""},
        {"part P U 2x2\nend\n", "a.txt:1: a part before any library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_desc = {};
        m_error.clear();
        EXPECT_FALSE(Read({c.text}) && Write());
        EXPECT_NE(m_error.find(c.message), std::string::npos) << m_error;
    }
}

TEST_F(LibraryBuilderTest, APartNameBelongsToOneLibrary) {
    ASSERT_TRUE(Read({"library one.lb3\npart P U 2x2\nend\n",
                      "library two.lb3\npart Q U 2x2\n  alias P\nend\n"}));
    EXPECT_FALSE(Write());
    EXPECT_EQ(m_error, "b.txt:1: P is in one.lb3 already");
}

// One pattern of 21 x 11 dots with a stroke across row 5, used by a part of 2 x 1 grid steps
// with an alias and two pins, one of them with its number hidden.
TEST_F(LibraryBuilderTest, WritesPatternPartsAndAliases) {
    ASSERT_TRUE(
        Read({"pattern T 2x1\n  line 0 5 20 5\nend\n"
              "library t.lb3\n"
              "part P Q 2x1 pattern T\n  alias P2\n  pin T1 - H = 1\n  pin B1 - N = 2\n"
              "end\n"}))
        << m_error;
    ASSERT_TRUE(Write()) << m_error;
    // Rows of 21 dots take three bytes, six characters "@" + nibble; row 5 holds dots 0 to 20:
    // FF FF F8.
    std::string rows;
    for (int y = 0; y < 11; ++y) rows += (y == 5 ? "OOOOOH" : "@@@@@@") + std::string("\r\n");
    EXPECT_EQ(platform::fs::ReadFile(m_temp.Path() + "out/t.lb3").value_or("<missing>"),
              "+QARN3_LIB_V.1.0\r\n"
              "+PTN,N:T,X:21,Y:11\r\n"
              "+BMP\r\n" +
                  rows +
                  "-BMP\r\n"
                  "-PTN\r\n"
                  "+COMP,N:P\r\n"
                  "D:0,X:2,Y:1,B:1\r\n"
                  "R:Q\r\n"
                  "P:T\r\n"
                  "+PIN,N:,L:T1,T:m,M:1,-PIN\r\n"
                  "+PIN,N:,L:B1,T:N,M:2,-PIN\r\n"
                  "-COMP\r\n"
                  "+ALIAS,A:P2,N:P,-ALIAS\r\n"
                  "-QARN3_LIB_V.1.0\r\n");
}

// data/LIB holds the ten default libraries, each byte for byte what the generator writes from
// tools/mklibs/desc. After a change of the description, run build/toolbin/mklibs
// tools/mklibs/desc data/LIB and look at the symbols with mklibs_preview.
TEST_F(LibraryBuilderTest, ShippedLibrariesAreTheGeneratorsOutput) {
    ASSERT_TRUE(ReadDescriptionFolder(kSource + "/tools/mklibs/desc", m_desc, m_error)) << m_error;
    ASSERT_TRUE(Write()) << m_error;
    std::vector<std::string> shipped = platform::fs::ListFolder(kSource + "/data/LIB");
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(shipped,
              (std::vector<std::string>{"Analog.lb3", "Consw.lb3", "Digital.lb3", "Discrete.lb3",
                                        "Logic74.lb3", "P-COM001.LB3", "P-COM002.LB3", "Pwrsym.LB3",
                                        "Testic.lb3", "Userlib.LB3"}));
    std::vector<std::string> written = platform::fs::ListFolder(m_temp.Path() + "out");
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, shipped);
    for (const std::string& name : shipped) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(platform::fs::ReadFile(kSource + "/data/LIB/" + name) ==
                    platform::fs::ReadFile(m_temp.Path() + "out/" + name));
    }
}

}  // namespace
