// The library listing "work/list.txt" and the start of `list`.
#include <gtest/gtest.h>

#include "libedit/liblisting.h"
#include "platform/text/cp932.h"
#include "tests/libedit/libedittest.h"

using libedit::LibraryPath;
using libedit::LibraryValues;
using libedit::SFileChoice;
using libedit::test::AddPattern;
using libedit::test::CDlgFixture;
using libedit::test::ListText;
using platform::text::Sjis;

namespace {

std::string Blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

class ListingTest : public CDlgFixture {
protected:
    // "two.lib" (binary): seven names, the second 25 bytes long, and the patterns DIP and SOP.
    void WriteBinaryLibrary() {
        CDvoData lib;
        for (const char* name : {"A", "ABCDEFGHIJKLMNOPQRSTUVWXY", "B", "C", "D", "E", "F"}) {
            lib.m_Parts.push_back(std::make_unique<CPartInfo>());
            auto entry = std::make_unique<CNameEntry>();
            entry->m_strName = name;
            entry->m_pPart = lib.m_Parts.back().get();
            lib.m_Names.push_back(std::move(entry));
        }
        for (const char* name : {"DIP", "SOP"}) AddPattern(lib, name);
        ASSERT_TRUE(lib.WriteQxLibrary(folder / "LIB/two.lib"));
    }
    void WriteSettings(const std::string& library) {
        ASSERT_TRUE(folder.Write("Tebrix_Drafter.INI",
                                 "[Option]\r\nGrid=1\r\n[Library]\r\n" + library +
                                     "[Recent File List]\r\nFile1=C:\\DRW\\a.drw\r\n"));
    }

    // What the listing of small.LB3 (IC1, IC2, R; no patterns) holds after its heading.
    static std::string SmallNames() {
        return "      IC1" + Blanks(18) + "IC2" + Blanks(18) + "R" + Blanks(20) + "\r\n" +
               "      \r\n";  // the closing line of the patterns
    }
};

TEST_F(ListingTest, AllLibrariesOfTheSettingsFile) {
    OpenSmall();
    WriteBinaryLibrary();
    const std::string absolute = folder / "LIB/two.lib";
    WriteSettings("LIB0=LIB\\small.LB3\r\nLIB1=" + absolute + "\r\n");
    dlg.Library().m_bModified = 0;
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));

    const std::string expected =
        "\r\n" + Sjis("部品一覧リスト") + "\r\n" +
        // The relative path in the program folder, its "\" written as "/".
        "\r\n[LIB] " + (folder / "LIB/small.LB3") + "\r\n" + Sjis("  部品名：") + "\r\n" +
        SmallNames() +
        // The binary library: five names a line, a 25-byte name without blanks after it.
        "\r\n[LIB] " + absolute + "\r\n" + Sjis("  部品名：") + "\r\n" + "      A" + Blanks(20) +
        "ABCDEFGHIJKLMNOPQRSTUVWXY" + "B" + Blanks(20) + "C" + Blanks(20) + "D" + Blanks(20) +
        "\r\n" + "      E" + Blanks(20) + "F" + Blanks(20) + "\r\n" + Sjis("  ﾊﾟﾀｰﾝ名：") + "\r\n" +
        "      DIP" + Blanks(18) + "SOP" + Blanks(18) + "\r\n";
    EXPECT_EQ(folder.Read("work/list.txt"), expected);
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    EXPECT_TRUE(host.messages.empty());
    // The edited library is not touched.
    EXPECT_EQ(ListText(dlg.List()), "IC1 IC2= R");
    EXPECT_EQ(dlg.Library().m_Names.size(), 3u);
    EXPECT_FALSE(dlg.Library().m_bModified);
}

TEST_F(ListingTest, OneChosenLibrary) {
    ASSERT_TRUE(
        platform::fs::CopyFile(libedit::test::Fixture("small.LB3"), folder / "LIB/small.LB3"));
    host.paths = {SFileChoice{folder / "LIB/small.LB3", libedit::kTypeLb3}};
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_CHOSEN));
    ASSERT_EQ(host.dialogs.size(), 1u);
    EXPECT_FALSE(host.dialogs[0].save);
    EXPECT_EQ(host.dialogs[0].folder, folder / "LIB");
    EXPECT_EQ(host.dialogs[0].fileName, "*.LB3");
    // The heading has no colon.
    EXPECT_EQ(folder.Read("work/list.txt"), "\r\n" + Sjis("部品一覧リスト") + "\r\n\r\n[LIB] " +
                                                (folder / "LIB/small.LB3") + "\r\n" +
                                                Sjis("  部品名") + "\r\n" + SmallNames());
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    // Cancelled: the file stays empty, `list` is not started.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_CHOSEN));
    EXPECT_EQ(folder.Read("work/list.txt"), "");
    EXPECT_EQ(host.started.size(), 1u);
}

TEST_F(ListingTest, AnUnreadableLibraryEndsTheListing) {
    ASSERT_TRUE(
        platform::fs::CopyFile(libedit::test::Fixture("small.LB3"), folder / "LIB/small.LB3"));
    WriteSettings("LIB0=LIB/small.LB3\r\nLIB1=LIB/gone.LB3\r\nLIB2=LIB/small.LB3\r\n");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"ﾌｧｲﾙﾘｰﾄﾞｴﾗｰ : " + (folder / "LIB/gone.LB3") + "  "});
    EXPECT_EQ(folder.Read("work/list.txt"),
              "\r\n" + Sjis("部品一覧リスト") + "\r\n\r\n[LIB] " + (folder / "LIB/small.LB3") +
                  "\r\n" + Sjis("  部品名：") + "\r\n" + SmallNames() + "\r\n[LIB] " +
                  (folder / "LIB/gone.LB3") + "\r\n" + Sjis("  部品名：") + "\r\n");
    EXPECT_TRUE(host.started.empty());
}

TEST_F(ListingTest, WithoutALibrarySectionTheListingIsEmpty) {
    // No settings file: it is not created, and an empty listing is shown.
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));
    EXPECT_FALSE(platform::fs::Exists(folder / "Tebrix_Drafter.INI"));
    EXPECT_EQ(folder.Read("work/list.txt"), "");
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    // A section without libraries has the title alone.
    WriteSettings("");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));
    EXPECT_EQ(folder.Read("work/list.txt"), "\r\n" + Sjis("部品一覧リスト") + "\r\n");
}

// No limit of the settings file's size or of a path's length.
TEST_F(ListingTest, LongSettingsAndLongPaths) {
    const std::string deep = "LIB/" + std::string(200, 'a') + "/" + std::string(100, 'b') + ".LB3";
    ASSERT_TRUE(folder.Write(deep, *platform::fs::ReadFile(libedit::test::Fixture("small.LB3"))));
    std::string comments;
    while (comments.size() < 6000) comments += "; a comment line of the settings file\r\n";
    WriteSettings(comments + "LIB0=" + deep + "\r\n");
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(folder.Read("work/list.txt"), "\r\n" + Sjis("部品一覧リスト") + "\r\n\r\n[LIB] " +
                                                (folder / deep) + "\r\n" + Sjis("  部品名：") +
                                                "\r\n" + SmallNames());
}

TEST_F(ListingTest, AFailedStartOfListIsReported) {
    host.startSucceeds = false;
    ASSERT_TRUE(dlg.OnCommand(ID_LIB_LIST_ALL));
    EXPECT_EQ(host.started, std::vector<std::string>{"list"});
    EXPECT_EQ(host.messages, std::vector<std::string>{"ｼｪﾙ処理ができません。(list)"});
}

TEST(ListingText, NameLines) {
    // Exactly five names: the full line and the line of the names left over, blanks alone.
    EXPECT_EQ(libedit::ListingNameLines({"A", "B", "C", "D", "E"}),
              "      A" + Blanks(20) + "B" + Blanks(20) + "C" + Blanks(20) + "D" + Blanks(20) +
                  "E" + Blanks(20) + "\r\n      \r\n");
    EXPECT_EQ(libedit::ListingNameLines({}), "      \r\n");
    // Lengths count bytes: a double-byte name of 10 characters is 20 bytes, padded by one.
    const std::string wide = Sjis("ａｂｃｄｅｆｇｈｉｊ");
    ASSERT_EQ(wide.size(), 20u);
    EXPECT_EQ(libedit::ListingNameLines({wide}), "      " + wide + " \r\n");
}

TEST(ListingSettings, LibraryValuesAreReadWhole) {
    const std::string text =
        "[Option]\r\nLIB9=/not/this.LB3\r\n"
        "[library]\r\n"
        "LIB0 = /home/u/my.lib.d/first.LB3 \r\n"  // ".lib" inside a folder does not end it
        "; LIB=/commented.LB3\r\n"
        "LIB1=\"LIB\\quoted.lib\"\r\n"
        "LIB2=notes.txt\r\n"  // not a library
        "LIB3=\r\n"
        "LIB4=C:\\Tebrix\\LIB\\win.LIB\n"
        "[Recent File List]\r\nFile1=/x/after.LB3\r\n"
        "[Library]\r\nLIB0=/second/section.LB3\r\n";
    const auto values = LibraryValues(text);
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (std::vector<std::string>{"/home/u/my.lib.d/first.LB3", "LIB\\quoted.lib",
                                                 "C:\\Tebrix\\LIB\\win.LIB"}));
    EXPECT_FALSE(LibraryValues("[Option]\r\nA=b.LB3\r\n"));
    EXPECT_EQ(LibraryValues("[Library]"), std::vector<std::string>{});
}

TEST(ListingSettings, PathsOfValues) {
    libedit::test::CEditorFolder folder;
    // "表" is 0x95 0x5C in Shift-JIS: its second byte is not a separator.
    EXPECT_EQ(LibraryPath("LIB\\\x95\x5C.LB3"), folder / "LIB/表.LB3");
    EXPECT_EQ(LibraryPath("/abs/lib/x.LIB"), "/abs/lib/x.LIB");
    // A path written on Windows is found in the program folder as the schematic editor finds
    // it; without such a file it stays as written.
    ASSERT_TRUE(folder.Write("LIB/win.LIB", ""));
    EXPECT_EQ(LibraryPath("C:\\Tebrix\\LIB\\win.LIB"), folder / "LIB/win.LIB");
    EXPECT_EQ(LibraryPath("D:\\nowhere\\x.LIB"), "D:/nowhere/x.LIB");
    EXPECT_FALSE(LibraryPath("\x81"));  // not Shift-JIS
}

}  // namespace
