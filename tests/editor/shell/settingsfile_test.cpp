// The editor's settings file "Tebrix_Drafter.INI" as its declarations write and read it. The
// other programs read the file too, so its bytes are fixed: every key written through its
// declaration gives the lines worked out by hand from the file's table of sections and keys, and
// every key missing from the file reads as that table's default.
#include <gtest/gtest.h>

#include "drawing/drawingsettings.h"
#include "editor/shell/shellsettings.h"
#include "editor/view/viewsettings.h"
#include "platform/fs/files.h"
#include "platform/fs/handoverfiles.h"
#include "platform/profile/profile.h"
#include "tests/common/tempfolder.h"

namespace {

using namespace editorsettings;

// Each test gets its own temporary folder, and the settings file path lies inside it, so no test
// reads bytes that another test wrote.
class EditorSettingsFileTest : public ::testing::Test {
protected:
    CTempFolder m_temp{"tebrix-settingsfile"};
    // m_ini needs m_temp built first, and m_profile needs m_ini. Members are built in the order
    // they are declared, so these three must stay in this order.
    std::string m_ini = m_temp.Path() + kEditorSettingsFile;
    platform::Profile m_profile{m_ini};
};

// Every key, section by section in the order of the file's table; each integer key gets a value
// of its own, so that two declarations that swapped their keys would show.
TEST_F(EditorSettingsFileTest, EveryKeyWrittenThroughItsDeclarationGivesTheFilesBytes) {
    // The pairs hold references to the declarations themselves. The twenty values all differ, so a
    // key written under the wrong name would not match the expected text below.
    const std::pair<const platform::CIntSetting&, int> ints[] = {
        {kDisplayToolBar, 0},       {kDisplayStatusBar, 2},
        {kUsePreview, 3},           {kDisplayGrid, 4},
        {kDisplayPartFrame, 5},     {kUseCrossCursor, 6},
        {kHighLightEditLayer, 7},   {kPrintRes, 300},
        {kPrintSheetFrame, 8},      {kPrint058, 9},
        {kPrintPartNum, 10},        {kPrintPartName, 11},
        {kSheetSize, 255},          {kSheetSizeX, 1680},
        {kSheetSizeY, 1190},        {kCommentFontHeight, 24},
        {kCommentFontWeight, 700},  {kCommentFontItalic, 1},
        {kCommentFontCharSet, 128}, {kCommentFontPitchAndFamily, 18},
    };
    // ASSERT stops at the first write that fails. Otherwise the byte comparison below would report
    // the whole file instead of the key that failed.
    for (const auto& [setting, value] : ints) ASSERT_TRUE(m_profile.Set(setting, value));
    // "ＭＳ 明朝" in CP932.
    ASSERT_TRUE(m_profile.Set(kCommentFontFaceName, "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"));
    // The writes follow the table's section order, Option, CommentFont, PrinterSetupInfo, Search,
    // so the expected text can list the sections in that same order.
    ASSERT_TRUE(m_profile.Set(kPrinterDriver, "winspool"));
    ASSERT_TRUE(m_profile.Set(kPrinterDevice, "plotter"));
    ASSERT_TRUE(m_profile.Set(kPrinterOutput, "Ne01:"));
    ASSERT_TRUE(m_profile.Set(kPrinterOrientation, 1));
    ASSERT_TRUE(m_profile.Set(kPrinterPaperSize, 8));
    const std::pair<const platform::CIntSetting&, int> search[] = {
        {kSearchComplete, 20}, {kSearchPartNum, 21}, {kSearchPartVal, 22}, {kSearchPartLibName, 23},
        {kSearchTag, 24},      {kSearchLabel, 25},   {kSearchComment, 26},
    };
    for (const auto& [setting, value] : search) ASSERT_TRUE(m_profile.Set(setting, value));
    // The first and the last key of each list.
    ASSERT_TRUE(m_profile.Set(kStoredSheetSizes, 0, "1680x1190"));
    // The sheet-size and library lists number their keys from the index as given: index 9 becomes
    // Size9 and index 99 becomes LIB99.
    ASSERT_TRUE(m_profile.Set(kStoredSheetSizes, 9, "700x500"));
    ASSERT_TRUE(m_profile.Set(kLibraryList, 0, "C:\\LIB\\Analog.lb3"));
    ASSERT_TRUE(m_profile.Set(kLibraryList, 99, "/home/u/LIB/USERLIB.LB3"));
    // The recent-file list adds one to the index: index 0 gives File1 and index 9 gives File10.
    ASSERT_TRUE(m_profile.Set(kRecentFiles, 0, "C:\\DRW\\a.drw"));
    ASSERT_TRUE(m_profile.Set(kRecentFiles, 9, "/home/u/DRW/b.drw"));

    // With value_or, a missing file shows as "<missing>" in the failure message instead of failing
    // in some other way. Every expected line ends in CRLF, and each section header comes before
    // its keys.
    EXPECT_EQ(platform::fs::ReadFile(m_ini).value_or("<missing>"),
              "[Option]\r\n"
              "DisplayToolBar=0\r\n"
              "DisplayStatusBar=2\r\n"
              "UsePreview=3\r\n"
              "DisplayGrid=4\r\n"
              "DisplayPartFrame=5\r\n"
              "UseCrossCursor=6\r\n"
              "HighLightEditLayer=7\r\n"
              "PrintRes=300\r\n"
              "PrintSheetFrame=8\r\n"
              "Print058=9\r\n"
              "PrintPartNum=10\r\n"
              "PrintPartName=11\r\n"
              "SheetSize=255\r\n"
              "SheetSizeX=1680\r\n"
              "SheetSizeY=1190\r\n"
              "[CommentFont]\r\n"
              "Height=24\r\n"
              "IsBold=700\r\n"
              "IsItalic=1\r\n"
              "CharSet=128\r\n"
              "PitchAndFamily=18\r\n"
              "FaceName=\x82\x6c\x82\x72 \x96\xbe\x92\xa9\r\n"
              "[PrinterSetupInfo]\r\n"
              "Driver=winspool\r\n"
              "Device=plotter\r\n"
              "Output=Ne01:\r\n"
              "Orientation=1\r\n"
              "PaperSize=8\r\n"
              "[Search]\r\n"
              "Complete=20\r\n"
              "PartNum=21\r\n"
              "PartVal=22\r\n"
              "PartLibName=23\r\n"
              "Tag=24\r\n"
              "Label=25\r\n"
              "Comment=26\r\n"
              "[MyStdSheetSize]\r\n"
              "Size0=1680x1190\r\n"
              "Size9=700x500\r\n"
              "[Library]\r\n"
              "LIB0=C:\\LIB\\Analog.lb3\r\n"
              "LIB99=/home/u/LIB/USERLIB.LB3\r\n"
              "[Recent File List]\r\n"
              "File1=C:\\DRW\\a.drw\r\n"
              "File10=/home/u/DRW/b.drw\r\n");

    // Each declaration reads back what it wrote.
    for (const auto& [setting, value] : ints) EXPECT_EQ(m_profile.Get(setting), value);
    // The list declarations also map the same index back to the same key when reading, so index 99
    // reads LIB99 and index 9 reads File10.
    EXPECT_EQ(m_profile.Get(kLibraryList, 99), "/home/u/LIB/USERLIB.LB3");
    EXPECT_EQ(m_profile.Get(kRecentFiles, 9), "/home/u/DRW/b.drw");
}

// No settings file exists in the fresh folder, so every Get below reads a missing key.
TEST_F(EditorSettingsFileTest, MissingKeysReadAsTheFilesDefaults) {
    // Many defaults here are 1 or 0, so this table, unlike the one above, cannot catch two
    // declarations that swapped keys. It only checks the default of each one.
    const std::pair<const platform::CIntSetting&, int> ints[] = {
        {kDisplayToolBar, 1},
        {kDisplayStatusBar, 1},
        {kUsePreview, 1},
        {kDisplayGrid, 1},
        {kDisplayPartFrame, 1},
        {kUseCrossCursor, 1},
        {kHighLightEditLayer, 0},
        {kPrintRes, 0},
        {kPrintSheetFrame, 1},
        {kPrint058, 0},
        {kPrintPartNum, 1},
        {kPrintPartName, 1},
        {kSheetSize, 1},
        {kSheetSizeX, 0},
        {kSheetSizeY, 0},
        {kCommentFontHeight, 16},
        {kCommentFontWeight, 400},
        {kCommentFontItalic, 0},
        {kCommentFontCharSet, 128},
        {kCommentFontPitchAndFamily, 0},
        {kPrinterOrientation, 0},
        {kPrinterPaperSize, 0},
        {kSearchComplete, 1},
        {kSearchPartNum, 1},
        {kSearchPartVal, 1},
        {kSearchPartLibName, 1},
        {kSearchTag, 1},
        {kSearchLabel, 1},
        {kSearchComment, 1},
    };
    // The section and key in the failure message show which declaration gave a wrong default.
    for (const auto& [setting, value] : ints)
        EXPECT_EQ(m_profile.Get(setting), value) << setting.section << " " << setting.key;
    // The face name is the only string default that is not empty. The printer strings and the list
    // entries below read as "".
    EXPECT_EQ(m_profile.Get(kCommentFontFaceName), "System");
    for (const platform::CStringSetting& printer : {kPrinterDriver, kPrinterDevice, kPrinterOutput})
        EXPECT_EQ(m_profile.Get(printer), "") << printer.key;
    EXPECT_EQ(m_profile.Get(kLibraryList, 0), "");
    // Reading alone never creates the file. All the Gets above left the folder empty.
    EXPECT_FALSE(platform::fs::Exists(m_ini));
}

}  // namespace
