// Conversion between raster surfaces and Qt images.
#include "platform/raster/qtimage.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace platform::raster;

namespace {

TEST(QtImages, ColoursKeepTheirMeaning) {
    PixelBuffer b(3, 2);
    b.SetPixel(0, 0, RGB(255, 0, 0));
    b.SetPixel(1, 0, RGB(0, 255, 0));
    b.SetPixel(2, 0, RGB(0, 0, 255));
    b.SetPixel(2, 1, RGB(1, 2, 3));
    const QImage img = ToQImage(b);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(2, 0), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(2, 1), QColor(1, 2, 3));
    EXPECT_EQ(PixelBufferFromQImage(img), b);

    // A part of the buffer, clipped to it.
    const QImage part = ToQImage(b, {2, 0, 9, 9});
    ASSERT_EQ(part.size(), QSize(1, 2));
    EXPECT_EQ(part.pixelColor(0, 1), QColor(1, 2, 3));
}

TEST(QtImages, BitmapsShowZeroBlackAndOneWhite) {
    // 10 pixels wide: the second byte of each row holds pixels 8 and 9 and padding.
    const MonoBitmap m(10, 2, std::vector<std::uint8_t>{0x80, 0x40, 0x00, 0x80});
    const QImage img = ToQImage(m);
    ASSERT_EQ(img.size(), QSize(10, 2));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(1, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(9, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(8, 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(9, 1), QColor(Qt::black));

    // Back again: pixels of the given colour are 1.
    const MonoBitmap back = MonoFromQImage(img, kWhite);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) EXPECT_EQ(back.Bit(x, y), m.Bit(x, y)) << x << "," << y;
}

}  // namespace
