#include <gtest/gtest.h>

#include "libstore/dvodata.h"
#include "libtest.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

using libtest::Bytes;
using libtest::Dump;
using libtest::Fixture;

namespace {

class Lb3 : public libtest::TempDir {
protected:
    // Reads a text given with LF line ends.
    bool ReadText(CDvoData& d, const std::string& text) {
        EXPECT_TRUE(platform::fs::WriteFile(Path("in.LB3"), text));
        return d.ReadLb3(Path("in.LB3"));
    }
};

TEST_F(Lb3, SampleReadsAndWritesBackByteForByte) {
    CDvoData d;
    ASSERT_TRUE(d.ReadLb3(Fixture("sample.LB3"))) << d.GetLastError();
    EXPECT_EQ(Dump(d), "ptn DIP 3x2 a000 4000\nIC1 = U 2x2 b1 h0 p:DIP [A L1 f0 D1]\n");
    ASSERT_TRUE(d.WriteLb3(Path("out.LB3")));
    EXPECT_EQ(Bytes(Path("out.LB3")), Bytes(Fixture("sample.LB3")));
}

// The pin line for each kind of number list, and what a reader makes of it again.
TEST_F(Lb3, PinMarksAndNumbers) {
    struct Case {
        std::vector<std::string> numbers;
        int flags;
        const char* line;
        std::vector<std::string> readBack;
    };
    const std::vector<Case> cases = {
        {{"D1"}, 0, "+PIN,N:A,L:L1,T:,M:1,-PIN", {"D1"}},
        {{"H1"}, 0, "+PIN,N:A,L:L1,T:m,M:1,-PIN", {"H1"}},
        // "D" alone is a block text that is not empty: its "M:" has no value and reads back
        // as a block without a number. Only an empty block text writes the blank.
        {{"D"}, 0, "+PIN,N:A,L:L1,T:,M:,-PIN", {""}},
        {{""}, 0, "+PIN,N:A,L:L1,T:%20,-PIN", {""}},
        {{"D", "D5", "H"}, 0, "+PIN,N:A,L:L1,T:,M:,M:5,M:,-PIN", {"D5", "", ""}},
        {{"D1"},
         CPinInfo::kShort | CPinInfo::kClock | CPinInfo::kNegation,
         "+PIN,N:A,L:L1,T:NSC,M:1,-PIN",
         {"D1"}},
        {{"H1", "H2"}, 0, "+PIN,N:A,L:L1,T:m,M:1,M:2,-PIN", {"H1", "H2"}},
        // A hidden number after a shown one gets its own "T:m" and reads back hidden.
        {{"D1", "H2", "H3"},
         CPinInfo::kClock,
         "+PIN,N:A,L:L1,T:C,M:1,T:m,M:2,M:3,-PIN",
         {"D1", "H2", "H3"}},
        // No form reads these back: a shown number after a hidden one reads as hidden, and an
        // empty block before a numbered one moves the numbers up.
        {{"H1", "D2"}, 0, "+PIN,N:A,L:L1,T:m,M:1,M:2,-PIN", {"H1", "H2"}},
        {{"", "D7"}, 0, "+PIN,N:A,L:L1,T:%20,M:7,-PIN", {"D7", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CDvoData d;
        CPartInfo* part = libtest::AddPart(d, "P");
        part->SetBlockCount(static_cast<int>(c.numbers.size()));
        libtest::AddPin(*part, "A", CPinInfo::kLeft, 1, c.numbers, c.flags);
        ASSERT_TRUE(d.WriteLb3(Path("pin.LB3")));
        const std::string text = Bytes(Path("pin.LB3"));
        EXPECT_NE(text.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << text;
        CDvoData back;
        ASSERT_TRUE(back.ReadLb3(Path("pin.LB3"))) << back.GetLastError();
        EXPECT_EQ(back.m_Parts.at(0)->m_Pins.at(0)->m_Numbers, c.readBack);
        EXPECT_EQ(back.m_Parts[0]->m_Pins[0]->m_nFlags, c.flags);
    }
}

TEST_F(Lb3, AliasLine) {
    CDvoData d;
    CPartInfo* part = libtest::AddPart(d, "A");
    part->m_Pins.clear();
    auto alias = std::make_unique<CNameEntry>();
    alias->m_strName = "B";
    alias->m_pPart = part;
    d.m_Names.push_back(std::move(alias));
    ASSERT_TRUE(d.WriteLb3(Path("a.LB3")));
    EXPECT_EQ(Bytes(Path("a.LB3")),
              "+QARN3_LIB_V.1.0\r\n+COMP,N:A\r\nD:0,X:2,Y:2,B:1\r\nR:U\r\n-COMP\r\n"
              "+ALIAS,A:B,N:A,-ALIAS\r\n-QARN3_LIB_V.1.0\r\n");
    CDvoData back;
    ASSERT_TRUE(back.ReadLb3(Path("a.LB3")));
    EXPECT_EQ(Dump(back), "A = U 2x2 b1 h0 p:-\nB -> A\n");
}

TEST_F(Lb3, ReadingRules) {
    const std::string h = "+QARN3_LIB_V.1.0\n";
    const std::string ptn = "+PTN,N:P,X:3,Y:2\n+BMP\nJ@\nD@\n-BMP\n-PTN\n";
    const std::string comp = "+COMP,N:C\nX:2,Y:2,B:1\n";
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::string dump;  // what the library holds afterwards
    };
    const std::vector<Case> cases = {
        {"wrong header", "+QARN2_LIB\n" + ptn, false, ""},
        {"no trailer needed", h + ptn, true, "ptn P 3x2 a000 4000\n"},
        {"LF and CR LF alike", "+QARN3_LIB_V.1.0\r\n+COMP,N:C\r\nX:1,Y:1,B:1,-COMP\r\n", true,
         "C = U 1x1 b1 h0 p:-\n"},
        {"pattern named before it exists", h + comp + "P:P\n-COMP\n" + ptn, true,
         "ptn P 3x2 a000 4000\nC = U 2x2 b1 h0 p:-\n"},
        {"unknown block skipped", h + "+FOO,X:1\n+COMP\n-FOO\n" + ptn, true,
         "ptn P 3x2 a000 4000\n"},
        {"unknown block not closed", h + ptn + "+FOO,X:1\n", false, "ptn P 3x2 a000 4000\n"},
        {"cut inside +COMP", h + ptn + comp + "+PIN,N:A,-PIN\n", false, "ptn P 3x2 a000 4000\n"},
        {"cut inside +PIN", h + comp + "+PIN,N:A\n", false, ""},
        {"cut inside +BMP", h + "+PTN,N:P,X:3,Y:2\n+BMP\nJ@\n", false, ""},
        {"cut inside +PTN", h + "+PTN,N:P,X:3,Y:2\n+BMP\nJ@\n-BMP\n", false, ""},
        {"cut inside +ALIAS", h + comp + "-COMP\n+ALIAS,A:D,N:C\n", false, "C = U 2x2 b1 h0 p:-\n"},
        {"alias of an unknown name", h + "+ALIAS,A:D,N:X,-ALIAS\n", true, ""},
        {"second B:", h + "+COMP,N:C\nX:2,Y:2,B:1,B:2\n-COMP\n", false, ""},
        {"B:0 then B:", h + "+COMP,N:C\nX:2,Y:2,B:0,B:2\n-COMP\n", true, "C = U 2x2 b2 h0 p:-\n"},
        {"257 blocks", h + "+COMP,N:C\nX:2,Y:2,B:257\n-COMP\n", false, ""},
        {"negative size", h + "+COMP,N:C\nX:-1,Y:2,B:1\n-COMP\n", false, ""},
        {"number beyond int", h + "+COMP,N:C\nX:99999999999,Y:2,B:1\n-COMP\n", false, ""},
        // The part geometry is 10 units a grid step: a larger body would overflow it.
        {"largest body", h + "+COMP,N:C\nX:65535,Y:2,B:1\n-COMP\n", true,
         "C = U 65535x2 b1 h0 p:-\n"},
        {"body beyond the bound", h + "+COMP,N:C\nX:2,Y:229256335,B:1\n-COMP\n", false, ""},
        {"pin before B:", h + "+COMP,N:C\nX:2,Y:2\n+PIN,N:A,-PIN\n-COMP\n", false, ""},
        {"foreign closer", h + comp + "-PTN\n", false, ""},
        {"part without name", h + "+COMP\nX:2,Y:2,B:1\n-COMP\n", false, ""},
        {"pin sides and positions",
         h + "+COMP,N:C,X:2,Y:2,B:2\n+PIN,N:A,L:X5,M:1,M:2,M:3,-PIN\n+PIN,L:T300,-PIN\n-COMP\n",
         true, "C = U 2x2 b2 h0 p:- [A B5 f0 D1 D2] [ T0 f0 '' '']\n"},
        {"broken escape", h + ptn + "+COMP,N:C%4\n", false, "ptn P 3x2 a000 4000\n"},
        {"pattern side too large", h + "+PTN,N:P,X:40000,Y:2\n+BMP\n-BMP\n-PTN\n", false, ""},
        {"pattern bitmap too large", h + "+PTN,N:P,X:30000,Y:30000\n+BMP\n-BMP\n-PTN\n", false, ""},
        // The bitmap keeps the size it was read with.
        {"size after the bitmap", h + "+PTN,N:P,X:3,Y:2\n+BMP\nJ@\nD@\n-BMP\nX:4000,Y:900\n-PTN\n",
         true, "ptn P 3x2 a000 4000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDvoData d;
        EXPECT_EQ(ReadText(d, c.text), c.ok) << d.GetLastError();
        EXPECT_EQ(Dump(d), c.dump);
        EXPECT_EQ(d.GetLastError().empty(), c.ok) << d.GetLastError();
    }
}

TEST_F(Lb3, TooManyPinsAreRefused) {
    // 256 blocks a pin: 8,193 pins ask for more than two million number texts.
    std::string text = "+QARN3_LIB_V.1.0\n+COMP,N:C,X:2,Y:2,B:256\n";
    for (int i = 0; i < 8193; ++i) text += "+PIN,-PIN\n";
    text += "-COMP\n";
    CDvoData d;
    EXPECT_FALSE(ReadText(d, text));
    EXPECT_TRUE(d.m_Parts.empty());
}

TEST_F(Lb3, FailedWriteKeepsTheOldFile) {
    const std::string old = "+QARN3_LIB_V.1.0\r\n-QARN3_LIB_V.1.0\r\n";
    ASSERT_TRUE(platform::fs::WriteFile(Path("lib.LB3"), old));
    CDvoData d;
    ASSERT_TRUE(d.ReadLb3(Fixture("sample.LB3")));
    libtest::AddPin(*d.m_Parts[0], "BAD", 7, 0, {"D1"});  // a side no letter stands for
    EXPECT_FALSE(d.WriteLb3(Path("lib.LB3")));
    EXPECT_FALSE(d.GetLastError().empty());
    EXPECT_EQ(Bytes(Path("lib.LB3")), old);
    EXPECT_EQ(platform::fs::ListFolder(m_dir), std::vector<std::string>{"lib.LB3"});

    d.m_Parts[0]->m_Pins.pop_back();
    EXPECT_FALSE(d.WriteLb3(Path("missing/lib.LB3")));
    ASSERT_TRUE(d.WriteLb3(Path("lib.LB3")));
    EXPECT_EQ(Bytes(Path("lib.LB3")), Bytes(Fixture("sample.LB3")));
}

// A binary library may hold what the text form cannot: a pattern without a name or rows, a
// part of size 0 or without blocks, a nameless entry. Written as text, the reader would refuse
// the file from there on, so the writer refuses the library and writes nothing.
TEST_F(Lb3, WhatTheTextFormCannotHoldIsRefused) {
    struct Case {
        const char* what;
        std::size_t offset;  // into small.LIB (see small.LIB.txt)
        char value;
        const char* named;  // in the error text
    } cases[] = {
        {"pattern height 0", 134, 0, "パターン"},  // full-scale record of DIP: height word
        {"pattern width 0", 132, 0, "パターン"},   // width word
        {"nameless pattern", 130, 3, "パターン"},  // pattern-name table: the empty text at 3
        {"part width 0", 72, 0, "IC1"},            // part record of IC1 and IC2: X
        {"part height 0", 73, 0, "IC1"},           // Y
        {"nameless part", 54, 3, "名前"},          // name table: IC1's name
    };
    for (const Case& c : cases) {
        std::string lib = Bytes(Fixture("small.LIB"));
        lib[c.offset] = c.value;
        ASSERT_TRUE(platform::fs::WriteFile(Path("in.LIB"), lib));
        CDvoData d;
        ASSERT_TRUE(d.ReadQxLibrary(Path("in.LIB"))) << c.what;
        EXPECT_FALSE(d.WriteLb3(Path("out.LB3"))) << c.what;
        EXPECT_NE(d.GetLastError().find(c.named), std::string::npos) << c.what;
        EXPECT_FALSE(platform::fs::Exists(Path("out.LB3"))) << c.what;
    }
    // The library as it is writes and reads back.
    CDvoData d;
    ASSERT_TRUE(d.ReadQxLibrary(Fixture("small.LIB")));
    ASSERT_TRUE(d.WriteLb3(Path("out.LB3")));
    CDvoData back;
    EXPECT_TRUE(back.ReadLb3(Path("out.LB3"))) << back.GetLastError();
}

}  // namespace
