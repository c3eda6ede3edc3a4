// The ".bmp" file and the packed picture byte for byte, worked out by hand from the layout of
// a one-bit picture (header fields little-endian, rows bottom-up in 32-bit words, bit 7
// leftmost, paper 1 and drawing 0, unused bits and padding 0).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "drawing/qarnclip.h"
#include "drawing/qarnfile.h"
#include "editor/view/dibformat.h"
#include "platform/profile/profile.h"
#include "tests/editor/view/viewtest.h"

namespace {

using namespace viewtest;

std::string Hex(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// The 40-byte info header and colour table of a w x h picture whose image takes `image` bytes;
// every field written out from the layout.
std::string ExpectedInfo(const std::string& width, const std::string& height,
                         const std::string& image) {
    return "28 00 00 00 " + width + " " + height +
           " 01 00 01 00 "              // one plane, one bit
           "00 00 00 00 " +             // no compression
           image +                      // image size
           " 12 17 00 00 12 17 00 00 "  // 5906 pixels per metre
           "00 00 00 00 00 00 00 00 "   // colours used, important
           "00 00 00 00 FF FF FF 00";   // black for 0, white for 1
}

TEST(DibFormatTest, HeadersOfA1000By750Sheet) {
    // Rows of (1000 + 31) / 32 x 4 = 128 bytes, 96000 bytes of image, 96062 in the file.
    EXPECT_EQ(DibRowBytes(1000), 128);
    EXPECT_EQ(DibImageBytes(1000, 750), 96000);
    EXPECT_EQ(Hex(BmpFileHeader(1000, 750)), "42 4D 3E 77 01 00 00 00 00 00 3E 00 00 00");
    EXPECT_EQ(Hex(DibHeader(1000, 750)), ExpectedInfo("E8 03 00 00", "EE 02 00 00", "00 77 01 00"));
}

TEST(DibFormatTest, RowBytesAreWhole32BitWords) {
    const std::pair<int, long long> cases[] = {{1, 4},      {32, 4},     {33, 8},
                                               {1001, 128}, {1024, 128}, {1025, 132}};
    for (auto [width, bytes] : cases) EXPECT_EQ(DibRowBytes(width), bytes) << width;
}

TEST(DibFormatTest, RowsClearTheBitsAfterTheLastPixelAndThePadding) {
    // A white bitmap fills its padding with 1 bits too; the picture row must not carry them.
    platform::raster::MonoBitmap white(10, 1, true);
    std::string row;
    AppendDibRow(row, white, 0, 10);
    EXPECT_EQ(Hex(row), "FF C0 00 00");
    platform::raster::MonoBitmap wide(40, 1, true);
    row.clear();
    AppendDibRow(row, wide, 0, 40);
    EXPECT_EQ(Hex(row), "FF FF FF FF FF 00 00 00");
    EXPECT_FALSE(DibSizeFits(0, 10));
    EXPECT_FALSE(DibSizeFits(1 << 30, 1 << 10));
    EXPECT_TRUE(DibSizeFits(5000, 3000));
}

class ExportTest : public ViewTest {
protected:
    void SetOption(const char* key, int value) {
        platform::Profile profile(m_temp.Path() + "Tebrix_Drafter.INI");
        ASSERT_TRUE(profile.WriteInt("Option", key, value));
    }
};

// One wire of the 1000 x 750 sheet, without the sheet frame. The wire (100,100)-(200,100)
// covers x 100 to 200 of row 100 (a wire reaches one pixel past its second end).
TEST_F(ExportTest, BmpFileOfTheSheetByteForByte) {
    SetOption("PrintSheetFrame", 0);
    MakeView(400, 300);
    AddWire({100, 100}, {200, 100});
    const std::string path = m_temp.Path() + "out.bmp";
    ASSERT_TRUE(platform::fs::WriteFile(path, "an older file"));
    m_view->LoadPrintOptions();
    ASSERT_TRUE(m_view->WriteBmpFile(path));
    m_view->RestorePrintOptions();

    const std::string file = platform::fs::ReadFile(path).value_or("");
    ASSERT_EQ(file.size(), 96062u);
    EXPECT_EQ(Hex(file.substr(0, 14)), "42 4D 3E 77 01 00 00 00 00 00 3E 00 00 00");
    EXPECT_EQ(Hex(file.substr(14, 48)), ExpectedInfo("E8 03 00 00", "EE 02 00 00", "00 77 01 00"));
    // A white row: 125 bytes of paper, 3 of padding.
    const std::string paper = std::string(125, '\xFF') + std::string(3, '\0');
    // Row 100 of the sheet is row 749 - 100 = 649 of the file. Byte 12 holds x 96..103
    // (100..103 black), bytes 13..24 x 104..199, byte 25 x 200..207 (200 black).
    std::string wire = paper;
    wire[12] = '\xF0';
    for (int i = 13; i <= 24; ++i) wire[i] = '\0';
    wire[25] = '\x7F';
    for (int row = 0; row < 750; ++row) {
        const std::string expected = row == 649 ? wire : paper;
        ASSERT_EQ(Hex(file.substr(62 + row * 128, 128)), Hex(expected)) << "file row " << row;
    }
}

TEST_F(ExportTest, BmpFileWithTheSheetFrameAndFailures) {
    MakeView(400, 300);
    m_view->LoadPrintOptions();
    const std::string path = m_temp.Path() + "frame.bmp";
    ASSERT_TRUE(m_view->WriteBmpFile(path));
    // The frame's outer line runs along row 0 of the sheet: the last row of the file, black
    // from x 0 to 999.
    const std::string file = platform::fs::ReadFile(path).value_or("");
    ASSERT_EQ(file.size(), 96062u);
    EXPECT_EQ(Hex(file.substr(62 + 749 * 128, 128)),
              Hex(std::string(125, '\0') + std::string(3, '\0')));
    // A folder that does not exist: false, nothing written.
    EXPECT_FALSE(m_view->WriteBmpFile(m_temp.Path() + "no/such/folder.bmp"));
    m_view->RestorePrintOptions();
}

// A selection 30 units wide and 1200 high: three bands of 500 rows from the bottom (rows
// 700..1199, then 200..699, then 0..199), written bottom-up, 4 bytes a row. Wires on both
// sides of the seam between the lower bands and in the top band.
TEST_F(ExportTest, PackedPictureInBandsFromTheBottom) {
    MakeView(400, 300);
    CQarnObjList list;
    for (int y : {100, 699, 700, 1199}) {
        auto wire = std::make_unique<CQarnWire>();
        wire->SetP1({100, 2000 + y});
        wire->SetP2({109, 2000 + y});
        list.push_back(std::move(wire));
    }
    CQarnFile file;
    m_view->LoadPrintOptions();
    ASSERT_TRUE(m_view->WriteDib(file, list, CRect{100, 2000, 130, 3200}));
    m_view->RestorePrintOptions();

    const std::string bytes(file.Bytes().begin(), file.Bytes().end());
    ASSERT_EQ(bytes.size(), 48u + 4800u);
    // 30 = 0x1E wide, 1200 = 0x4B0 high, 4800 = 0x12C0 bytes of image.
    EXPECT_EQ(Hex(bytes.substr(0, 48)), ExpectedInfo("1E 00 00 00", "B0 04 00 00", "C0 12 00 00"));
    // A wire row: x 0..9 black (the wire covers both its ends); x 30 and 31 are not pixels.
    const std::string wire = "00 3F FF FC";
    const std::string paper = "FF FF FF FC";
    for (int row = 0; row < 1200; ++row) {
        const int y = 1199 - row;
        const bool black = y == 100 || y == 699 || y == 700 || y == 1199;
        ASSERT_EQ(Hex(bytes.substr(48 + row * 4, 4)), black ? wire : paper) << "y " << y;
    }
    // An empty area makes no picture.
    EXPECT_FALSE(m_view->WriteDib(file, list, CRect{0, 0, 0, 10}));
}

// The document's bitmap copy draws through the view's writer onto the clipboard.
TEST_F(ExportTest, BitmapCopyPutsThePackedPictureOnTheClipboard) {
    platform::CMemoryClipboard clipboard;
    m_services.otherClipboard = &clipboard;
    MakeView(400, 300);
    AddWire({100, 100}, {130, 100});
    ASSERT_GT(m_doc.SetSel(CRect{90, 90, 140, 110}), 0);
    m_view->LoadPrintOptions();
    const bool copied = m_doc.Copy(1);
    m_view->RestorePrintOptions();
    m_services.otherClipboard = nullptr;
    ASSERT_TRUE(copied);
    const auto dib = clipboard.GetData(platform::kClipFormatDib);
    ASSERT_TRUE(dib);
    // The picture of the floating wire over the selection's area grown by one to the right
    // and down.
    CRect area = m_doc.GetTmpArea();
    area.right += 1;
    area.bottom += 1;
    CQarnFile direct;
    m_view->LoadPrintOptions();
    ASSERT_TRUE(m_view->WriteDib(direct, m_doc.GetTmpList(), area));
    m_view->RestorePrintOptions();
    EXPECT_EQ(*dib, direct.Bytes());
    // Once the view is gone the document has no picture to offer.
    m_view.reset();
    EXPECT_FALSE(m_doc.Copy(1));
}

}  // namespace
