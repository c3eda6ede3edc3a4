/*
 * Checks a new part's defaults and how SetBlockCount resizes pin number lists. Checks that
 * RemoveAll clears the lists, the title, the path and the flags. Checks that IsSamePattern
 * compares only the size and the dots inside the width, and how Dump shows names sharing a part.
 */
#include "libstore/dvodata.h"

#include <gtest/gtest.h>

#include "libtest.h"

namespace {

TEST(DvoData, NewObjectsAndBlockCount) {
    CPartInfo part;
    EXPECT_EQ(part.m_strPrefix, "U");
    EXPECT_EQ(part.m_nX, 2);
    EXPECT_EQ(part.m_nY, 2);
    EXPECT_EQ(part.m_nBlocks, 1);
    EXPECT_EQ(part.m_nHalfPitch, 0);
    EXPECT_EQ(part.m_pPattern, nullptr);

    libtest::AddPin(part, "A", CPinInfo::kLeft, 1, {"D5"});
    part.SetBlockCount(3);
    EXPECT_EQ(part.m_nBlocks, 3);
    // Growing to three blocks keeps "D5" and fills the new blocks with "D", a number without
    // digits; shrinking back to one drops them again.
    EXPECT_EQ(part.m_Pins[0]->m_Numbers, (std::vector<std::string>{"D5", "D", "D"}));
    part.SetBlockCount(1);
    EXPECT_EQ(part.m_Pins[0]->m_Numbers, (std::vector<std::string>{"D5"}));
}

TEST(DvoData, RemoveAllEmptiesEverything) {
    CDvoData d;
    d.m_Patterns.push_back(std::make_unique<CPtnData>());
    libtest::AddPart(d, "A");
    d.m_strTitle = "x.LB3";
    d.m_strPath = "/x.LB3";
    d.m_bModified = d.m_bNamed = 1;
    d.RemoveAll();
    EXPECT_TRUE(d.m_Patterns.empty() && d.m_Parts.empty() && d.m_Names.empty());
    EXPECT_EQ(d.m_strTitle + d.m_strPath, "");
    EXPECT_EQ(d.m_bModified + d.m_bNamed, 0);
}

TEST(DvoData, IsSamePattern) {
    auto make = [](int w, int h, const char* name) {
        CPtnData p;
        p.m_strName = name;
        p.m_nWidth = w;
        p.m_nHeight = h;
        p.Allocate();
        p.SetDot(0, 0, true);
        p.SetDot(w - 1, h - 1, true);
        return p;
    };
    const CPtnData a = make(10, 3, "A");
    CPtnData b = make(10, 3, "B");
    EXPECT_EQ(IsSamePattern(a, b), 0);  // names do not count
    // Width 10: the second byte of a row holds 2 dots; its six low bits lie outside.
    b.m_Bitmap[static_cast<std::size_t>(b.GetRowBytes()) + 1] |= 0x3F;
    EXPECT_EQ(IsSamePattern(a, b), 0);
    // Dot (9, 1) lies inside the width, so this one change makes the patterns differ.
    b.SetDot(9, 1, true);
    EXPECT_EQ(IsSamePattern(a, b), 1);
    EXPECT_EQ(IsSamePattern(a, make(11, 3, "A")), 1);
    EXPECT_EQ(IsSamePattern(a, make(10, 4, "A")), 1);
    // A width of 16 fills both row bytes, so no padding is left over.
    EXPECT_EQ(IsSamePattern(make(16, 2, "A"), make(16, 2, "A")), 0);
}

TEST(DvoData, MainNamesAndAliases) {
    CDvoData d;
    CPartInfo* part = libtest::AddPart(d, "A");
    for (const char* alias : {"B", "C"}) {
        auto e = std::make_unique<CNameEntry>();
        e->m_strName = alias;
        e->m_pPart = part;
        d.m_Names.push_back(std::move(e));
    }
    // B and C point at A's part, so only the first name gets the full line and the others print as
    // "-> A".
    EXPECT_EQ(libtest::Dump(d), "A = U 2x2 b1 h0 p:-\nB -> A\nC -> A\n");
}

}  // namespace
