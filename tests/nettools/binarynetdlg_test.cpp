// Tebrix_WireB's dialog, offscreen and unattended: the manual start with the board-kind choice,
// and Execute with the multilayer button.
#include "nettools/native/binarynetdlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "nativedrawing.h"

namespace nettools::test {
namespace {

// Fills a folder with libraries, a drawing, a pin table and the compiled name, then drives the
// dialog by clicking its buttons. The multilayer choice must change the netlist that is written.
TEST(BinaryNetDlgTest, ExecuteWithTheChosenBoardKind) {
    CTempProgramFolder folder;
    WriteNativeLibraries(folder);
    folder.Write("tmp.drw", NativeDrawing());
    folder.Write("tmp.pto99", "J10 1 2\r\n");
    folder.Write("cmpname.txt", "board.drw");
    platform::Profile settings(folder / "Tebrix_PartNet.INI");
    CBinaryNetDlg dialog(g_WireB, settings);
    EXPECT_FALSE(dialog.Start());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "ネット 出力");
    // The controls are found by their numeric object names.
    auto* twoLayer = dialog.findChild<QRadioButton*>("1010");
    auto* multilayer = dialog.findChild<QRadioButton*>("1011");
    EXPECT_FALSE(twoLayer->isHidden());
    EXPECT_FALSE(multilayer->isHidden());
    EXPECT_TRUE(twoLayer->isChecked());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("1013")->isHidden());
    EXPECT_EQ(dialog.findChild<QComboBox*>("1006")->currentText().toStdString(), "board.net");

    multilayer->click();
    // Standard error is captured and thrown away, so the run leaves no output in the test log.
    testing::internal::CaptureStderr();
    dialog.findChild<QPushButton*>("1")->click();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(dialog.Ended());  // the dialog stays for the next Execute
    // The netlist must match the one expected for the chosen multilayer board.
    EXPECT_EQ(folder.Read("OUT/board.net"), NativeNetlist(11, 41));
    EXPECT_EQ(folder.Read("OUT/board.nxt"), kNativeCompanion);
    // After the run, the combo box's first entry is the full path of the net file that was
    // written.
    EXPECT_EQ(dialog.findChild<QComboBox*>("1006")->itemText(0).toStdString(),
              folder / "OUT/board.net");
}

}  // namespace
}  // namespace nettools::test
