#include "platform/profile/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/fs/filemessages.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "tests/common/diskfaults.h"
#include "tests/common/tempfolder.h"

using platform::Profile;
namespace fs = platform::fs;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    CTempFolder temp_{"tebrix-profile"};
    void Put(std::string_view bytes) { ASSERT_TRUE(fs::WriteFile(path_, bytes)); }
    std::string Bytes() { return fs::ReadFile(path_).value_or("<missing>"); }
    std::string dir_ = temp_.Path();
    std::string path_ = dir_ + "Tebrix_Drafter.INI";
};

// Writes change only their own line or add one; comments, blank lines, odd spacing, an LF-only
// line and the order of everything stay as they were.
TEST_F(ProfileTest, WritesKeepEveryOtherLineAndItsOrder) {
    Put("; settings\r\n"
        "[Option]\r\n"
        "UsePreview = 0\r\n"
        "DisplayGrid=1\n"
        "\r\n"
        "; libraries in load order\r\n"
        "[Library]\r\n"
        "LIB0=C:\\LIB\\a.LB3\r\n"
        ";LIB1=old.LB3\r\n"
        "\r\n"
        "[Recent File List]\r\n"
        "File1=x.drw");  // no line end after the last line
    Profile ini(path_);
    EXPECT_TRUE(ini.WriteInt("option", "usepreview", 1));        // existing key, in place
    EXPECT_TRUE(ini.WriteInt("Option", "DisplayPartFrame", 0));  // after the last key
    EXPECT_TRUE(ini.WriteString("Library", "LIB1", "LIB/b.LB3"));
    EXPECT_TRUE(ini.WriteString("Search", "Text", ""));                  // new section at the end
    EXPECT_TRUE(ini.WriteString("Recent File List", "File2", "y.drw"));  // before [Search]
    EXPECT_EQ(Bytes(),
              "; settings\r\n"
              "[Option]\r\n"
              "UsePreview=1\r\n"
              "DisplayGrid=1\n"
              "DisplayPartFrame=0\r\n"
              "\r\n"
              "; libraries in load order\r\n"
              "[Library]\r\n"
              "LIB0=C:\\LIB\\a.LB3\r\n"
              "LIB1=LIB/b.LB3\r\n"
              ";LIB1=old.LB3\r\n"
              "\r\n"
              "[Recent File List]\r\n"
              "File1=x.drw\r\n"
              "File2=y.drw\r\n"
              "[Search]\r\n"
              "Text=\r\n");
    // An empty value keeps the key: it is there and reads as empty, not as the default.
    EXPECT_TRUE(ini.HasKey("SEARCH", "text"));
    EXPECT_EQ(ini.GetString("Search", "Text", "default"), "");
}

TEST_F(ProfileTest, FirstWriteCreatesTheFile) {
    Profile ini(path_);
    EXPECT_EQ(ini.GetString("Option", "A", "none"), "none");
    EXPECT_TRUE(ini.WriteInt("Option", "A", -3));
    EXPECT_TRUE(ini.WriteString("Option", "B", platform::text::Sjis("図面枠")));
    EXPECT_EQ(Bytes(), "[Option]\r\nA=-3\r\nB=\x90\x7D\x96\xCA\x98\x67\r\n");
    EXPECT_EQ(ini.GetInt("Option", "A", 0), -3);
}

TEST_F(ProfileTest, LooksUpAsTheWindowsProfileDoes) {
    Put("top=outside\r\n"
        "[Option]\r\n"
        "  Key1  =  spaced value  \r\n"
        "key1=second\r\n"
        ";Key2=commented\r\n"
        "  ;Key3=indented comment\r\n"
        "Quoted=\"  q  \"\r\n"
        "Single='s'\r\n"
        "Half=\"h\r\n"
        "NoEquals\r\n"
        "\r\n"
        "[ option ]\r\n"
        "Later=x\r\n"
        "[A\x81\x5D]\r\n"  // the trail byte of this character is ']'
        "k=dbcs\r\n");
    Profile ini(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Option", "KEY1", "spaced value"},  // blanks dropped, first of two wins
        {"OPTION", "Key2", "-"},             // a comment is no key
        {"Option", ";Key3", "-"},            // nor is an indented one
        {"Option", "Quoted", "  q  "},
        {"Option", "Single", "s"},
        {"Option", "Half", "\"h"},
        {"Option", "NoEquals", ""},
        {"Option", "Later", "-"},  // only the first section of a name counts
        {"", "top", "-"},          // keys before any section belong to none
        {"Missing", "Key1", "-"},
        {"A\x81\x5D", "K", "dbcs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "-"), c.expected) << c.section << "/" << c.key;
    // The write goes to the line that the read found.
    EXPECT_TRUE(ini.WriteString("OPTION", "key1", "new"));
    EXPECT_EQ(ini.GetString("Option", "Key1", "-"), "new");
    EXPECT_NE(Bytes().find("Key1=new\r\nkey1=second\r\n"), std::string::npos);
}

TEST_F(ProfileTest, IntegersAreTheLeadingDecimalDigits) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"12abc", 12}, {"-5", -5},     {"+7", 7},   {"abc", 0},
        {"", 99},      {"  42  ", 42}, {"0x10", 0}, {"\"3\"", 3},
        {"-", 0},      {"1.9", 1},     {"007", 7},  {"4294967297", 1},  // taken modulo 2^32
    };
    Profile ini(path_);
    for (const Case& c : cases) {
        Put(std::string("[S]\r\nk=") + c.value + "\r\n");
        EXPECT_EQ(ini.GetInt("S", "k", 99), c.expected) << "value '" << c.value << "'";
    }
    EXPECT_EQ(ini.GetInt("S", "missing", 99), 99);
}

TEST_F(ProfileTest, RefusesLineBreaksAndKeepsTheOldFile) {
    Put("[S]\r\nk=1\r\n");
    Profile ini(path_);
    EXPECT_FALSE(ini.WriteString("S", "k", "2\r\n[Injected]"));
    EXPECT_FALSE(ini.WriteString("S\n", "k", "2"));
    EXPECT_EQ(Bytes(), "[S]\r\nk=1\r\n");
    // A path that is a folder cannot be written; nothing is left behind.
    fs::MakeFolders(dir_ + "folder.INI");
    EXPECT_FALSE(Profile(dir_ + "folder.INI").WriteInt("S", "k", 1));
    EXPECT_TRUE(fs::IsFolder(dir_ + "folder.INI"));
    EXPECT_EQ(fs::ListFolder(dir_), (std::vector<std::string>{"Tebrix_Drafter.INI", "folder.INI"}));
}

// A settings file far beyond anything the programs write is not read at every lookup: it reads as
// empty, is never written over, and says why; one at the bound is an ordinary file.
TEST_F(ProfileTest, AFileBeyondTheBoundIsRefusedAndKeptWhole) {
    const std::string head = "[Option]\r\nCSVMODE=1\r\n;";
    for (std::size_t size :
         {platform::kSettingsFileLimit, platform::kSettingsFileLimit + 1, std::size_t{1} << 30}) {
        Put(head);
        ASSERT_EQ(truncate(path_.c_str(), static_cast<off_t>(size)), 0);  // sparse: cheap
        Profile ini(path_);
        const bool within = size <= platform::kSettingsFileLimit;
        EXPECT_EQ(ini.GetInt("Option", "CSVMODE", 7), within ? 1 : 7) << size;
        EXPECT_EQ(ini.Problem(), within
                                     ? std::nullopt
                                     : std::optional<std::string>(fs::TooLargeFileMessage(path_)))
            << size;
        if (within) continue;
        EXPECT_FALSE(ini.WriteInt("Option", "CSVMODE", 0)) << size;
        EXPECT_EQ(std::filesystem::file_size(path_), size);
        EXPECT_EQ(ini.WriteFailureMessage(), fs::TooLargeFileMessage(path_)) << size;
    }
    // A missing file is an empty profile; a folder in its place cannot be read.
    EXPECT_EQ(Profile(dir_ + "none.INI").Problem(), std::nullopt);
    fs::MakeFolders(dir_ + "folder.INI");
    EXPECT_EQ(Profile(dir_ + "folder.INI").Problem(),
              std::optional<std::string>(fs::CannotReadFileMessage(dir_ + "folder.INI")));
    // A chain of links that never ends is there too, cannot be read, and is never written over;
    // a link to a file not there yet is a file not there yet.
    ASSERT_EQ(::symlink("loop.INI", (dir_ + "loop.INI").c_str()), 0);
    EXPECT_EQ(Profile(dir_ + "loop.INI").Problem(),
              std::optional<std::string>(fs::CannotReadFileMessage(dir_ + "loop.INI")));
    EXPECT_FALSE(Profile(dir_ + "loop.INI").WriteInt("Option", "CSVMODE", 0));
    EXPECT_EQ(std::filesystem::read_symlink(dir_ + "loop.INI"), "loop.INI");
    ASSERT_EQ(::symlink("later.INI", (dir_ + "link.INI").c_str()), 0);
    EXPECT_EQ(Profile(dir_ + "link.INI").Problem(), std::nullopt);
    // A settings file linked onto a library can be read but never written there: the message
    // names the file, where its link leads and why.
    ASSERT_TRUE(fs::WriteFile(dir_ + "Userlib.LB3", "library"));
    ASSERT_EQ(::symlink("Userlib.LB3", (dir_ + "linked.INI").c_str()), 0);
    Profile linked(dir_ + "linked.INI");
    EXPECT_FALSE(linked.WriteInt("Option", "SheetSize", 3));
    EXPECT_EQ(linked.WriteFailureMessage(),
              fs::ProtectedLinkMessage(dir_ + "linked.INI", dir_ + "Userlib.LB3"));
    EXPECT_EQ(fs::ReadFile(dir_ + "Userlib.LB3"), std::optional<std::string>("library"));
}

// A write never makes a file the readers would refuse: one that would leave the file larger
// than kSettingsFileLimit is not made, the file keeps its bytes, and the message names the file
// and why. Up to the bound exactly, a write is made; a value of the same length is replaced in a
// file at the bound. Several keys written together go all or none.
TEST_F(ProfileTest, AWriteNeverGrowsTheFilePastTheBound) {
    const std::size_t bound = platform::kSettingsFileLimit;
    // A file of `size` bytes: "[Option]", "CSVMODE=1", then a comment that fills it.
    const auto padded = [](std::size_t size) {
        const std::string head = "[Option]\r\nCSVMODE=1\r\n";
        return head + std::string(size - head.size() - 2, ';') + "\r\n";
    };
    const std::string refused = fs::CannotWriteFileMessage(path_) +
                                "(書き込むと 1048576 バイトを超え、設定ファイルとして読めなく"
                                "なります)";
    // "UsePWRSYM=1\r\n", 13 bytes, goes after "CSVMODE=1".
    struct Case {
        std::size_t size;
        bool written;
    } cases[] = {{bound, false}, {bound - 12, false}, {bound - 13, true}, {100, true}};
    for (const Case& c : cases) {
        const std::string before = padded(c.size);
        Put(before);
        Profile ini(path_);
        EXPECT_EQ(ini.WriteInt("Option", "UsePWRSYM", 1), c.written) << c.size;
        const std::string after = Bytes();
        if (c.written) {
            EXPECT_EQ(after.size(), c.size + 13) << c.size;
            EXPECT_EQ(ini.Problem(), std::nullopt) << c.size;
            EXPECT_EQ(ini.GetInt("Option", "UsePWRSYM", 0), 1) << c.size;
            EXPECT_EQ(ini.WriteFailureReason(), "") << c.size;
        } else {
            EXPECT_TRUE(after == before) << c.size;
            EXPECT_EQ(ini.WriteFailureMessage(), refused) << c.size;
            EXPECT_EQ(ini.WriteFailureReason(),
                      "書き込むと 1048576 バイトを超え、設定ファイルとして読めなくなります")
                << c.size;
            EXPECT_EQ(ini.GetInt("Option", "CSVMODE", 7), 1) << c.size;
        }
    }
    // At the bound: a value of the same length is replaced, a longer one is not.
    Put(padded(bound));
    Profile ini(path_);
    EXPECT_TRUE(ini.WriteInt("Option", "CSVMODE", 0));
    EXPECT_EQ(std::filesystem::file_size(path_), bound);
    EXPECT_EQ(ini.GetInt("Option", "CSVMODE", 7), 0);
    EXPECT_FALSE(ini.WriteInt("Option", "CSVMODE", 10));
    EXPECT_EQ(ini.GetInt("Option", "CSVMODE", 7), 0);
    // Two keys that fit alone but not together: neither is written.
    const std::string near = padded(bound - 13);
    Put(near);
    EXPECT_FALSE(ini.SetAll({{"Option", "UsePWRSYM", "1"}, {"Option", "Extra", "1"}}));
    EXPECT_TRUE(Bytes() == near);
    EXPECT_EQ(ini.WriteFailureMessage(), refused);
    // A list goes whole, or not at all.
    constexpr platform::CSettingList list{"Tebrix_Drafter.INI", "Recent", "File", 1, 4};
    Put("[Recent]\r\nFile1=a\r\nFile2=b\r\nFile3=c\r\n");
    EXPECT_TRUE(ini.SetList(list, {"x", "y"}));
    EXPECT_EQ(Bytes(), "[Recent]\r\nFile1=x\r\nFile2=y\r\nFile3=\r\n");
    {
        CDiskFaultPlan disk;
        disk.Full(dir_);
        EXPECT_FALSE(ini.SetList(list, {"p", "q", "r", "s"}));
    }
    EXPECT_EQ(Bytes(), "[Recent]\r\nFile1=x\r\nFile2=y\r\nFile3=\r\n");
    // A full disk is not the file's fault: the message says so after naming it.
    EXPECT_EQ(ini.WriteFailureMessage(),
              fs::CannotWriteFileMessage(path_) + "(ディスクに空きがありません)");
    EXPECT_EQ(ini.WriteFailureReason(), "ディスクに空きがありません");
}

// A write that cannot reach the disk says so and leaves the file as it was; one stopped after
// any step leaves the old file or the new one, never a part.
TEST_F(ProfileTest, AFailedOrStoppedWriteLeavesTheOldFile) {
    const std::string old = "[Option]\r\nSheetSize=1\r\n" + std::string(3000, ';') + "\r\n";
    const std::string written = "[Option]\r\nSheetSize=3\r\n" + std::string(3000, ';') + "\r\n";
    for (std::size_t room : {std::size_t{0}, std::size_t{1000}}) {
        Put(old);
        CDiskFaultPlan disk;
        disk.Full(dir_, room);
        EXPECT_FALSE(Profile(path_).WriteInt("Option", "SheetSize", 3)) << room;
        EXPECT_EQ(Bytes(), old) << room;
    }
    {
        Put(old);
        CDiskFaultPlan disk;
        disk.ReadOnly(dir_);
        EXPECT_FALSE(Profile(path_).WriteInt("Option", "SheetSize", 3));
        EXPECT_EQ(Bytes(), old);
        EXPECT_EQ(Profile(path_).WriteFailureMessage(), fs::CannotWriteFileMessage(path_));
    }
    Put(old);
    std::size_t steps = 0;
    {
        CDiskFaultPlan count;
        ASSERT_TRUE(Profile(path_).WriteInt("Option", "SheetSize", 3));
        steps = count.Steps().size();
    }
    ASSERT_EQ(Bytes(), written);
    for (std::size_t stop = 0; stop <= steps; ++stop) {
        Put(old);
        bool ok = false;
        {
            CDiskFaultPlan disk;
            disk.StopAfter(stop);
            ok = Profile(path_).WriteInt("Option", "SheetSize", 3);
        }
        EXPECT_EQ(Bytes(), ok ? written : old) << "stopped after " << stop;
        EXPECT_EQ(ok, stop == steps) << "stopped after " << stop;
    }
}

// Entry i of a declared list is the key prefix followed by its first number + i; an index outside
// the list is neither read nor written, whatever keys the file holds around it.
TEST_F(ProfileTest, DeclaredListsNumberTheirKeysAndStayWithinThemselves) {
    constexpr platform::CSettingList list{"Tebrix_Drafter.INI", "Recent", "File", 1, 3};
    Profile ini(path_);
    ASSERT_TRUE(ini.Set(list, 0, "a"));
    ASSERT_TRUE(ini.Set(list, 2, "c"));
    for (int outside : {-1, 3}) EXPECT_FALSE(ini.Set(list, outside, "x")) << outside;
    EXPECT_EQ(Bytes(), "[Recent]\r\nFile1=a\r\nFile3=c\r\n");
    Put("[Recent]\r\nFile0=zero\r\nFile1=a\r\nFile4=four\r\n");
    EXPECT_EQ(ini.Get(list, 0), "a");
    EXPECT_EQ(ini.Get(list, 1), "");
    for (int outside : {-1, 3}) {
        EXPECT_EQ(ini.Get(list, outside), "") << outside;
        EXPECT_FALSE(ini.Has(list, outside)) << outside;
    }
    EXPECT_TRUE(ini.Has(list, 0));
    EXPECT_FALSE(ini.Has(list, 1));
}

// A write that would leave the file's bytes as they are does not touch the disk; any change of
// a byte (the value, its blanks, the line end) is written.
TEST_F(ProfileTest, AWriteThatChangesNoByteLeavesTheFileAlone) {
    struct Case {
        const char* file;
        const char* key;
        const char* value;
        const char* written;  // nullptr: the file stays as it is
    };
    const Case cases[] = {
        {"[S]\r\nk=1\r\n", "k", "1", nullptr},
        {"[S]\r\nKey=a b\r\n", "KEY", "a b", nullptr},  // the file's spelling of the key stays
        {"[S]\r\nk=1\r\n", "k", "2", "[S]\r\nk=2\r\n"},
        {"[S]\r\nk= 1\r\n", "k", "1", "[S]\r\nk=1\r\n"},
        {"[S]\nk=1\n", "k", "1", "[S]\nk=1\r\n"},
        {"[S]\r\nk=1", "k", "1", "[S]\r\nk=1\r\n"},
        {"[S]\r\n", "k", "", "[S]\r\nk=\r\n"},
    };
    for (const Case& c : cases) {
        Put(c.file);
        std::size_t steps = 0;
        {
            CDiskFaultPlan count;
            EXPECT_TRUE(Profile(path_).WriteString("S", c.key, c.value)) << c.file;
            steps = count.Steps().size();
        }
        EXPECT_EQ(Bytes(), c.written ? c.written : c.file) << c.file;
        EXPECT_EQ(steps == 0, c.written == nullptr) << c.file;
    }
    // A list that was empty and stays so makes no file.
    std::filesystem::remove(path_);
    constexpr platform::CSettingList list{"Tebrix_Drafter.INI", "Recent", "File", 1, 4};
    EXPECT_TRUE(Profile(path_).SetList(list, {}));
    EXPECT_FALSE(std::filesystem::exists(path_));
    // Nor does it fail where the disk could not be written.
    Put("[S]\r\nk=1\r\n");
    CDiskFaultPlan disk;
    disk.ReadOnly(dir_);
    EXPECT_TRUE(Profile(path_).WriteInt("S", "k", 1));
    EXPECT_FALSE(Profile(path_).WriteInt("S", "k", 2));
    EXPECT_EQ(Bytes(), "[S]\r\nk=1\r\n");
}

TEST_F(ProfileTest, SettingsFileFromTheCurrentFolderElseTheProgramFolder) {
    std::string here = dir_ + "cur/", program = dir_ + "prog/";
    ASSERT_TRUE(fs::MakeFolders(here) && fs::MakeFolders(program));
    std::string saved = std::filesystem::current_path();
    ASSERT_EQ(chdir(here.c_str()), 0);
    fs::SetProgramFolderForTesting(program);

    EXPECT_EQ(platform::ChooseSettingsFile("Tebrix_PartNet.INI"), program + "Tebrix_PartNet.INI");
    // Windows names ignore letter case: a differently spelled file in the current folder counts.
    ASSERT_TRUE(fs::WriteFile(here + "tebrix_partnet.ini", ""));
    EXPECT_EQ(platform::ChooseSettingsFile("Tebrix_PartNet.INI"), here + "tebrix_partnet.ini");

    fs::SetProgramFolderForTesting("");
    ASSERT_EQ(chdir(saved.c_str()), 0);
}

}  // namespace
