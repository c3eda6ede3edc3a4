// The net tools' settings file "Tebrix_PartNet.INI" as its declarations write and read it: the
// bytes worked out by hand from the file's sections and keys, and the defaults of missing keys.
#include "nettools/core/netsettings.h"

#include <gtest/gtest.h>

#include "platform/fs/files.h"
#include "platform/profile/profile.h"
#include "tests/common/tempfolder.h"

namespace {

using namespace nettools::netsettings;

// Each test gets a fresh folder, so the INI file exists only once a Set has written it.
class NetSettingsFileTest : public ::testing::Test {
protected:
    CTempFolder m_temp{"tebrix-netsettings"};
    std::string m_ini = m_temp.Path() + kNetToolSettingsFile;
    platform::Profile m_profile{m_ini};
};

// History entries are written as File0 to File3 in two sections, empty values included. Although
// the inputs and outputs were set in alternation, each key is stored under its own section, in the
// order the sections were first written.
TEST_F(NetSettingsFileTest, EveryKeyWrittenThroughItsDeclarationGivesTheFilesBytes) {
    const char* inputs[] = {"C:\\DRW\\a.drw", "/d/b.drw", "", ""};
    const char* outputs[] = {"C:\\OUT\\a.net", "", "", "/o/d.net"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(m_profile.Set(kInputHistory, i, inputs[i]));
        ASSERT_TRUE(m_profile.Set(kOutputHistory, i, outputs[i]));
    }
    ASSERT_TRUE(m_profile.Set(kUsePwrSym, 1));
    ASSERT_TRUE(m_profile.Set(kCsvMode, 0));
    EXPECT_EQ(platform::fs::ReadFile(m_ini).value_or("<missing>"),
              "[Recent File List]\r\n"
              "File0=C:\\DRW\\a.drw\r\n"
              "File1=/d/b.drw\r\n"
              "File2=\r\n"
              "File3=\r\n"
              "[Recent File List2]\r\n"
              "File0=C:\\OUT\\a.net\r\n"
              "File1=\r\n"
              "File2=\r\n"
              "File3=/o/d.net\r\n"
              "[Option]\r\n"
              "UsePWRSYM=1\r\n"
              "CSVMODE=0\r\n");
    EXPECT_EQ(m_profile.Get(kInputHistory, 1), "/d/b.drw");
    EXPECT_EQ(m_profile.Get(kOutputHistory, 3), "/o/d.net");
}

// Reading missing keys gives 0 or "" and does not create the file.
TEST_F(NetSettingsFileTest, MissingKeysReadAsTheFilesDefaults) {
    EXPECT_EQ(m_profile.Get(kUsePwrSym), 0);
    EXPECT_EQ(m_profile.Get(kCsvMode), 0);
    EXPECT_EQ(m_profile.Get(kInputHistory, 0), "");
    EXPECT_EQ(m_profile.Get(kOutputHistory, 3), "");
    EXPECT_FALSE(platform::fs::Exists(m_ini));
}

}  // namespace
