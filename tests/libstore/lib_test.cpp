#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "libstore/dvodata.h"
#include "libtest.h"
#include "platform/fs/files.h"
#include "tests/common/diskfaults.h"

using libtest::Bytes;
using libtest::Dump;
using libtest::Fixture;

namespace {

class Lib : public libtest::TempDir {};

std::string Header(int n, unsigned offset) {
    std::string h("LIB FOR QX000\x1A\0\0", 16);
    h += static_cast<char>(n & 0xFF);
    h += static_cast<char>((n >> 8) & 0xFF);
    for (int i = 0; i < 6; ++i)
        h += std::string(1, static_cast<char>(offset)) + std::string(3, '\0');
    return h + std::string(12, '\0');
}

TEST_F(Lib, EmptyLibrary) {
    CDvoData d;
    ASSERT_TRUE(d.WriteQxLibrary(Path("e.LIB"))) << d.GetLastError();
    EXPECT_EQ(Bytes(Path("e.LIB")), Header(0, 54));
    ASSERT_EQ(Bytes(Path("e.LIB")).size(), 54u);

    libtest::AddPart(d, "X");
    ASSERT_TRUE(d.ReadQxLibrary(Path("e.LIB")));
    EXPECT_EQ(Dump(d), "");

    ASSERT_TRUE(platform::fs::WriteFile(Path("zero.LIB"), ""));
    libtest::AddPart(d, "X");
    EXPECT_TRUE(d.ReadQxLibrary(Path("zero.LIB")));
    EXPECT_EQ(Dump(d), "");

    ASSERT_TRUE(platform::fs::WriteFile(Path("short.LIB"), Header(0, 54).substr(0, 40)));
    EXPECT_FALSE(d.ReadQxLibrary(Path("short.LIB")));

    // A file that cannot be opened leaves the library as it was.
    libtest::AddPart(d, "X");
    EXPECT_FALSE(d.ReadQxLibrary(Path("none.LIB")));
    EXPECT_EQ(Dump(d), "X = U 2x2 b1 h0 p:-\n");
}

// small.LB3 and small.LIB hold the same library: patterns at three scales, a pin name with an
// overline, letters and hidden numbers, shared strings and an alias.
TEST_F(Lib, GoldenFileBothWays) {
    CDvoData d;
    ASSERT_TRUE(d.ReadLb3(Fixture("small.LB3"))) << d.GetLastError();
    ASSERT_TRUE(d.WriteQxLibrary(Path("small.LIB"))) << d.GetLastError();
    EXPECT_EQ(Bytes(Path("small.LIB")), Bytes(Fixture("small.LIB")));

    CDvoData back;
    ASSERT_TRUE(back.ReadQxLibrary(Fixture("small.LIB"))) << back.GetLastError();
    EXPECT_EQ(Dump(back),
              "ptn DIP 10x3 8040 0000 0800\n"
              "IC1 = U 2x3 b2 h0 p:DIP [\\RESET L1 f8 DA3 H12] [ R2 f5 D511 D7]\n"
              "IC2 -> IC1\n"
              "R = R 1x4 b1 h0 p:- [\\RESET T0 f0 HZ9] [A B255 f4 D1]\n");
    EXPECT_EQ(Dump(back), Dump(d));
    ASSERT_TRUE(back.WriteLb3(Path("small.LB3")));
    EXPECT_EQ(Bytes(Path("small.LB3")), Bytes(Fixture("small.LB3")));
}

TEST_F(Lib, NumbersWithoutDigitsAndUnnamedParts) {
    CDvoData d;
    CPartInfo* part = libtest::AddPart(d, "C");
    part->SetBlockCount(3);
    libtest::AddPin(*part, "A", CPinInfo::kLeft, 0, {"D", "H", ""});
    // A part no name reaches is stored but not read back, so it is not checked either.
    d.m_Parts.push_back(std::make_unique<CPartInfo>());
    d.m_Parts.back()->m_nHalfPitch = 1;
    ASSERT_TRUE(d.WriteQxLibrary(Path("n.LIB"))) << d.GetLastError();
    const std::string bytes = Bytes(Path("n.LIB"));
    // The part record at 60: 12 bytes, then pin word, name offset and three number words.
    EXPECT_EQ(bytes.substr(60 + 16, 6), std::string("\x00\x00\x00\x80\x00\x00", 6));
    CDvoData back;
    ASSERT_TRUE(back.ReadQxLibrary(Path("n.LIB")));
    EXPECT_EQ(Dump(back), "C = U 2x2 b3 h0 p:- [A L0 f0 D0 H0 D0]\n");
}

TEST_F(Lib, OldFileIsKeptAsDollarIb) {
    CDvoData d;
    ASSERT_TRUE(d.ReadLb3(Fixture("small.LB3")));
    ASSERT_TRUE(platform::fs::WriteFile(Path("lib.LIB"), "old"));
    ASSERT_TRUE(platform::fs::WriteFile(Path("lib.$ib"), "older"));
    ASSERT_TRUE(d.WriteQxLibrary(Path("lib.LIB")));
    EXPECT_EQ(Bytes(Path("lib.$ib")), "old");
    EXPECT_EQ(Bytes(Path("lib.LIB")), Bytes(Fixture("small.LIB")));
    EXPECT_EQ(platform::fs::ListFolder(m_dir), (std::vector<std::string>{"lib.$ib", "lib.LIB"}));

    EXPECT_FALSE(d.WriteQxLibrary(Path("missing/lib.LIB")));
    EXPECT_EQ(d.GetLastWriteError(), CDvoData::kLibWriteFailed);
    EXPECT_EQ(d.GetLastError(), "ファイルへの書き込みに失敗しました");
}

// Saved through a symbolic link, the library the link leads to is the one replaced, and its old
// bytes are kept as ".$ib" beside it; the link stays a link. A write that would be refused
// there (a backup's name, a name of the suite's own, led onto another library) changes nothing,
// not even an earlier ".$ib".
TEST_F(Lib, OldFileIsKeptAsDollarIbWhereTheLinkLeads) {
    namespace fs = platform::fs;
    CDvoData d;
    ASSERT_TRUE(d.ReadLb3(Fixture("small.LB3")));
    ASSERT_TRUE(fs::MakeFolders(Path("shared")) && fs::MakeFolders(Path("Back")));
    ASSERT_TRUE(fs::WriteFile(Path("shared/real.LIB"), "old"));
    ASSERT_EQ(::symlink("shared/real.LIB", Path("link.LIB").c_str()), 0);
    ASSERT_TRUE(d.WriteQxLibrary(Path("link.LIB")));
    EXPECT_EQ(Bytes(Path("shared/real.LIB")), Bytes(Fixture("small.LIB")));
    EXPECT_EQ(Bytes(Path("shared/real.$ib")), "old");
    EXPECT_EQ(fs::ListFolder(m_dir), (std::vector<std::string>{"Back", "link.LIB", "shared"}));
    EXPECT_EQ(std::filesystem::read_symlink(Path("link.LIB")), "shared/real.LIB");

    ASSERT_TRUE(fs::WriteFile(Path("Back/back_link.$ib"), "older backup"));
    ASSERT_EQ(::symlink("../shared/real.LIB", Path("Back/back_link.LIB").c_str()), 0);
    EXPECT_FALSE(d.WriteQxLibrary(Path("Back/back_link.LIB"), fs::EWriteName::Own));
    EXPECT_EQ(Bytes(Path("Back/back_link.$ib")), "older backup");
    EXPECT_EQ(Bytes(Path("shared/real.LIB")), Bytes(Fixture("small.LIB")));
    EXPECT_EQ(Bytes(Path("shared/real.$ib")), "old");
}

// A save stopped after any step on the disk leaves the library file old or new, never a part;
// the ".LIB" writer's ".$ib" is then the copy before or the old file, and holds the old file
// whenever the new one is in place. Both forms; temporaries go at the next write there.
TEST_F(Lib, AStopAtAnyStepOfASaveLosesNoLibrary) {
    CDvoData d;
    ASSERT_TRUE(d.ReadLb3(Fixture("small.LB3")));
    const struct {
        const char* file;
        bool (CDvoData::*write)(const std::string&, platform::fs::EWriteName);
        const char* backup;  // nullptr: none
    } writers[] = {
        {"lib.LIB", &CDvoData::WriteQxLibrary, "lib.$ib"},
        {"lib.LB3", &CDvoData::WriteLb3, nullptr},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.file);
        auto before = [&] {
            ASSERT_TRUE(platform::fs::WriteFile(Path(w.file), "old"));
            if (w.backup) {
                ASSERT_TRUE(platform::fs::WriteFile(Path(w.backup), "older"));
            }
        };
        before();
        std::size_t steps = 0;
        {
            CDiskFaultPlan count;
            ASSERT_TRUE((d.*w.write)(Path(w.file), platform::fs::EWriteName::Given));
            steps = count.Steps().size();
        }
        const std::string written = Bytes(Path(w.file));
        ASSERT_NE(written, "old");
        for (std::size_t stop = 0; stop <= steps; ++stop) {
            SCOPED_TRACE("stopped after " + std::to_string(stop));
            before();
            {
                CDiskFaultPlan disk;
                disk.StopAfter(stop);
                (void)(d.*w.write)(Path(w.file), platform::fs::EWriteName::Given);
            }
            const std::string now = Bytes(Path(w.file));
            EXPECT_TRUE(now == "old" || now == written) << now;
            EXPECT_EQ(now == written, stop == steps);
            if (w.backup) {
                const std::string kept = Bytes(Path(w.backup));
                EXPECT_TRUE(kept == "older" || kept == "old") << kept;
                if (now == written) {
                    EXPECT_EQ(kept, "old");
                }
            }
            ASSERT_TRUE(platform::fs::WriteFile(Path("other"), ""));
            ASSERT_TRUE(platform::fs::RemoveFile(Path("other")));
            for (const std::string& name : platform::fs::ListFolder(m_dir))
                EXPECT_NE(name.rfind(".tebrix-save-", 0), 0u) << name;
        }
        for (const std::string& name : platform::fs::ListFolder(m_dir))
            ASSERT_TRUE(platform::fs::RemoveFile(Path(name)));
    }
}

// What ".LIB" cannot hold is refused before any file is touched, naming part and field.
TEST_F(Lib, RefusesWhatItCannotHold) {
    struct Case {
        const char* name;
        void (*change)(CDvoData&);
        int error;
        const char* words;  // in the message
    };
    const std::vector<Case> cases = {
        {"number above 511", [](CDvoData& d) { d.m_Parts[0]->m_Pins[0]->m_Numbers[0] = "D600"; },
         CDvoData::kLibCannotHold, "\"600\""},
        {"two letters", [](CDvoData& d) { d.m_Parts[0]->m_Pins[0]->m_Numbers[1] = "HAB3"; },
         CDvoData::kLibCannotHold, "ブロック 2 の番号 \"AB3\""},
        {"half pitch", [](CDvoData& d) { d.m_Parts[0]->m_nHalfPitch = 1; },
         CDvoData::kLibCannotHold, "ハーフピッチ"},
        {"Shift-JIS pin name", [](CDvoData& d) { d.m_Parts[0]->m_Pins[0]->m_strName = "\x82\xA0"; },
         CDvoData::kLibCannotHold, "ピン \"あ\""},
        {"pin name ending in \\",
         [](CDvoData& d) { d.m_Parts[0]->m_Pins[0]->m_strName = "A\\\\\\"; },
         CDvoData::kLibCannotHold, "\\ で終わって"},
        {"pin name of 128 stored bytes",
         [](CDvoData& d) { d.m_Parts[0]->m_Pins[0]->m_strName = std::string(128, 'P'); },
         CDvoData::kLibCannotHold, "長すぎます"},
        {"256 blocks", [](CDvoData& d) { d.m_Parts.back()->SetBlockCount(256); },
         CDvoData::kLibCannotHold, "部品 \"R\": ブロック数 256"},
        {"width 256", [](CDvoData& d) { d.m_Parts[0]->m_nX = 256; }, CDvoData::kLibCannotHold,
         "部品 \"IC1\": 幅 X 256"},
        {"height 300", [](CDvoData& d) { d.m_Parts[0]->m_nY = 300; }, CDvoData::kLibCannotHold,
         "高さ Y 300"},
        {"position 300", [](CDvoData& d) { d.m_Parts[0]->m_Pins[1]->m_nPos = 300; },
         CDvoData::kLibCannotHold, "位置 300"},
        {"pattern rows over 128 bytes",
         [](CDvoData& d) {
             d.m_Patterns[0]->m_nWidth = 1025;
             d.m_Patterns[0]->Allocate();
         },
         CDvoData::kLibTooLarge, "データのサイズが大きすぎます。\n分割してください。"},
        {"pattern record over 32,000 bytes",
         [](CDvoData& d) {
             d.m_Patterns[0]->m_nWidth = 1024;
             d.m_Patterns[0]->m_nHeight = 250;
             d.m_Patterns[0]->Allocate();
         },
         CDvoData::kLibTooLarge, "分割してください。"},
        {"name of a part outside the library", [](CDvoData& d) { d.m_Names[2]->m_pPart = nullptr; },
         CDvoData::kLibInconsistent, "データの不整合を発生しました"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDvoData d;
        ASSERT_TRUE(d.ReadLb3(Fixture("small.LB3")));
        c.change(d);
        ASSERT_TRUE(platform::fs::WriteFile(Path("lib.LIB"), "old"));
        EXPECT_FALSE(d.WriteQxLibrary(Path("lib.LIB")));
        EXPECT_EQ(d.GetLastWriteError(), c.error);
        EXPECT_NE(d.GetLastError().find(c.words), std::string::npos) << d.GetLastError();
        EXPECT_EQ(Bytes(Path("lib.LIB")), "old");
        EXPECT_EQ(platform::fs::ListFolder(m_dir), std::vector<std::string>{"lib.LIB"});
    }
}

TEST_F(Lib, FileSizeLimit) {
    // One pattern of 1,024 x 240 dots: 30,724 + 7,684 + 1,252 bytes at the three scales. With
    // one part "U" of no pins named by a name of L letters the file is 39,745 + L bytes.
    auto make = [](CDvoData& d, std::size_t letters) {
        d.m_Patterns.push_back(std::make_unique<CPtnData>());
        CPtnData& p = *d.m_Patterns.back();
        p.m_strName = "P";
        p.m_nWidth = 1024;
        p.m_nHeight = 240;
        p.Allocate();
        libtest::AddPart(d, std::string(letters, 'A'));
    };
    CDvoData fits;
    make(fits, 25789);
    ASSERT_TRUE(fits.WriteQxLibrary(Path("a.LIB"))) << fits.GetLastError();
    EXPECT_EQ(Bytes(Path("a.LIB")).size(), 65534u);

    CDvoData over;
    make(over, 25790);
    ASSERT_TRUE(platform::fs::WriteFile(Path("b.LIB"), "old"));
    EXPECT_FALSE(over.WriteQxLibrary(Path("b.LIB")));
    EXPECT_EQ(over.GetLastWriteError(), CDvoData::kLibTooLarge);
    EXPECT_EQ(over.GetLastError(), "データのサイズが大きすぎます。\n分割してください。");
    EXPECT_EQ(Bytes(Path("b.LIB")), "old");
}

// Damaged files: every offset, count and length is checked against the file.
TEST_F(Lib, DamagedFiles) {
    const std::string good = Bytes(Fixture("small.LIB"));
    ASSERT_EQ(good.size(), 177u);
    auto patch = [&good](std::size_t at, std::string bytes) {
        std::string f = good;
        return f.replace(at, bytes.size(), bytes);
    };
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
        std::string dump;  // what stays in the library
    };
    const std::vector<Case> cases = {
        {"wrong magic", patch(3, "!"), "LIB ファイルではありません", ""},
        {"negative name count", patch(16, "\xFF\xFF"), "名前の数が負", ""},
        {"name table outside", patch(18, std::string("\xB0\x00\x00\x00", 4)), "領域の位置", ""},
        {"pool outside", patch(38, std::string("\x00\x01\x00\x00", 4)), "領域の位置", ""},
        {"pattern data before its table", patch(34, std::string("\x70\x00\x00\x00", 4)),
         "領域の位置", ""},
        {"name string outside", patch(54, std::string("\x60\x00\x00\x00", 4)), "(名前)", ""},
        {"last name without its zero", good.substr(0, 176), "(名前)", ""},
        {"part record outside", patch(70, std::string("\x90\x00", 2)), "部品の位置", ""},
        {"too many pins", patch(72 + 10, std::string("\x40\x00", 2)), "ピンの数", ""},
        {"pin name length past the end", patch(153 + 14, "\x30"), "ピン名", ""},
        {"pattern taller than the file", patch(132 + 2, std::string("\x00\x10", 2)),
         "パターンの大きさ", ""},
        {"pattern name outside", patch(130, std::string("\x00\x40", 2)), "パターン名", ""},
        // An unknown pattern index: what was read before it stays.
        {"unknown pattern", patch(100 + 8, std::string("\x07\x00", 2)), "パターン番号",
         "ptn DIP 10x3 8040 0000 0800\n"
         "IC1 = U 2x3 b2 h0 p:DIP [\\RESET L1 f8 DA3 H12] [ R2 f5 D511 D7]\nIC2 -> IC1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platform::fs::WriteFile(Path("bad.LIB"), c.file));
        CDvoData d;
        libtest::AddPart(d, "OLD");
        EXPECT_FALSE(d.ReadQxLibrary(Path("bad.LIB")));
        EXPECT_NE(d.GetLastError().find(c.reason), std::string::npos) << d.GetLastError();
        EXPECT_EQ(Dump(d), c.dump);
    }
    // A pin name whose length byte is 128 or more reads as an empty name.
    ASSERT_TRUE(platform::fs::WriteFile(Path("long.LIB"), patch(153 + 14, "\x80")));
    CDvoData d;
    ASSERT_TRUE(d.ReadQxLibrary(Path("long.LIB")));
    EXPECT_EQ(d.m_Parts[1]->m_Pins[1]->m_strName, "");
    // Longer than any ".LIB" can be.
    ASSERT_TRUE(platform::fs::WriteFile(Path("huge.LIB"), good + std::string(70000, '\0')));
    EXPECT_FALSE(d.ReadQxLibrary(Path("huge.LIB")));
}

}  // namespace
